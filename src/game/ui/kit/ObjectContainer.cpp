/*
 * Turns a flat list of objects into grid positions. Init reads the measures from the model, Add
 * and Remove change the list and call Sort, and Sort recomputes the positions from the list order,
 * so no object keeps a cell of its own. Sizes are first translated into the line's terms (length,
 * room along, room across), so that one count serves both axes. Positive room along the line is
 * the condition for any layout: Sort and the size query check it before they ask for the count per
 * line.
 */
#include "game/ui/kit/ObjectContainer.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "zun/core/Log.h"

namespace game::ui {

ZUN_SCRIPT(ObjectContainer)

namespace {

struct AxisSizes {
    double line = 0;    // length of a line
    double along = 0;   // room for a child along the line
    double across = 0;  // room for a child across it
};

AxisSizes GetAxisSizes(const ObjectContainer::Layout& layout) {
    if (layout.axis == ObjectContainer::Axis::Horizontal)
        return {layout.container_size_x, layout.child_size_x, layout.child_size_y};
    return {layout.container_size_y, layout.child_size_y, layout.child_size_x};
}

}  // namespace

void ObjectContainer::Init(zun::Object& object) {
    Script::Init(object);
    objects_.clear();
    zun::ModelPtr model = object.GetModel();
    if (!model) {
        zun::LogError(fmt::format("Object container {} has no model", object.GetName()));
        return;
    }
    const zun::DataStorage& data = *model->GetData();
    const auto required = [&](std::string_view key) {
        std::optional<std::int64_t> value = data.FindInt(key);
        if (!value) zun::LogError(fmt::format("Object container {}: {} is missing", model->GetPath(), key));
        return static_cast<double>(value.value_or(0));
    };
    layout_.container_size_x = required("ContainerSizeX");
    layout_.container_size_y = required("ContainerSizeY");
    layout_.child_spacing = required("ChildSpacing");
    layout_.child_size_x = required("ChildSizeX");
    layout_.child_size_y = required("ChildSizeY");
    const std::string axis = data.Get("Axis", "Horizontal");
    if (axis != "Horizontal" && axis != "Vertical")
        zun::LogError(fmt::format("Object container {}: unknown axis {}", model->GetPath(), axis));
    layout_.axis = axis == "Vertical" ? Axis::Vertical : Axis::Horizontal;
    layout_.offset_direction = {data.Get("OffsetX") == "Left" ? -1.0 : 1.0, data.Get("OffsetY") == "Up" ? -1.0 : 1.0};
    const std::string alignment = data.Get("HorizontalAlignment", "Center");
    // An absent key centres; an unknown word becomes None, which Sort treats like Left, the first
    // child standing at x 0.
    layout_.horizontal_alignment = alignment == "Left"     ? Alignment::Left
                                   : alignment == "Center" ? Alignment::Center
                                   : alignment == "Right"  ? Alignment::Right
                                                           : Alignment::None;
    if (!CanLayOut())
        zun::LogError(fmt::format("Object container {}: a child needs room along the axis", model->GetPath()));
}

void ObjectContainer::Add(const zun::ObjectPtr& object) {
    if (!object) return;
    objects_.push_back(object);
    object->AttachTo(*object_);
    Sort();
}

void ObjectContainer::Remove(const zun::Object& object) {
    auto found = std::find_if(objects_.begin(), objects_.end(),
                              [&object](const zun::ObjectPtr& each) { return each.get() == &object; });
    if (found == objects_.end()) return;
    // This copy keeps the object alive between its removal from the list and the detach, even if
    // the list held the last other reference.
    zun::ObjectPtr held = *found;
    objects_.erase(found);
    held->Detach();
    Sort();
}

bool ObjectContainer::CanLayOut() const {
    return GetAxisSizes(layout_).along > 0;
}

int ObjectContainer::GetPerLineCount() const {
    const AxisSizes sizes = GetAxisSizes(layout_);
    const double s = layout_.child_spacing;
    double used = sizes.along;
    int count = 1;
    // With a line of 100, children of 30 and a spacing of 5, `used` goes 30, 65, 100 and the count
    // is 3: a child that ends exactly at the line's end still fits. The loop relies on a positive
    // `along` to reach its end, so callers check CanLayOut first.
    while (used < sizes.line) {
        if (used + s < sizes.line) used += s;
        if (used + sizes.along > sizes.line) break;
        used += sizes.along;
        ++count;
    }
    return count;
}

void ObjectContainer::Sort() {
    if (!CanLayOut()) return;
    const AxisSizes sizes = GetAxisSizes(layout_);
    const double a = sizes.along;
    const double s = layout_.child_spacing;
    const int per_line = GetPerLineCount();
    // The start is computed from the children really in the first line. In a centred container 100
    // wide, with children of 30 and a spacing of 5, three children give a width of 100 and x0 =
    // 15, while one gives 30 and x0 = 50. Later rows share this x0 and are not centred anew.
    const double first_line = std::clamp(static_cast<double>(objects_.size()), 0.0, static_cast<double>(per_line));
    const double first_line_width = first_line * (a + s) - s;
    double x0 = 0;
    switch (layout_.horizontal_alignment) {
        case Alignment::Center:
            x0 = layout_.container_size_x / 2 - first_line_width / 2 + a / 2;
            break;
        case Alignment::Right:
            // Halves the row's width, as the layout has always done.
            x0 = layout_.container_size_x - first_line_width / 2;
            break;
        case Alignment::Left:
        case Alignment::None:
            break;
    }
    // Both steps as the layout has always had them, whatever the axis: along the line, and across it.
    const double x_step = a + s;
    const double y_step = sizes.across + s;
    for (std::size_t n = 0; n < objects_.size(); ++n) {
        // With three per line, n = 4 is the second child of the second line: both indices are 1.
        const auto along_index = static_cast<double>(n % per_line);
        const auto line_index = std::floor(static_cast<double>(n) / per_line);
        const bool horizontal = layout_.axis == Axis::Horizontal;
        const double x_index = horizontal ? along_index : line_index;
        const double y_index = horizontal ? line_index : along_index;
        objects_[n]->SetPosition(
            {x0 + x_step * x_index * layout_.offset_direction.x, y_step * y_index * layout_.offset_direction.y});
    }
}

double ObjectContainer::GetContainerSizeOfRelativeAxis() const {
    // Without objects the formula below would yield minus one spacing, hence the 0.
    if (!CanLayOut() || objects_.empty()) return 0;
    // A started line counts as a whole one: 7 objects at 3 per line make 3 lines.
    const double lines = std::ceil(static_cast<double>(objects_.size()) / GetPerLineCount());
    return lines * layout_.child_size_y + (lines - 1) * layout_.child_spacing;
}

}  // namespace game::ui
