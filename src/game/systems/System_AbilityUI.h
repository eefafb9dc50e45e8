// Turns ability events into the battle panel's buttons: a new ability gets a button with its module's icon, its
// cooldown and, when it has them, its charges; a change of state enables or disables the button; an ability whose
// last carrier has fallen loses its button for good.
//
// The panel is the battle screen's; this system sees it through `AbilityPanel`, which the base fills from it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/world/entity/Entity.h"
#include "zun/scene/Object.h"

namespace game {

// What the panel shows on an ability button.
struct AbilityButtonData {
    std::string name;  // the ability's system name
    std::optional<int> charges;
    double cooldown = 0;  // seconds
    zun::ObjectPtr icon;
};

// What the ability buttons need of the battle panel.
struct AbilityPanel {
    // Adds nothing when a button of that name exists. A release of the button, when allowed, shows its cancel button
    // and calls `on_activate` with the cooldown starter; the cooldown's end calls `on_cooldown_finish`; the cancel
    // button calls `on_cancel`.
    std::function<void(AbilityButtonData data, std::function<void(std::function<void()> start_cooldown)> on_activate,
                       std::function<void()> on_cooldown_finish, std::function<void()> on_cancel)>
        TryAddAbilityButton;
    std::function<void(const std::string& name, bool enabled)> SetAbilityButtonEnabled;
    std::function<void(const std::string& name)> RemoveAbilityButton;
};

class System_AbilityUI : public ISystem {
public:
    static constexpr std::string_view kName = "AbilityUI";
    static constexpr const char* kIconFolder = "UI/Common/HighResolutionComponents/Modules/";

    struct Callbacks {
        // The panel of the base's battle screen; members may be empty while there is none.
        std::function<AbilityPanel()> GetBattlePanelHandler;
    };

    explicit System_AbilityUI(Callbacks callbacks);

private:
    void CreateButton(const std::shared_ptr<ISystem>& system);

    Callbacks callbacks_;
};

}  // namespace game
