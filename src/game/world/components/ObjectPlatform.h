// The platform component: the script of every platform scene object ("Units/_Components/Platforms/<name>/<level>").
// It reads the platform's model and its level record and from them gives the unit its services (module mounting,
// dragging, rotation, hit points, movement, construction, upgrading, power, shutdown, targetability); it seats mounted
// modules on its visual child and keeps them on their mount points as it turns; it shows construction and upgrade
// progress, health, smoke, notifications and the blackout. The concrete platforms of the game derive from it and add
// their own services, health bar, category and no-landing area after calling its Bind.
//
// A unit has exactly one platform; upgrading replaces the whole platform object by the next level's, from inside this
// platform's own timer. Everything that runs then holds what it needs until the call stack unwinds.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/components/TimedServices.h"
#include "game/world/entity/IPlatform.h"
#include "game/world/entity/UnitCallbacks.h"
#include "game/world/grid/Grid.h"
#include "zun/grid/SpatialGrid.h"
#include "zun/render/ParticleSystem.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"
#include "zun/scene/Switch.h"

namespace zun {
class Projection;
}

namespace game {

class Flagger;

// The context-menu buttons that the platform adds itself.
namespace menu_buttons {
inline constexpr const char* kCancelConstruction = "CancelConstruction";
inline constexpr const char* kInstantConstruction = "InstantConstruction";
inline constexpr const char* kCancelUpgrade = "CancelUpgrade";
inline constexpr const char* kInstantUpgrade = "InstantUpgrade";
}  // namespace menu_buttons

// What a path search needs of a platform. Ground platforms never enter "x"; flyers cross it at cost 1.
CellCosts GetGroundCellCosts();
CellCosts GetFlyingCellCosts();

class ObjectPlatform : public ScriptComponent<IPlatform> {
public:
    static constexpr std::string_view kScriptName = "ObjectPlatform";
    // A direction state as the model gives it: its preset angle (radians), the path of its child and where the mount
    // points stand in it, relative to "Visual".
    struct DirectionState {
        double angle = 0;
        std::string child_path;
        std::vector<zun::Vector> mount_positions;
    };

    ObjectPlatform() = default;
    ~ObjectPlatform() override;

    // Checks the model's "Platform" and "GridLayer" and takes the platform's name.
    void Init(zun::Object& object) override;
    // The services of the platform's model and level record. Derived platforms call this first.
    void Bind(const PlatformCallbacks& unit) override;
    using IPlatform::Bind;

    std::optional<std::string> GetGridLayer() const override;
    zun::ObjectPtr GetVusialLayer() const;
    std::vector<DirectionState> ReadStatesFromModel() const;

    void MountModule(MountIndex index, std::shared_ptr<IModule> module) override;
    void UnmountModule(MountIndex index) override;
    void SetMountPointPosition(MountIndex index, zun::Vector position) override;

    // ---- What derived platforms may offer
    // The platform's own context menu, restored after a process; troop platforms have none.
    virtual void SetContextMenu() {}
    virtual CellCosts GetPlatformCellCosts() const { return GetGroundCellCosts(); }
    // Switches the texture animations (wheels, tracks) of the direction states.
    virtual void SetWheelsAnimationEnabled(bool enabled);
    virtual void ShowConstructionStartAnimation() {}
    virtual void ShowConstructionFinishAnimation(std::function<void()> next) { next(); }
    virtual void ShowUpgradingFinishAnimation(int /*level*/, std::function<void()> next) { next(); }
    // Moves the health bar, shows the smoke, and destroys the unit at 0.
    virtual void OnHPChange(double hp, double previous_hp);
    virtual void ShowHealingAnimation() {}
    virtual void ShowDamageAnimation() {}
    // Darkens the states and switches the working services off (on), or back.
    virtual void ShowBlackoutEffect(bool on);

    // ---- Notifications over the platform, by id; an id already shown is refused.
    void AddUpgradeAvailableNotification();
    void RemoveUpgradeAvailableNotification();
    void AddNotification(std::string_view id, const zun::ObjectPtr& icon);
    void RemoveNotification(std::string_view id);

    // The shadow (a "SpriteProjection" object), made when the model gives a turn rate.
    const zun::ObjectPtr& GetShadow() const { return shadow_; }
    // The smoke, once health has fallen below half.
    const std::shared_ptr<zun::ParticleSystem>& GetSmoke() const { return smoke_; }
    // The current level record, as read at bind.
    const zun::DataPtr& GetLevelData() const { return level_data_; }

protected:
    void ResetContextMenu();
    // Adds an enabled button whose click calls the handler of that name with the unit at click time.
    void AddContextMenuButton(std::string_view name);
    void SetConstructionContextMenu();
    void SetUpgradeContextMenu();
    void SetOnConstructionFinish(std::function<void()> hook) { on_construction_finish_ = std::move(hook); }
    // The hooks derived platforms use to reach the unit and the level tables.
    void DestroyUnit();
    zun::Vector GetUnitPosition() const;
    Grid* GetGrid() const;
    UnitObject GetUnit() const;
    zun::DataPtr GetPlatformLevelData(const std::string& platform, int level) const;
    const PlatformCallbacks& GetUnitCallbacks() const { return unit_; }

    void AddDragAndDropService(std::function<void()> on_unit_change_state);
    void AddShutdownService();
    void AddTargetableService();
    void UpdateModulePosition(MountIndex index);
    void UpdateSmokeEffect(double hp);

    void SetOnMouseDownImpl(std::function<void()> callback) override;
    void SetOnMouseUpImpl(std::function<void()> callback) override;

private:
    void AddRotationService(double speed, const std::vector<DirectionState>& states);
    void OnAngleChange(double previous_angle, double delta);
    void AddHPService(double hp, double max_hp);
    void AddConstructionService();
    void AddUpgradingService();
    ProcessStop StartProcess(bool upgrading, std::optional<ProcessTime> start_time, double duration,
                             ProcessFinished finish);
    void FinishConstruction(ProcessFinished on_finish, std::optional<ProcessTime> finish_time);
    void FinishUpgrade(int level, ProcessFinished on_finish, std::optional<ProcessTime> finish_time);

    zun::WeakObject self_;
    PlatformCallbacks unit_;
    zun::DataPtr level_data_;
    std::vector<DirectionState> states_;
    std::function<void()> on_construction_finish_;
    zun::ObjectPtr shadow_;
    zun::Projection* projection_ = nullptr;
    bool rotation_ready_ = false;
    std::shared_ptr<zun::ParticleSystem> smoke_;
    zun::ObjectPtr notifications_;
    std::shared_ptr<Flagger> flagger_;
    zun::SwitchLock finish_lock_;
};

}  // namespace game
