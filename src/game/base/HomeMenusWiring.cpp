#include "game/base/HomeMenusWiring.h"

#include "game/base/Base.h"
#include "game/base/WithBase.h"
#include "game/ui/dailyreward/DailyReward.h"
#include "game/ui/shop/ShopMenu.h"
#include "zun/core/Log.h"

namespace game::home_menus {

namespace {

ui::ShopMenu* ShopOf(Base& base) {
    zun::ObjectPtr menu = base.GetObject()->GetChild(std::string(Base::kBaseUI) + "->ShopMenu");
    return menu ? menu->GetScript<ui::ShopMenu>() : nullptr;
}

zun::ObjectPtr Make(const char* model_path) {
    zun::ObjectPtr menu = zun::CreateObject(model_path);
    if (!menu) zun::LogError(std::string("Base: no menu model ") + model_path);
    return menu;
}

}  // namespace

void Install(Base& base) {
    zun::Object& base_object = *base.GetObject();
    zun::ObjectPtr base_ui = base_object.GetChild(Base::kBaseUI);
    if (!base_ui) return;
    const zun::WeakObject weak = base_object.GetPtr();

    if (zun::ObjectPtr shop = Make(ui::ShopMenu::kModelPath)) {
        if (auto* menu = shop->GetScript<ui::ShopMenu>()) {
            menu->Setup(WithBase(weak, [](Base& found, double value) { found.ChangeResourceAmmountBy("Gem", value); }));
            menu->SetOnClose(WithBase(weak, [](Base& found) {
                if (found.Hooks().OnFullScreenMenuHide) found.Hooks().OnFullScreenMenuHide({});
            }));
        }
        shop->AttachTo(*base_ui);
    }
    base.GetSlots().DisplayShopMenu = WithBase(weak, [weak](Base& found) {
        auto open = [weak] {
            zun::ObjectPtr object = weak.lock();
            Base* held = object ? Base::Of(*object) : nullptr;
            ui::ShopMenu* shown = held ? ShopOf(*held) : nullptr;
            if (!shown) return;
            // The show hook takes the base's input away; the shop lives under the base and needs it.
            object->InputSwitch().Set(true);
            shown->DisplayMenu({});
        };
        if (found.Hooks().OnFullScreenMenuShow) {
            found.Hooks().OnFullScreenMenuShow(open);
        } else {
            open();
        }
    });

    if (zun::ObjectPtr daily = Make(ui::DailyReward::kModelPath)) daily->AttachTo(*base_ui);
}

}  // namespace game::home_menus
