// Where the game registers its start and stop with the host. "-e NAME" that names no environment but a developer scene
// ("Test/NAME": "Scene" is the engine's test scene, "UiKit", "Widgets", "Base" and the others) opens that scene in
// place of the game, as the host does when no game is registered.
#include <algorithm>

#include "game/shell/Environment.h"
#include "game/shell/StartUp.h"
#include "zun/core/Log.h"
#include "zun/platform/GameStart.h"
#include "zun/scene/Application.h"
#include "zun/scene/Object.h"

namespace game {
namespace {

bool StartDeveloperScene(const std::vector<std::string>& arguments) {
    if (arguments.size() != 2 || arguments[0] != "-e") return false;
    if (std::ranges::find(kEnvironmentNames, arguments[1]) != kEnvironmentNames.end()) return false;
    const std::string path = "Test/" + arguments[1];
    if (!zun::ModelExists(path)) return false;
    zun::ObjectPtr scene = zun::CreateObject(path);
    if (!scene) return false;
    scene->AttachTo(zun::GetApplication().GetGame());
    if (arguments[1] == "Scene") zun::Log("Test scene started");
    return true;
}

void StartGameOrDeveloperScene(const std::vector<std::string>& arguments) {
    if (!StartDeveloperScene(arguments)) StartGame(arguments);
}

}  // namespace
}  // namespace game

ZUN_GAME_START(game::StartGameOrDeveloperScene, game::StopGame)
