// Reading and writing PNG files as RGBA pixels with straight alpha, rows from the top: the sheets, the test
// pictures and screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zun {

// Empty (and the reason in `error`) when the file cannot be read.
std::vector<std::uint8_t> DecodePng(const std::string& file, int& width, int& height, std::string* error = nullptr);
bool WritePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error = nullptr);

}  // namespace zun
