// How the lobby reads the game server's answers: the answer as plain text, and a number in it. Every number that the
// lobby takes from the server (a battle score, the score changes of a battle) is read by `ReadServerNumber`.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/shell/Server.h"

namespace game {

// The answer's text: its plain text, else its record (a JSON string as its content, anything else as JSON text).
std::string ServerAnswerText(const ServerAnswer& answer);

// The number at the start of `text`, after any leading white space and an optional "+": "25", "-10", "1250.5",
// "12 points" reads 12. Nothing when no number starts there.
std::optional<double> ReadServerNumber(std::string_view text);

}  // namespace game
