// A unit scheme describes a unit by what it is made of: which platform at which level, which module on which mount
// point, and where it matters, on which cell it stands. The build menu, the design screen, the production services,
// the cost manager, the unit factory and the saved base pass schemes around. Holders share one scheme (a change by one
// is seen by all, and two equal designs stay two keys), so schemes travel as `SchemePtr`.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "zun/grid/SpatialGrid.h"

namespace game {

// Mount points count from 1, as saved records store them ("MountPointIndex").
using MountIndex = int;
// One entry per occupied mount point; the map may have gaps.
using MountedNames = std::map<MountIndex, std::string>;

struct UnitScheme {
    // Read by the unit factory when present; nothing in the game fills it.
    struct Test {
        std::optional<std::string> owner;
        std::optional<double> size;  // uniform scale, per cent
        std::optional<double> hp;
        std::optional<double> speed;
    };

    // Absent in a difference that keeps the platform and in a construction that charges modules only.
    std::optional<std::string> platform;
    int level = 1;
    MountedNames modules;
    std::optional<zun::CellIndex> cell_index;
    std::optional<bool> predefined;
    std::optional<Test> test;
};

using SchemePtr = std::shared_ptr<UnitScheme>;

}  // namespace game
