/*
 * A shot sends a pooled shell along an arc to a scattered point, and what happens next is decided
 * only when it lands. The shell's timeline gives the shell back and calls Land, which picks one of
 * two ends by the unit's tag: a single round of hits with blast and crater, or a burning area that
 * hits repeatedly. The target itself is forgotten after aiming, so a unit that moves away in time
 * is not hit.
 */
#include "game/units/modules/Mortar.h"

#include <memory>
#include <string>

#include "game/common/ReusablesMap.h"
#include "game/units/modules/ArcPath.h"
#include "game/units/modules/HeavyShots.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Cells.h"
#include "game/world/grid/Grid.h"
#include "toolbox/Helpers.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/animation/FrameAnimation.h"
#include "zun/animation/Timeline.h"

namespace game {

ZUN_SCRIPT(Component_Mortar)

namespace {

constexpr std::string_view kCircleTrigger = "CircleTrigger";

// Switches the pooled animation's updates on and hands it back to its pool when it has played, still attached.
void PlayAndReturn(zun::Object& effect, std::string_view pool) {
    // The handler keeps `pool` as a view until the animation has played, so the name must outlive
    // the effect; the callers here pass the pool constants.
    effect.UpdateSwitch().Set(true);
    auto* animation = effect.GetComponent<zun::FrameAnimation>();
    if (!animation) return;
    // The handler lives on the effect's own animation and holds nothing of the base.
    zun::Object* owner = &effect;
    animation->SetOnFinish([owner, pool] { ReturnToPool(pool, owner->GetPtr()); });
}

}  // namespace

void Component_Mortar::Enable() {
    // Read before the services are added, so that no shot flies at the default speed of 0.
    bullet_velocity_ = LevelValue("BulletVelocity");
    AddShootingService();
    AddTargetAcquirerService();
    AddTargetFilterService();
}

void Component_Mortar::Disable() {
    // Shooting is taken off first, so the filter and the acquirer go only when there is no
    // shooting service left to use them.
    if (zun::Object* object = GetObject()) RemoveShootingService(*object);
    GetServices().Remove(Service_TargetFilter::kName);
    GetServices().Remove(Service_TargetAcquirer::kName);
}

std::optional<TargetPredicate> Component_Mortar::MakeTargetPredicate() {
    std::weak_ptr<IComponent> weak = weak_from_this();
    // The filter holds the mortar weakly and refuses every candidate once the mortar is gone; the
    // ground test comes last and needs no module.
    return [weak](const UnitObject& candidate) {
        auto held = std::dynamic_pointer_cast<Component_Mortar>(weak.lock());
        return held && held->IsOtherOwner(candidate) && IsGroundUnit(candidate);
    };
}

bool Component_Mortar::FiresIncendiaryShells() const {
    Unit* unit = game::GetUnit(GetUnit());
    return unit && unit->HasTag(std::string(kFireTag));
}

void Component_Mortar::ShootAt(const UnitObject& target) {
    Unit* aimed = game::GetUnit(target);
    Grid* grid = GetGrid();
    if (!aimed || !grid) return;
    zun::Random& random = toolbox::GetRandom();
    const zun::Vector scatter{static_cast<double>(random.Int(-kScatter, kScatter)),
                              static_cast<double>(random.Int(-kScatter, kScatter))};
    // The point is fixed now: a target at (500, 300) with scatter (-40, 75) is shelled at (460,
    // 375), wherever it has gone by the landing.
    const zun::Vector aim = aimed->GetPosition() + scatter;
    zun::ObjectPtr shell = TakeFromPool(pools::kMortarBullet);
    if (!shell) return;
    grid->AttachToLayer(*shell, layers::kAirFront);
    PlayShotSound(std::string(kShotSound), kShotPitchLow, kShotPitchHigh);
    // The shell holds the mortar (and through its object the unit) until it lands.
    auto self = std::static_pointer_cast<Component_Mortar>(shared_from_this());
    zun::ObjectPtr module_object = GetObject() ? GetObject()->GetPtr() : nullptr;
    zun::Object* flying = shell.get();  // the landing is a step of the shell's own timeline
    AddArcPathAnimation(*shell, GetMuzzlePoint(GetUnitPosition(), GetObject()), aim, bullet_velocity_,
                        [self, module_object, unit = GetUnit(), flying, aim] {
                            ReturnToPool(pools::kMortarBullet, flying->GetPtr());
                            self->Land(aim);
                        });
}

void Component_Mortar::Land(zun::Vector landing) {
    // The tag is looked up at the landing, so one gained or lost during the flight counts.
    if (FiresIncendiaryShells()) {
        SetGroundOnFire(landing);
    } else {
        LandShell(landing);
    }
}

void Component_Mortar::LandShell(zun::Vector landing) {
    Grid* grid = GetGrid();
    const zun::DataPtr& record = GetModuleLevelData();
    // Without a level record there is no damage to read, so neither the hits nor the blast happen.
    if (!grid || !record) return;
    const double damage = LevelValue("Damage");
    const double radius = LevelValue("DamageRadius");
    // The radius is counted from the cell the shell fell in, not from the exact point, so two
    // landings in one cell reach the same units.
    const zun::CellIndex cell = grid->GetCellIndexByPosition(1, landing);
    for (const UnitObject& unit : HoldUnitsInRadius(*grid, cell, radius))
        if (IsGroundUnit(unit)) DealDamage(unit, -damage);
    AddExplosionAnimation(landing);
}

void Component_Mortar::AddExplosionAnimation(zun::Vector landing) {
    Grid* grid = GetGrid();
    if (!grid) return;
    // Sound, blast and crater do not depend on each other: a pool that gives nothing drops only
    // its own picture.
    PlayShotSound(std::string(kLandingSound), kLandingPitchLow, kLandingPitchHigh);
    if (zun::ObjectPtr blast = TakeFromPool(pools::kExplosionAnimation)) {
        grid->AttachToLayer(*blast, layers::kAirBack);
        blast->SetPosition(landing);
        PlayAndReturn(*blast, pools::kExplosionAnimation);
    }
    if (zun::ObjectPtr crater = TakeFromPool(pools::kHoleAnimation)) {
        grid->AttachToLayer(*crater, layers::kGroundFront);
        crater->SetPosition(landing);
        PlayAndReturn(*crater, pools::kHoleAnimation);
    }
}

void Component_Mortar::SetGroundOnFire(zun::Vector landing) {
    Grid* grid = GetGrid();
    const zun::DataPtr& record = GetModuleLevelData();
    if (!grid || !record) return;
    zun::ObjectPtr fire = TakeFromPool(pools::kMortarExplosionFire);
    if (!fire) return;
    grid->AttachToLayer(*fire, layers::kAirFront);
    fire->SetPosition(landing);
    const double radius = LevelValue("DamageRadius");
    // With "Damage" 40 a hit takes 40 / 4 / 2 = 5, and 2 hits a second for 4 seconds make 8 hits,
    // 40 in all. The share repeats the life and the rate as numbers, so a change to either
    // constant must be made there too.
    const double hit = LevelValue("Damage") * kBurningDamageShare;

    auto spread = fire->AddComponent<zun::Timeline>(std::string(kExpandingAnimation));
    zun::Object* area = fire.get();  // the setter lives on the area's own timeline
    spread->BindSetter([area](std::span<const double> values) {
        area->SetScale(values[0]);
        area->SetAlpha(values[1]);
    });
    spread->Tween(0, {0, 1});
    // The area opens quickly to its full size, with the radius in cells used directly as the
    // scale; after that only the alpha falls, from 0.25 to 0.1.
    spread->Tween(0.5, {radius, 0.25}, zun::Easing::QuadOut);
    spread->Tween(kBurningLife, {radius, 0.1});

    AddCircleTriggerAroundObject(
        *fire, *grid, kBurningHitsPerSecond, radius, kBurningLife,
        [hit](const UnitObject& unit) { DealDamage(unit, -hit); },
        [](zun::Object& burnt) {
            // A detached object's delayed actions wait until it is attached again, so the trigger goes at once: this
            // call is a delayed action of the area, not the trigger's own update.
            burnt.Detach();
            if (auto* trigger = burnt.GetComponent<zun::CustomUpdate>(kCircleTrigger)) trigger->SetEnabled(false);
            burnt.RemoveComponent(kCircleTrigger);
            ReturnToPool(pools::kMortarExplosionFire, burnt.GetPtr());
        });
}

}  // namespace game
