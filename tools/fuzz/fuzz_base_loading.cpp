// Base loading on any text that a server might send as a base: the shell makes the base object from it, and the base,
// set up as an enemy's, checks each unit record and builds the units, which then live a few frames. One application
// over the shipped data and baked assets serves every input.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/base/Base.h"
#include "game/base/BaseHooks.h"
#include "game/common/ReusablesMap.h"
#include "game/shell/lobby/BaseManager.h"
#include "zun/data/Model.h"
#include "zun/scene/Application.h"
#include "zun/scene/Scene.h"

namespace {

// Never destroyed: the program's static objects, which the application's parts use, may go first at the exit.
zun::Application* g_app = nullptr;
zun::DataPtr g_attributes;

game::BaseSetup EnemySetup() {
    zun::ModelManager& models = g_app->GetModelManager();
    return game::BaseSetup{
        .attributes = {.Get = [](std::string_view name) { return g_attributes->GetData(name); },
                       .Set = [](std::string_view, const zun::DataPtr&) {}},
        .platform_levels = models.GetModel("Units/PlatformLevelData")->GetData()->GetData("PlatformLevels"),
        .module_levels = models.GetModel("Units/ModuleLevelData")->GetData()->GetData("ModuleLevels"),
        .abilities = models.GetModel("Units/AbilityData")->GetData()->GetData("Abilities"),
        .GetElementFromSavedState = game::ReadModelArray,
        .SaveElementState = {},
        .IsBaseStateSavingEnabled = [] { return false; },
        .server = {.RequestServerAction = [](const std::string&, const game::BaseServerChannel::Fields&,
                                             game::BaseServerChannel::OnAnswer answer) { answer(0); },
                   .HandleConnectionError = [](int) { return true; },
                   .EncodeBase64 = [](std::string_view text) { return std::string(text); }},
    };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    zun::Application::Settings settings;
    settings.data_folder = (fuzz::ProgramFolder() / "data").string();
    settings.assets_folder = (fuzz::ProgramFolder() / "assets").string();
    settings.audio = false;
    g_app = new zun::Application(settings);
    game::CreateReusablePools();
    g_attributes = g_app->GetModelManager().GetModel("PlayerAttributes")->GetData()->Clone();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    zun::ObjectPtr object =
        game::BaseManager::CreateBaseFromXML(std::string(fuzz::AsText(data, size)), "EnemyBase", &error);
    if (!object) return 0;
    game::Base* base = game::Base::Of(*object);
    if (!base) __builtin_trap();
    object->AttachTo(g_app->GetGame());
    base->Setup(EnemySetup());
    for (int frame = 0; frame < 3; ++frame) g_app->GetScene().Frame(1.0 / 60, nullptr);
    object->Detach();
    object.reset();
    g_app->GetScene().Frame(1.0 / 60, nullptr);
    return 0;
}
