#include "game/base/BaseDemo.h"

#include "game/base/Base.h"
#include "zun/core/Log.h"
#include "zun/scene/Application.h"

namespace game {

ZUN_SCRIPT(BaseDemo)

void BaseDemo::Init(zun::Object& object) {
    zun::Script::Init(object);
    zun::ModelManager& models = zun::GetApplication().GetModelManager();
    attributes_ = models.GetModel("PlayerAttributes")->GetData()->Clone();
    if (zun::DataPtr held = attributes_->GetData(holding_names::kResources)) {
        for (const std::string& name : held->GetDataKeys()) {
            resources_[name] = std::make_unique<toolbox::Value>(held->GetData(name)->GetFloat("Value"));
        }
    }
    zun::ModelPtr template_model = models.GetModel(Base::kTemplateModel);
    base_ = Base::CreateFromTemplate(Base::kHomeBaseName, template_model->GetData()->GetDataArray(Base::kUnitsElement));
    base_->AttachTo(object);
    Base& base = *Base::Of(*base_);
    base.SetResourceValuesGetter([this](std::string_view name) -> toolbox::Value* {
        auto found = resources_.find(name);
        return found == resources_.end() ? nullptr : found->second.get();
    });
    base.SetChangeResourceAmmountBy([this](const std::string& name, double amount) {
        if (auto found = resources_.find(name); found != resources_.end()) found->second->SetBy(amount);
    });
    base.Setup(BaseSetup{
        .attributes = {.Get = [this](std::string_view name) { return attributes_->GetData(name); },
                       .Set = [](std::string_view, const zun::DataPtr&) {}},
        .platform_levels = models.GetModel("Units/PlatformLevelData")->GetData()->GetData("PlatformLevels"),
        .module_levels = models.GetModel("Units/ModuleLevelData")->GetData()->GetData("ModuleLevels"),
        .abilities = models.GetModel("Units/AbilityData")->GetData()->GetData("Abilities"),
        .GetElementFromSavedState = ReadModelArray,
        .SaveElementState = {},
        .IsBaseStateSavingEnabled = [] { return true; },
        .server = {.RequestServerAction = [](const std::string&, const BaseServerChannel::Fields&,
                                             BaseServerChannel::OnAnswer answer) { answer(0); },
                   .HandleConnectionError = [](int) { return true; },
                   .EncodeBase64 = [](std::string_view text) { return std::string(text); }},
    });
    zun::Log("Base demo started");
}

}  // namespace game
