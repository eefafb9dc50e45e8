// The game's entry point as the host sees it. The game registers its start (and, if it keeps state outside the scene,
// a stop) once, from a static initialiser; the host calls the start when the engine is ready, with the arguments that
// were not the host's own, and the stop before the engine goes (the window closed, or the test driver restarts).
// Without a registered game the host runs the engine's test scene.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zun {

struct GameStart {
    std::function<void(const std::vector<std::string>& arguments)> start;
    std::function<void()> stop;  // may be empty
};

// A second registration replaces the first (and is reported).
void RegisterGameStart(GameStart game);
// Nothing registered: both members empty.
const GameStart& GetRegisteredGameStart();

// ZUN_GAME_START(Start, Stop): registers `void Start(const std::vector<std::string>&)` and `void Stop()`.
#define ZUN_GAME_START(start_function, stop_function)                               \
    namespace {                                                                     \
    [[maybe_unused]] const bool zun_game_start_registered = [] {                    \
        ::zun::RegisterGameStart({.start = start_function, .stop = stop_function}); \
        return true;                                                                \
    }();                                                                            \
    }

}  // namespace zun
