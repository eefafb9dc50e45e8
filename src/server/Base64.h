// Base64 of the standard alphabet with "=" padding, as players send their saved models.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

std::string EncodeBase64(std::string_view bytes);

// Strict: only the alphabet, a length that is a multiple of four, padding only at the end. Absent on any fault.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace server
