// The real host for the shell's tests: a hidden window, no sound, the engine's test scene as its first screen, a fixed
// wall clock and seed, on a profile of the test's own.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/host/Host.h"
#include "zun/core/Clock.h"

namespace game::testing {

// Puts the saved player tests/players/NAME into the profile folder before the host opens it, as a played scenario's
// `given` does: "veteran" is a new player with the tutorials behind them.
inline void GiveSavedPlayer(const std::string& profile_folder, const std::string& name) {
    std::filesystem::create_directories(profile_folder);
    std::filesystem::copy(std::filesystem::path("tests/players") / name, profile_folder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

inline std::unique_ptr<app::Host> MakeHiddenHost(
    const std::string& profile_folder,
    std::function<std::shared_ptr<zun::net::ITransport>(std::shared_ptr<zun::net::ITransport> server)> wrap_server =
        {}) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    app::HostOptions options{.profile_folder = profile_folder, .game_arguments = {"-e", "Scene"}};
    return std::make_unique<app::Host>(app::Host::Settings{.options = options,
                                                           .hidden_window = true,
                                                           .audio = false,
                                                           .clock = std::make_shared<zun::ManualClock>(1767614400),
                                                           .seed = 7,
                                                           .wrap_server = std::move(wrap_server)});
}

}  // namespace game::testing
