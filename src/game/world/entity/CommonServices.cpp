/*
 * Passes each request on a shared service to the callback that its component handed over at
 * construction, and keeps the in-progress flag of timed processes. The services add no state
 * beyond the movement speed and that flag. An absent callback makes a request do nothing, or
 * answer false or an empty path, so a component may supply just the actions it supports.
 */
#include "game/world/entity/CommonServices.h"

#include "zun/core/Debug.h"
#include "zun/core/Log.h"

namespace game {

namespace {

// Runs a copy of the callback, because the call may replace the stored one or destroy the service
// that owns it; the running closure then still lives in the copy.
template <class F, class... Args>
void CallIfSet(const F& function, Args&&... args) {
    if (function) {
        auto held = function;
        held(std::forward<Args>(args)...);
    }
}

}  // namespace

Service_DragAndDrop::Service_DragAndDrop(Actions actions)
    : IService(std::string(kName)), actions_(std::move(actions)) {}
void Service_DragAndDrop::Press() {
    CallIfSet(actions_.OnPress);
}
void Service_DragAndDrop::Drag() {
    CallIfSet(actions_.OnDrag);
}
void Service_DragAndDrop::Drop() {
    CallIfSet(actions_.OnDrop);
}

Service_ModuleMounting::Service_ModuleMounting(Actions actions)
    : IService(std::string(kName)), actions_(std::move(actions)) {}
bool Service_ModuleMounting::IsMountPointAvailable(MountIndex index) const {
    // Without a callback each mount point reads as taken, so a caller that asks first does not
    // mount.
    return actions_.IsMountPointAvailable && actions_.IsMountPointAvailable(index);
}
void Service_ModuleMounting::Mount(MountIndex index, std::shared_ptr<IModule> module) {
    CallIfSet(actions_.Mount, index, std::move(module));
}
void Service_ModuleMounting::Unmount(MountIndex index) {
    CallIfSet(actions_.Unmount, index);
}

Service_PathFinding::Service_PathFinding(std::function<zun::GridPath(zun::CellIndex)> get_path_to)
    : IService(std::string(kName)), get_path_to_(std::move(get_path_to)) {
    zun::Assert(static_cast<bool>(get_path_to_), "a path finder needs its path callback");
}
zun::GridPath Service_PathFinding::GetPathTo(zun::CellIndex target) const {
    // Covers the case where the assertion in the constructor does not stop the program: the caller
    // gets an empty path instead of an exception from an empty function.
    if (!get_path_to_) return {};
    auto held = get_path_to_;
    return held(target);
}

Service_PathMoving::Service_PathMoving(double movement_speed, std::function<void(bool)> set_wheels_animation_enabled)
    : IService(std::string(kName)),
      movement_speed_(movement_speed),
      set_wheels_animation_enabled_(std::move(set_wheels_animation_enabled)) {}
void Service_PathMoving::SetWheelsAnimationEnabled(bool enabled) {
    CallIfSet(set_wheels_animation_enabled_, enabled);
}

void Service_TimeDependent::Start() {
    if (in_progress_) {
        zun::LogError("TimeDependent already started");
        zun::Fail("TimeDependent already started");
    }
    in_progress_ = true;
}

void Service_TimeDependent::Finish() {
    if (!in_progress_) {
        zun::LogError("TimeDependent already finished");
        zun::Fail("TimeDependent already finished");
    }
    in_progress_ = false;
}

}  // namespace game
