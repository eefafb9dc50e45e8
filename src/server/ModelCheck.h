// The test that a saved model passes before the server keeps it: well-formed XML with one root element, nested no
// deeper than the limit. A model that fails is refused whole, so a player's stored copy is always one that loads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

// Absent when the text is a sound model; otherwise what is wrong with it, for the player's error message.
std::optional<std::string> FindModelFault(std::string_view xml);

}  // namespace server
