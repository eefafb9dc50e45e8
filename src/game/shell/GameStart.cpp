// Where the game registers its start with the host. The registration waits until the whole way from the start to a
// usable home base exists (the lobby and the base): until then the host keeps running the engine's test scene. Build
// with -DTESSARON_SHELL_STARTS_GAME=1 (or set it to 1 here) to let the shell start the game.
//
// With the game registered, "-e NAME" that names no environment but a developer scene ("Test/NAME": "Scene" is the
// engine's test scene, "UiKit", "Widgets", "Base" and the others) opens that scene, as the host does without a game.
#include <algorithm>

#include "game/shell/Environment.h"
#include "game/shell/StartUp.h"
#include "zun/core/Log.h"
#include "zun/platform/GameStart.h"
#include "zun/scene/Application.h"
#include "zun/scene/Object.h"

#ifndef TESSARON_SHELL_STARTS_GAME
#define TESSARON_SHELL_STARTS_GAME 1
#endif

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

[[maybe_unused]] void StartGameOrDeveloperScene(const std::vector<std::string>& arguments) {
    if (!StartDeveloperScene(arguments)) StartGame(arguments);
}

}  // namespace
}  // namespace game

#if TESSARON_SHELL_STARTS_GAME
ZUN_GAME_START(game::StartGameOrDeveloperScene, game::StopGame)
#endif
