/*
 * Seats modules in numbered slots and tells the unit about each change. Bind stores the unit's two
 * callbacks and publishes the mounting service, whose actions lead back to the same virtual
 * methods that direct callers use, so overrides apply on both routes. Until Bind has run, slots
 * still change but nothing is reported.
 */
#include "game/world/entity/IPlatform.h"

#include "game/world/entity/CommonServices.h"
#include "zun/core/Debug.h"

namespace game {

void IPlatform::Bind(const PlatformCallbacks& unit) {
    on_mount_ = unit.MountModule;
    on_unmount_ = unit.UnmountModule;
    AddModuleMountingService();
}

void IPlatform::AddModuleMountingService() {
    // The service lives in this platform's own services map, so plain `this` cannot outlive it.
    AddService(std::make_shared<Service_ModuleMounting>(Service_ModuleMounting::Actions{
        .IsMountPointAvailable = [this](MountIndex index) { return IsMountPointAvailable(index); },
        .Mount = [this](MountIndex index, std::shared_ptr<IModule> module) { MountModule(index, std::move(module)); },
        .Unmount = [this](MountIndex index) { UnmountModule(index); },
    }));
}

MountPoint& IPlatform::GetMountPoint(MountIndex index) {
    zun::Assert(index >= 1 && index <= GetMountPointsCount(), "no mount point of this index");
    // Indices start at 1 and the vector at 0: mount point 1 is element 0, and with four points
    // index 4 is the last valid one.
    return mount_points_.at(static_cast<std::size_t>(index - 1));
}

const MountPoint& IPlatform::GetMountPoint(MountIndex index) const {
    zun::Assert(index >= 1 && index <= GetMountPointsCount(), "no mount point of this index");
    return mount_points_.at(static_cast<std::size_t>(index - 1));
}

void IPlatform::ForEachMountPoint(const std::function<void(MountIndex, MountPoint&)>& action) {
    for (MountIndex index = 1; index <= GetMountPointsCount(); ++index) action(index, GetMountPoint(index));
}

bool IPlatform::IsMountPointAvailable(MountIndex index) const {
    return GetMountPoint(index).GetModule() == nullptr;
}

void IPlatform::MountModule(MountIndex index, std::shared_ptr<IModule> module) {
    MountPoint& point = GetMountPoint(index);
    zun::Assert(point.GetModule() == nullptr, "the mount point is taken");
    point.SetModule(module);
    if (on_mount_) {
        // Runs a copy, so the callable stays alive even if the handler causes on_mount_ to be
        // replaced during the call.
        auto report = on_mount_;
        report(index, module);
    }
}

void IPlatform::UnmountModule(MountIndex index) {
    MountPoint& point = GetMountPoint(index);
    // Must be a copy, not a reference: GetModule returns a reference into the slot, which is
    // emptied below, and the report still needs the module alive.
    std::shared_ptr<IModule> module = point.GetModule();
    zun::Assert(module != nullptr, "no module on the mount point");
    point.SetModule(nullptr);
    if (on_unmount_ && module) {
        auto report = on_unmount_;
        report(index, module);
    }
}

void IPlatform::SetMountPointPosition(MountIndex index, zun::Vector position) {
    GetMountPoint(index).SetPosition(position);
}

void IPlatform::SetMountPointsCount(int count) {
    while (GetMountPointsCount() < count) mount_points_.emplace_back();
    while (GetMountPointsCount() > count) {
        // The count is also the index of the last point, so the module is unmounted while its slot
        // still exists. Shrinking from 4 to 2 frees point 4, drops it, then does the same with 3.
        if (mount_points_.back().GetModule()) UnmountModule(GetMountPointsCount());
        mount_points_.pop_back();
    }
}

}  // namespace game
