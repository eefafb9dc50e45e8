// The bridges of IslandManager: where the bridge between a new island and its parent lies, and which bridges touch an
// island.
#include <algorithm>
#include <array>

#include "game/world/entity/Unit.h"
#include "game/world/grid/Grid.h"
#include "game/world/grid/IslandManager.h"
#include "toolbox/Helpers.h"
#include "zun/core/Debug.h"

namespace game {

namespace {

constexpr std::string_view kBridgesFolder = "Units/TerrainObjects/";
// How far beyond a window's ends, into each island, the bridge's ends are tested for terrain, and the half side of
// the square tested there.
constexpr int kControlDepth = 3;
// With a depth of 3 the square begins right beside the window: for a window starting at i = 20 the
// point is 17 and the square covers 15 to 19, five cells a side.
constexpr int kControlHalfSide = 2;

// ceil(n / 2) for the non-negative sums of cell indices.
int HalfUp(int n) {
    // A window from 10 to 15 has the sum 25 and the middle 13, the upper of its two middle cells.
    return (n + 1) / 2;
}

CellsRange Around(CellIndex point) {
    return {{point.i - kControlHalfSide, point.j - kControlHalfSide},
            {point.i + kControlHalfSide, point.j + kControlHalfSide}};
}

// The part of a range that lies on the grid.
std::optional<CellsRange> Clip(const CellsRange& range, CellIndex size) {
    // Needed because GetUnitsInRange asserts that its range lies on the grid, while a square at an
    // island near the edge may stick out.
    CellsRange clipped{{std::max(range.start.i, 0), std::max(range.start.j, 0)},
                       {std::min(range.finish.i, size.i - 1), std::min(range.finish.j, size.j - 1)}};
    if (clipped.start.i > clipped.finish.i || clipped.start.j > clipped.finish.j) return std::nullopt;
    return clipped;
}

}  // namespace

std::string_view IslandManager::GetBridgeModelName(BridgeType type) {
    return type == BridgeType::Left ? "BridgeLeft" : "BridgeRight";
}

// The axis with the larger distance between the centres is the one the bridge spans, and a tie
// counts as Right. Each window is one possible bridge footprint: it fills the whole gap along the
// axis and is kBridgeSize wide across it. The list is empty when the shared side is narrower than
// that, which PassesCandidate uses to refuse a place.
IslandManager::BridgeWindows IslandManager::GetBridgeWindows(CellIndex cell, CellIndex parent_cell,
                                                             const CellsRange& range, const CellsRange& parent_range) {
    BridgeWindows result;
    result.type =
        std::abs(cell.i - parent_cell.i) < std::abs(cell.j - parent_cell.j) ? BridgeType::Left : BridgeType::Right;
    // Across the axis the cells both islands share, along it the cells strictly between them.
    std::array<int, 4> is{range.start.i, parent_range.start.i, range.finish.i, parent_range.finish.i};
    std::array<int, 4> js{range.start.j, parent_range.start.j, range.finish.j, parent_range.finish.j};
    // After sorting, the two middle values bound the area. Ranges 10 to 39 and 50 to 69 in i give
    // 39 and 50, and the step inwards below leaves the gap 40 to 49. Ranges 5 to 24 and 10 to 39
    // in j give the shared cells 10 to 24.
    std::sort(is.begin(), is.end());
    std::sort(js.begin(), js.end());
    CellsRange area{{is[1], js[1]}, {is[2], js[2]}};
    if (result.type == BridgeType::Right) {
        ++area.start.i;
        --area.finish.i;
        for (int j = area.start.j; j + kBridgeSize - 1 <= area.finish.j; ++j) {
            result.windows.push_back({{area.start.i, j}, {area.finish.i, j + kBridgeSize - 1}});
        }
    } else {
        ++area.start.j;
        --area.finish.j;
        for (int i = area.start.i; i + kBridgeSize - 1 <= area.finish.i; ++i) {
            result.windows.push_back({{i, area.start.j}, {i + kBridgeSize - 1, area.finish.j}});
        }
    }
    return result;
}

// Call it once the new island and its units are on the grid, because the tests look for terrain on
// both islands. The windows are shuffled, so the first one with both ends free is a random choice.
// The cell stays empty only when there are no windows at all.
IslandManager::BridgePlace IslandManager::GetBridgeCellIndex(CellIndex cell, CellIndex parent_cell,
                                                             const CellsRange& range, const CellsRange& parent_range) {
    BridgeWindows found = GetBridgeWindows(cell, parent_cell, range, parent_range);
    BridgePlace place{.cell = std::nullopt, .type = found.type};
    if (found.windows.empty()) return place;
    toolbox::Shuffle(found.windows);

    Grid& grid = GetGrid();
    auto controls = [&](const CellsRange& window) -> std::array<CellsRange, 2> {
        if (found.type == BridgeType::Left) {
            int middle = HalfUp(window.start.i + window.finish.i);
            return {Around({middle, window.start.j - kControlDepth}),
                    Around({middle, window.finish.j + kControlDepth})};
        }
        int middle = HalfUp(window.start.j + window.finish.j);
        return {Around({window.start.i - kControlDepth, middle}), Around({window.finish.i + kControlDepth, middle})};
    };
    for (const CellsRange& window : found.windows) {
        std::array<CellsRange, 2> ends = controls(window);
        if (!grid.IsExistStateInRange(ends[0], states::kTerrain) &&
            !grid.IsExistStateInRange(ends[1], states::kTerrain)) {
            place.cell = GetCentralIndex(window);
            return place;
        }
    }

    // Every window has terrain at an end: clear the obstacles at the last one's ends and lay the bridge there.
    const CellsRange& last = found.windows.back();
    // Obstacles are gathered first and removed in one call, so the base does not change while the
    // grid is being read. One obstacle may reach into several cells or both squares, hence the
    // search before adding. Units of other categories stay where they are.
    std::vector<UnitObject> obstacles;
    for (const CellsRange& end : controls(last)) {
        std::optional<CellsRange> on_grid = Clip(end, grid.GetSize());
        if (!on_grid) continue;
        for (Unit* unit : grid.GetUnitsInRange(*on_grid)) {
            UnitObject object = unit->GetObject()->GetPtr();
            if (unit->GetCategory() == UnitCategory::Obstacle &&
                std::find(obstacles.begin(), obstacles.end(), object) == obstacles.end()) {
                obstacles.push_back(object);
            }
        }
    }
    if (!obstacles.empty()) owner_.RemoveUnitsFromBase(obstacles);
    place.cell = GetCentralIndex(last);
    return place;
}

// The record carries the cell as well as the model path, because the base keeps it as the bridge's
// saved record.
UnitObject IslandManager::AddBridge(CellIndex cell, BridgeType type) {
    zun::DataPtr record = zun::DataStorage::Create();
    record->Set("I", cell.i);
    record->Set("J", cell.j);
    record->Set("ModelPath", std::string(kBridgesFolder) + std::string(GetBridgeModelName(type)));
    return owner_.CreateUnit(record, cell);
}

// Looks for bridges in the ring of cells just outside the island's range. Low j is left, high j is
// right, low i is top and high i is down. A bridge is listed once per side, but one that covers a
// corner of the ring can appear on two sides.
IslandManager::BridgesAround IslandManager::GetBridgesAroundIsland(const Unit& island) const {
    BridgesAround around;
    Grid& grid = GetGrid();
    std::optional<CellsRange> island_range = grid.GetUnitRange(island);
    if (!island_range) return around;
    const CellsRange r = *island_range;

    CellsRange ring = r;
    // At the grid's edge a corner moves out only on the axis that has room. An island with i from
    // 0 and j from 10 gets the ring start (0, 9): the left side is searched and the top, whose i
    // did not change, is skipped below.
    auto move = [&](CellIndex& corner, std::array<CellIndex, 3> options) {
        for (CellIndex option : options) {
            if (grid.IsCellExists(1, option)) {
                corner = option;
                return;
            }
        }
    };
    move(ring.start, {CellIndex{r.start.i - 1, r.start.j - 1}, CellIndex{r.start.i - 1, r.start.j},
                      CellIndex{r.start.i, r.start.j - 1}});
    move(ring.finish, {CellIndex{r.finish.i + 1, r.finish.j + 1}, CellIndex{r.finish.i + 1, r.finish.j},
                       CellIndex{r.finish.i, r.finish.j + 1}});

    auto collect = [&](std::vector<UnitObject>& side, bool along_i, int fixed) {
        int from = along_i ? ring.start.i : ring.start.j;
        int to = along_i ? ring.finish.i : ring.finish.j;
        for (int k = from; k <= to; ++k) {
            CellIndex cell = along_i ? CellIndex{k, fixed} : CellIndex{fixed, k};
            // Only the ring's corners were tested above, so each cell between them is tested here.
            if (!grid.IsCellExists(1, cell)) continue;
            for (Unit* unit : grid.GetCellUnits(1, cell)) {
                if (unit->GetCategory() != UnitCategory::Bridge) continue;
                UnitObject object = unit->GetObject()->GetPtr();
                if (std::find(side.begin(), side.end(), object) == side.end()) side.push_back(object);
            }
        }
    };
    if (ring.start.j != r.start.j) collect(around.left, true, ring.start.j);
    if (ring.start.i != r.start.i) collect(around.top, false, ring.start.i);
    if (ring.finish.j != r.finish.j) collect(around.right, true, ring.finish.j);
    if (ring.finish.i != r.finish.i) collect(around.down, false, ring.finish.i);
    return around;
}

}  // namespace game
