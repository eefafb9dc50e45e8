// The hovercraft of the home base, at most four, float in the water beside the island that lies farthest from the
// grid's origin. This system gives a newly built hovercraft its parking slot and moves the parked ones along when
// another island becomes the farthest. It keeps no state: the slots follow from the islands at each call. On an enemy
// base nothing changes the islands, so there it stays idle.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "game/world/entity/Entity.h"
#include "game/world/entity/UnitCategory.h"
#include "game/world/entity/UnitObject.h"
#include "game/world/grid/Cells.h"
#include "zun/math/Vector.h"

namespace game {

class System_HovercraftPlacement : public ISystem {
public:
    static constexpr std::string_view kName = "HovercraftPlacement";
    // The slots, in order, as offsets from the finish cell of the farthest island's range. Slots are 15 cells apart.
    static constexpr std::array<CellIndex, 4> kShifts = {CellIndex{0, 10}, CellIndex{-15, 10}, CellIndex{0, 25},
                                                         CellIndex{-15, 25}};

    struct Callbacks {
        // The base's units of a category, in the base's order of units.
        std::function<std::vector<UnitObject>(UnitCategory category)> GetUnitsByCategory;
        // At resolution 1.
        std::function<std::optional<CellsRange>(const UnitObject& unit)> GetUnitRange;
        std::function<zun::Vector(CellIndex cell)> GetPositionByCellIndex;
        // The units with a grid element in the cell.
        std::function<std::vector<UnitObject>(CellIndex cell)> GetCellUnits;
    };

    explicit System_HovercraftPlacement(Callbacks base);

    // The slot of the next hovercraft: it follows the number of hovercraft, not which slots are free. Nothing for a
    // fifth, or on a base without islands.
    std::optional<CellIndex> GetPlacementCellIndex() const;

    struct IslandByDistance {
        UnitObject island;
        CellIndex finish;
    };
    // Farthest first, by the length of the range's finish (i, j); equal distances by the finish, larger i first,
    // then larger j, so that every call agrees.
    std::vector<IslandByDistance> GetSortedIslandsByDistance() const;
    // Every hovercraft on a slot of one island to the same slot of the other.
    void MoveHovercrafts(const CellIndex& from_finish, const CellIndex& to_finish);

private:
    void OnIslandAdded(const UnitObject& island);
    void OnIslandRemoved(const UnitObject& island);

    Callbacks base_;
};

}  // namespace game
