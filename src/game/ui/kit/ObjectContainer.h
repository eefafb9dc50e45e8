// A container that lays the objects added to it out as a grid of rows or columns, configured wholly by the model of
// the object that carries it: the container's size, the room kept for each child, the gap between children, the axis
// that lines fill along, the directions of the steps and where the first line starts. The battle panel keeps its
// ability and squad buttons in two, the end-of-battle screen its rewards and losses.
//
// Model keys: "ContainerSizeX", "ContainerSizeY", "ChildSpacing", "ChildSizeX", "ChildSizeY" (whole numbers, required);
// "Axis" ("Horizontal" or "Vertical"), "OffsetX" ("Left" runs leftwards), "OffsetY" ("Up" runs upwards),
// "HorizontalAlignment" ("Left", "Center" or "Right").
#pragma once

#include <string>
#include <vector>

#include "zun/math/Vector.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game::ui {

class ObjectContainer : public zun::Script {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Alignment { Left, Center, Right, None };

    struct Layout {
        double container_size_x = 0;
        double container_size_y = 0;
        double child_spacing = 0;
        double child_size_x = 0;
        double child_size_y = 0;
        Axis axis = Axis::Horizontal;
        zun::Vector offset_direction{1, 1};
        Alignment horizontal_alignment = Alignment::Center;
    };

    // Reads the model. A missing size, an unknown axis or no room for a child along the axis is reported; with no
    // such room the container places nothing, since no line could ever be full.
    void Init(zun::Object& object) override;
    // Appends the object, attaches it as a child and lays all out again. Objects stay for the container's life.
    void Add(const zun::ObjectPtr& object);
    // Takes an added object out of the layout, detaches it and closes the gap; nothing for one not added.
    void Remove(const zun::Object& object);
    // Places every added object; children attached by other means are left alone.
    void Sort();
    // Lines · size across + (lines - 1) · spacing.
    double GetContainerSizeOfRelativeAxis() const;

    const Layout& GetLayout() const { return layout_; }
    void SetLayout(const Layout& layout) { layout_ = layout; }
    // How many objects one line holds (at least one, even when one is wider than the line).
    int GetPerLineCount() const;

private:
    bool CanLayOut() const;

    Layout layout_;
    std::vector<zun::ObjectPtr> objects_;
};

}  // namespace game::ui
