// A unit's life on a base, as the base broadcasts it: made, destroyed, and dropped from the services' map.
#pragma once

#include <string_view>

#include "game/world/entity/UnitObject.h"

namespace game {

struct UnitCreated {
    static constexpr std::string_view kName = "UnitCreated";
    UnitObject unit;
};
struct UnitDestroyed {
    static constexpr std::string_view kName = "UnitDestroyed";
    UnitObject unit;
};
struct UnitRemovedFromServicesMap {
    static constexpr std::string_view kName = "UnitRemovedFromServicesMap";
    UnitObject unit;
};

}  // namespace game
