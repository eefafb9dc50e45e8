/*
 * Each shot settles on one slightly turned angle and uses it twice: to lay a pooled flame at the
 * muzzle and to choose who is burnt. The damage does not wait for the picture or depend on it, so
 * the cone burns even when no flame could be taken. The cone's values are read once, at enabling,
 * and BurnCone works from those kept fields.
 */
#include "game/units/modules/Flamethrower.h"

#include "game/common/RealtimeTimer.h"
#include "game/common/ReusablesMap.h"
#include "game/units/modules/HeavyShots.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Cells.h"
#include "game/world/grid/Grid.h"
#include "toolbox/Helpers.h"
#include "zun/animation/FrameAnimation.h"

namespace game {

ZUN_SCRIPT(Component_Flamethrower)

void Component_Flamethrower::Enable() {
    min_range_ = LevelValue("MinRange");
    max_range_ = LevelValue("MaxRange");
    damage_ = LevelValue("Damage");
    damage_radius_ = LevelValue("DamageRadius");
    // The fields are filled before the base is enabled, so a shot that follows finds the level's
    // values and not the zero defaults.
    WeaponModule::Enable();
}

void Component_Flamethrower::ShootAt(const UnitObject& target) {
    Unit* aimed = game::GetUnit(target);
    Grid* grid = GetGrid();
    if (!aimed || !grid) return;
    zun::ObjectPtr flame = TakeFromPool(pools::kFlamethrowerFlame);
    if (flame) {
        grid->AttachToLayer(*flame, layers::kAirFront);
        if (auto* animation = flame->GetComponent<zun::FrameAnimation>()) {
            // The handler lives on the flame's own animation; the flame stays attached in its pool.
            zun::Object* owner = flame.get();
            animation->SetOnFinish([owner] {
                // The flame goes back to its pool still on its layer, so it must be stopped and
                // hidden here or its picture would stay in view.
                if (auto* played = owner->GetComponent<zun::FrameAnimation>()) played->SetEnabled(false);
                owner->RenderSwitch().Set(false);
                ReturnToPool(pools::kFlamethrowerFlame, owner->GetPtr());
            });
        }
    }
    const zun::Vector muzzle = GetMuzzlePoint(GetUnitPosition(), GetObject());
    // A real division: 1 / 13 radian, not 0.
    const double deviation =
        GetRandomSign() / static_cast<double>(toolbox::GetRandom().Int(kDeviationLeast, kDeviationMost));
    const double angle = zun::NormalizeAngle((aimed->GetPosition() - muzzle).Angle() + deviation);
    if (flame) {
        flame->SetAngle(angle);
        flame->SetPosition(muzzle);
    }
    BurnCone(angle);
}

void Component_Flamethrower::BurnCone(double flame_angle) {
    Grid* grid = GetGrid();
    UnitObject own = GetUnit();
    Unit* unit = game::GetUnit(own);
    if (!grid || !unit) return;
    const zun::Vector from = unit->GetPosition();
    const double angle = zun::NormalizeAngle(flame_angle);
    for (const UnitObject& other : HoldUnitsInRadius(*grid, unit->GetCellIndex(), damage_radius_)) {
        // Its own unit has no direction from itself; the flame never turns back on it.
        if (other == own) continue;
        const zun::Vector to = game::GetUnit(other)->GetPosition();
        if (!CanReach(from, to, min_range_, max_range_)) continue;
        // With the burst at angle 0, a unit at 0.4 radian to either side is burnt and one at 0.6
        // is passed over; the whole cone is 1 radian wide.
        if (GetAngleDifference(angle, (to - from).Angle()) > kConeHalfAngle) continue;
        DealDamage(other, -damage_);
    }
}

}  // namespace game
