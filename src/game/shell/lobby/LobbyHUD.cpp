/*
 * Makes the HUD object and passes on to its script what the lobby and the bases report. Create
 * comes first and leaves the HUD hidden; if the object cannot be made, the later calls skip the
 * HUD. ConnectBase stores hooks in a base, through which resource changes, power figures and
 * full-screen menus reach the HUD afterwards.
 */
#include "game/shell/lobby/LobbyHUD.h"

#include "game/base/Base.h"
#include "game/common/Camera.h"
#include "game/common/WorldMarkers.h"
#include "game/ui/hud/HUD.h"

namespace game {

void LobbyHUD::Create(zun::Object& container) {
    container.SetRenderOrder(draw_layers::kScreen);
    object_ = zun::CreateObject(ui::kHUDModel);
    if (!object_) return;
    object_->AttachTo(container);
    object_->SetVisible(false);
}

ui::HUD* LobbyHUD::Get() const {
    return object_ ? object_->GetScript<ui::HUD>() : nullptr;
}

void LobbyHUD::Show() {
    if (object_) object_->SetVisible(true);
}

void LobbyHUD::ShowResource(const std::string& resource, double value, std::optional<double> capacity) {
    if (ui::HUD* hud = Get()) hud->UpdateResourceCaption(resource, value, capacity);
}

// Each part is looked up on its own and skipped when missing, so the base's camera and input are
// switched even without a HUD. The object's own visibility, which Show sets, is not touched.
void LobbyHUD::SetHUDEnabled(bool enabled, zun::Object& base_object) {
    if (ui::HUD* hud = Get()) hud->SetCommonHUDEnabled(enabled);
    if (Base* base = Base::Of(base_object)) {
        if (Camera* camera = base->GetCamera()) camera->SetEnabled(enabled);
    }
    base_object.InputSwitch().Set(enabled);
    if (zun::ObjectPtr caption = base_object.GetChild("BaseUI->LevelTimeCaption")) caption->RenderSwitch().Set(enabled);
    if (zun::ObjectPtr controls = base_object.GetChild("HomeControllers")) controls->RenderSwitch().Set(enabled);
}

void LobbyHUD::ConnectBase(Base& base, zun::Object& base_object) {
    std::weak_ptr<int> alive = alive_;
    // The base stores these hooks, so a strong pointer to its own object would form a cycle and
    // keep it alive.
    zun::WeakObject weak_base = base_object.GetPtr();
    auto fly = [this, alive](const std::string& resource, double amount, zun::Vector from,
                             std::function<void()> on_finish) {
        if (alive.expired()) return;
        if (ui::HUD* hud = Get()) hud->AddResourceFlyingAnimation(resource, amount, from, std::move(on_finish));
    };
    base.SetResourceFlyingAnimation(fly);
    base.SetShowResourceAnimation(fly);
    base.SetChangePowerIndicators([this, alive](double produced, double consumed, double required) {
        if (alive.expired()) return;
        if (ui::HUD* hud = Get()) hud->UpdatePowerIndicators(produced, consumed, required);
    });
    base.SetUpdateResourcePanel(
        [this, alive](const std::string& resource, double value, std::optional<double> capacity) {
            if (!alive.expired()) ShowResource(resource, value, capacity);
        });
    // `on_finish` runs right after the switch, and also when the base has gone, so the menu is not
    // left waiting; only the end of the HUD itself drops it.
    base.Hooks().OnFullScreenMenuShow = [this, alive, weak_base](std::function<void()> on_finish) {
        if (alive.expired()) return;
        if (zun::ObjectPtr held = weak_base.lock()) SetHUDEnabled(false, *held);
        if (on_finish) on_finish();
    };
    base.Hooks().OnFullScreenMenuHide = [this, alive, weak_base](std::function<void()> on_finish) {
        if (alive.expired()) return;
        if (zun::ObjectPtr held = weak_base.lock()) SetHUDEnabled(true, *held);
        if (on_finish) on_finish();
    };
}

}  // namespace game
