// The gem shop of the home base: a row of gem packs, each with its gem count. Picking a pack that can be had closes
// the shop and reports the pack's gems to the base, which adds them to the player's; the close button and the backdrop
// only close. The shop stays on its base and is shown and hidden.
#pragma once

#include <functional>

#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game::ui {

class ShopMenu : public zun::Script {
public:
    static constexpr const char* kModelPath = "UI/ShopMenu";

    // Wires the close controls and the packs: a pack answers when its model's "Active" is true.
    void Setup(std::function<void(double value)> on_item_buy_confrim);
    // Needed before the shop can close.
    void SetOnClose(std::function<void()> on_close) { on_close_ = std::move(on_close); }
    // Rendering and input on, then the pop-up; `on_show_animation_finish` runs when it has settled.
    void DisplayMenu(std::function<void()> on_show_animation_finish);
    void ShowMenuAnimation(std::function<void()> on_show_animation_finish);

private:
    void Close();

    std::function<void(double)> on_item_buy_confrim_;
    std::function<void()> on_close_;
};

}  // namespace game::ui
