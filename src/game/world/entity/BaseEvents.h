// The base's own life: it is ready, and islands join it or leave it.
#pragma once

#include <string_view>

#include "game/world/entity/UnitObject.h"
#include "zun/scene/Object.h"

namespace game {

struct IslandAdded {
    static constexpr std::string_view kName = "IslandAdded";
    UnitObject island;
};
struct IslandRemoved {
    static constexpr std::string_view kName = "IslandRemoved";
    UnitObject island;
};
struct OnBaseReady {
    static constexpr std::string_view kName = "OnBaseReady";
    zun::ObjectPtr base;
};

}  // namespace game
