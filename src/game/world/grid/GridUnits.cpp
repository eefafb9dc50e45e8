// The unit queries and placement of Grid: which units and grid objects stand in cells, ranges and radii, whether a
// unit overlaps or leaves the land, and putting units and other objects on the layers. All at resolution 1.
#include <algorithm>
#include <vector>

#include "game/world/grid/Grid.h"
#include "zun/core/Debug.h"
#include "zun/grid/SpatialGrid.h"

namespace game {

namespace {

void CollectElementObjects(zun::Object& head, std::vector<zun::Object*>& found) {
    if (head.GetComponent<zun::SpatialGridElement>()) found.push_back(&head);
    for (const zun::ObjectPtr& child : head.GetChildren()) CollectElementObjects(*child, found);
}

}  // namespace

std::vector<zun::Object*> Grid::GetAllSpatialGridObjects() const {
    return GetChildrenWithGridElementComponent(*object_);
}

std::vector<zun::Object*> Grid::GetChildrenWithGridElementComponent(zun::Object& head) {
    std::vector<zun::Object*> found;
    CollectElementObjects(head, found);
    return found;
}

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

void Grid::ClearSpecialAreaContainer() {
    if (zun::ObjectPtr container = GetChild(kSpecialArea)) container->DetachChildren();
}

}  // namespace game
