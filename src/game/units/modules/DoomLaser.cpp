/*
 * Holds a continuous beam on one target and raises its damage the longer it stays there. ShootAt
 * only picks the target and shows the beam; UpdateRay, a component on the laser's object, moves
 * the beam, charges it and deals the damage on each update. The beam's pictures hang in a
 * container on the grid, are created at the first shot and are then hidden and shown again rather
 * than rebuilt. ResetLaser is the common way out when the target changes, dies or leaves the
 * range, or the laser's own unit falls, and it drops the charge.
 */
#include "game/units/modules/DoomLaser.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/common/ReusablesMap.h"
#include "game/units/modules/HeavyShots.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Cells.h"
#include "game/world/grid/Grid.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/animation/Timeline.h"
#include "zun/scene/Sprite.h"

namespace game {

ZUN_SCRIPT(Component_DoomLaser)

namespace {

constexpr zun::Color kRayColor{1, 1, 10.0 / 255, 10.0 / 255};
constexpr zun::Color kGlowColor{1, 1, 90.0 / 255, 40.0 / 255};

// A plain sprite object of the shared pool, kept for the laser's life.
zun::ObjectPtr TakeSpriteObject() {
    // The pool may have nothing to give, in which case a new object of the same model is made.
    zun::ObjectPtr object = TakeFromPool(pools::kObjectWithSprite);
    return object ? object : zun::CreateObject(pools::kObjectWithSprite);
}

// Lays a line object from `start` to `end` at that thickness: the picture is 1 x 1 and centred, so its anchor moves
// it half its length towards the end.
void LayLine(zun::Object& line, zun::Vector start, zun::Vector end, double thickness) {
    // The length is rounded up, so a distance of 120.3 gives a line of 121 and no gap is left at
    // the end.
    line.SetScale({std::ceil((end - start).Length()), thickness});
    line.SetPosition(start);
    line.SetAngle((start - end).Angle());
    line.SetAnchor({line.GetSize().x / 2, 0});
}

void SetShown(const zun::ObjectPtr& object, bool shown) {
    if (object) object->RenderSwitch().Set(shown);
}

// The pulse: the thickness swings between 2 and 5 every 2 s, the length kept.
void AddDoomLaserAnimation(zun::Object& ray_object) {
    auto pulse = ray_object.AddComponent<zun::Timeline>("");
    zun::Object* ray = &ray_object;
    pulse->BindSetter([ray](std::span<const double> values) { ray->SetScale({ray->GetScale().x, values[0]}); });
    pulse->Tween(0, {Component_DoomLaser::kPulseThinnest});
    pulse->Tween(Component_DoomLaser::kPulseTime, {Component_DoomLaser::kThickness});
    pulse->SetCyclic(true);
    pulse->SetPingPong(true);
}

}  // namespace

void Component_DoomLaser::OnDestroy() {
    // The beam's objects hang on the grid: they go with the laser.
    if (container_) container_->Detach();
    // The members are cleared as well, since they would otherwise keep the detached objects alive
    // and IsBeamShown would go on reading the old ray.
    container_ = nullptr;
    ray_ = nullptr;
    glow_ = nullptr;
    sparks_ = nullptr;
    WeaponModule::OnDestroy();
}

// A magazine of one with the same time for both reloads gives the base class a single steady
// interval. It does not set the damage, which UpdateRay deals by elapsed time.
WeaponModule::Settings Component_DoomLaser::ReadSettings() const {
    Settings settings;
    settings.min_range = LevelValue("MinRange");
    settings.max_range = LevelValue("MaxRange");
    settings.bullet_reload_time = kReloadTime;
    settings.magazine_size = 1;
    settings.magazine_reload_time = kReloadTime;
    return settings;
}

// The level values and the charge are set before the base class is enabled, so whatever that
// starts finds them filled in.
void Component_DoomLaser::Enable() {
    min_range_ = LevelValue("MinRange");
    max_range_ = LevelValue("MaxRange");
    min_damage_ = LevelValue("MinDamage");
    max_damage_ = LevelValue("MaxDamage");
    time_to_charge_ = LevelValue("TimeToCharge");
    charge_time_ = 0;
    damage_rate_ = min_damage_;
    WeaponModule::Enable();
}

void Component_DoomLaser::ShootAt(const UnitObject& target) {
    // The same target keeps its charge from shot to shot. A new one, or one whose held reference
    // has expired, starts again from zero.
    if (target != held_target_.lock()) {
        ResetLaser();
        held_target_ = target;
        CreateAnimationAndStartUpdating();
    }
    SetSparksAndRayVisible(true);
}

bool Component_DoomLaser::IsBeamShown() const {
    return ray_ && ray_->RenderSwitch().Get();
}

zun::Vector Component_DoomLaser::GetMuzzle() const {
    return GetMuzzlePoint(GetUnitPosition(), GetObject());
}

// A laser without a unit counts as destroyed, so the beam is also reset when the unit is simply
// gone.
bool Component_DoomLaser::IsOwnUnitDestroyed() const {
    Unit* unit = game::GetUnit(GetUnit());
    return !unit || unit->IsDestroyed();
}

void Component_DoomLaser::CreateAnimationAndStartUpdating() {
    // Both halves may be called again for each new target: the container is created once, and the
    // update is found by its name, so a second one cannot double the damage.
    if (!container_) CreateLaser();
    zun::Object* object = GetObject();
    if (!object || object->GetComponentByName(kRayUpdate)) return;
    // The update is a component of the laser's own object.
    object->AddComponent<zun::CustomUpdate>(std::string(kRayUpdate), [this](double dt) { UpdateRay(dt); });
}

void Component_DoomLaser::CreateLaser() {
    Grid* grid = GetGrid();
    // Without a grid the container stays empty, so creation is tried again at the next new target.
    if (!grid) return;
    container_ = zun::Object::Create("DoomLaserRay");
    // The beam crosses other units on the grid, so its container takes no input.
    container_->InputSwitch().Set(false);
    container_->SetRenderOrder(kBeamRenderOrder);
    grid->AttachToLayer(*container_, layers::kAirFront);
    glow_ = TakeSpriteObject();
    if (glow_) {
        glow_->AttachTo(*container_);
        glow_->SetRenderOrder(kBeamRenderOrder);
        glow_->SetColor(kGlowColor);
        glow_->SetAlpha(kGlowAlpha);
        if (auto* sprite = glow_->GetComponent<zun::Sprite>()) sprite->SetAdditive(true);
    }
    ray_ = TakeSpriteObject();
    if (ray_) {
        ray_->AttachTo(*container_);
        ray_->SetRenderOrder(kBeamRenderOrder);
        AddDoomLaserAnimation(*ray_);
    }
    sparks_ = zun::CreateObject(kSparksModel);
    if (sparks_) sparks_->AttachTo(*container_);
    // The pictures start hidden because they have no place yet; SetSparksAndRayVisible lays the
    // line before it shows them.
    SetShown(ray_, false);
    SetShown(glow_, false);
    SetShown(sparks_, false);
}

// Hides the pictures but keeps them for the next target. The update component stays too and idles
// while no target is held. The damage rate needs no reset, as UpdateRay works it out anew before
// each use.
void Component_DoomLaser::ResetLaser() {
    SetShown(ray_, false);
    SetShown(glow_, false);
    SetShown(sparks_, false);
    charge_time_ = 0;
    held_target_.reset();
}

void Component_DoomLaser::SetSparksAndRayVisible(bool visible) {
    UnitObject target = held_target_.lock();
    // The line is laid before it is shown, so the beam does not flash up at the previous target's
    // place.
    if (ray_ && target && !IsOwnUnitDestroyed()) UpdateDoomLaserRayPosition(target, GetMuzzle());
    SetShown(sparks_, visible);
    SetShown(ray_, visible);
    SetShown(glow_, visible);
}

void Component_DoomLaser::UpdateDoomLaserRayPosition(const UnitObject& target, zun::Vector start) {
    Unit* aimed = game::GetUnit(target);
    if (!ray_ || !aimed) return;
    const zun::Vector end = aimed->GetPosition();
    // Ray and glow share both end points and differ in thickness only, so the glow surrounds the
    // ray along its whole length.
    LayLine(*ray_, start, end, kThickness);
    ray_->SetAlpha(kRayAlpha);
    ray_->SetColor(kRayColor);
    if (glow_) LayLine(*glow_, start, end, kGlowThickness);
}

void Component_DoomLaser::UpdateRay(double dt) {
    // The locked reference holds the target's object through the whole step, so it can still be
    // asked after the damage below has destroyed it.
    if (UnitObject target = held_target_.lock()) {
        Unit* aimed = game::GetUnit(target);
        Unit* own = game::GetUnit(GetUnit());
        const zun::Vector apart = aimed && own ? aimed->GetPosition() - own->GetPosition() : zun::Vector{};
        // Squared lengths are compared to spare the root: with a range of 300, a target 180 and
        // 250 px away gives 94900 against 90000 and is let go. A missing own unit counts as
        // distance zero here and is caught by the last check.
        if (!aimed || apart.LengthSquared() > max_range_ * max_range_) {
            ResetLaser();
        } else {
            if (sparks_) {
                if (!sparks_ordered_) {
                    // One above the beam's order, so the sparks are drawn over it; once is enough,
                    // as the sparks object is kept.
                    sparks_->SetRenderOrder(kBeamRenderOrder + 1);
                    sparks_ordered_ = true;
                }
                // The global position is used because the sparks and the target have different
                // parents.
                sparks_->SetGlobalPosition(aimed->GetGlobalPosition());
            }
            UpdateDoomLaserRayPosition(target, GetMuzzle());
            // The charge grows by elapsed time and stops at the full charge time. At full charge
            // the ratio is 1 whatever the power, so damages of 10 and 110 with a charge time of 4
            // s give 10 + 100 / 4 = 35 per second.
            charge_time_ = std::clamp(charge_time_ + dt, 0.0, time_to_charge_);
            // Divided by the charge time once more, so the full rate need not reach "MaxDamage".
            damage_rate_ = min_damage_ + std::pow(charge_time_ / time_to_charge_, kChargePower) *
                                             (max_damage_ - min_damage_) / time_to_charge_;
            // The rate is per second, so it is multiplied by the step: 35 over 0.02 s passes -0.7.
            // The total thus does not hang on the frame rate.
            DealDamage(target, -damage_rate_ * dt);
            // A kill is noticed in the same step, so the beam does not stay on a destroyed unit
            // until the next update.
            if (aimed->IsDestroyed()) ResetLaser();
        }
    }
    // Stands outside the target branch, so it is checked on each update, with or without a target.
    if (IsOwnUnitDestroyed()) ResetLaser();
}

}  // namespace game
