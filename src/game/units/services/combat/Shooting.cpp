/*
 * Decides when a weapon fires at its target and paces the shots. Setting a target, the end of a
 * reload and scheduled retries all lead to CheckIfCanShootAtTarget, which tests target, readiness,
 * range and angle in turn. When all pass, the shot is fired directly or offered to the owner's
 * ready callback, and Shoot then reports it to the reload policy, whose cooldown leads back to the
 * check. The target is held weakly, and shots may destroy units or this service, hence the local
 * copies and weak references.
 */
#include "game/units/services/combat/Shooting.h"

#include "game/world/entity/Damage.h"
#include "game/world/entity/Flagger.h"
#include "game/world/entity/Unit.h"
#include "zun/core/Debug.h"
#include "zun/core/Log.h"

namespace game {

// ---- RangePolicy

RangePolicy::RangePolicy(double min_range, double max_range, std::function<zun::Vector()> get_owner_position,
                         ReachTest can_reach)
    : min_range_(min_range),
      max_range_(max_range),
      get_owner_position_(std::move(get_owner_position)),
      can_reach_(std::move(can_reach)) {
    zun::Assert(static_cast<bool>(get_owner_position_), "a range policy needs its owner's position");
    zun::Assert(static_cast<bool>(can_reach_), "a range policy needs a reach test");
}

bool RangePolicy::CanReach(zun::Vector position, std::optional<zun::Vector> from) const {
    if (!can_reach_) return false;
    // An origin passed in wins over the owner's position; with neither, the distance is measured
    // from the zero vector.
    const zun::Vector origin = from ? *from : (get_owner_position_ ? get_owner_position_() : zun::Vector{});
    return can_reach_(position, origin, min_range_, max_range_);
}

// ---- ReloadPolicy

ReloadPolicy::ReloadPolicy(SetupUpdate setup_update) {
    // The update may outlive the policy (a component parked until the frame ends): it stops with the policy.
    std::weak_ptr<bool> alive = alive_;
    if (setup_update) {
        setup_update([this, alive](double dt) {
            if (alive.lock()) UpdateReload(dt);
        });
    }
}

void ReloadPolicy::OnShoot() {
    OnShootImpl();
}

void ReloadPolicy::OnReadyToShoot() {
    // Set before the callback, because the callback can run the shooting check at once and that
    // check reads the readiness.
    is_ready_to_shoot_ = true;
    if (auto callback = on_ready_to_shoot_) callback();
}

// ---- MagazineReload

MagazineReload::MagazineReload(SetupUpdate setup_update, double bullet_reload_time, double magazine_size,
                               double magazine_reload_time, std::function<void()> reload_animation)
    : ReloadPolicy(std::move(setup_update)),
      bullet_reload_time_(bullet_reload_time),
      magazine_size_(magazine_size),
      magazine_reload_time_(magazine_reload_time),
      reload_animation_(std::move(reload_animation)),
      ammo_(magazine_size) {}

void MagazineReload::OnShootImpl() {
    ReloadPolicy::OnShootImpl();
    zun::Assert(ammo_ > 0, "a shot from an empty magazine");
    if (ammo_ > 0) ammo_ -= 1;
    // With a magazine of 3, the first two shots each start the short bullet cooldown; the third
    // empties it and starts the long one.
    if (ammo_ > 0) {
        cooldown_ = bullet_reload_time_;
        return;
    }
    if (auto animation = reload_animation_) animation();
    cooldown_ = magazine_reload_time_;
    // The refill waits for the end of the cooldown, so the magazine counts as empty during the
    // whole reload.
    on_cooldown_end_ = [this] { ammo_ = magazine_size_; };
}

void MagazineReload::UpdateReload(double dt) {
    // No running cooldown means nothing to announce; otherwise the ready callback would fire on
    // every update.
    if (!cooldown_ || *cooldown_ <= 0) return;
    *cooldown_ -= dt;
    // Time beyond the end is dropped: a cooldown of 0.2 with steps of 0.15 ends on the second
    // step, and the extra 0.1 does not shorten the next one.
    if (*cooldown_ > 0) return;
    // Cleared before the ready callback: it may fire at once and start the next cooldown.
    cooldown_.reset();
    if (std::function<void()> refill = std::move(on_cooldown_end_)) {
        // A moved-from function has no guaranteed state, so it is emptied explicitly, or an old
        // refill could run after a bullet cooldown. The refill precedes the ready callback so that
        // a shot fired from there finds ammunition.
        on_cooldown_end_ = nullptr;
        refill();
    }
    OnReadyToShoot();
}

// ---- Service_Shooting

Service_Shooting::Service_Shooting(Arguments arguments)
    : IService(std::string(kName)),
      range_policy_(std::move(arguments.range_policy)),
      shooting_policy_(std::move(arguments.shooting_policy)),
      reload_policy_(std::move(arguments.reload_policy)),
      on_ready_to_shoot_(std::move(arguments.OnReadyToShoot)),
      add_action_(std::move(arguments.AddAction)),
      get_unit_position_(std::move(arguments.GetUnitPosition)),
      get_angle_(std::move(arguments.GetAngle)),
      set_target_angle_(std::move(arguments.SetTargetAngle)),
      pass_target_filter_(std::move(arguments.PassTargetFilter)) {
    if (arguments.GetUnit) unit_ = arguments.GetUnit();
    zun::Assert(range_policy_ != nullptr, "a shooting service needs a range policy");
    zun::Assert(reload_policy_ != nullptr, "a shooting service needs a reload policy");
    // The policy is this service's member, so the callback cannot outlive it.
    if (reload_policy_) reload_policy_->SetOnReadyToShoot([this] { CheckIfCanShootAtTarget(false); });
}

Service_Shooting::~Service_Shooting() {
    // Shoot holds its own reference to the policy, which can therefore outlast this service; a
    // callback left in place would then use a dangling pointer.
    if (reload_policy_) reload_policy_->SetOnReadyToShoot(nullptr);
}

void Service_Shooting::SetTargetUnit(const UnitObject& target) {
    target_ = target;
    // A new target is tried at once instead of at the next reload or retry. Clearing the target
    // runs no check, so the check itself can clear it without recursion.
    if (target) CheckIfCanShootAtTarget(false);
}

UnitObject Service_Shooting::GetTargetUnit() const {
    return target_.lock();
}

void Service_Shooting::CheckIfCanShootAtTarget(bool without_queue) {
    // Held for the call: a shot may destroy the target or disable the module that holds this service.
    std::shared_ptr<Service_Shooting> self = weak_from_this().lock();
    UnitObject target = target_.lock();
    if (!target) return;
    zun::ObjectPtr owner_object = unit_.lock();
    Unit* owner = owner_object ? GetUnit(*owner_object) : nullptr;
    Unit* target_unit = GetUnit(*target);
    if (!owner || !target_unit) return;

    if (!target_unit->GetService<Service_Targetable>()) {
        zun::Log("WARNING: No Targetable service for shooting target: " + target_unit->GetNameToDisplay());
        return;
    }
    const bool flags_match = AcquirersSeeTarget(*owner, *target_unit);
    // Before readiness: a refused target is dropped even while the weapon reloads.
    if (pass_target_filter_ && !pass_target_filter_(target)) {
        SetTargetUnit(nullptr);
        return;
    }
    // The target is looked up again because the filter is outside code and may have cleared it. No
    // retry is scheduled here; for a reloading weapon the policy's ready callback brings the next
    // check.
    if (!reload_policy_->IsReadyToShoot() || !target_.lock() || !flags_match || !IsEnabled()) return;

    const zun::Vector position = get_unit_position_ ? get_unit_position_() : owner->GetPosition();
    const zun::Vector aim = target_unit->GetPosition();
    if (!range_policy_->CanReach(aim, position)) {
        // A target out of range is kept and tried again later, since either side may move.
        ScheduleCheck(kCheckOnNotReachByDistancePeriod);
        return;
    }
    const double direction = (aim - position).Angle();
    const double angle = zun::NormalizeAngle(get_angle_ ? get_angle_() : 0.0);
    // The small addition keeps rounding from refusing an angle right at the limit. A weapon
    // outside it is told to turn and checked again later; it does not fire in this call.
    if (GetAngleDifference(angle, direction) > kFireAngleDelta + 1e-9) {
        if (set_target_angle_) set_target_angle_(direction);
        ScheduleCheck(kCheckOnNotReachByAnglePeriod);
        return;
    }
    // True when a queued shot is called up through the first function below, so it fires instead
    // of being offered to the queue again.
    if (without_queue || !on_ready_to_shoot_) {
        Shoot();
        return;
    }
    std::weak_ptr<Service_Shooting> weak = weak_from_this();
    // The first function repeats all the checks, as the situation may have changed while waiting.
    // The second shoots without them, needing only a target that still exists.
    on_ready_to_shoot_(
        [weak](bool now) {
            if (auto held = weak.lock()) held->CheckIfCanShootAtTarget(now);
        },
        [weak] {
            if (auto held = weak.lock()) held->Shoot();
        });
}

void Service_Shooting::Shoot() {
    UnitObject target = target_.lock();
    if (!target) return;
    // Held locally because the shot may destroy this service; after the policy has run, no member
    // is touched any more.
    std::shared_ptr<ReloadPolicy> reload = reload_policy_;
    if (ShootingPolicy policy = shooting_policy_) policy(target);
    reload->OnShoot();
}

void Service_Shooting::ScheduleCheck(double delay) {
    if (!add_action_) return;
    // Never cancelled: each looks at whatever target is set when it runs; none once the service has gone.
    std::weak_ptr<Service_Shooting> weak = weak_from_this();
    add_action_(delay, [weak] {
        if (auto held = weak.lock()) held->CheckIfCanShootAtTarget(false);
    });
}

bool AcquirersSeeTarget(const Unit& shooter, const Unit& target) {
    return AcquirersSeeTarget(shooter.GetServices<Service_TargetAcquirer>(), target);
}

bool AcquirersSeeTarget(const std::vector<std::shared_ptr<Service_TargetAcquirer>>& acquirers, const Unit& target) {
    std::shared_ptr<Service_Targetable> targetable = target.GetService<Service_Targetable>();
    if (!targetable) return false;
    // One enabled acquirer that matches is enough; with an empty list the target is not seen.
    for (const auto& acquirer : acquirers)
        if (acquirer->IsEnabled() && acquirer->Equals(*targetable)) return true;
    return false;
}

void ClearShootersAimedAt(const std::vector<UnitObject>& shooters, const UnitObject& target) {
    // A null target would equal the empty target of shooters that aim at nothing.
    if (!target) return;
    // The copy keeps the loop valid if the caller's list changes meanwhile.
    const std::vector<UnitObject> held = shooters;
    for (const UnitObject& shooter : held) {
        Unit* unit = GetUnit(shooter);
        if (!unit) continue;
        for (const auto& service : unit->GetServices<Service_Shooting>())
            if (service->GetTargetUnit() == target) service->SetTargetUnit(nullptr);
    }
}

// ---- Service_Ray

Service_Ray::Service_Ray(double cooldown, std::function<void(bool)> set_ready_to_fire_state, LaunchRay launch_ray)
    : IService(std::string(kName)), cooldown_(cooldown), launch_ray_(std::move(launch_ray)) {
    // Disabled before the state callback is installed, so the initial off state is not reported
    // through it.
    SetEnabled(false);
    SetOnEnabledStateChange(std::move(set_ready_to_fire_state));
}

void Service_Ray::LaunchRayFromModules(zun::Vector target_position, std::function<void()> camera_shake) {
    if (!launch_ray_) return;
    std::weak_ptr<Service_Ray> weak = weak_from_this();
    LaunchRay launch = launch_ray_;
    // The launcher decides when to call the last function, which disables the service; by then the
    // service may be gone, hence the weak reference.
    launch(target_position, std::move(camera_shake), [weak] {
        if (auto held = weak.lock()) held->SetEnabled(false);
    });
}

}  // namespace game
