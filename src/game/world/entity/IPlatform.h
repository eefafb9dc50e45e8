// The platform is the one component of a unit that carries its structure: the numbered mount points on which modules
// sit. It offers the "ModuleMounting" service through which modules are mounted and unmounted by index, and reports
// every mount and unmount to its unit, after the slot has changed. The concrete platform component derives from it and
// places the mounted modules on screen.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/world/entity/Entity.h"
#include "game/world/entity/IModule.h"
#include "game/world/entity/UnitCallbacks.h"
#include "zun/math/Vector.h"

namespace game {

// One slot of a platform: where a mounted module stands (relative to the platform's visual child, set for each
// direction) and which module sits there.
class MountPoint {
public:
    explicit MountPoint(zun::Vector position = {}) : position_(position) {}
    zun::Vector GetPosition() const { return position_; }
    void SetPosition(zun::Vector position) { position_ = position; }
    const std::shared_ptr<IModule>& GetModule() const { return module_; }
    void SetModule(std::shared_ptr<IModule> module) { module_ = std::move(module); }

private:
    zun::Vector position_;
    std::shared_ptr<IModule> module_;
};

class IPlatform : public IComponent {
public:
    using IComponent::IComponent;

    bool IsPlatform() const override { return true; }

    // Called once, when the unit takes the platform. Keeps the mount and unmount reports and adds the
    // "ModuleMounting" service. Derived platforms call this first, then add their own services.
    virtual void Bind(const PlatformCallbacks& unit);
    using IComponent::Bind;

    // Set on a new platform object before the unit takes it.
    void SetLevel(int level) { level_ = level; }
    int GetLevel() const { return level_; }

    int GetMountPointsCount() const { return static_cast<int>(mount_points_.size()); }
    // Mount points count from 1.
    MountPoint& GetMountPoint(MountIndex index);
    const MountPoint& GetMountPoint(MountIndex index) const;
    // In index order, free ones included; the action gets the index too.
    void ForEachMountPoint(const std::function<void(MountIndex index, MountPoint& point)>& action);
    bool IsMountPointAvailable(MountIndex index) const;

    // Seats the module on a free mount point, then reports it. The mounting helpers call it directly as well as
    // through the service.
    virtual void MountModule(MountIndex index, std::shared_ptr<IModule> module);
    // Frees an occupied mount point, then reports the module that was there.
    virtual void UnmountModule(MountIndex index);
    virtual void SetMountPointPosition(MountIndex index, zun::Vector position);

protected:
    IPlatform() = default;

    // Grows with free points at (0, 0), or shrinks from the end, unmounting (through the override) what sits there.
    void SetMountPointsCount(int count);

private:
    void AddModuleMountingService();

    int level_ = 1;
    std::vector<MountPoint> mount_points_;
    std::function<void(MountIndex, const std::shared_ptr<IModule>&)> on_mount_;
    std::function<void(MountIndex, const std::shared_ptr<IModule>&)> on_unmount_;
};

}  // namespace game
