// Whether the screens offer the developer's edit buttons: in the engine's debug mode, while the environment keeps the
// player's holdings on this machine (the benchmark and the sandbox do). The shell, which knows the environment and lies
// above the screens, hands down the question.
#pragma once

#include <functional>

namespace game::ui {

// Empty: no environment keeps them.
void SetKeepsLocalPlayerAttributes(std::function<bool()> query);
bool ShowsDeveloperEditButtons();

}  // namespace game::ui
