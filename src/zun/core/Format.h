// The one number formatter: "59", "0.5", "-3.25", never "59.000000". Whole values print without a point; others with
// the shortest digits that read back as the same double.
#pragma once

#include <cstdint>
#include <string>

namespace zun {

std::string FormatNumber(double value);
std::string FormatNumber(std::int64_t value);
inline std::string FormatNumber(int value) {
    return FormatNumber(static_cast<std::int64_t>(value));
}

}  // namespace zun
