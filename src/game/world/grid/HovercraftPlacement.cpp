/*
 * Ranks the base's islands by how far their range's finish lies from cell (0, 0) and parks
 * hovercraft at fixed offsets from the first one. The constructor subscribes to the island events,
 * and both handlers rank the islands again and call MoveHovercrafts only if the island concerned
 * ranks first. Both need that island to be among the base's units while the event runs: after it
 * is added, and before it is taken out.
 */
#include "game/world/grid/HovercraftPlacement.h"

#include <algorithm>
#include <cmath>

#include "game/world/entity/BaseEvents.h"
#include "game/world/entity/Unit.h"
#include "zun/core/Debug.h"

namespace game {

System_HovercraftPlacement::System_HovercraftPlacement(Callbacks base)
    : ISystem(std::string(kName)), base_(std::move(base)) {
    On<IslandAdded>([this](const IslandAdded& event) { OnIslandAdded(event.island); });
    On<IslandRemoved>([this](const IslandRemoved& event) { OnIslandRemoved(event.island); });
}

std::vector<System_HovercraftPlacement::IslandByDistance> System_HovercraftPlacement::GetSortedIslandsByDistance()
    const {
    std::vector<IslandByDistance> islands;
    for (const UnitObject& island : base_.GetUnitsByCategory(UnitCategory::Island)) {
        if (std::optional<CellsRange> range = base_.GetUnitRange(island)) islands.push_back({island, range->finish});
    }
    auto distance = [](CellIndex c) { return std::hypot(static_cast<double>(c.i), static_cast<double>(c.j)); };
    // Finishes (30, 40) and (40, 30) are both 50 away; the second comes first because its i is
    // larger.
    std::stable_sort(islands.begin(), islands.end(), [&](const IslandByDistance& a, const IslandByDistance& b) {
        double da = distance(a.finish);
        double db = distance(b.finish);
        if (da != db) return da > db;
        return a.finish > b.finish;
    });
    return islands;
}

// Call it before the new hovercraft joins the base, or it counts itself and skips a slot. With two
// parked and a farthest finish of (60, 40), the third shift (0, 25) gives cell (60, 65).
std::optional<CellIndex> System_HovercraftPlacement::GetPlacementCellIndex() const {
    std::size_t count = base_.GetUnitsByCategory(UnitCategory::Hovercraft).size();
    zun::Assert(count < kShifts.size(), "at most four hovercraft park");
    std::vector<IslandByDistance> islands = GetSortedIslandsByDistance();
    if (count >= kShifts.size() || islands.empty()) return std::nullopt;
    return islands.front().finish + kShifts[count];
}

void System_HovercraftPlacement::MoveHovercrafts(const CellIndex& from_finish, const CellIndex& to_finish) {
    // Collect first: a hovercraft moved onto a later slot of the same island must not be moved twice.
    std::vector<std::pair<UnitObject, CellIndex>> moves;
    for (CellIndex shift : kShifts) {
        for (const UnitObject& unit : base_.GetCellUnits(from_finish + shift)) {
            Unit* script = GetUnit(unit);
            if (script && script->GetCategory() == UnitCategory::Hovercraft)
                moves.emplace_back(unit, to_finish + shift);
        }
    }
    // With finishes (60, 40) and (60, 55), the hovercraft on the first slot goes from (60, 50) to
    // (60, 65), which is also the third slot of the old island.
    for (const auto& [unit, cell] : moves) GetUnit(unit)->SetPosition(base_.GetPositionByCellIndex(cell));
}

// If the new island ranks first, the one now second was the farthest until now, so its slots hold
// the hovercraft. A first island has no predecessor to move them from.
void System_HovercraftPlacement::OnIslandAdded(const UnitObject& island) {
    std::vector<IslandByDistance> islands = GetSortedIslandsByDistance();
    if (islands.size() < 2 || islands[0].island != island) return;
    MoveHovercrafts(islands[1].finish, islands[0].finish);
}

// The departing island is still ranked here, so the second one is its successor. When it is the
// last island there is nowhere to go and the hovercraft stay put.
void System_HovercraftPlacement::OnIslandRemoved(const UnitObject& island) {
    std::vector<IslandByDistance> islands = GetSortedIslandsByDistance();
    if (islands.size() < 2 || islands[0].island != island) return;
    MoveHovercrafts(islands[0].finish, islands[1].finish);
}

}  // namespace game
