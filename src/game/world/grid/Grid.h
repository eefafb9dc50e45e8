// A base's world: the cell grid on the object "CameraAttachments/Grid" (reached from a base as
// "BaseCamera->CameraAttachments->Grid"), over the engine's spatial grid. Every base has its own; the island-rolling
// screen makes a preview one and only draws units on it.
//
// Grid adds to the engine's grid the land mask (which cells have land: all start as water, islands and bridges enable
// their ranges), the unit queries and placement, the free-cell search that new and moved buildings and landing troops
// use, the path operations behind every moving unit and target search, and the coloured tiles and debug text over
// the cells. A real cell lists its elements in order of entry: the land mask, then the island under it, then units.
//
// Placement, the land mask and the unit queries work at resolution 1; units move and search paths at their own
// resolution (`cell_size`), where cell (ci, cj) groups base cells ci*r .. ci*r + r - 1 on each axis.
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/grid/Cells.h"
#include "zun/math/Color.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

class Unit;

// What a platform gives a path search: the state it cannot enter (none for a flyer, which crosses water) and what
// each state costs on top of the step length.
struct CellCosts {
    std::optional<char> impassable;
    zun::StateCosts costs;
};

// The three answers of `CheckIfPossibleToSetUnitToCell`.
struct CellFit {
    bool exists = false;  // the whole footprint lies on the grid
    bool fits_i = false;
    bool fits_j = false;
};

// What a target search by path needs of the searcher, asked of its platform and weapons by the caller.
struct PathSearcher {
    CellCosts costs;
    // It has a "PathMoving" service: it can walk up to a target that it cannot reach.
    bool can_move = false;
    // Some weapon of the searcher reaches the target's position from that position.
    std::function<bool(zun::Vector target, zun::Vector from)> CanShootFrom;
    // No weapon reaches further than this: the search for cells to shoot from goes no further from a target.
    double max_reach = std::numeric_limits<double>::infinity();
};

// A target chosen by path, and the path to it.
struct UnitByPath {
    Unit* unit = nullptr;
    zun::GridPath path;
};

class Grid : public zun::Script {
public:
    static constexpr std::string_view kModelPath = "CameraAttachments/Grid";
    // Children of the grid object: the land mask that Init makes, the model's tile and no-landing containers, and the
    // debug mode's objects.
    static constexpr std::string_view kEnabledCellsMap = "EnabledCellsMap";
    static constexpr std::string_view kCellsTiles = "CellsTiles";
    static constexpr std::string_view kSpecialArea = "SpecialArea";
    static constexpr std::string_view kGridRenderer = "GridRenderer";
    static constexpr std::string_view kCellTextBackground = "CellTextBackground";
    static constexpr std::string_view kDebugModeText = "DebugModeText";
    // Tile colours of the grid model's "CellTilesColors" that the game reads.
    static constexpr std::string_view kFreeColor = "FREE";
    static constexpr std::string_view kCollisionColor = "COLLISION";
    static constexpr std::string_view kDefaultColor = "DEFAULT";

    // Takes the object's spatial grid, reads the tile colours and lays the land mask, all water.
    void Init(zun::Object& object) override;

    // --- The grid model ---
    zun::SpatialGrid& GetSpatialGridComponent() const { return *grid_component_; }
    // (I, J), cells per axis at resolution 1.
    CellIndex GetSize() const;
    // (0, 0) to (I - 1, J - 1).
    CellsRange GetGridRange() const;
    zun::Vector GetCellOffsetI() const;
    zun::Vector GetCellOffsetJ() const;
    // The grid object's model path, under which the tile and debug-text resources lie.
    const std::string& GetModelPath() const;
    // A child of the grid object: a layer ("Ground->Back", ...), "CellsTiles", "SpecialArea".
    zun::ObjectPtr GetChild(std::string_view path) const;

    bool IsCellExists(int cell_size, CellIndex cell) const;
    bool AreCellsInRangeExist(int cell_size, const CellsRange& range) const;
    // The cell's elements' objects, in order of entry; asserts the cell exists.
    std::vector<zun::Object*> GetCellObjects(int cell_size, CellIndex cell) const;
    // Positions are those of objects on the layers, or screen points turned into the grid object's space.
    CellIndex GetCellIndexByPosition(int cell_size, zun::Vector position) const;
    // Asserts the cell exists at that resolution.
    zun::Vector GetPositionByCellIndex(int cell_size, CellIndex cell) const;
    std::vector<zun::Vector> GetPositionsByIndexes(int cell_size, const std::vector<CellIndex>& cells) const;
    // The cells of the object's grid element; nothing when it has none or stands off the grid.
    std::optional<CellsRange> GetElementsRange(int cell_size, const zun::Object& object) const;
    // Every cell of the range, i in the outer loop; asserts the range has no negative index.
    static void ForEachCellIndex(const CellsRange& range, const std::function<void(CellIndex)>& action);
    // The cell (ceil(I/2), ceil(J/2)).
    zun::Vector GetCentralGridPosition() const;

    // One state per element and base cell, repeats kept; none off the grid.
    std::vector<char> GetCellStates(int cell_size, CellIndex cell) const;
    bool IsExistStateInCell(CellIndex cell, char state, int cell_size = 1) const;
    bool IsExistStatesInCell(int cell_size, CellIndex cell, std::string_view states) const;
    // Takes ranges past the grid's edge: the part beyond it holds no state.
    bool IsExistStateInRange(const CellsRange& range, char state) const;
    // Asserts the range lies on the grid; each matching cell once, in walk order.
    std::vector<CellIndex> GetCellsByStateInRange(char state, const CellsRange& range) const;

    // --- The land mask ---
    // Writes the mask only where the cell's land differs from `enabled` (another element's "x" counts as no land);
    // the cache is not touched.
    void SetCellEnabled(CellIndex cell, bool enabled);
    // Asserts the range lies on the grid; writes the mask and records every cell's flag in the cache.
    void SetRangeEnabled(const CellsRange& range, bool enabled);
    // True when every base cell of the block has its cached flag set; cells off the grid or never set read as no
    // land. Asks the engine nothing.
    bool IsCellEnabled(int cell_size, CellIndex cell) const;
    // Base cells whose cached flag is set.
    int GetEnabledCellsQuantity() const;

    // --- Units and placement (resolution 1) ---
    // Every direct child of a layer that is a unit, layer by layer ("Ground->Back" first), children in order.
    std::vector<Unit*> GetAllUnitsInGrid() const;
    // Units whose own cell lies within `radius` cells of the centre.
    std::vector<Unit*> GetUnitsInRadius(CellIndex centre, double radius) const;
    // Each object with a grid element in the range once, in order of discovery; the land mask leads. Asserts the range
    // lies on the grid.
    std::vector<zun::Object*> GetObjectsWithSpatialGridElementComponentInRange(const CellsRange& range) const;
    // The platform objects with an element within a whole radius of the centre.
    std::vector<zun::Object*> GetObjectsWithSpatialGridElementComponentInRadius(CellIndex centre, int radius) const;
    // The units owning the objects of the range, each once; on a base the island is among them.
    std::vector<Unit*> GetUnitsInRange(const CellsRange& range) const;
    std::vector<zun::Object*> GetAllSpatialGridObjects() const;
    // Depth first, a parent before its children.
    static std::vector<zun::Object*> GetChildrenWithGridElementComponent(zun::Object& head);
    std::optional<CellsRange> GetUnitRange(const Unit& unit, int cell_size = 1) const;
    // Some cell of the unit's range holds two overlap states ("=", "#", "%", "*"), its own included.
    bool HasIntersectionWithUnit(const Unit& unit) const;
    // Some cell of the unit's range has no land.
    bool HasIntersectionWithDisabledCells(const Unit& unit) const;
    // Whether the unit's footprint at the cell would lie on the grid; occupation is not considered.
    CellFit CheckIfPossibleToSetUnitToCell(const Unit& unit, CellIndex cell) const;
    // The footprint that the object's grid element would cover with its centre at the cell.
    CellsRange GetObjectRangeByCenterCellIndex(const zun::Object& object, CellIndex cell) const;
    // The centre of the unit's footprint at the cell, moved just inside the grid.
    CellIndex GetNearestCellIndexForObjectInsideGrid(const Unit& unit, CellIndex cell) const;
    // Puts the unit at the cell's position and under the layer; `on_attach` binds its element where the base wants
    // it counted. Does not test whether the cells are free.
    void AddUnit(Unit& unit, std::string_view layer, CellIndex cell, const std::function<void()>& on_attach = {});
    void AttachToLayer(zun::Object& object, std::string_view layer);
    void AttachToSpecialAreaContainer(zun::Object& object);
    void ClearSpecialAreaContainer();
    std::optional<CellIndex> GetLastAddedUnitCellIndex() const { return last_added_unit_cell_index_; }
    // The unit's own cell: the one under its position.
    CellIndex GetUnitCell(const Unit& unit) const;

    // --- Free-cell search ---
    // The cell nearest to the start on which an object of `size` stands wholly on the grid and on free cells, or
    // nothing. The start is `start` or, without one, the cell under the grid's centre less `get_position_shift()`
    // (the camera's offset); with `near_last_added_unit` the cell of the last unit added wins. A 1 x 1 object only
    // ever gets even cells: the centre snaps to a parity per axis. With `is_unwanted`, the nearest free centre that it
    // does not reject wins, and the nearest free one only when it rejects them all.
    std::optional<CellIndex> GetFreeCellIndexForObjectWithSize(
        CellIndex size, std::optional<CellIndex> start, const std::function<zun::Vector()>& get_position_shift,
        bool near_last_added_unit, const std::function<bool(CellIndex centre)>& is_unwanted = {}) const;

    // --- Paths (at cell_size) ---
    // Cheapest path from `from` to `to`; empty when `to` is unreachable (callers test its size).
    zun::GridPath GetPathTo(int cell_size, CellIndex from, CellIndex to, const CellCosts& costs) const;
    // Cheapest path to the first cell that passes the condition; nothing is impassable.
    zun::GridPath GetPathByCondition(int cell_size, CellIndex from, const std::function<bool(CellIndex)>& condition,
                                     const zun::StateCosts& costs) const;
    // Of the targets, the one that the searcher reaches most cheaply, with the path; a target standing wholly on cells
    // the searcher cannot enter is approached, by a mover, from cells it can shoot from.
    std::optional<UnitByPath> GetNearestUnitByPath(const std::vector<Unit*>& targets, const Unit& searcher,
                                                   const PathSearcher& search) const;
    // Ignoring obstacles; nothing for an empty list.
    Unit* GetNearestUnitByDistance(const std::vector<Unit*>& units, const Unit& unit) const;
    // Cuts the path after its last item outside the object's range, so that it stops in front of the object.
    void TrimToApproachPath(int cell_size, zun::GridPath& path, const zun::Object& object) const;
    // The units owning the cell's elements, each once.
    std::vector<Unit*> GetCellUnits(int cell_size, CellIndex cell) const;
    // A widening wedge of cells from `to` towards `from`, breadth first; neither end is in it. With `max_steps` it
    // ends after that many steps from `to`, each of which takes it one cell further along its direction.
    std::vector<CellIndex> GetCellsThatPassWave(CellIndex from, CellIndex to, int cell_size,
                                                std::optional<int> max_steps = std::nullopt) const;
    // Of the wave, the cells the searcher can enter and from which one of its weapons reaches `to`.
    std::vector<CellIndex> GetCellsFromWhichShotIsPossible(const PathSearcher& search, CellIndex from, CellIndex to,
                                                           int cell_size) const;

    // --- Tiles and debug mode ---
    // A colour of "CellTilesColors"; nothing for an unknown name.
    std::optional<zun::Color> GetTileColor(std::string_view name) const;
    // The cell's tile, made once and reused; opaque red without a colour. Tiles are drawn at alpha 0.5.
    void AddCellTile(CellIndex cell, std::optional<zun::Color> color = std::nullopt);
    void AddCellTiles(const std::vector<CellIndex>& cells, zun::Color color);
    void AddCellTilesInRange(const CellsRange& range, zun::Color color);
    void DisplayUnitRange(const Unit& unit, zun::Color color);
    void ClearUnitOccupiedRange(const Unit& unit);
    void RemoveCellsTiles();
    void DisplayEnabledCells();
    // A "DEFAULT" tile for every troop on a cell.
    void DisplayAllOccupiedCells();
    // The engine's drawing of the cells and a text beside the pointer with the cell, its states and its objects.
    void SetDebugModeEnabled(bool enabled);
    bool IsDebugModeEnabled() const { return debug_mode_; }
    // Where debug mode must never show (the player's build): switching it on does nothing; tiles still show.
    void SetDebugModeSuppressed(bool suppressed) { debug_mode_suppressed_ = suppressed; }
    void SetDebugModeResolution(int cell_size);
    int GetDebugModeResolution() const { return debug_resolution_; }
    // In the text component's colour markup.
    std::string GetCellInfoText(int cell_size, CellIndex cell) const;

private:
    void BuildLandMask();
    void ReadTileColors();
    zun::SpatialGridElement& GetMaskElement() const;
    void UpdateDebugText();
    // The unit's descendant that carries its grid element; nothing when it has none.
    zun::Object* GetElementObject(const Unit& unit) const;
    // The unit that owns an object below the grid: its nearest ancestor with a unit script, short of the grid object.
    Unit* FindOwnerUnit(const zun::Object& object) const;
    // The steps of the wave from `to` towards `from` within which a cell can lie `reach` or nearer to `to`.
    std::optional<int> GetWaveStepsWithin(CellIndex from, CellIndex to, int cell_size, double reach) const;

    zun::Object* object_ = nullptr;
    std::shared_ptr<zun::SpatialGrid> grid_component_;
    zun::ObjectPtr enabled_cells_map_;
    // The last flag set per base cell (i * J + j): -1 never set, else 0 or 1; empty until the first SetRangeEnabled.
    std::vector<signed char> enabled_cells_;
    int enabled_quantity_ = 0;
    std::optional<CellIndex> last_added_unit_cell_index_;
    std::map<std::string, zun::Color, std::less<>> tile_colors_;
    bool debug_mode_ = false;
    bool debug_mode_suppressed_ = false;
    int debug_resolution_ = 1;
};

}  // namespace game
