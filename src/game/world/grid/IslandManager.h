// The land of the home base is a set of islands on the grid, joined by bridges. The island manager is the one class
// that changes this layout: it lists and counts the islands, adds an island from an island setting ("Islands/<name>")
// at a random free place beside an existing island together with the bridge that joins the two, and replaces an
// island by a newly rolled one, moving the old island's buildings onto the new land.
//
// It owns no unit and keeps no state: it reads and changes the base only through its owner's callbacks and the base's
// grid. Every change runs to its end within one call and saves once at its end.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/entity/UnitObject.h"
#include "game/world/grid/Cells.h"
#include "zun/data/DataStorage.h"
#include "zun/math/Vector.h"

namespace game {

class Grid;
class Unit;

class IslandManager {
public:
    struct Callbacks {
        // Calls the action for every unit of the base, in the grid's order of units.
        std::function<void(const std::function<void(const UnitObject&)>& action)> ForEachUnit;
        std::function<Grid*()> GetGrid;
        // Creates the unit of a saved record at the cell, adds it to the base and its saved units, enables the land of
        // an island's or bridge's range, fires "IslandAdded" for an island; the unit is on the grid when it returns.
        std::function<UnitObject(const zun::DataPtr& record, CellIndex cell)> CreateUnit;
        // Saves all units once, each record rebuilt from its unit.
        std::function<void()> SaveUnits;
        // Fires "IslandRemoved" for each island of the list, then takes every unit out of the base, off the grid and
        // out of the saved units (one save). Never called with an empty list.
        std::function<void(const std::vector<UnitObject>& units)> RemoveUnitsFromBase;
    };

    // A new island and the bridge that joins it to the island beside which it lies.
    struct PlacedIsland {
        UnitObject island;
        CellIndex cell;
        UnitObject bridge;
        CellIndex bridge_cell;
    };
    // A building of a replaced island, where it stood before it moved.
    struct TransitBuilding {
        std::string path;      // the model path of its grid-element child
        zun::Vector position;  // its global position before the move
    };
    struct Replacement {
        UnitObject island;
        CellIndex cell;
        // The old island's bridges, then its other units but buildings and hovercraft, then its extractors. They stay
        // alive, with their element children, for as long as the caller holds this.
        std::vector<UnitObject> removed;
        // Global positions of the removed units, taken before the removal, in the same order.
        std::vector<zun::Vector> removed_positions;
        std::vector<TransitBuilding> transit;
    };

    // Where a new island may go beside a parent island: the new island's cell and range, the parent's cell and range.
    struct Place {
        CellIndex cell;
        CellIndex parent_cell;
        CellsRange range;
        CellsRange parent_range;
    };
    enum class BridgeType { Left, Right };  // "BridgeLeft" runs along j, "BridgeRight" along i
    struct BridgePlace {
        std::optional<CellIndex> cell;  // none when no window exists
        BridgeType type = BridgeType::Right;
    };
    // The bridges that touch an island, by side: low i (top), high i (down), low j (left), high j (right).
    struct BridgesAround {
        std::vector<UnitObject> top;
        std::vector<UnitObject> down;
        std::vector<UnitObject> left;
        std::vector<UnitObject> right;
        int ConnectedSides() const;
    };

    // Every outline cell of a new island lies inside this range.
    static constexpr CellsRange kAvailableRange{{0, 0}, {149, 120}};
    // Water between a new island and its parent, in cells.
    static constexpr int kBridgeLength = 6;
    static constexpr int kBridgeSize = 6;
    // Corners of two islands lie at least this far apart, in cells.
    static constexpr double kIslandSpacing = 6;

    explicit IslandManager(Callbacks owner);

    std::vector<UnitObject> GetIslands() const;
    int GetIslandsQuantity() const;

    // Lays out the setting's units at a random place beside an island, with their bridge, and saves unless told not
    // to. Nothing is created or saved when no place is found.
    std::optional<PlacedIsland> PlaceIslandToRandomPosition(std::string_view setting, bool save_disabled = false);
    // Swaps an island with one connection (any island when none has one) for a new island of the setting. The place
    // is sought first, counting the old island and its bridges as gone; with no place nothing changes and nothing is
    // saved.
    std::optional<Replacement> ReplaceIsland(std::string_view setting);

    // ---- The steps, also read by tests
    // The units with a grid element in the island's range, the island among them.
    std::vector<UnitObject> GetIslandUnits(const Unit& island) const;
    BridgesAround GetBridgesAroundIsland(const Unit& island) const;
    // `absent` lists ranges that count as water unless a remaining island or bridge covers them, and islands that
    // count as gone; both are empty when adding.
    struct Absent {
        std::vector<CellsRange> land;
        std::vector<const Unit*> islands;
    };
    std::optional<Place> GetCellIndexToPlaceIsland(CellIndex size, int bridge_length, const Absent& absent) const;
    // May remove obstacles from the base when every window has terrain at its ends.
    BridgePlace GetBridgeCellIndex(CellIndex cell, CellIndex parent_cell, const CellsRange& range,
                                   const CellsRange& parent_range);
    UnitObject AddBridge(CellIndex cell, BridgeType type);
    // Creates the setting's records, the island first, each at its offset from the island record plus `cell`.
    UnitObject AddIsland(const std::vector<zun::DataPtr>& records, std::optional<CellIndex> cell);
    // Moves every movable unit to free places, island by island.
    void RelocateAllUnitsBySize();
    // The extractor platform for the setting's resource deposit, and the deposit's offset from the island record.
    struct ExtractorPlace {
        std::string platform;
        CellIndex offset;
    };
    std::optional<ExtractorPlace> GetResourceExtractorByIslandSettingName(std::string_view setting) const;
    void AddExtractorTo(CellIndex cell, const std::string& platform, int level);

    static std::string_view GetBridgeModelName(BridgeType type);
    // The bridge's type, by the larger difference of the islands' cells, and the 6-wide windows across its axis
    // between the two ranges, in order.
    struct BridgeWindows {
        BridgeType type = BridgeType::Right;
        std::vector<CellsRange> windows;
    };
    static BridgeWindows GetBridgeWindows(CellIndex cell, CellIndex parent_cell, const CellsRange& range,
                                          const CellsRange& parent_range);
    // The size of the grid element of a unit model, from its "Components".
    static std::optional<CellIndex> ReadUnitSize(std::string_view model_path);
    // The "Units" records of the setting "Islands/<name>".
    static std::vector<zun::DataPtr> ReadSettingRecords(std::string_view setting);
    // The size of a setting's island: the grid element of the island model's first child whose path names an island.
    static std::optional<CellIndex> ReadIslandSize(const std::vector<zun::DataPtr>& records);

private:
    // What a replacement takes away and moves, gathered before anything changes.
    struct OldIsland {
        std::vector<UnitObject> extractors;
        std::vector<UnitObject> movers;
        std::vector<UnitObject> removed;
        std::vector<TransitBuilding> transit;
        Absent absent;
    };
    OldIsland GatherOldIsland(const Unit& old) const;
    Grid& GetGrid() const;
    std::vector<CellsRange> GetIslandsRanges(const Absent& absent) const;
    // The cell's land as a search must see it: water where `absent` says so, unless covered by remaining land.
    bool IsLand(CellIndex cell, const Absent& absent, const std::vector<CellsRange>& remaining) const;
    std::vector<CellsRange> GetRemainingLand(const Absent& absent) const;
    bool PassesCandidate(const CellsRange& candidate, CellIndex size, CellIndex parent_cell,
                         const CellsRange& parent_range, const std::vector<CellsRange>& islands, const Absent& absent,
                         const std::vector<CellsRange>& remaining) const;
    std::optional<PlacedIsland> CreateAt(std::string_view setting, const std::vector<zun::DataPtr>& records,
                                         const Place& place);

    Callbacks owner_;
};

}  // namespace game
