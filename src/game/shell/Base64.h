// Base64 by the standard alphabet, with "=" padding and no line breaks: how saved models travel to the server.
#pragma once

#include <string>
#include <string_view>

namespace game {

std::string Base64Encode(std::string_view data);
// Drops every character outside the alphabet and "=" before decoding.
std::string Base64Decode(std::string_view text);

}  // namespace game
