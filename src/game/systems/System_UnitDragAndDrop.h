// Moving a unit on the home base with the pointer. Only the selected unit can be picked up: the first tap selects, a
// press on the selected unit picks it up. While carried, the unit floats on the top layer and jumps from cell to cell
// under the pointer, its cells are tinted to show whether the place is free, the grid's cell overlay is on and the
// camera scrolls when the pointer nears a screen edge. On release the unit is put down where it is, or taken back to
// where this drag began when it overlaps another unit or a cell without land; its drag service then saves the place.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/world/entity/Entity.h"
#include "game/world/entity/UnitObject.h"
#include "game/world/grid/Cells.h"

namespace game {

class Grid;
class Unit;

class System_UnitDragAndDrop : public ISystem {
public:
    static constexpr std::string_view kName = "System_UnitDragAndDrop";
    static constexpr std::string_view kPressUpdate = "DragAndDropPressUpdate";
    static constexpr std::string_view kDraggingUpdate = "DragAndDropDraggingUpdate";
    // Between the press and the pick-up check.
    static constexpr double kHoldTime = 0;

    // Every operation hands back what undoes it.
    using Remover = std::function<void()>;
    struct Callbacks {
        // A delayed action on the base object.
        std::function<Remover(double seconds, std::function<void()> action)> Delay;
        std::function<UnitObject()> GetUnitUnderCursor;
        // A per-frame update of that name on the base object.
        std::function<Remover(std::string_view name, std::function<void(double dt)> update)> CreateCustomUpdate;
        std::function<CellIndex()> GetCellIndexByCursorPosition;
        std::function<void(bool enabled)> SetCameraEnabled;
        std::function<void()> MoveCameraIfCursorReachesEdgeOfScreen;
        std::function<bool(const UnitObject& unit)> IsUnitSelected;
        // The base deselects the selected unit.
        std::function<void()> OnStartDragging;
    };

    System_UnitDragAndDrop(zun::ObjectPtr grid_object, Callbacks callbacks);

    UnitObject GetCarriedUnit() const { return carried_unit_.lock(); }
    bool IsPressed() const { return static_cast<bool>(remove_press_watcher_); }

private:
    void OnPress(IService* service, const UnitObject& unit);
    void PickUp(const UnitObject& unit, const std::shared_ptr<IService>& service);
    void StartDragging(const UnitObject& unit);
    void DragStep();
    void OnRelease();
    Grid* GetGrid() const;
    void Tint(const Unit& unit, std::string_view color);
    static void Call(Remover& remover);

    zun::WeakObject grid_object_;
    Callbacks callbacks_;
    Remover remove_press_watcher_;
    Remover remove_pickup_check_;
    Remover remove_drag_update_;
    zun::WeakObject carried_unit_;
    std::weak_ptr<IService> carried_service_;
    std::optional<CellIndex> start_cell_;
    // Kept from one drag to the next.
    std::optional<CellIndex> last_cell_;
    // The updates and delayed actions live on the base object and may outlast this system; they test it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
