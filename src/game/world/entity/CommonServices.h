// Five services that many components share: dragging a unit with the pointer, mounting modules on a platform, finding
// a path, moving along a path, and the in-progress flag that every timed process of a building rests on. None carries
// game rules of its own; each forwards to what its component gives it. Systems and screens find them by type on a
// component or a unit and test IsEnabled before use.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/world/entity/Entity.h"
#include "game/world/entity/UnitScheme.h"
#include "zun/grid/SpatialGrid.h"

namespace game {

class IModule;

// The drag-and-drop system presses when the player picks a unit up, drags while it follows the pointer and drops at
// release. Platforms that must not be dragged switch it off.
class Service_DragAndDrop : public IService {
public:
    static constexpr std::string_view kName = "DragAndDrop";
    struct Actions {
        std::function<void()> OnPress;
        std::function<void()> OnDrag;
        std::function<void()> OnDrop;
    };
    explicit Service_DragAndDrop(Actions actions);
    void Press();
    void Drag();
    void Drop();

private:
    Actions actions_;
};

// Mounts and unmounts modules by mount-point index (counted from 1); every platform has it.
class Service_ModuleMounting : public IService {
public:
    static constexpr std::string_view kName = "ModuleMounting";
    struct Actions {
        std::function<bool(MountIndex index)> IsMountPointAvailable;
        std::function<void(MountIndex index, std::shared_ptr<IModule> module)> Mount;
        std::function<void(MountIndex index)> Unmount;
    };
    explicit Service_ModuleMounting(Actions actions);
    // True when no module sits there.
    bool IsMountPointAvailable(MountIndex index) const;
    void Mount(MountIndex index, std::shared_ptr<IModule> module);
    void Unmount(MountIndex index);

private:
    Actions actions_;
};

// A unit with "PathFinding" and "PathMoving" can walk to its target.
class Service_PathFinding : public IService {
public:
    static constexpr std::string_view kName = "PathFinding";
    explicit Service_PathFinding(std::function<zun::GridPath(zun::CellIndex target)> get_path_to);
    zun::GridPath GetPathTo(zun::CellIndex target) const;

private:
    std::function<zun::GridPath(zun::CellIndex)> get_path_to_;
};

// The movement system reads the speed (a path segment takes its length over the speed) and switches the wheels on
// and off; a disabled service stops the unit.
class Service_PathMoving : public IService {
public:
    static constexpr std::string_view kName = "PathMoving";
    // Speed in scene units per second.
    Service_PathMoving(double movement_speed, std::function<void(bool enabled)> set_wheels_animation_enabled);
    double GetMovementSpeed() const { return movement_speed_; }
    void SetMovementSpeed(double speed) { movement_speed_ = speed; }
    void SetWheelsAnimationEnabled(bool enabled);

private:
    double movement_speed_;
    std::function<void(bool)> set_wheels_animation_enabled_;
};

// The in-progress flag of a timed process (construction, upgrading, production). A second Start or a Finish while
// idle is logged as an error in every build and asserted in a debug build; in a release build the flag stays.
class Service_TimeDependent : public IService {
public:
    explicit Service_TimeDependent(std::string name) : IService(std::move(name)) {}
    void Start();
    void Finish();
    bool IsInProgress() const { return in_progress_; }

private:
    bool in_progress_ = false;
};

}  // namespace game
