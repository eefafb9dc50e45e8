// The hovercraft holds the player's attack troops on the home base and flies them into battle. It runs the troop
// production (a progress bar over it and a deploy menu while a batch runs), draws the troops aboard on its deck and
// offers "ReinforceTroops" when there is room for more. It cannot be dragged and is no building: no health bar, no
// no-landing zone, no remove button. It bobs on its air cushion for ever; the four whirls of air under its engines show
// only when the battle lands one.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "game/units/services/AttackUnitProduction.h"
#include "game/world/components/ObjectPlatform.h"

namespace game {

namespace menu_buttons {
inline constexpr const char* kHovercraftUnitScheme = "HovercraftUnitScheme";
inline constexpr const char* kCancelUnitsDeploy = "CancelUnitsDeploy";
inline constexpr const char* kInstantUnitsDeploy = "InstantUnitsDeploy";
inline constexpr const char* kReinforceTroops = "ReinforceTroops";
}  // namespace menu_buttons

// Where troop `index` (from 0) of a deck laid out for `maximum` stands, relative to the deck container: rows of
// floor(sqrt(maximum)) along the i offset, columns filled first along the j offset, a third of a cell in from the
// corner. `size` is the deck's rendered size.
zun::Vector GetUnitPositionOnHovercraft(int index, int maximum, zun::Vector size, zun::Vector offset_i,
                                        zun::Vector offset_j);

class Component_Hovercraft : public ObjectPlatform {
public:
    static constexpr const char* kUpdateName = "RealtimeTimerUpdate";
    static constexpr const char* kBarModel = "Common/ProgressBarWithText";
    static constexpr const char* kWhirlModel = "Units/_Animations/Whirl";
    static constexpr const char* kFloatingName = "Floating";
    static constexpr const char* kEngineWindName = "EngineWindVisibility";
    // How far the body bobs, and how far below the body its shadow lies.
    static constexpr zun::Vector kFloatingOffset{0, 25};
    static constexpr zun::Vector kShadowDrop{0, 90};

    // The platform's Init, then the floating and the four whirls, hidden and still.
    void Init(zun::Object& object) override;
    void Bind(const PlatformCallbacks& unit) override;
    using ObjectPlatform::Bind;

    void SetContextMenu() override;
    void SetDeployContextMenu();
    // Once; not while the hovercraft itself is being upgraded, as the batch would be dropped by the upgrade.
    void AddReinforceTroopsMenuButton();
    // Whether "ReinforceTroops" may be offered now.
    bool CanReinforce() const;

    // Fades the engines' whirls in (to 0.8) or out over 0.9 s; they turn while shown. Needs the whirls of Init.
    void SetEngineWindAnimationsVisible(bool visible);
    // Stops the bobbing where it stands.
    void DisableFloatingAnimation();
    const std::vector<zun::ObjectPtr>& GetEngineWhirls() const { return whirls_; }

    void ClearUnitsGroupPresentation();
    void UpdateUnitsGroupPresentation(int quantity, int maximum, const UnitScheme& scheme);
    std::vector<UnitObject> CreateUnitsGroupPresentation(int quantity, int maximum, const UnitScheme& scheme);

    void ReinitializeServicesOnUpgradeComplete(const std::vector<std::shared_ptr<IService>>& old) override;

private:
    void PlaceDeck();
    void StartFloatingAnimation();
    void CreateEngineWhirls();
    void AddProductionService();
    Service_AttackUnitProduction::Production StartProduction(double start_time, int batch_size, double duration,
                                                             Service_AttackUnitProduction::UnitsProduced produced,
                                                             std::function<void()> natural_end);

    std::vector<zun::ObjectPtr> whirls_;
};

// Restores a loaded hovercraft's production from its record; the design takes the player's current level of its
// platform. A batch that was running resumes from its saved start.
void InitAttackUnitProductionService(Service_AttackUnitProduction& service, const zun::DataStorage& record,
                                     const std::function<int(const std::string& platform)>& get_platform_level);

}  // namespace game
