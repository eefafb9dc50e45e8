// The path operations of Grid: the engine's search at a unit's resolution, the wave cone towards targets that stand
// where the searcher cannot go, the nearest target by path, and approach paths that stop in front of an object.
#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "game/world/grid/Grid.h"
#include "zun/core/Debug.h"

namespace game {

zun::GridPath Grid::GetPathTo(int cell_size, CellIndex from, CellIndex to, const CellCosts& costs) const {
    return grid_component_->GetPath(cell_size, from, costs.impassable, costs.costs, to);
}

zun::GridPath Grid::GetPathByCondition(int cell_size, CellIndex from, const std::function<bool(CellIndex)>& condition,
                                       const zun::StateCosts& costs) const {
    return grid_component_->GetPath(cell_size, from, std::nullopt, costs, condition);
}

std::vector<CellIndex> Grid::GetCellsThatPassWave(CellIndex from, CellIndex to, int cell_size) const {
    CellIndex d = from - to;
    CellIndex direction;
    if (std::abs(d.i) > std::abs(d.j)) {
        direction = {d.i > 0 ? 1 : -1, 0};
    } else {
        direction = {0, d.j > 0 ? 1 : -1};
    }
    static constexpr std::array<CellIndex, 8> kSteps = {
        CellIndex{-1, -1}, CellIndex{-1, 0}, CellIndex{-1, 1}, CellIndex{0, 1},
        CellIndex{1, 1},   CellIndex{1, 0},  CellIndex{1, -1}, CellIndex{0, -1},
    };
    std::vector<CellIndex> kept;
    for (CellIndex step : kSteps) {
        if ((direction.i != 0 && step.i == direction.i) || (direction.j != 0 && step.j == direction.j)) {
            kept.push_back(step);
        }
    }

    CellIndex size = grid_component_->GetSize(cell_size);
    std::vector<char> marked(static_cast<std::size_t>(std::max(size.i, 0)) * std::max(size.j, 0), 0);
    auto mark = [&](CellIndex cell) -> char& { return marked[static_cast<std::size_t>(cell.i) * size.j + cell.j]; };
    if (IsCellExists(cell_size, to)) mark(to) = 1;

    std::vector<CellIndex> result;
    std::vector<CellIndex> frontier{to};
    while (!frontier.empty()) {
        std::vector<CellIndex> next;
        for (CellIndex cell : frontier) {
            for (CellIndex step : kept) {
                CellIndex neighbour = cell + step;
                if (neighbour == from) return result;
                if (!IsCellExists(cell_size, neighbour) || mark(neighbour)) continue;
                mark(neighbour) = 1;
                next.push_back(neighbour);
                result.push_back(neighbour);
            }
        }
        frontier = std::move(next);
    }
    return result;
}

void Grid::TrimToApproachPath(int cell_size, zun::GridPath& path, const zun::Object& object) const {
    std::optional<CellsRange> range = GetElementsRange(cell_size, object);
    zun::Assert(range.has_value(), "the object carries a grid element on the grid");
    if (!range || path.empty()) return;
    for (std::size_t k = path.size(); k-- > 0;) {
        if (!range->Contains(path[k])) {
            path.resize(k + 1);
            return;
        }
    }
}

}  // namespace game
