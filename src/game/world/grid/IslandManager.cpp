/*
 * Finds a random place for a new island beside an existing one and builds the island, its units
 * and the bridge to its parent. PlaceIslandToRandomPosition drives it: the setting's records give
 * the island's size, the search proposes places around each island, and CreateAt has the base
 * create the units. The search only reads the grid, so a failure there leaves the base as it was.
 * Queries that take an Absent answer as if the islands and land it lists were already gone. Units
 * and grid are fetched from the owner at each call, not kept here.
 */
#include "game/world/grid/IslandManager.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "game/world/entity/Unit.h"
#include "game/world/grid/Grid.h"
#include "toolbox/Helpers.h"
#include "zun/core/Debug.h"
#include "zun/core/Log.h"
#include "zun/data/Model.h"
#include "zun/scene/Application.h"

namespace game {

namespace {

constexpr std::string_view kIslandsFolder = "Islands/";
constexpr std::string_view kIslandMark = "Island";

// Accepts null, so the result of GetUnit can be passed without a check.
bool IsCategory(const Unit* unit, UnitCategory category) {
    return unit && unit->GetCategory() == category;
}

}  // namespace

// An empty list stands for a missing setting; ReadIslandSize then finds no island and the
// placement ends with nothing.
std::vector<zun::DataPtr> IslandManager::ReadSettingRecords(std::string_view setting) {
    zun::ModelPtr model =
        zun::GetApplication().GetModelManager().GetModel(std::string(kIslandsFolder) + std::string(setting));
    zun::Assert(model != nullptr, "the island setting exists");
    if (!model) return {};
    return model->GetData()->GetDataArray("Units");
}

namespace {

// Matches the mark anywhere in the path, folder names included. The searches for the island take
// the first match, so another record whose path contains "Island" must not stand before it.
bool PathHas(const zun::DataPtr& record, std::string_view mark) {
    return record->Get("ModelPath").find(mark) != std::string::npos;
}

std::array<CellIndex, 4> Corners(const CellsRange& range) {
    return {range.start, range.finish, CellIndex{range.finish.i, range.start.j},
            CellIndex{range.start.i, range.finish.j}};
}

}  // namespace

// Counts sides, not bridges: two bridges on the left and one on top give 2.
int IslandManager::BridgesAround::ConnectedSides() const {
    return static_cast<int>(!top.empty()) + static_cast<int>(!down.empty()) + static_cast<int>(!left.empty()) +
           static_cast<int>(!right.empty());
}

IslandManager::IslandManager(Callbacks owner) : owner_(std::move(owner)) {}

Grid& IslandManager::GetGrid() const {
    Grid* grid = owner_.GetGrid();
    toolbox::Verify(grid != nullptr, "the base has its grid");
    return *grid;
}

// Follows the owner's order of units, whereas GetIslandsRanges walks the layers of the grid. Do
// not pair the two results by index.
std::vector<UnitObject> IslandManager::GetIslands() const {
    std::vector<UnitObject> islands;
    owner_.ForEachUnit([&](const UnitObject& unit) {
        if (IsCategory(GetUnit(unit), UnitCategory::Island)) islands.push_back(unit);
    });
    return islands;
}

int IslandManager::GetIslandsQuantity() const {
    return static_cast<int>(GetIslands().size());
}

// Everything with an element inside the island's range counts, bridges that reach in included, and
// nothing filters out the island itself.
std::vector<UnitObject> IslandManager::GetIslandUnits(const Unit& island) const {
    std::vector<UnitObject> units;
    std::optional<CellsRange> range = GetGrid().GetUnitRange(island);
    if (!range) return units;
    for (Unit* unit : GetGrid().GetUnitsInRange(*range)) units.push_back(unit->GetObject()->GetPtr());
    return units;
}

std::vector<CellsRange> IslandManager::GetIslandsRanges(const Absent& absent) const {
    std::vector<CellsRange> ranges;
    for (Unit* unit : GetGrid().GetAllUnitsInGrid()) {
        if (!IsCategory(unit, UnitCategory::Island)) continue;
        if (std::find(absent.islands.begin(), absent.islands.end(), unit) != absent.islands.end()) continue;
        if (std::optional<CellsRange> range = GetGrid().GetUnitRange(*unit)) ranges.push_back(*range);
    }
    return ranges;
}

// Lists the land that stays when the absent land goes, for cells that both cover. Islands are left
// out by identity, but bridges by comparing ranges: a bridge is gone only if its range equals one
// of absent.land exactly. Without absent land the list stays empty, because IsLand then never
// reads it.
std::vector<CellsRange> IslandManager::GetRemainingLand(const Absent& absent) const {
    std::vector<CellsRange> remaining;
    if (absent.land.empty()) return remaining;
    for (Unit* unit : GetGrid().GetAllUnitsInGrid()) {
        if (!IsCategory(unit, UnitCategory::Island) && !IsCategory(unit, UnitCategory::Bridge)) continue;
        if (std::find(absent.islands.begin(), absent.islands.end(), unit) != absent.islands.end()) continue;
        std::optional<CellsRange> range = GetGrid().GetUnitRange(*unit);
        if (!range) continue;
        bool gone = IsCategory(unit, UnitCategory::Bridge) &&
                    std::find(absent.land.begin(), absent.land.end(), *range) != absent.land.end();
        if (!gone) remaining.push_back(*range);
    }
    return remaining;
}

// Enabled cells count as land unless absent land alone holds them. If the absent land covers 10 to
// 29 on both axes, cell (15, 15) reads as water, but a remaining bridge over that cell keeps it
// land.
bool IslandManager::IsLand(CellIndex cell, const Absent& absent, const std::vector<CellsRange>& remaining) const {
    Grid& grid = GetGrid();
    // Cells off the grid read as water.
    if (!grid.IsCellExists(1, cell) || !grid.IsCellEnabled(1, cell)) return false;
    bool in_absent =
        std::any_of(absent.land.begin(), absent.land.end(), [&](const CellsRange& r) { return r.Contains(cell); });
    if (!in_absent) return true;
    return std::any_of(remaining.begin(), remaining.end(), [&](const CellsRange& r) { return r.Contains(cell); });
}

// Decides whether one footprint from the search may be used. It needs an outline over water, a
// centre in line with the parent, distance to the other islands and room for a bridge. It changes
// nothing, so the search can try candidates freely.
bool IslandManager::PassesCandidate(const CellsRange& candidate, CellIndex size, CellIndex parent_cell,
                                    const CellsRange& parent_range, const std::vector<CellsRange>& islands,
                                    const Absent& absent, const std::vector<CellsRange>& remaining) const {
    // Outline only: each of its cells is water and inside the available range.
    auto outline_cell_ok = [&](CellIndex cell) {
        return kAvailableRange.Contains(cell) && !IsLand(cell, absent, remaining);
    };
    for (int i = candidate.start.i; i <= candidate.finish.i; ++i) {
        if (!outline_cell_ok({i, candidate.start.j}) || !outline_cell_ok({i, candidate.finish.j})) return false;
    }
    for (int j = candidate.start.j; j <= candidate.finish.j; ++j) {
        if (!outline_cell_ok({candidate.start.i, j}) || !outline_cell_ok({candidate.finish.i, j})) return false;
    }
    // Beside the parent: its centre in line with the parent's on one axis, by half the new island's side.
    CellIndex centre = GetCentralIndex(candidate);
    if (!(std::abs(centre.i - parent_cell.i) <= size.i / 2.0 || std::abs(centre.j - parent_cell.j) <= size.j / 2.0)) {
        return false;
    }
    // The parent's range is in this list too, so its corners must also be at least kIslandSpacing
    // away. All sixteen pairs of corners are compared, and a distance of exactly kIslandSpacing
    // passes.
    for (const CellsRange& other : islands) {
        for (CellIndex corner : Corners(candidate)) {
            for (CellIndex other_corner : Corners(other)) {
                if (GetDistanceBetweenCells(corner, other_corner) < kIslandSpacing) return false;
            }
        }
    }
    // A place without a bridge window would leave the island unconnected: refuse it here, before anything exists.
    return !GetBridgeWindows(centre, parent_cell, candidate, parent_range).windows.empty();
}

// Lays a box around each possible parent, collects the footprints along the box's edges and takes
// a random one that passes. Nothing is returned when no parent has such a footprint. Islands
// listed in absent can be neither parents nor neighbours.
std::optional<IslandManager::Place> IslandManager::GetCellIndexToPlaceIsland(CellIndex size, int bridge_length,
                                                                             const Absent& absent) const {
    Grid& grid = GetGrid();
    std::vector<UnitObject> islands = GetIslands();
    std::erase_if(islands, [&](const UnitObject& island) {
        return std::find(absent.islands.begin(), absent.islands.end(), GetUnit(island)) != absent.islands.end();
    });
    std::vector<CellsRange> ranges = GetIslandsRanges(absent);
    std::vector<CellsRange> remaining = GetRemainingLand(absent);
    toolbox::Shuffle(islands);

    std::optional<Place> result;
    for (const UnitObject& parent_object : islands) {
        Unit* parent = GetUnit(parent_object);
        std::optional<CellsRange> parent_range = grid.GetUnitRange(*parent);
        if (!parent_range) continue;
        const CellsRange r = *parent_range;
        const CellIndex c = grid.GetUnitCell(*parent);
        // The box reaches out by the bridge plus the new island. For a parent with i from 50 to
        // 69, a bridge of 10 and a side of 20 it runs from 20 to 99, so an island on its low edge
        // covers 20 to 39 and leaves the ten cells 40 to 49 for the bridge.
        const int oi = bridge_length + size.i;
        const int oj = bridge_length + size.j;

        CellsRange box = r;
        // Near the grid's edge the corner moves on one axis only, trying i before j, and stays on
        // the parent's corner if neither move lands on the grid.
        auto move = [&](CellIndex& corner, CellIndex both, CellIndex only_i, CellIndex only_j) {
            for (CellIndex option : {both, only_i, only_j}) {
                if (grid.IsCellExists(1, option)) {
                    corner = option;
                    return;
                }
            }
        };
        move(box.start, {r.start.i - oi, r.start.j - oj}, {r.start.i - oi, r.start.j}, {r.start.i, r.start.j - oj});
        move(box.finish, {r.finish.i + oi, r.finish.j + oj}, {r.finish.i + oi, r.finish.j},
             {r.finish.i, r.finish.j + oj});

        // The sweeps along the box's low and high j rows go with a move in i, those along its low and high i edges
        // with a move in j.
        std::vector<CellsRange> candidates;
        // A box from 20 to 99 and a side of 20 give 61 starts, 20 to 80. Where the box did not
        // move out in j, some of these footprints lie over the parent; PassesCandidate refuses
        // them when their outline meets land.
        if (box.start.i != r.start.i) {
            for (int i = box.start.i; i <= box.finish.i - size.i + 1; ++i) {
                candidates.push_back({{i, box.start.j}, {i + size.i - 1, box.start.j + size.j - 1}});
            }
        }
        if (box.start.j != r.start.j) {
            for (int j = box.start.j; j <= box.finish.j - size.j + 1; ++j) {
                candidates.push_back({{box.start.i, j}, {box.start.i + size.i - 1, j + size.j - 1}});
            }
        }
        if (box.finish.i != r.finish.i) {
            for (int i = box.start.i; i <= box.finish.i - size.i + 1; ++i) {
                candidates.push_back({{i, box.finish.j - size.j + 1}, {i + size.i - 1, box.finish.j}});
            }
        }
        if (box.finish.j != r.finish.j) {
            for (int j = box.start.j; j <= box.finish.j - size.j + 1; ++j) {
                candidates.push_back({{box.finish.i - size.i + 1, j}, {box.finish.i, j + size.j - 1}});
            }
        }
        toolbox::Shuffle(candidates);
        for (const CellsRange& candidate : candidates) {
            if (!PassesCandidate(candidate, size, c, r, ranges, absent, remaining)) continue;
            // A later island's hit replaces an earlier one.
            result = Place{.cell = GetCentralIndex(candidate), .parent_cell = c, .range = candidate, .parent_range = r};
            break;
        }
    }
    if (!result) std::cout << "********\n********\n********\n";
    return result;
}

// Reads the size from the model's data, so no unit has to be created to learn it. Nothing if the
// model, its components or its grid element is missing.
std::optional<CellIndex> IslandManager::ReadUnitSize(std::string_view model_path) {
    zun::ModelPtr model = zun::GetApplication().GetModelManager().GetModel(model_path);
    if (!model) return std::nullopt;
    zun::DataPtr components = model->GetData()->GetData("Components");
    zun::DataPtr element = components ? components->GetData("Zun::Components::SpatialGridElement") : nullptr;
    if (!element) return std::nullopt;
    return CellIndex{static_cast<int>(element->GetInt("SizeI")), static_cast<int>(element->GetInt("SizeJ"))};
}

// The record's model is only a parent: the size belongs to the first of its children whose path
// contains the island mark. If that child has no grid element the search ends there, and later
// children are not tried.
std::optional<CellIndex> IslandManager::ReadIslandSize(const std::vector<zun::DataPtr>& records) {
    auto island =
        std::find_if(records.begin(), records.end(), [](const zun::DataPtr& r) { return PathHas(r, kIslandMark); });
    zun::Assert(island != records.end(), "the setting has its island");
    if (island == records.end()) return std::nullopt;
    zun::ModelPtr model = zun::GetApplication().GetModelManager().GetModel((*island)->Get("ModelPath"));
    if (!model) return std::nullopt;
    for (const std::string& child : model->GetData()->GetValueArray("Children")) {
        if (child.find(kIslandMark) != std::string::npos) return ReadUnitSize(child);
    }
    zun::Assert(false, "the island model has its island child");
    return std::nullopt;
}

// The size and the place are settled before anything is created. Units are saved once, after
// island and bridge both had their turn; with save_disabled the caller has to save.
std::optional<IslandManager::PlacedIsland> IslandManager::PlaceIslandToRandomPosition(std::string_view setting,
                                                                                      bool save_disabled) {
    std::vector<zun::DataPtr> records = ReadSettingRecords(setting);
    std::optional<CellIndex> size = ReadIslandSize(records);
    if (!size) return std::nullopt;
    std::optional<Place> place = GetCellIndexToPlaceIsland(*size, kBridgeLength, {});
    if (!place) return std::nullopt;
    std::optional<PlacedIsland> placed = CreateAt(setting, records, *place);
    if (placed && !save_disabled) owner_.SaveUnits();
    if (placed) zun::Log("Successful addition of the " + std::string(setting));
    return placed;
}

// The island must exist before the bridge is sought, since GetBridgeCellIndex tests the grid for
// terrain on it and may remove its obstacles. A failed AddIsland ends here, without a bridge.
std::optional<IslandManager::PlacedIsland> IslandManager::CreateAt(std::string_view,
                                                                   const std::vector<zun::DataPtr>& records,
                                                                   const Place& place) {
    UnitObject island = AddIsland(records, place.cell);
    if (!island) return std::nullopt;
    BridgePlace bridge = GetBridgeCellIndex(place.cell, place.parent_cell, place.range, place.parent_range);
    // The search refused places without a window, so a bridge cell is always there.
    zun::Assert(bridge.cell.has_value(), "the place has a bridge window");
    UnitObject bridge_unit = bridge.cell ? AddBridge(*bridge.cell, bridge.type) : nullptr;
    return PlacedIsland{
        .island = island, .cell = place.cell, .bridge = bridge_unit, .bridge_cell = bridge.cell.value_or(CellIndex{})};
}

// Creates the units of a setting shifted as a whole, so that its island lands on the given cell.
// Without a cell the target equals the setting's own and nothing shifts.
UnitObject IslandManager::AddIsland(const std::vector<zun::DataPtr>& records, std::optional<CellIndex> cell) {
    // A copy of the list: the island goes first, since creating it enables the land the others stand on.
    std::vector<zun::DataPtr> ordered = records;
    auto island = std::find_if(ordered.begin(), ordered.end(),
                               [](const zun::DataPtr& r) { return r->Has("ModelPath") && PathHas(r, kIslandMark); });
    zun::Assert(island != ordered.end(), "the setting has its island");
    if (island == ordered.end()) return nullptr;
    // Moves the island to the front and keeps the others in order: A, B, Island, C becomes Island,
    // A, B, C. The offsets below rely on the first record being the island.
    std::rotate(ordered.begin(), island, island + 1);
    const CellIndex s{static_cast<int>(ordered.front()->GetInt("I")), static_cast<int>(ordered.front()->GetInt("J"))};
    const CellIndex t = cell.value_or(s);

    UnitObject result;
    for (const zun::DataPtr& record : ordered) {
        // With the island at (10, 10) in the setting and (40, 60) as its target, a record at (12,
        // 8) goes to (42, 58).
        CellIndex target{static_cast<int>(record->GetInt("I")) - s.i + t.i,
                         static_cast<int>(record->GetInt("J")) - s.j + t.j};
        // The base keeps the record as the unit's saved one: it must hold the final cell, not the setting's.
        zun::DataPtr placed = record->Clone();
        placed->Set("I", target.i);
        placed->Set("J", target.j);
        UnitObject unit = owner_.CreateUnit(placed, target);
        // Keeps the first created unit that is an island. If none is, the result stays null and
        // CreateAt reports failure.
        if (!result && IsCategory(GetUnit(unit), UnitCategory::Island)) result = unit;
    }
    return result;
}

}  // namespace game
