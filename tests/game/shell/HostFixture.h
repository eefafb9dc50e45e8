// The real host for the shell's tests: a hidden window, no sound, the engine's test scene as its first screen, a fixed
// wall clock and seed, on a profile of the test's own.
#pragma once

#include <stdlib.h>

#include <memory>
#include <string>

#include "app/host/Host.h"
#include "zun/core/Clock.h"

namespace game::testing {

inline std::unique_ptr<app::Host> MakeHiddenHost(const std::string& profile_folder) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    app::HostOptions options{.profile_folder = profile_folder, .game_arguments = {"-e", "Scene"}};
    return std::make_unique<app::Host>(app::Host::Settings{.options = options,
                                                           .hidden_window = true,
                                                           .audio = false,
                                                           .clock = std::make_shared<zun::ManualClock>(1767614400),
                                                           .seed = 7});
}

}  // namespace game::testing
