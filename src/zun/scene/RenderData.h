// Reading the drawing components' attributes from model data: "x y" pairs, "x y w h" rectangles and colours.
#pragma once

#include <optional>
#include <sstream>
#include <string_view>

#include "zun/data/DataStorage.h"
#include "zun/math/Color.h"
#include "zun/math/Rect.h"
#include "zun/math/Vector.h"

namespace zun::render_data {

// One number gives both parts ("2" is "2 2").
inline std::optional<Vector> ReadVector(const DataStorage& data, std::string_view key) {
    auto text = data.GetString(key);
    if (!text) return std::nullopt;
    std::istringstream stream(*text);
    Vector value;
    if (!(stream >> value.x)) return std::nullopt;
    if (!(stream >> value.y)) value.y = value.x;
    return value;
}

inline std::optional<Rect> ReadRect(const DataStorage& data, std::string_view key) {
    auto text = data.GetString(key);
    if (!text) return std::nullopt;
    std::istringstream stream(*text);
    Rect rect;
    if (!(stream >> rect.x >> rect.y >> rect.w >> rect.h)) return std::nullopt;
    return rect;
}

inline std::optional<Color> ReadColor(const DataStorage& data, std::string_view key) {
    auto text = data.GetString(key);
    return text ? ParseColor(*text) : std::nullopt;
}

}  // namespace zun::render_data
