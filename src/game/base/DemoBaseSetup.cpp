#include "game/base/DemoBaseSetup.h"

#include <string>

#include "zun/data/Model.h"
#include "zun/scene/Application.h"

namespace game {

// The three level and ability models must be present, as their data is read without a null check.
// `get_holding` is moved into the setup and serves every read of a holding.
BaseSetup MakeDemoBaseSetup(std::function<zun::DataPtr(std::string_view name)> get_holding, bool saving) {
    zun::ModelManager& models = zun::GetApplication().GetModelManager();
    return BaseSetup{
        .attributes = {.Get = std::move(get_holding), .Set = [](std::string_view, const zun::DataPtr&) {}},
        .platform_levels = models.GetModel("Units/PlatformLevelData")->GetData()->GetData("PlatformLevels"),
        .module_levels = models.GetModel("Units/ModuleLevelData")->GetData()->GetData("ModuleLevels"),
        .abilities = models.GetModel("Units/AbilityData")->GetData()->GetData("Abilities"),
        .GetElementFromSavedState = ReadModelArray,
        .SaveElementState = {},
        .IsBaseStateSavingEnabled = [saving] { return saving; },
        .server = {.RequestServerAction = [](const std::string&, const BaseServerChannel::Fields&,
                                             BaseServerChannel::OnAnswer answer) { answer(0); },
                   .HandleConnectionError = [](int) { return true; },
                   .EncodeBase64 = [](std::string_view text) { return std::string(text); }},
    };
}

BaseSetup MakeDemoBaseSetup(bool saving) {
    // Cloned so that the holdings are separate from the shared model; the lambda's handle keeps
    // the copy alive as long as the setup.
    zun::DataPtr attributes = zun::GetApplication().GetModelManager().GetModel("PlayerAttributes")->GetData()->Clone();
    return MakeDemoBaseSetup([attributes](std::string_view name) { return attributes->GetData(name); }, saving);
}

}  // namespace game
