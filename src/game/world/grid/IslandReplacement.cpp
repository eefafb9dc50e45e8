// Island replacement of IslandManager: an island with its bridges, terrain and extractors leaves the base, a newly
// rolled one takes a place beside another island, the old island's buildings move onto the new land (or every movable
// unit is relocated when one does not fit), and the new island gets an extractor when the old one had any.
#include <algorithm>
#include <iostream>

#include "game/world/entity/CommonServices.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Grid.h"
#include "game/world/grid/IslandManager.h"
#include "toolbox/Helpers.h"
#include "zun/core/Debug.h"
#include "zun/core/Log.h"
#include "zun/data/Model.h"
#include "zun/scene/Application.h"

namespace game {

namespace {

// Extractors are the buildings that mine; the service belongs to the platforms above this layer, so it is asked for
// by its name.
constexpr std::string_view kMiningService = "Mining";
// Looked for anywhere in a record's ModelPath, case-sensitive, so folder names in the path count
// as well as the model's own name.
constexpr std::string_view kIslandMark = "Island";
// Units wait at this offset from the grid's far corner, where there is no land, while relocation seeks room.
constexpr CellIndex kTransitFromFarCorner{10, 10};

// A piece of a deposit's model path and the name of the platform that mines it.
struct ResourceKind {
    std::string_view deposit;
    std::string_view extractor;
};
constexpr std::array<ResourceKind, 3> kResourceKinds = {{
    {"GreenResource", "ExtractorGreen"},
    {"BlueResource", "ExtractorBlue"},
    {"RedResource", "ExtractorRed"},
}};

// Both tests must hold: a building without the mining service counts as an ordinary one and moves
// with the rest, and a unit of another category is no extractor even if it has the service.
bool IsExtractor(const Unit& unit) {
    return unit.GetCategory() == UnitCategory::Building && unit.GetService(kMiningService) != nullptr;
}

CellIndex SizeOf(const Unit& unit) {
    GridSize size = unit.GetSizeInGridCells();
    return {size.i, size.j};
}

}  // namespace

// Only reads the base, so a replacement that finds no place can drop the result with nothing to
// undo. The result holds a plain pointer to the old island in its absent list, so the caller must
// keep that unit alive while it uses the list.
IslandManager::OldIsland IslandManager::GatherOldIsland(const Unit& old) const {
    Grid& grid = GetGrid();
    OldIsland leaving;
    // Extractors leave, other buildings move; a building's record tells where it stood.
    for (const UnitObject& object : GetIslandUnits(old)) {
        Unit* unit = GetUnit(object);
        if (unit->GetCategory() != UnitCategory::Building) continue;
        if (IsExtractor(*unit)) {
            leaving.extractors.push_back(object);
            continue;
        }
        leaving.movers.push_back(object);
        zun::ObjectPtr element = unit->GetChildWithGridElementComponent();
        leaving.transit.push_back(
            {.path = element ? element->GetModelPath() : std::string(), .position = unit->GetGlobalPosition()});
    }
    std::vector<UnitObject>& removed = leaving.removed;
    leaving.absent.islands.push_back(&old);
    if (std::optional<CellsRange> range = grid.GetUnitRange(old)) leaving.absent.land.push_back(*range);
    BridgesAround around = GetBridgesAroundIsland(old);
    for (const auto* side : {&around.top, &around.down, &around.left, &around.right}) {
        for (const UnitObject& bridge : *side) {
            // A bridge listed on more than one side is taken once; a second entry would repeat it
            // in the removal list and in the positions that run parallel to it.
            if (std::find(removed.begin(), removed.end(), bridge) != removed.end()) continue;
            removed.push_back(bridge);
            if (std::optional<CellsRange> range = grid.GetUnitRange(*GetUnit(bridge))) {
                leaving.absent.land.push_back(*range);
            }
        }
    }
    // The island is among its own units, so this pass is what puts it on the removal list, after
    // its bridges. Bridges whose element lies in the island's range are already there and are
    // skipped.
    for (const UnitObject& object : GetIslandUnits(old)) {
        std::optional<UnitCategory> category = GetUnit(object)->GetCategory();
        // Parked hovercraft belong to no island: they carry troops and stay.
        if (category == UnitCategory::Building || category == UnitCategory::Hovercraft) continue;
        if (std::find(removed.begin(), removed.end(), object) == removed.end()) removed.push_back(object);
    }
    removed.insert(removed.end(), leaving.extractors.begin(), leaving.extractors.end());
    return leaving;
}

// The order of the steps matters: choose and gather, find the place, remove, turn the old land to
// water, create, move the buildings, add the extractor, save. An empty result before the removal
// means the base is as it was.
std::optional<IslandManager::Replacement> IslandManager::ReplaceIsland(std::string_view setting) {
    zun::Log("Start replace");
    Grid& grid = GetGrid();
    std::vector<UnitObject> islands = GetIslands();
    std::vector<UnitObject> one_connection;
    for (const UnitObject& island : islands) {
        int sides = GetBridgesAroundIsland(*GetUnit(island)).ConnectedSides();
        zun::Assert(sides >= 1, "every island touches a bridge");
        if (sides == 1) one_connection.push_back(island);
    }
    // Islands connected on a single side are preferred, and the full list serves only when there
    // are none. With sides of 1, 2 and 1 the pool holds the first and third island; with 2, 2 and
    // 2 it holds all three.
    const std::vector<UnitObject>& pool = one_connection.empty() ? islands : one_connection;
    if (pool.empty()) return std::nullopt;
    // This handle stays in scope to the end of the call, because the reference below and the
    // pointer in the absent list both lead to the same unit.
    UnitObject old_island = toolbox::GetRandomValue(pool);
    Unit& old = *GetUnit(old_island);

    OldIsland leaving = GatherOldIsland(old);
    Replacement result{.removed = leaving.removed, .transit = leaving.transit};
    const std::vector<UnitObject>& removed = result.removed;
    const Absent& absent = leaving.absent;

    // The place comes first: without one nothing may change, or the buildings would stand on water.
    std::vector<zun::DataPtr> records = ReadSettingRecords(setting);
    std::optional<CellIndex> size = ReadIslandSize(records);
    zun::Assert(size.has_value(), "the setting has its island and the island its element");
    if (!size) return std::nullopt;
    std::optional<Place> place = GetCellIndexToPlaceIsland(*size, kBridgeLength, absent);
    if (!place) return std::nullopt;

    for (const UnitObject& unit : removed) result.removed_positions.push_back(GetUnit(unit)->GetGlobalPosition());
    const std::string old_name = old.GetNameToDisplay();
    // Taken while the old units are still on the grid; the loop after the removal needs it to tell
    // which cells other land still covers.
    const std::vector<CellsRange> remaining = GetRemainingLand(absent);
    owner_.RemoveUnitsFromBase(removed);
    zun::Log("Successful removal of the old island" + old_name);

    // Water again, but where a remaining island or bridge lies (a bridge near the edge may lie a row on an island).
    for (const CellsRange& range : absent.land) {
        // Goes cell by cell because a range may be shared in part: if rows 10 to 15 leave and a
        // remaining bridge covers row 15, only rows 10 to 14 are switched off.
        Grid::ForEachCellIndex(range, [&](CellIndex cell) {
            bool kept =
                std::any_of(remaining.begin(), remaining.end(), [&](const CellsRange& r) { return r.Contains(cell); });
            if (!kept) grid.SetRangeEnabled({cell, cell}, false);
        });
    }

    // Must come after the old land is switched off. The search counted that land as water, so the
    // new island may overlap it, and switching off later would take land from under the new
    // island.
    std::optional<PlacedIsland> placed = CreateAt(setting, records, *place);
    zun::Assert(placed.has_value(), "the new island is created");
    if (!placed) return std::nullopt;
    result.island = placed->island;
    result.cell = placed->cell;

    for (const UnitObject& mover : leaving.movers) {
        Unit& unit = *GetUnit(mover);
        std::optional<CellIndex> cell =
            grid.GetFreeCellIndexForObjectWithSize(SizeOf(unit), result.cell, nullptr, false);
        if (!cell) {
            // Relocation gathers the movable units of the whole base by itself, those placed so
            // far and those still waiting alike, so the loop has nothing left to do.
            RelocateAllUnitsBySize();
            break;
        }
        unit.SetPosition(grid.GetPositionByCellIndex(1, *cell));
    }

    // However many extractors left, one comes back, at the level of the first in the list: levels
    // 3 and 1 give one extractor of level 3. The platform can still be read after the removal
    // because the gathered handles keep the unit alive.
    if (!leaving.extractors.empty()) {
        std::optional<ExtractorPlace> extractor = GetResourceExtractorByIslandSettingName(setting);
        std::shared_ptr<IPlatform> platform = GetUnit(leaving.extractors.front())->GetPlatform();
        if (extractor)
            AddExtractorTo(result.cell + extractor->offset, extractor->platform, platform ? platform->GetLevel() : 1);
    }
    // Saved last, so that the rebuilt records hold the buildings' final cells and the new
    // extractor.
    owner_.SaveUnits();
    zun::Log("Successful replace of the island");
    return result;
}

// Each pass lifts every movable unit and tries to seat them all, searching from one island's cell.
// A pass that fails is given up whole and the next island starts afresh. Nothing is saved here;
// that is left to the caller.
void IslandManager::RelocateAllUnitsBySize() {
    Grid& grid = GetGrid();
    std::vector<UnitObject> islands = GetIslands();
    const zun::Vector transit = grid.GetPositionByCellIndex(1, grid.GetSize() - kTransitFromFarCorner);
    for (std::size_t k = 0; k < islands.size(); ++k) {
        std::vector<UnitObject> movable;
        owner_.ForEachUnit([&](const UnitObject& object) {
            Unit* unit = GetUnit(object);
            auto drag = unit ? unit->GetService<Service_DragAndDrop>() : nullptr;
            if (drag && drag->IsEnabled() && unit->GetPlatform()) movable.push_back(object);
        });
        // Largest area first, since big units are the hardest to seat once the land fills: 3 by 2
        // (6 cells) goes before 2 by 2 (4 cells). Units of equal area keep the base's order.
        std::stable_sort(movable.begin(), movable.end(), [](const UnitObject& a, const UnitObject& b) {
            CellIndex sa = SizeOf(*GetUnit(a));
            CellIndex sb = SizeOf(*GetUnit(b));
            return sa.i * sa.j > sb.i * sb.j;
        });
        // All units leave before the first search, so that none of them blocks a place another
        // could take.
        for (const UnitObject& object : movable) GetUnit(object)->SetPosition(transit);

        CellIndex island_cell = grid.GetUnitCell(*GetUnit(islands[k]));
        std::size_t placed = 0;
        for (; placed < movable.size(); ++placed) {
            Unit& unit = *GetUnit(movable[placed]);
            std::optional<CellIndex> cell =
                grid.GetFreeCellIndexForObjectWithSize(SizeOf(unit), island_cell, nullptr, false);
            // The index now points at the first unit without a place; the units before it are
            // seated, and the next pass lifts them again.
            if (!cell) break;
            unit.SetPosition(grid.GetPositionByCellIndex(1, *cell));
        }
        // Also true at once when nothing is movable.
        if (placed == movable.size()) return;
        // No island is left to try, so the remaining units all go to this island's cell, on top of
        // each other, instead of staying at the waiting place where there is no land.
        if (k + 1 == islands.size()) {
            for (; placed < movable.size(); ++placed) {
                GetUnit(movable[placed])->SetPosition(grid.GetPositionByCellIndex(1, island_cell));
            }
            std::cout << "Not enough free space\n";
            zun::Log("[Island Replace] Free space to place unit is not available!");
            return;
        }
    }
}

std::optional<IslandManager::ExtractorPlace> IslandManager::GetResourceExtractorByIslandSettingName(
    std::string_view setting) const {
    std::vector<zun::DataPtr> records = ReadSettingRecords(setting);
    std::optional<CellIndex> island;
    // Runs through all records, so the last one with the mark gives the island's cell.
    for (const zun::DataPtr& record : records) {
        if (record->Get("ModelPath").find(kIslandMark) != std::string::npos) {
            island = CellIndex{static_cast<int>(record->GetInt("I")), static_cast<int>(record->GetInt("J"))};
        }
    }
    zun::Assert(island.has_value(), "the setting has its island");
    if (!island) return std::nullopt;
    for (const zun::DataPtr& record : records) {
        const std::string path = record->Get("ModelPath");
        for (const ResourceKind& kind : kResourceKinds) {
            if (path.find(kind.deposit) == std::string::npos) continue;
            CellIndex cell{static_cast<int>(record->GetInt("I")), static_cast<int>(record->GetInt("J"))};
            // The first record that names a deposit decides. An island at 20, 30 and a deposit at
            // 24, 33 give the offset 4, 3; with the new island at 50, 60 the extractor goes to 54,
            // 63.
            return ExtractorPlace{.platform = std::string(kind.extractor), .offset = cell - *island};
        }
    }
    zun::Assert(false, "the setting has a resource deposit");
    return std::nullopt;
}

void IslandManager::AddExtractorTo(CellIndex cell, const std::string& platform, int level) {
    zun::DataPtr record = zun::DataStorage::Create();
    record->Set("I", cell.i);
    record->Set("J", cell.j);
    record->Set("Level", level);
    record->Set("PlatformName", platform);
    owner_.CreateUnit(record, cell);
}

}  // namespace game
