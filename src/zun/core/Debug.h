// The engine's run-time debug mode and the game's assertion. An assertion follows the debug mode: with it on, a failed
// check throws AssertionError, which ends the current engine callback (every callback logs what it catches); with it
// off, nothing happens. The arguments are evaluated in every build.
#pragma once

#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zun {

class AssertionError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

bool IsDebugMode();
void SetDebugMode(bool on);

// The developer cheat level; 0 in a player's build.
int GetCheatLevel();
// The cheat level of a developer's run, in the debug mode: every cheat is on.
inline constexpr int kDebugCheatLevel = 2;
void SetCheatLevel(int level);

void Assert(bool condition, std::string_view message = "assertion failed",
            std::source_location where = std::source_location::current());

// Throws AssertionError at once when the debug mode is on, whatever the condition (an unreachable branch). With it off
// it returns, like a failed Assert, so the caller goes on past it.
void Fail(std::string_view message, std::source_location where = std::source_location::current());

}  // namespace zun
