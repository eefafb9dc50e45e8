// How a weapon decides to fire. `Service_Shooting` ("Shooting") keeps the one unit a weapon is aimed at and, each time
// it is asked, checks the shot: the shooter's acquirers must see the target, the weapon's own re-check (where it gives
// one) must accept it, the weapon must be reloaded, the target must lie within reach and the weapon must point at it
// within 10 degrees. A permitted shot is fired at once or handed to the unit's shot queue; a weapon that does not yet
// point at the target turns and looks again 1 s later; a target out of reach is looked at again 2 s later. What one
// shot does is the weapon module's shooting policy.
//
// `RangePolicy` is a weapon's reach, `ReloadPolicy` and its one kind `MagazineReload` its cooldowns (one after each
// shot, a longer one after the last shot of a magazine). `Service_Ray` ("Ray") is what the ray ability fires the Ray
// modules through.
//
// Positions and ranges are scene units of the grid layers, measured from the shooting unit's position; angles are
// radians; times are seconds. Targets are held weakly: a unit that dies and goes reads as no target.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "game/world/entity/Entity.h"
#include "game/world/entity/UnitObject.h"
#include "zun/math/Vector.h"

namespace game {

class Service_TargetAcquirer;
class Unit;

// A weapon's reach: the squared distance from the shooter lies between the squared ranges, both ends included.
class RangePolicy {
public:
    using ReachTest = std::function<bool(zun::Vector position, zun::Vector from, double min_range, double max_range)>;

    // All four are required (asserted); weapons pass the common reach test `CanReach`. A reach test passes nothing
    // further than `max_range`: target searches look for cells to shoot from no further out.
    RangePolicy(double min_range, double max_range, std::function<zun::Vector()> get_owner_position,
                ReachTest can_reach);

    // `from` defaults to the owner's position.
    bool CanReach(zun::Vector position, std::optional<zun::Vector> from = std::nullopt) const;
    double GetMinRange() const { return min_range_; }
    double GetMaxRange() const { return max_range_; }

private:
    double min_range_;
    double max_range_;
    std::function<zun::Vector()> get_owner_position_;
    ReachTest can_reach_;
};

// Readiness to fire. The base kind clears its flag on a shot and never sets it again: each kind of reloading brings
// its own OnShootImpl and Update, calling these first.
class ReloadPolicy {
public:
    using Update = std::function<void(double dt)>;
    // Arranges for the update to run every frame with the frame time (weapons: the component "Reloading").
    using SetupUpdate = std::function<void(Update update)>;

    explicit ReloadPolicy(SetupUpdate setup_update);
    virtual ~ReloadPolicy() = default;
    ReloadPolicy(const ReloadPolicy&) = delete;
    ReloadPolicy& operator=(const ReloadPolicy&) = delete;

    void SetOnReadyToShoot(std::function<void()> callback) { on_ready_to_shoot_ = std::move(callback); }
    bool IsReadyToShoot() const { return is_ready_to_shoot_; }
    // Right after each shot.
    void OnShoot();
    // The frame's countdown; what the update handed to SetupUpdate calls.
    virtual void UpdateReload(double /*dt*/) {}

protected:
    virtual void OnShootImpl() { is_ready_to_shoot_ = false; }
    // Sets the flag, then calls the ready callback.
    void OnReadyToShoot();

private:
    bool is_ready_to_shoot_ = true;
    std::function<void()> on_ready_to_shoot_;
    // The update handed out reaches the policy only while this lives.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A magazine of `magazine_size` shots (a real, as some weapons read it) at least `bullet_reload_time` apart, then
// `magazine_reload_time` to refill. Readiness returns on the first frame at or after a cooldown's end. A cooldown of 0
// or less never counts down: the weapon stays unready.
class MagazineReload : public ReloadPolicy {
public:
    MagazineReload(SetupUpdate setup_update, double bullet_reload_time, double magazine_size,
                   double magazine_reload_time, std::function<void()> reload_animation = {});

    double GetAmmo() const { return ammo_; }
    double GetMagazineSize() const { return magazine_size_; }
    std::optional<double> GetCooldown() const { return cooldown_; }
    void UpdateReload(double dt) override;

protected:
    void OnShootImpl() override;

private:
    double bullet_reload_time_;
    double magazine_size_;
    double magazine_reload_time_;
    std::function<void()> reload_animation_;
    double ammo_;
    std::optional<double> cooldown_;
    std::function<void()> on_cooldown_end_;
};

// What the shooting service hands its receiver with a permitted shot: `shoot_if_can(true)` checks everything again
// and fires at once if the shot still holds; `shoot` fires with no further check. Both do nothing once the service
// has gone.
using ShootIfCan = std::function<void(bool without_queue)>;
using ShootNow = std::function<void()>;

class Service_Shooting : public IService, public std::enable_shared_from_this<Service_Shooting> {
public:
    static constexpr std::string_view kName = "Shooting";
    // The largest difference between the weapon's angle and the direction to the target at which it may fire.
    static constexpr double kFireAngleDelta = 3.14159265358979323846 / 18;
    static constexpr double kCheckOnNotReachByAnglePeriod = 1;
    static constexpr double kCheckOnNotReachByDistancePeriod = 2;

    using ShootingPolicy = std::function<void(const UnitObject& target)>;
    using ReadyToShoot = std::function<void(ShootIfCan shoot_if_can, ShootNow shoot)>;

    struct Arguments {
        // The owning unit's object; asked once, at construction.
        std::function<UnitObject()> GetUnit;
        std::shared_ptr<RangePolicy> range_policy;
        ShootingPolicy shooting_policy;
        std::shared_ptr<ReloadPolicy> reload_policy;
        // The module's wrapper: adds the module's queue delay and name and passes the shot to the unit's queue.
        ReadyToShoot OnReadyToShoot;
        // A delayed action on the module's object.
        std::function<void(double delay, std::function<void()> action)> AddAction;
        std::function<zun::Vector()> GetUnitPosition;
        std::function<double()> GetAngle;
        std::function<void(double angle)> SetTargetAngle;
        // Optional: the weapon's own re-check; a refusal clears the target.
        TargetPredicate PassTargetFilter;
    };

    // Installs its ready callback on the reload policy at once.
    explicit Service_Shooting(Arguments arguments);
    ~Service_Shooting() override;

    // A unit: keeps it and checks at once in queued mode. None: forgets it, nothing else.
    void SetTargetUnit(const UnitObject& target);
    // None also once the target has gone.
    UnitObject GetTargetUnit() const;
    const std::shared_ptr<RangePolicy>& GetRangePolicy() const { return range_policy_; }
    const std::shared_ptr<ReloadPolicy>& GetReloadPolicy() const { return reload_policy_; }

    // The shot check; public for the unit's shot queue and the tests, started by the target, the reload, the
    // re-checks and the queue.
    void CheckIfCanShootAtTarget(bool without_queue);

private:
    void Shoot();
    void ScheduleCheck(double delay);

    zun::WeakObject unit_;
    std::shared_ptr<RangePolicy> range_policy_;
    ShootingPolicy shooting_policy_;
    std::shared_ptr<ReloadPolicy> reload_policy_;
    ReadyToShoot on_ready_to_shoot_;
    std::function<void(double, std::function<void()>)> add_action_;
    std::function<zun::Vector()> get_unit_position_;
    std::function<double()> get_angle_;
    std::function<void(double)> set_target_angle_;
    TargetPredicate pass_target_filter_;
    zun::WeakObject target_;
};

// At least one switched-on acquirer of the shooter, over all its components, holds every flag of the target's
// "Targetable". A target without one is seen by nobody.
bool AcquirersSeeTarget(const Unit& shooter, const Unit& target);
// The same with the shooter's acquirers taken once, for a walk over many targets.
bool AcquirersSeeTarget(const std::vector<std::shared_ptr<Service_TargetAcquirer>>& acquirers, const Unit& target);

// Clears the aim of every shooting service of these units that points at `target` (the base, when a unit is
// destroyed).
void ClearShootersAimedAt(const std::vector<UnitObject>& shooters, const UnitObject& target);

// The ray ability fires the Ray modules through it. Off when made, and that first switch-off is not reported; every
// later change of the enabled state goes to SetReadyToFireState.
class Service_Ray : public IService, public std::enable_shared_from_this<Service_Ray> {
public:
    static constexpr std::string_view kName = "Ray";
    using LaunchRay = std::function<void(zun::Vector target_position, std::function<void()> camera_shake,
                                         std::function<void()> switch_off)>;

    Service_Ray(double cooldown, std::function<void(bool enabled)> set_ready_to_fire_state, LaunchRay launch_ray);

    // Fires whatever the enabled state; the third action handed on switches this service off.
    void LaunchRayFromModules(zun::Vector target_position, std::function<void()> camera_shake);
    double GetCooldown() const { return cooldown_; }
    bool IsActivatedImmediately() const { return false; }

private:
    double cooldown_;
    LaunchRay launch_ray_;
};

}  // namespace game
