// How a developer scene sets up a base without the shell: the shipped level tables and abilities, holdings that are
// read and never written, and a server that answers every request at once.
#pragma once

#include <functional>
#include <string_view>

#include "game/base/BaseHooks.h"
#include "zun/data/DataStorage.h"

namespace game {

// `saving` is what the base's saving question answers: only a saving base restores its units' processes and loads.
BaseSetup MakeDemoBaseSetup(std::function<zun::DataPtr(std::string_view name)> get_holding, bool saving);
// Over a copy of the shipped player's holdings.
BaseSetup MakeDemoBaseSetup(bool saving);

}  // namespace game
