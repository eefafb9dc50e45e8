/*
 * Sets up a home base to run by itself. Init copies the player's attributes, lets the scene's data
 * replace resource amounts, turns those amounts into observable values, makes the base from a list
 * of units and ties it to the values. The base reads and changes resources through callbacks that
 * look into resources_, so this script must stay alive while the base may call them. The callbacks
 * and the optional window hooks are in place before Setup runs.
 */
#include "game/base/BaseDemo.h"

#include "game/base/Base.h"
#include "game/base/DemoBaseSetup.h"
#include "game/common/Camera.h"
#include "game/common/WorldMarkers.h"
#include "game/ui/kit/BasicModalWindow.h"
#include "zun/core/Log.h"
#include "zun/scene/Application.h"

namespace game {

ZUN_SCRIPT(BaseDemo)

void BaseDemo::Init(zun::Object& object) {
    zun::Script::Init(object);
    zun::ModelManager& models = zun::GetApplication().GetModelManager();
    // A clone, because the scene's amounts are written into it below and must not reach the loaded
    // model.
    attributes_ = models.GetModel("PlayerAttributes")->GetData()->Clone();
    // A scene may bring its own units and richer holdings ("Resources": an amount per resource name).
    zun::ModelPtr scene = object.GetModel();
    zun::DataPtr scene_data = scene ? scene->GetData() : nullptr;
    if (zun::DataPtr amounts = scene_data ? scene_data->GetData(holding_names::kResources) : nullptr) {
        zun::DataPtr held = attributes_->GetData(holding_names::kResources);
        // Overrides go in before the values are made, as each value takes its starting number from
        // the record: a scene amount of 500 gives a value that starts at 500. A name that the
        // holdings lack is skipped, not added.
        for (const std::string& name : amounts->GetValueKeys())
            if (zun::DataPtr record = held ? held->GetData(name) : nullptr)
                record->Set("Value", amounts->GetFloat(name));
    }
    if (zun::DataPtr held = attributes_->GetData(holding_names::kResources)) {
        for (const std::string& name : held->GetDataKeys()) {
            resources_[name] = std::make_unique<toolbox::Value>(held->GetData(name)->GetFloat("Value"));
        }
    }
    zun::ModelPtr template_model = models.GetModel(Base::kTemplateModel);
    const bool own_units = scene_data && scene_data->HasArray(Base::kUnitsElement);
    base_ = Base::CreateFromTemplate(
        Base::kHomeBaseName, (own_units ? scene_data : template_model->GetData())->GetDataArray(Base::kUnitsElement));
    base_->AttachTo(object);
    Base& base = *Base::Of(*base_);
    base.SetResourceValuesGetter([this](std::string_view name) -> toolbox::Value* {
        auto found = resources_.find(name);
        return found == resources_.end() ? nullptr : found->second.get();
    });
    base.SetChangeResourceAmmountBy([this](const std::string& name, double amount) {
        if (auto found = resources_.find(name); found != resources_.end()) found->second->SetBy(amount);
    });
    // What the lobby gives a base, for a scene that asks ("LobbyHooks"): a modal root above it, and the full-screen
    // bracket over its controls and camera.
    if (scene_data && scene_data->GetBool("LobbyHooks")) InstallLobbyHooks(object, base);
    base.Setup(MakeDemoBaseSetup([this](std::string_view name) { return attributes_->GetData(name); }, true));
    zun::Log("Base demo started");
}

void BaseDemo::InstallLobbyHooks(zun::Object& object, Base& base) {
    modal_root_ = zun::Object::Create("ModalGUIRoot");
    modal_root_->SetRenderOrder(draw_layers::kWindows);
    modal_root_->AttachTo(object);
    base.SetModalWindowCreationHandler([this](const std::string& path) -> ModalWindow {
        ui::ModalWindowHandle window = ui::CreateModalWindow(path, *modal_root_);
        return {window.window, window.object};
    });
    zun::WeakObject weak_base = base_;
    // The hooks are stored in the base itself, so they hold it weakly; a strong pointer would keep
    // the base alive through its own hooks. If the base is gone, on_finish still runs, so the
    // caller is not left waiting.
    auto bracket = [weak_base](bool enabled) {
        return [weak_base, enabled](std::function<void()> on_finish) {
            zun::ObjectPtr held = weak_base.lock();
            Base* found = held ? Base::Of(*held) : nullptr;
            if (found) {
                if (Camera* camera = found->GetCamera()) camera->SetEnabled(enabled);
                held->InputSwitch().Set(enabled);
                if (zun::ObjectPtr controls = held->GetChild("HomeControllers")) controls->RenderSwitch().Set(enabled);
            }
            if (on_finish) on_finish();
        };
    };
    base.Hooks().OnFullScreenMenuShow = bracket(false);
    base.Hooks().OnFullScreenMenuHide = bracket(true);
}

}  // namespace game
