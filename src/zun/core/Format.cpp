#include "zun/core/Format.h"

#include <charconv>
#include <cmath>

namespace zun {

namespace {

// Beyond these magnitudes fixed notation would print a long run of zeros; such numbers are not game numbers, and the
// exponent form still reads back exactly.
constexpr double kLargestFixed = 1e21;
constexpr double kSmallestFixed = 1e-6;

}  // namespace

std::string FormatNumber(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    if (value == 0) return "0";  // also -0
    double magnitude = std::fabs(value);
    auto format = magnitude < kLargestFixed && magnitude >= kSmallestFixed ? std::chars_format::fixed
                                                                           : std::chars_format::general;
    char buffer[512];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, result.ptr);
}

std::string FormatNumber(std::int64_t value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace zun
