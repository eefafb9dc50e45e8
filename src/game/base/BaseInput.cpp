/*
 * Passes input events on to the parts of a base and answers questions about the cursor.
 * OnInputEvent sends an event through the developer keys, the camera, the field clicks and battle
 * mode in that order, and none of these steps stops the next. The press position it records stays
 * until the next press or until SetMouseDownPosition replaces it. The queries turn the mouse
 * position into the grid's local space and then into cells, and fall back to empty results without
 * a grid. FindBuildingPressedBeside searches the grid for a building near a press that hit none.
 */
#include "game/base/BaseInput.h"

#include "game/base/Base.h"
#include "game/base/BaseUnits.h"
#include "game/common/Camera.h"
#include "game/common/SceneUtilities.h"
#include "game/common/WorldMarkers.h"
#include "game/systems/System_PathMoving.h"
#include "game/world/entity/InputEvents.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Grid.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Application.h"

namespace game {

namespace {
using Kind = zun::InputEvent::Kind;

zun::Vector MousePosition() {
    return zun::GetApplication().GetInputSystem().GetPosition(0);
}
zun::ObjectPtr ObjectUnderMouse() {
    return zun::GetApplication().GetInputSystem().GetObjectUnderPointer(0);
}
}  // namespace

bool BaseInput::OnInputEvent(const zun::InputEvent& event) {
    if (!HandleDeveloperKey(event) && event.kind == Kind::MouseDown) mouse_down_position_ = MousePosition();
    PassInputToCamera(event);
    if (base_.IsBaseFieldInputAllowed()) ProcessClickOnBaseField(event);
    if (base_.GetSlots().BattleModeInput) base_.GetSlots().BattleModeInput(event);
    return false;
}

// P needs no grid and so comes before the grid check; G, F and H do nothing without one. True
// means the key was used, but the event still goes on to the later steps.
bool BaseInput::HandleDeveloperKey(const zun::InputEvent& event) {
    if (event.kind != Kind::KeyDown) return false;
    Grid* grid = base_.GetGridScript();
    if (event.key == "P") {
        if (auto* moving = base_.GetSystems().Find<System_PathMoving>()) moving->TogglePathDebugRender();
        return true;
    }
    if (!grid) return false;
    if (event.key == "G") {
        grid->SetDebugModeEnabled(!grid->IsDebugModeEnabled());
        return true;
    }
    if (event.key == "F") {
        // The resolution stops at 1 on the way down: F turns 3 into 2 and 2 into 1, then leaves
        // it. H sets no upper limit here.
        if (grid->GetDebugModeResolution() > 1) grid->SetDebugModeResolution(grid->GetDebugModeResolution() - 1);
        return true;
    }
    if (event.key == "H") {
        grid->SetDebugModeResolution(grid->GetDebugModeResolution() + 1);
        return true;
    }
    return false;
}

void BaseInput::PassInputToCamera(const zun::InputEvent& event) {
    Camera* camera = base_.GetCamera();
    if (!camera) return;
    switch (event.kind) {
        case Kind::MouseUp:
            // A release is passed on wherever it happens, so a drag that began on the base also
            // ends when the cursor is let go over something else.
            camera->OnCursorUp(event.cursor, MousePosition());
            break;
        case Kind::MouseDown: {
            zun::ObjectPtr under = ObjectUnderMouse();
            // A press counts for the camera only when it lands on something inside the base's
            // object, so pressing a window above the base starts no drag.
            if (under && base_.GetObject()->IsAncestorOf(*under)) camera->OnCursorDown(event.cursor, MousePosition());
            break;
        }
        case Kind::Wheel:
            camera->OnMouseWheel(event.wheel);
            break;
        default:
            break;
    }
}

// Works on release, not on press. The two broadcasts have separate conditions: the first needs no
// unit under the mouse, the second needs some object hit that is not part of the grid's air front
// layer. A release on bare ground meets both.
void BaseInput::ProcessClickOnBaseField(const zun::InputEvent& event) {
    if (event.kind != Kind::MouseUp) return;
    if (!base_.GetUnits().GetUnitUnderMouse()) base_.GetSystems().Broadcast(OnBaseEmptyFieldMouseUp{});
    zun::ObjectPtr under = ObjectUnderMouse();
    if (!under) return;
    Grid* grid = base_.GetGridScript();
    zun::ObjectPtr air_front = grid ? grid->GetChild(layers::kAirFront) : nullptr;
    if (air_front && (air_front == under || air_front->IsAncestorOf(*under))) return;
    base_.GetSystems().Broadcast(OnEmptyClick{});
}

zun::ObjectPtr BaseInput::FindBuildingPressedBeside(zun::Vector screen_point, const zun::ObjectPtr& hit) const {
    Grid* grid = base_.GetGridScript();
    if (!grid || base_.IsBattleModeEnabled() || !base_.GetObject()->IsShown()) return nullptr;
    zun::Object& grid_object = *grid->GetObject();
    // A hit outside the grid belongs to something else, such as a button, and ends the search. No
    // hit at all does not: the buildings are still tried by position.
    if (hit && !grid_object.IsAncestorOf(*hit)) return nullptr;
    for (zun::Object* up = hit.get(); up && up != &grid_object; up = up->GetParent()) {
        Unit* owner = BaseUnits::IsUnit(*up) ? GetUnit(*up) : nullptr;
        if (!owner) continue;
        // The nearest unit above the hit decides. A unit without a category compares unequal to
        // all three kinds of land, so it counts as having taken the press itself.
        std::optional<UnitCategory> category = owner->GetCategory();
        // Troops, hovercraft and buildings take their own presses; the land under them does not.
        if (category != UnitCategory::Island && category != UnitCategory::Bridge && category != UnitCategory::Obstacle)
            return nullptr;
        break;
    }
    const CellIndex cell = grid->GetCellIndexByPosition(1, grid_object.GlobalToLocal(screen_point));
    zun::ObjectPtr best;
    double best_depth = 0;
    bool best_on_footprint = false;
    for (Unit* unit : grid->GetAllUnitsInGrid()) {
        if (unit->GetCategory() != UnitCategory::Building) continue;
        std::shared_ptr<IPlatform> platform = unit->GetPlatform();
        zun::Object* picture = platform ? platform->GetObject() : nullptr;
        if (!picture || !picture->IsShown()) continue;
        std::optional<CellsRange> range = grid->GetUnitRange(*unit);
        const bool on_footprint = range && range->Contains(cell);
        zun::ObjectPtr states = picture->GetChild("Visual->States");
        std::optional<zun::Rect> box = GetScreenBounds(states ? *states : *picture);
        // The box is measured on the "Visual->States" child where there is one, otherwise on the
        // whole picture. Either the footprint or the box is enough to make a candidate.
        if (!on_footprint && !(box && box->Contains(screen_point))) continue;
        // The part that carries the unit's press and release handlers.
        zun::ObjectPtr handled;
        ForEachChildRecursively(*picture, [&](zun::Object& part) {
            if (!handled && part.HasPointerHandler() && part.IsInputEnabled()) handled = part.GetPtr();
        });
        if (!handled) continue;
        const double depth = unit->GetGlobalPosition().y;
        // Footprint beats box, then the larger y wins. With A in its box at y 300, B on its
        // footprint at y 200 and C in its box at y 500, B replaces A and C does not replace B. On
        // a full tie the building met first stays.
        const bool better =
            !best || (on_footprint && !best_on_footprint) || (on_footprint == best_on_footprint && depth > best_depth);
        if (!better) continue;
        best = handled;
        best_depth = depth;
        best_on_footprint = on_footprint;
    }
    return best;
}

zun::Vector BaseInput::GetPositionUnderCursor() const {
    Grid* grid = base_.GetGridScript();
    if (!grid) return {};
    return grid->GetObject()->GlobalToLocal(MousePosition());
}

CellIndex BaseInput::GetCellIndexByCursorPosition(int cell_size) const {
    Grid* grid = base_.GetGridScript();
    return grid ? grid->GetCellIndexByPosition(cell_size, GetPositionUnderCursor()) : CellIndex{};
}

bool BaseInput::IsCursorOnEnabledGridCell(int cell_size) const {
    Grid* grid = base_.GetGridScript();
    if (!grid) return false;
    CellIndex cell = GetCellIndexByCursorPosition(cell_size);
    // Existence is tested first, so a cursor outside the grid is answered without asking whether
    // that cell is enabled.
    return grid->IsCellExists(cell_size, cell) && grid->IsCellEnabled(cell_size, cell);
}

// Moves at most one step along one axis per call, as the edges are tested in turn. On a screen
// 1920 wide the right edge begins at x 1840 and shifts the object by -30, bringing more of the
// right side into view. In the corner at (40, 40) the horizontal test wins and the step is (30,
// 0).
void BaseInput::MoveCameraIfCursorReachesEdgeOfScreen() {
    Camera* camera = base_.GetCamera();
    if (!camera) return;
    zun::Vector cursor = MousePosition();
    zun::Vector screen = zun::Application::GetScreenOriginalSize();
    zun::Vector step;
    if (cursor.x <= kEdgeMargin) {
        step = {kEdgeStep, 0};
    } else if (cursor.x >= screen.x - kEdgeMargin) {
        step = {-kEdgeStep, 0};
    } else if (cursor.y <= kEdgeMargin) {
        step = {0, kEdgeStep};
    } else if (cursor.y >= screen.y - kEdgeMargin) {
        step = {0, -kEdgeStep};
    } else {
        return;
    }
    zun::Object& object = *camera->GetObject();
    object.SetPosition(object.GetPosition() + step);
}

}  // namespace game
