/*
 * Does the integer arithmetic between centres, sizes and inclusive ranges, and sorts state
 * characters into those that overlap and those that block placement.
 */
#include "game/world/grid/Cells.h"

#include <cmath>

#include "zun/core/Debug.h"

namespace game {

CellIndex CreateCellIndex(int i, int j) {
    zun::Assert(i >= 0 && j >= 0, "a cell of the grid has no negative index");
    return {i, j};
}

CellsRange CreateRange(CellIndex start, CellIndex finish) {
    zun::Assert(start.i <= finish.i && start.j <= finish.j, "a range starts before it finishes");
    return {start, finish};
}

// Size 4 at 5 covers 4 to 7, size 3 covers 4 to 6. Size 0 would start after its finish and fail
// the range assertion.
CellsRange GetRangeByCenterIndexAndSize(CellIndex cell, CellIndex size) {
    CellIndex start{cell.i - (size.i + 1) / 2 + 1, cell.j - (size.j + 1) / 2 + 1};
    CellIndex finish{cell.i + size.i / 2, cell.j + size.j / 2};
    return CreateRange(start, finish);
}

// Inverts GetRangeByCenterIndexAndSize: 4 to 7 has extent 4 and gives 4 + 2 - 1 = 5.
CellIndex GetCentralIndex(const CellsRange& range) {
    int ni = range.finish.i - range.start.i + 1;
    int nj = range.finish.j - range.start.j + 1;
    return {range.start.i + (ni + 1) / 2 - 1, range.start.j + (nj + 1) / 2 - 1};
}

double GetDistanceBetweenCells(CellIndex a, CellIndex b) {
    return std::hypot(static_cast<double>(a.i - b.i), static_cast<double>(a.j - b.j));
}

namespace states {

bool IsOverlap(char state) {
    return state == kTroops || state == kTerrain || state == kBuilding || state == kMine;
}

bool BlocksPlacement(char state) {
    return state == kTroops || state == kNoLand || state == kTerrain || state == kBuilding || state == kBlocking;
}

}  // namespace states

}  // namespace game
