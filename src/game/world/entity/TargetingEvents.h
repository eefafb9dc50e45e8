// A searcher's questions to the target acquiring system: which target, and how far along a path to go for it.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "game/world/entity/UnitObject.h"
#include "zun/grid/SpatialGrid.h"
#include "zun/math/Vector.h"

namespace game {

struct LookingForFilterCheckedTarget {
    static constexpr std::string_view kName = "LookingForFilterCheckedTarget";
    UnitObject searcher;
    TargetPredicate filter;
    std::function<void(UnitObject target)> answer;  // nothing when none is accepted
};
struct LookingForNearestTarget {
    static constexpr std::string_view kName = "LookingForNearestTarget";
    UnitObject searcher;
    std::function<void(UnitObject target, std::optional<zun::GridPath> path)> on_target_found;
};
struct PathNeedsTrimming {
    static constexpr std::string_view kName = "PathNeedsTrimming";
    zun::GridPath path;
    UnitObject unit;
    zun::Vector target_position;
    std::function<void(zun::GridPath trimmed)> on_path_trimmed;
};

}  // namespace game
