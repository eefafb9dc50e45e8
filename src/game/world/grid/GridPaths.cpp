// The path operations of Grid: the engine's search at a unit's resolution, the wave cone towards targets that stand
// where the searcher cannot go, the nearest target by path, and approach paths that stop in front of an object.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "game/world/entity/Unit.h"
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

std::vector<CellIndex> Grid::GetCellsThatPassWave(CellIndex from, CellIndex to, int cell_size,
                                                  std::optional<int> max_steps) const {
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

    const CellIndex size = grid_component_->GetSize(cell_size);
    const auto exists = [size](CellIndex cell) {
        return cell.i >= 0 && cell.j >= 0 && cell.i < size.i && cell.j < size.j;
    };
    // The marks cover what the wave can reach: the grid, or the cells within `max_steps` of `to` on both axes (a
    // search makes a wave for every target, and marks for the whole grid each time cost more than the wave).
    CellIndex low{0, 0};
    CellIndex high{size.i - 1, size.j - 1};
    if (max_steps) {
        const int reach = std::max(*max_steps, 0);
        low = {std::max(low.i, to.i - reach), std::max(low.j, to.j - reach)};
        high = {std::min(high.i, to.i + reach), std::min(high.j, to.j + reach)};
    }
    const int rows = std::max(high.i - low.i + 1, 0);
    const int columns = std::max(high.j - low.j + 1, 0);
    std::vector<char> marked(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), 0);
    auto mark = [&](CellIndex cell) -> char& {
        return marked[static_cast<std::size_t>(cell.i - low.i) * static_cast<std::size_t>(columns) +
                      static_cast<std::size_t>(cell.j - low.j)];
    };
    if (exists(to)) mark(to) = 1;

    std::vector<CellIndex> result;
    std::vector<CellIndex> frontier{to};
    for (int steps = 0; !frontier.empty() && (!max_steps || steps < *max_steps); ++steps) {
        std::vector<CellIndex> next;
        for (CellIndex cell : frontier) {
            for (CellIndex step : kept) {
                CellIndex neighbour = cell + step;
                if (neighbour == from) return result;
                if (!exists(neighbour) || mark(neighbour)) continue;
                mark(neighbour) = 1;
                next.push_back(neighbour);
                result.push_back(neighbour);
            }
        }
        frontier = std::move(next);
    }
    return result;
}

// How many steps of the wave from `to` towards `from` can hold a cell within `reach` of `to`. Positions are linear in
// the indices, and each step goes one cell further along the wave's direction, so after n steps every cell lies at
// least n times the distance between the line through `to` across that direction and its neighbour line.
std::optional<int> Grid::GetWaveStepsWithin(CellIndex from, CellIndex to, int cell_size, double reach) const {
    if (!std::isfinite(reach)) return std::nullopt;
    const zun::Vector origin = grid_component_->GetPositionByIndex(cell_size, {0, 0});
    const zun::Vector along_i = grid_component_->GetPositionByIndex(cell_size, {1, 0}) - origin;
    const zun::Vector along_j = grid_component_->GetPositionByIndex(cell_size, {0, 1}) - origin;
    const CellIndex d = from - to;
    // The wave's direction is along i when |d.i| > |d.j|, else along j (GetCellsThatPassWave).
    const zun::Vector across = std::abs(d.i) > std::abs(d.j) ? along_j : along_i;
    const double area = std::abs(along_i.x * along_j.y - along_i.y * along_j.x);
    const double across_length = std::hypot(across.x, across.y);
    if (area <= 0 || across_length <= 0) return std::nullopt;
    const double per_step = area / across_length;
    // One step more than the bound, against rounding.
    return static_cast<int>(std::min(std::floor(std::max(reach, 0.0) / per_step) + 1, 1e6));
}

std::vector<CellIndex> Grid::GetCellsFromWhichShotIsPossible(const PathSearcher& search, CellIndex from, CellIndex to,
                                                             int cell_size) const {
    std::vector<CellIndex> cells;
    if (!search.CanShootFrom) return cells;
    zun::Vector target = grid_component_->GetPositionByIndex(cell_size, to);
    // Beyond the searcher's reach no cell of the wave can do: the wave stops there, the same cells found.
    const std::optional<int> steps = GetWaveStepsWithin(from, to, cell_size, search.max_reach);
    for (CellIndex cell : GetCellsThatPassWave(from, to, cell_size, steps)) {
        // The reach is the cheaper test of the two, and the greatest reach cheaper still.
        const zun::Vector position = grid_component_->GetPositionByIndex(cell_size, cell);
        if ((position - target).LengthSquared() > search.max_reach * search.max_reach) continue;
        if (!search.CanShootFrom(target, position)) continue;
        if (search.costs.impassable && IsExistStateInCell(cell, *search.costs.impassable, cell_size)) continue;
        cells.push_back(cell);
    }
    return cells;
}

std::optional<UnitByPath> Grid::GetNearestUnitByPath(const std::vector<Unit*>& targets, const Unit& searcher,
                                                     const PathSearcher& search) const {
    const int r = searcher.GetGridResolution().value_or(1);
    const CellIndex from = GetCellIndexByPosition(r, searcher.GetPosition());
    const std::optional<char> impassable = search.costs.impassable;
    // The search's own record of closed cells, which it keeps for these costs anyway.
    auto passable = [&](CellIndex cell) {
        return !impassable || grid_component_->IsCellOpen(r, cell, impassable, search.costs.costs);
    };

    // A cell shared by several targets is searched once; the engine searches towards all of them at once. Pairs
    // sorted by cell (stably, so that each cell keeps its targets in the order met) rather than a map per request.
    std::vector<std::pair<CellIndex, Unit*>> cell_targets;
    auto record = [&](CellIndex cell, Unit* target) { cell_targets.emplace_back(cell, target); };
    for (Unit* target : targets) {
        std::optional<CellsRange> range = GetUnitRange(*target, r);
        if (!range) continue;
        bool any = false;
        for (int i = range->start.i; i <= range->finish.i; ++i) {
            for (int j = range->start.j; j <= range->finish.j; ++j) {
                if (!IsCellExists(r, {i, j}) || !passable({i, j})) continue;
                record({i, j}, target);
                any = true;
            }
        }
        if (!any && search.can_move) {
            CellIndex target_cell = GetCellIndexByPosition(r, target->GetPosition());
            for (CellIndex cell : GetCellsFromWhichShotIsPossible(search, from, target_cell, r)) record(cell, target);
        }
    }
    if (cell_targets.empty()) return std::nullopt;
    std::stable_sort(cell_targets.begin(), cell_targets.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<CellIndex> cells;
    cells.reserve(cell_targets.size());
    for (const auto& [cell, target] : cell_targets)
        if (cells.empty() || cells.back() != cell) cells.push_back(cell);
    zun::GridPath path = grid_component_->GetPathToNearestTargetCell(r, from, impassable, search.costs.costs, cells);
    if (path.empty()) return std::nullopt;

    auto listed =
        std::equal_range(cell_targets.begin(), cell_targets.end(), std::pair<CellIndex, Unit*>{path.back(), nullptr},
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    if (listed.first == listed.second) return std::nullopt;
    zun::Vector position = searcher.GetPosition();
    Unit* choice = listed.first->second;
    double best = (choice->GetPosition() - position).LengthSquared();
    for (auto it = std::next(listed.first); it != listed.second; ++it) {
        double distance = (it->second->GetPosition() - position).LengthSquared();
        if (distance < best) {
            best = distance;
            choice = it->second;
        }
    }
    return UnitByPath{.unit = choice, .path = std::move(path)};
}

Unit* Grid::GetNearestUnitByDistance(const std::vector<Unit*>& units, const Unit& unit) const {
    CellIndex cell = GetCellIndexByPosition(1, unit.GetPosition());
    Unit* nearest = nullptr;
    double best = 0;
    for (Unit* candidate : units) {
        double distance = GetDistanceBetweenCells(GetCellIndexByPosition(1, candidate->GetPosition()), cell);
        if (!nearest || distance < best) {
            nearest = candidate;
            best = distance;
        }
    }
    return nearest;
}

std::vector<Unit*> Grid::GetCellUnits(int cell_size, CellIndex cell) const {
    std::vector<Unit*> units;
    for (zun::Object* object : GetCellObjects(cell_size, cell)) {
        Unit* unit = FindOwnerUnit(*object);
        if (unit && std::find(units.begin(), units.end(), unit) == units.end()) units.push_back(unit);
    }
    return units;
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
