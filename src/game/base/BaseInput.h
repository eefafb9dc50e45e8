// The routing of the input events that reach a base: the developer keys (P, G, F, H, in every build), the recording
// of the mouse-down position, then the camera's drag and zoom, then clicks on the base field (while the base allows
// them), then battle mode. Clicks on units arrive separately, through the unit factory's handlers; buttons ask the
// input gate themselves. Here too: the cursor turned into grid positions and cells, and the camera's step at the
// screen's edge while a unit is dragged.
#pragma once

#include <optional>

#include "game/world/grid/Cells.h"
#include "zun/input/InputEvent.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"

namespace game {

class Base;

class BaseInput {
public:
    // The edge step while dragging: a margin and a step in screen pixels, once a frame.
    static constexpr double kEdgeMargin = 80;
    static constexpr double kEdgeStep = 30;

    explicit BaseInput(Base& base) : base_(base) {}

    // Always false: a base claims no event.
    bool OnInputEvent(const zun::InputEvent& event);

    std::optional<zun::Vector> GetMouseDownPosition() const { return mouse_down_position_; }
    void SetMouseDownPosition(zun::Vector position) { mouse_down_position_ = position; }
    // The mouse position in the grid object's space.
    zun::Vector GetPositionUnderCursor() const;
    CellIndex GetCellIndexByCursorPosition(int cell_size = 1) const;
    bool IsCursorOnEnabledGridCell(int cell_size = 1) const;
    void MoveCameraIfCursorReachesEdgeOfScreen();

    // The part of a building that a press at a screen point means where the hit alone misses it: the press landed on
    // the ground, an island or between pictures, inside a building's footprint or its picture's box (a building half
    // hidden behind another shows only a few of its pixels). The footprint counts first, and the front of the world
    // before its back. None at all in battle mode, or where a unit took the hit itself.
    zun::ObjectPtr FindBuildingPressedBeside(zun::Vector screen_point, const zun::ObjectPtr& hit) const;

private:
    bool HandleDeveloperKey(const zun::InputEvent& event);
    void PassInputToCamera(const zun::InputEvent& event);
    void ProcessClickOnBaseField(const zun::InputEvent& event);

    Base& base_;
    std::optional<zun::Vector> mouse_down_position_;
};

}  // namespace game
