// Reads the transform values that models write as text: "x y" for positions, "s" or "x y" for scales.
#pragma once

#include <optional>
#include <string_view>

#include "zun/math/Vector.h"

namespace zun {

class DataStorage;

// Two numbers apart by spaces (or a comma); nothing when the text is not that.
std::optional<Vector> ParseVectorText(std::string_view text);
// One number for both axes, or two.
std::optional<Vector> ParseScaleText(std::string_view text);

std::optional<Vector> FindVector(const DataStorage& data, std::string_view key);
std::optional<Vector> FindScale(const DataStorage& data, std::string_view key);

}  // namespace zun
