// The unit queries and placement of Grid: which units and grid objects stand in cells, ranges and radii, whether a
// unit overlaps or leaves the land, and putting units and other objects on the layers. All at resolution 1.
#include <algorithm>
#include <vector>

#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitSchemes.h"
#include "game/world/grid/Grid.h"
#include "zun/core/Debug.h"
#include "zun/grid/SpatialGrid.h"

namespace game {

namespace {

// Depth first, each object before its children, so head itself comes first in the result when it
// carries a grid element.
void CollectElementObjects(zun::Object& head, std::vector<zun::Object*>& found) {
    if (head.GetComponent<zun::SpatialGridElement>()) found.push_back(&head);
    for (const zun::ObjectPtr& child : head.GetChildren()) CollectElementObjects(*child, found);
}

// Drops null, so a caller can pass on the result of a lookup that found nothing, and keeps items
// in the order in which they were first found.
template <class T>
void AddOnce(std::vector<T*>& items, T* item) {
    if (item && std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
}

}  // namespace

// Null for an object that no unit owns. GetUnitsInRange counts on that and lets AddOnce drop such
// objects.
Unit* Grid::FindOwnerUnit(const zun::Object& object) const {
    UnitObject owner = game::FindOwnerUnit(object, *object_);
    return owner ? GetUnit(*owner) : nullptr;
}

zun::Object* Grid::GetElementObject(const Unit& unit) const {
    return unit.GetChildWithGridElementComponent().get();
}

CellIndex Grid::GetUnitCell(const Unit& unit) const {
    return GetCellIndexByPosition(1, unit.GetPosition());
}

// Looks only at the direct children of the layers, in the order of layers::kAll, and skips
// children that are not units. A unit attached anywhere else, such as in the special area, is
// found only if its container is one of those layers.
std::vector<Unit*> Grid::GetAllUnitsInGrid() const {
    std::vector<Unit*> units;
    for (std::string_view path : layers::kAll) {
        zun::ObjectPtr layer = GetChild(path);
        if (!layer) continue;
        for (const zun::ObjectPtr& child : layer->ChildrenRef()) {
            if (Unit* unit = GetUnit(*child)) units.push_back(unit);
        }
    }
    return units;
}

// Measures from the cell of the unit's position, not from its footprint: a large unit whose edge
// reaches into the radius is left out while its own cell lies beyond it. Use GetUnitsInRange where
// the footprint matters.
std::vector<Unit*> Grid::GetUnitsInRadius(CellIndex centre, double radius) const {
    std::vector<Unit*> units;
    for (Unit* unit : GetAllUnitsInGrid()) {
        if (GetDistanceBetweenCells(GetUnitCell(*unit), centre) <= radius) units.push_back(unit);
    }
    return units;
}

// Unlike the query by range, this one returns only objects whose script is an IComponent that
// answers IsPlatform. An element object without such a script is passed over.
std::vector<zun::Object*> Grid::GetObjectsWithSpatialGridElementComponentInRadius(CellIndex centre, int radius) const {
    zun::Assert(IsCellExists(1, centre), "the centre lies on the grid");
    zun::Assert(radius >= 0, "a radius is not negative");
    CellIndex size = GetSize();
    // The square around the centre is cut to the grid before the distance test. With radius 3 and
    // the centre at i = 1 the rows run from 0 to 4, not from -2.
    CellIndex start{std::clamp(centre.i - radius, 0, size.i - 1), std::clamp(centre.j - radius, 0, size.j - 1)};
    CellIndex finish{std::clamp(centre.i + radius, 0, size.i - 1), std::clamp(centre.j + radius, 0, size.j - 1)};
    std::vector<zun::Object*> objects;
    for (int i = start.i; i <= finish.i; ++i) {
        for (int j = start.j; j <= finish.j; ++j) {
            if (!IsCellExists(1, {i, j}) || GetDistanceBetweenCells({i, j}, centre) > radius) continue;
            for (zun::SpatialGridElement* element : grid_component_->GetCellElements(1, {i, j})) {
                zun::Object* object = element->GetObject();
                auto* component = dynamic_cast<IComponent*>(object->GetScript());
                if (component && component->IsPlatform()) AddOnce(objects, object);
            }
        }
    }
    return objects;
}

// A unit is met once for each of its element objects in the range, hence AddOnce. The range must
// lie on the grid, so callers with a range that may stick out have to cut it first.
std::vector<Unit*> Grid::GetUnitsInRange(const CellsRange& range) const {
    std::vector<Unit*> units;
    for (zun::Object* object : GetObjectsWithSpatialGridElementComponentInRange(range)) {
        AddOnce(units, FindOwnerUnit(*object));
    }
    return units;
}

// Nothing for a unit without a grid element. The tests below take that as "no conflict" and return
// false.
std::optional<CellsRange> Grid::GetUnitRange(const Unit& unit, int cell_size) const {
    zun::Object* element_object = GetElementObject(unit);
    if (!element_object) return std::nullopt;
    return GetElementsRange(cell_size, *element_object);
}

// Reads the states that the grid already holds, so the unit's element must be registered in its
// cells before the call. One overlapping state in a cell is not a conflict, which leaves room for
// the unit's own; two in the same cell are.
bool Grid::HasIntersectionWithUnit(const Unit& unit) const {
    std::optional<CellsRange> range = GetUnitRange(unit);
    if (!range) return false;
    for (int i = range->start.i; i <= range->finish.i; ++i) {
        for (int j = range->start.j; j <= range->finish.j; ++j) {
            int overlaps = 0;
            for (char state : GetCellStates(1, {i, j})) overlaps += states::IsOverlap(state) ? 1 : 0;
            if (overlaps > 1) return true;
        }
    }
    return false;
}

// A single disabled cell under the footprint is enough for true, even if the rest of the unit
// stands on land.
bool Grid::HasIntersectionWithDisabledCells(const Unit& unit) const {
    std::optional<CellsRange> range = GetUnitRange(unit);
    if (!range) return false;
    for (int i = range->start.i; i <= range->finish.i; ++i) {
        for (int j = range->start.j; j <= range->finish.j; ++j) {
            if (!IsCellEnabled(1, {i, j})) return true;
        }
    }
    return false;
}

namespace {

// Without an element the size counts as one cell, so placement checks still work for such units
// and test just the target cell.
CellIndex ElementSize(const zun::Object* element_object) {
    auto* element = element_object ? element_object->GetComponent<zun::SpatialGridElement>() : nullptr;
    return element ? element->GetSize() : CellIndex{1, 1};
}

}  // namespace

// The two axes are reported apart, so a caller can tell which direction fails. On a grid 100 cells
// long in i, a footprint with i from 97 to 101 clears fits_i and leaves fits_j to its own axis.
// Only the grid's bounds are tested here, not land or other units.
CellFit Grid::CheckIfPossibleToSetUnitToCell(const Unit& unit, CellIndex cell) const {
    CellsRange footprint = GetRangeByCenterIndexAndSize(cell, ElementSize(GetElementObject(unit)));
    CellIndex size = GetSize();
    return {.exists = AreCellsInRangeExist(1, footprint),
            .fits_i = footprint.start.i >= 0 && footprint.finish.i <= size.i - 1,
            .fits_j = footprint.start.j >= 0 && footprint.finish.j <= size.j - 1};
}

CellsRange Grid::GetObjectRangeByCenterCellIndex(const zun::Object& object, CellIndex cell) const {
    auto* element = object.GetComponent<zun::SpatialGridElement>();
    zun::Assert(element != nullptr, "the object carries a grid element");
    return GetRangeByCenterIndexAndSize(cell, element ? element->GetSize() : CellIndex{1, 1});
}

// Slides the footprint back onto the grid without changing its length, then turns its start into a
// centre cell again. With 100 cells and a length of 5, a footprint from -2 to 2 becomes 0 to 4 and
// gives centre 2. With a length of 4, 98 to 101 becomes 96 to 99 and gives 97, the lower of the
// two middle cells. That last step has to agree with GetRangeByCenterIndexAndSize, or a footprint
// that already fits would shift.
CellIndex Grid::GetNearestCellIndexForObjectInsideGrid(const Unit& unit, CellIndex cell) const {
    CellIndex element_size = ElementSize(GetElementObject(unit));
    CellsRange footprint = GetRangeByCenterIndexAndSize(cell, element_size);
    CellIndex size = GetSize();
    auto slide = [](int& start, int& finish, int last) {
        if (start < 0) {
            finish -= start;
            start = 0;
        }
        if (finish > last) {
            start -= finish - last;
            finish = last;
        }
    };
    slide(footprint.start.i, footprint.finish.i, size.i - 1);
    slide(footprint.start.j, footprint.finish.j, size.j - 1);
    return {footprint.start.i + (element_size.i + 1) / 2 - 1, footprint.start.j + (element_size.j + 1) / 2 - 1};
}

// The position is set before the unit joins its layer, and on_attach runs after both, so the
// callback sees the unit in place. The last added cell is stored at the very end: during on_attach
// it still holds the previous unit's cell.
void Grid::AddUnit(Unit& unit, std::string_view layer, CellIndex cell, const std::function<void()>& on_attach) {
    zun::Object* element_object = GetElementObject(unit);
    zun::Assert(AreCellsInRangeExist(1, GetRangeByCenterIndexAndSize(cell, ElementSize(element_object))),
                "the unit's footprint lies on the grid");
    unit.SetPosition(grid_component_->GetPositionByIndex(1, cell));
    if (zun::Object* object = unit.GetObject()) AttachToLayer(*object, layer);
    if (on_attach) on_attach();
    last_added_unit_cell_index_ = cell;
}

std::vector<zun::Object*> Grid::GetAllSpatialGridObjects() const {
    return GetChildrenWithGridElementComponent(*object_);
}

// Despite the name, head itself is included if it carries a grid element.
std::vector<zun::Object*> Grid::GetChildrenWithGridElementComponent(zun::Object& head) {
    std::vector<zun::Object*> found;
    CollectElementObjects(head, found);
    return found;
}

// An element covers many cells and turns up in each of them, so every object is looked up before
// it is added. The order is that of the first cell where the object is met, rows of i first.
std::vector<zun::Object*> Grid::GetObjectsWithSpatialGridElementComponentInRange(const CellsRange& range) const {
    zun::Assert(AreCellsInRangeExist(1, range), "the range lies on the grid");
    std::vector<zun::Object*> objects;
    for (int i = range.start.i; i <= range.finish.i; ++i) {
        for (int j = range.start.j; j <= range.finish.j; ++j) {
            for (zun::SpatialGridElement* element : grid_component_->GetCellElements(1, {i, j})) {
                zun::Object* object = element->GetObject();
                if (std::find(objects.begin(), objects.end(), object) == objects.end()) objects.push_back(object);
            }
        }
    }
    return objects;
}

void Grid::DisplayUnitRange(const Unit& unit, zun::Color color) {
    if (std::optional<CellsRange> range = GetUnitRange(unit)) AddCellTilesInRange(*range, color);
}

// Finds the tiles by name: the tile of cell (3, 7) is "CellTile_3_7", and the names must match
// those given when tiles are added. The range is taken from where the unit stands now, so clear
// before moving it, or the tiles of its old place stay behind.
void Grid::ClearUnitOccupiedRange(const Unit& unit) {
    std::optional<CellsRange> range = GetUnitRange(unit);
    zun::ObjectPtr tiles = GetChild(kCellsTiles);
    if (!range || !tiles) return;
    ForEachCellIndex(*range, [&](CellIndex cell) {
        if (zun::ObjectPtr tile =
                tiles->GetChild(std::string("CellTile_") + std::to_string(cell.i) + "_" + std::to_string(cell.j)))
            tile->Detach();
    });
}

void Grid::AttachToLayer(zun::Object& object, std::string_view layer) {
    zun::ObjectPtr target = GetChild(layer);
    zun::Assert(target != nullptr, "the grid has that layer");
    if (target) object.AttachTo(*target);
}

void Grid::AttachToSpecialAreaContainer(zun::Object& object) {
    zun::ObjectPtr container = GetChild(kSpecialArea);
    zun::Assert(container != nullptr, "the grid has its special area");
    if (container) object.AttachTo(*container);
}

// Only the children go; the container stays attached, since AttachToSpecialAreaContainer needs to
// find it again.
void Grid::ClearSpecialAreaContainer() {
    if (zun::ObjectPtr container = GetChild(kSpecialArea)) container->DetachChildren();
}

}  // namespace game
