/*
 * Press and release events drive a chain of stages: a press starts a per-frame watcher and a
 * delayed check, the check lifts the unit, a per-frame step moves it, and a release puts it down
 * or cancels the press. The removers and the weak reference to the carried unit record which stage
 * is running. The unit, its service and the grid are locked anew at each step, because they can
 * disappear between frames.
 */
#include "game/systems/System_UnitDragAndDrop.h"

#include "game/world/entity/CommonServices.h"
#include "game/world/entity/InputEvents.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Grid.h"

namespace game {

System_UnitDragAndDrop::System_UnitDragAndDrop(zun::ObjectPtr grid_object, Callbacks callbacks)
    : ISystem(std::string(kName)), grid_object_(grid_object), callbacks_(std::move(callbacks)) {
    zun::Assert(grid_object && grid_object->GetScript<Grid>(), "dragging needs the grid");
    zun::Assert(callbacks_.Delay && callbacks_.GetUnitUnderCursor && callbacks_.CreateCustomUpdate &&
                    callbacks_.GetCellIndexByCursorPosition && callbacks_.SetCameraEnabled &&
                    callbacks_.MoveCameraIfCursorReachesEdgeOfScreen && callbacks_.IsUnitSelected &&
                    callbacks_.OnStartDragging,
                "dragging needs all its callbacks");
    On<UnitMouseDown>([this](const UnitMouseDown& event) { OnPress(event.drag_and_drop, event.unit); });
    On<UnitMouseUp>([this](const UnitMouseUp&) { OnRelease(); });
    On<OnBaseEmptyFieldMouseUp>([this](const OnBaseEmptyFieldMouseUp&) { OnRelease(); });
}

void System_UnitDragAndDrop::Call(Remover& remover) {
    // Emptied before the call: what it removes may be running this very call.
    Remover held = std::move(remover);
    // A moved-from std::function is valid but not certain to be empty, and OnPress takes a
    // non-empty press remover as a press still under way.
    remover = nullptr;
    if (held) held();
}

Grid* System_UnitDragAndDrop::GetGrid() const {
    zun::ObjectPtr object = grid_object_.lock();
    return object ? object->GetScript<Grid>() : nullptr;
}

void System_UnitDragAndDrop::Tint(const Unit& unit, std::string_view color) {
    Grid* grid = GetGrid();
    if (!grid) return;
    if (std::optional<zun::Color> tile = grid->GetTileColor(color)) grid->DisplayUnitRange(unit, *tile);
}

void System_UnitDragAndDrop::OnPress(IService* service, const UnitObject& unit) {
    if (remove_press_watcher_ || !service || !unit || !GetUnit(unit)) return;
    // The event brings a bare pointer, so the owning pointer is found by address among the unit's
    // services. If none matches, the service stays empty and PickUp lifts nothing.
    std::shared_ptr<IService> held;
    for (const auto& candidate : GetUnit(unit)->GetServices(service->GetName()))
        if (candidate.get() == service) held = candidate;
    zun::WeakObject weak_unit = unit;
    std::weak_ptr<IService> weak_service = held;

    std::weak_ptr<bool> alive = alive_;
    remove_press_watcher_ = callbacks_.CreateCustomUpdate(kPressUpdate, [this, alive, weak_unit](double) {
        if (alive.expired() || callbacks_.GetUnitUnderCursor() == weak_unit.lock()) return;
        Call(remove_press_watcher_);
        // Should the pick-up check run before this cancellation, it tests the pointer itself, and
        // the remover is then empty, which makes the call do nothing.
        callbacks_.Delay(0, [this, alive] {
            if (!alive.expired()) Call(remove_pickup_check_);
        });
    });
    if (auto* drag = dynamic_cast<Service_DragAndDrop*>(service)) drag->Press();
    remove_pickup_check_ = callbacks_.Delay(kHoldTime, [this, alive, weak_unit, weak_service] {
        if (alive.expired()) return;
        // Stopped whatever the outcome below, since OnPress refuses a new press while the
        // watcher's remover is set.
        Call(remove_press_watcher_);
        UnitObject pressed = weak_unit.lock();
        if (pressed && callbacks_.GetUnitUnderCursor() == pressed && callbacks_.IsUnitSelected(pressed))
            PickUp(pressed, weak_service.lock());
        // The action has just run, so its remover is dropped without being called.
        remove_pickup_check_ = nullptr;
    });
}

void System_UnitDragAndDrop::PickUp(const UnitObject& unit, const std::shared_ptr<IService>& service) {
    Grid* grid = GetGrid();
    if (!grid || !service) return;
    callbacks_.SetCameraEnabled(false);
    // Set before StartDragging, because DragStep finds the unit and its service through these two
    // references.
    carried_unit_ = unit;
    carried_service_ = service;
    Tint(*GetUnit(unit), Grid::kFreeColor);
    StartDragging(unit);
    UnitObject held = unit;
    held->Detach();
    grid->AttachToLayer(*held, layers::kAirFront);
    grid->SetDebugModeResolution(1);
    grid->SetDebugModeEnabled(true);
}

void System_UnitDragAndDrop::StartDragging(const UnitObject& unit) {
    callbacks_.OnStartDragging();
    // An update left from an earlier drag is removed first, so that two never move the unit at
    // once.
    Call(remove_drag_update_);
    // Read before the first DragStep moves the unit; OnRelease falls back to this cell.
    start_cell_ = GetUnit(unit)->GetCellIndex();
    std::weak_ptr<bool> alive = alive_;
    remove_drag_update_ = callbacks_.CreateCustomUpdate(kDraggingUpdate, [this, alive](double) {
        if (!alive.expired()) DragStep();
    });
}

void System_UnitDragAndDrop::DragStep() {
    UnitObject object = carried_unit_.lock();
    Grid* grid = GetGrid();
    Unit* unit = object ? GetUnit(object) : nullptr;
    if (!unit || !grid) return;
    CellIndex cell = callbacks_.GetCellIndexByCursorPosition();
    // The unit moves only when the cell differs from the stored one: staying in (4, 7) does
    // nothing, going on to (4, 8) does. The first step ever has nothing to compare with and only
    // stores its cell, while a later drag compares with the cell where the one before ended.
    if (last_cell_ && (last_cell_->i != cell.i || last_cell_->j != cell.j)) {
        const CellFit fit = grid->CheckIfPossibleToSetUnitToCell(*unit, cell);
        // Fitting on one axis is enough: the cell is then pulled to the nearest one inside the
        // grid, so the unit slides along the edge. When neither axis fits, the unit stays where it
        // is.
        if (fit.exists || fit.fits_i || fit.fits_j) {
            // Comes before SetPosition, since the range to clear is worked out from the unit
            // itself.
            grid->ClearUnitOccupiedRange(*unit);
            if (!fit.exists) cell = grid->GetNearestCellIndexForObjectInsideGrid(*unit, cell);
            unit->SetPosition(grid->GetPositionByCellIndex(1, cell));
            const bool blocked = grid->HasIntersectionWithUnit(*unit) || grid->HasIntersectionWithDisabledCells(*unit);
            Tint(*unit, blocked ? Grid::kCollisionColor : Grid::kFreeColor);
            if (auto drag = std::dynamic_pointer_cast<Service_DragAndDrop>(carried_service_.lock())) drag->Drag();
        }
    }
    // After a pull into the grid this is the pulled cell, not the pointer's, so the move repeats
    // each frame while the pointer stays beyond the edge.
    last_cell_ = cell;
    callbacks_.MoveCameraIfCursorReachesEdgeOfScreen();
}

void System_UnitDragAndDrop::OnRelease() {
    UnitObject object = carried_unit_.lock();
    Grid* grid = GetGrid();
    Unit* unit = object ? GetUnit(object) : nullptr;
    if (unit && grid) {
        callbacks_.SetCameraEnabled(true);
        grid->ClearUnitOccupiedRange(*unit);
        if ((grid->HasIntersectionWithUnit(*unit) || grid->HasIntersectionWithDisabledCells(*unit)) && start_cell_) {
            grid->ClearUnitOccupiedRange(*unit);
            unit->SetPosition(grid->GetPositionByCellIndex(1, *start_cell_));
        }
        start_cell_.reset();
        // After the move back, so that the place saved is the final one.
        if (auto drag = std::dynamic_pointer_cast<Service_DragAndDrop>(carried_service_.lock())) drag->Drop();
        // The default for a unit whose components name no layer. When several name one, the last
        // visited wins.
        std::string layer(layers::kOnGroundBack);
        unit->GetComponents().ForEach([&layer](IComponent& component) {
            if (std::optional<std::string> own = component.GetGridLayer()) layer = *own;
        });
        object->Detach();
        grid->AttachToLayer(*object, layer);
        // With no carried unit, a further release takes the other branch and finds nothing left to
        // undo.
        carried_unit_.reset();
        carried_service_.reset();
        grid->SetDebugModeEnabled(false);
    } else {
        Call(remove_pickup_check_);
        // A release before the pick-up check (press and release in one frame) ends the press as a whole: a watcher
        // left behind would ignore every later press until the pointer leaves that unit.
        Call(remove_press_watcher_);
    }
    // Outside both branches, so the per-frame step also ends when the carried unit or the grid has
    // gone.
    Call(remove_drag_update_);
}

}  // namespace game
