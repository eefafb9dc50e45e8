// The shutdown effect that a module lays on a target, and its switching on and off.
#pragma once

#include <string_view>

#include "game/world/entity/UnitObject.h"

namespace game {

struct ApplyShutdownEffect {
    static constexpr std::string_view kName = "ApplyShutdownEffect";
    UnitObject target;
    double strength = 0;
};
struct ToggleShutdownEffect {
    static constexpr std::string_view kName = "ToggleShutdownEffect";
    UnitObject target;
    bool active = false;
};

}  // namespace game
