/*
 * Setup runs once the object is in place, wiring the close controls and giving each child of
 * "Blocks" its state and gem value. Every way out passes through Close, which hides the shop
 * before it tells the opener. A picked pack closes first and reports its value after that, so the
 * close callback has run by the time the purchase starts.
 */
#include "game/ui/shop/ShopMenu.h"

#include "game/ui/kit/PopUpAnimation.h"
#include "zun/core/Log.h"
#include "zun/data/Model.h"
#include "zun/scene/Button.h"

namespace game::ui {

ZUN_SCRIPT(ShopMenu)

namespace {

// The action goes to the Button when the control has one, otherwise to the plain mouse release,
// never to both.
void OnClick(zun::Object& control, std::function<void()> action) {
    if (auto* button = control.GetComponent<zun::Button>()) {
        button->SetOnClick(std::move(action));
        return;
    }
    control.SetOnMouseUp([action = std::move(action)](const zun::PointerEvent&) { action(); });
}

}  // namespace

void ShopMenu::Setup(std::function<void(double value)> on_item_buy_confrim) {
    on_item_buy_confrim_ = std::move(on_item_buy_confrim);
    for (const char* closer : {"CloseMenuButton", "Fade"})
        if (zun::ObjectPtr control = object_->GetChild(closer)) OnClick(*control, [this] { Close(); });
    zun::ObjectPtr blocks = object_->GetChild("Blocks");
    if (!blocks) {
        zun::LogError("The shop has no Blocks");
        return;
    }
    for (const zun::ObjectPtr& pack : blocks->GetChildren()) {
        // A pack without a model counts as inactive with value 0. Both values are read here only,
        // so a later change in the model needs another Setup.
        zun::ModelPtr model = pack->GetModel();
        const bool active = model && model->GetData()->GetBool("Active", false);
        const double value = model ? static_cast<double>(model->GetData()->GetInt("Value", 0)) : 0;
        pack->InputSwitch().Set(active);
        if (auto* button = pack->GetComponent<zun::Button>()) button->SetEnabled(active);
        OnClick(*pack, [this, value] {
            Close();
            // A copy: the callback may replace the shop's.
            std::function<void(double)> buy = on_item_buy_confrim_;
            if (buy) buy(value);
        });
    }
}

void ShopMenu::DisplayMenu(std::function<void()> on_show_animation_finish) {
    object_->RenderSwitch().Set(true);
    object_->InputSwitch().Set(true);
    ShowMenuAnimation(std::move(on_show_animation_finish));
}

void ShopMenu::ShowMenuAnimation(std::function<void()> on_show_animation_finish) {
    ShowPopUpAnimation(*object_, std::move(on_show_animation_finish));
}

void ShopMenu::Close() {
    object_->RenderSwitch().Set(false);
    object_->InputSwitch().Set(false);
    // Copied so that the callback may set a new one while it runs. With none set, the shop is
    // still hidden.
    std::function<void()> close = on_close_;
    if (close) close();
}

}  // namespace game::ui
