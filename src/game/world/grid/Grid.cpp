/*
 * Wraps the spatial grid component of a scene object and keeps the record of which cells are land.
 * Init fetches the component and lays a mask element over the whole grid, with no land at first;
 * SetRangeEnabled then opens or closes cells. Land is held twice: as state characters in the mask,
 * which the state queries see through the grid, and as flags with a running count, which
 * IsCellEnabled and GetEnabledCellsQuantity read. Both must change together.
 */
#include "game/world/grid/Grid.h"

#include <algorithm>

#include "toolbox/Colors.h"
#include "zun/core/Debug.h"
#include "zun/data/Model.h"
#include "zun/grid/SpatialGrid.h"

namespace game {

ZUN_SCRIPT(Grid)

namespace {
constexpr std::string_view kCellTilesColors = "CellTilesColors";
}

// The component must be fetched before anything else here, since GetSize reads it and both the
// evenness check and the mask depend on that size.
void Grid::Init(zun::Object& object) {
    zun::Script::Init(object);
    object_ = &object;
    grid_component_ = object.GetComponentPtr<zun::SpatialGrid>();
    zun::Assert(grid_component_ != nullptr, "the grid object has no spatial grid");
    CellIndex size = GetSize();
    zun::Assert(size.i % 2 == 0 && size.j % 2 == 0, "the grid's sides are even");
    ReadTileColors();
    BuildLandMask();
}

void Grid::ReadTileColors() {
    // Cleared first, so a repeated read does not keep colours of states that the model no longer
    // lists; of two records for one state the later wins.
    tile_colors_.clear();
    zun::ModelPtr model = object_->GetModel();
    if (!model) return;
    for (const zun::DataPtr& record : model->GetData()->GetDataArray(kCellTilesColors)) {
        std::optional<zun::Color> color = toolbox::GetColorByHexString(record->Get("ColorHex"));
        zun::Assert(color.has_value(), "a tile colour reads as a colour");
        if (color) tile_colors_[record->Get("State")] = *color;
    }
}

// The mask is one element of I x J over the whole grid, placed at (I/2 - 1, J/2 - 1) so that its footprint covers
// exactly (0, 0) to (I - 1, J - 1); it enters every cell first.
void Grid::BuildLandMask() {
    CellIndex size = GetSize();
    enabled_cells_map_ = zun::Object::Create(std::string(kEnabledCellsMap));
    // With side 8 the centre is 3, and the footprint rule of GetRangeByCenterIndexAndSize gives 0
    // to 7. Side 7 would give centre 2 and a start of -1, which is why Init asserts even sides.
    enabled_cells_map_->SetPosition(GetPositionByCellIndex(1, {size.i / 2 - 1, size.j / 2 - 1}));
    // One string per i, with one character per j.
    std::vector<std::string> states(size.i, std::string(size.j, states::kNoLand));
    enabled_cells_map_->AddComponent<zun::SpatialGridElement>("", size.i, size.j, std::move(states));
    // Attached last, when the mask already has its position and its states.
    enabled_cells_map_->AttachTo(*object_);
}

// Needs the mask object, so it may be called only after BuildLandMask.
zun::SpatialGridElement& Grid::GetMaskElement() const {
    return *enabled_cells_map_->GetComponent<zun::SpatialGridElement>();
}

CellIndex Grid::GetSize() const {
    return grid_component_->GetSize(1);
}

CellsRange Grid::GetGridRange() const {
    CellIndex size = GetSize();
    return CreateRange({0, 0}, {size.i - 1, size.j - 1});
}

zun::Vector Grid::GetCellOffsetI() const {
    return grid_component_->GetCellOffsetI();
}

zun::Vector Grid::GetCellOffsetJ() const {
    return grid_component_->GetCellOffsetJ();
}

const std::string& Grid::GetModelPath() const {
    return object_->GetModelPath();
}

zun::ObjectPtr Grid::GetChild(std::string_view path) const {
    return object_->GetChild(path);
}

bool Grid::IsCellExists(int cell_size, CellIndex cell) const {
    return grid_component_->IsCellExists(cell_size, cell);
}

bool Grid::AreCellsInRangeExist(int cell_size, const CellsRange& range) const {
    return grid_component_->AreCellsInRangeExist(cell_size, range);
}

// The returned plain pointers do not own the objects, so they must not be kept beyond the objects'
// lives.
std::vector<zun::Object*> Grid::GetCellObjects(int cell_size, CellIndex cell) const {
    zun::Assert(IsCellExists(cell_size, cell), "the cell lies on the grid");
    std::vector<zun::Object*> objects;
    for (zun::SpatialGridElement* element : grid_component_->GetCellElements(cell_size, cell)) {
        objects.push_back(element->GetObject());
    }
    return objects;
}

// Unlike the opposite conversion, this does not assert that the cell exists; a caller with a
// position that may lie off the grid checks the result with IsCellExists.
CellIndex Grid::GetCellIndexByPosition(int cell_size, zun::Vector position) const {
    return grid_component_->GetIndexByPosition(cell_size, position);
}

zun::Vector Grid::GetPositionByCellIndex(int cell_size, CellIndex cell) const {
    zun::Assert(IsCellExists(cell_size, cell), "the cell lies on the grid");
    return grid_component_->GetPositionByIndex(cell_size, cell);
}

// Positions come back in the order of the cells, and each cell must exist, as
// GetPositionByCellIndex asserts.
std::vector<zun::Vector> Grid::GetPositionsByIndexes(int cell_size, const std::vector<CellIndex>& cells) const {
    zun::Assert(!cells.empty(), "cells are given");
    std::vector<zun::Vector> positions;
    positions.reserve(cells.size());
    for (CellIndex cell : cells) positions.push_back(GetPositionByCellIndex(cell_size, cell));
    return positions;
}

std::optional<CellsRange> Grid::GetElementsRange(int cell_size, const zun::Object& object) const {
    auto* element = object.GetComponent<zun::SpatialGridElement>();
    if (!element) return std::nullopt;
    return grid_component_->GetElementsRange(cell_size, *element);
}

// Visits j fastest within ascending i. CreateCellIndex asserts on negative indices, so the range
// must not reach below zero.
void Grid::ForEachCellIndex(const CellsRange& range, const std::function<void(CellIndex)>& action) {
    for (int i = range.start.i; i <= range.finish.i; ++i) {
        for (int j = range.start.j; j <= range.finish.j; ++j) action(CreateCellIndex(i, j));
    }
}

// Rounds up: side 8 gives cell 4, one further than the mask's centre at 3, so the two are not
// interchangeable.
zun::Vector Grid::GetCentralGridPosition() const {
    CellIndex size = GetSize();
    return grid_component_->GetPositionByIndex(1, {(size.i + 1) / 2, (size.j + 1) / 2});
}

std::vector<char> Grid::GetCellStates(int cell_size, CellIndex cell) const {
    return grid_component_->GetCellStates(cell_size, cell);
}

bool Grid::IsExistStateInCell(CellIndex cell, char state, int cell_size) const {
    // The view covers the parameter itself, a single character without a terminator, and is valid
    // for the length of this call.
    return grid_component_->HasCellState(cell_size, cell, std::string_view(&state, 1));
}

bool Grid::IsExistStatesInCell(int cell_size, CellIndex cell, std::string_view wanted) const {
    return grid_component_->HasCellState(cell_size, cell, wanted);
}

bool Grid::IsExistStateInRange(const CellsRange& range, char state) const {
    // The island manager's control ranges reach past the edge, so this walks them without ForEachCellIndex.
    for (int i = range.start.i; i <= range.finish.i; ++i) {
        for (int j = range.start.j; j <= range.finish.j; ++j) {
            if (IsExistStateInCell({i, j}, state)) return true;
        }
    }
    return false;
}

// Cells are listed in the order of ForEachCellIndex; the list is empty when no cell has the state.
std::vector<CellIndex> Grid::GetCellsByStateInRange(char state, const CellsRange& range) const {
    zun::Assert(AreCellsInRangeExist(1, range), "the range lies on the grid");
    std::vector<CellIndex> cells;
    ForEachCellIndex(range, [&](CellIndex cell) {
        if (IsExistStateInCell(cell, state)) cells.push_back(cell);
    });
    return cells;
}

// Changes the mask alone. The flags and the count are kept by SetRangeEnabled, so land should be
// changed through that method.
void Grid::SetCellEnabled(CellIndex cell, bool enabled) {
    zun::Assert(IsCellExists(1, cell), "the cell lies on the grid");
    // The present state is taken from the grid, and a cell that already agrees is left untouched.
    bool enabled_now = !IsExistStateInCell(cell, states::kNoLand);
    if (enabled_now == enabled) return;
    // The mask covers the whole grid from (0, 0), so its local cell is the cell.
    GetMaskElement().SetCellState(cell, enabled ? states::kLand : states::kNoLand);
}

void Grid::SetRangeEnabled(const CellsRange& range, bool enabled) {
    zun::Assert(AreCellsInRangeExist(1, range), "the range lies on the grid");
    CellIndex size = GetSize();
    // Allocated at the first call: -1 marks a cell never set, 0 a closed one, 1 land. An empty
    // vector therefore means that no land has been set at all.
    if (enabled_cells_.empty()) enabled_cells_.assign(static_cast<std::size_t>(size.i) * size.j, -1);
    ForEachCellIndex(range, [&](CellIndex cell) {
        SetCellEnabled(cell, enabled);
        // Cells lie row by row along i: on an 8 by 8 grid, cell (2, 3) is entry 2 * 8 + 3 = 19.
        signed char& flag = enabled_cells_[static_cast<std::size_t>(cell.i) * size.j + cell.j];
        // The old flag is taken out of the count before the new one goes in, so enabling the same
        // four cells twice still counts 4.
        if (flag == 1) --enabled_quantity_;
        flag = enabled ? 1 : 0;
        if (flag == 1) ++enabled_quantity_;
    });
}

// A coarse cell is enabled only if every unit cell under it is land: at size 2, cell (1, 2) needs
// i 2 to 3 and j 4 to 5.
bool Grid::IsCellEnabled(int cell_size, CellIndex cell) const {
    zun::Assert(!enabled_cells_.empty(), "land is set before it is asked for");
    if (enabled_cells_.empty()) return false;
    CellIndex size = GetSize();
    for (int i = cell.i * cell_size; i < cell.i * cell_size + cell_size; ++i) {
        for (int j = cell.j * cell_size; j < cell.j * cell_size + cell_size; ++j) {
            // Tested before the flags are indexed, so a cell that is negative or reaches past an
            // edge counts as not enabled instead of reading outside the vector.
            if (i < 0 || j < 0 || i >= size.i || j >= size.j) return false;
            if (enabled_cells_[static_cast<std::size_t>(i) * size.j + j] != 1) return false;
        }
    }
    return true;
}

int Grid::GetEnabledCellsQuantity() const {
    return enabled_quantity_;
}

}  // namespace game
