/*
 * Fires one machine-gun round per ShootAt call: a pooled bullet is put on the grid's front air
 * layer, grown from nothing and flown straight to a scattered point near the target. The damage
 * and the burst wait for the arrival callback, which also gives the bullet back to its pool. Both
 * gun classes share this path and differ here in the Look that names their pools, flash and sound.
 */
#include "game/units/modules/YellowGun.h"

#include "game/common/ReusablesMap.h"
#include "game/units/modules/ShotAnimations.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Cells.h"
#include "game/world/grid/Grid.h"
#include "zun/animation/ModelValues.h"
#include "zun/animation/Timeline.h"
#include "zun/data/Model.h"

namespace game {

ZUN_SCRIPT(Component_YellowGun)
ZUN_SCRIPT(Component_MiniGun)

namespace {

// The size that a round grows to: its model's, whatever a round given back in mid-growth was left at.
zun::Scale FullScale(const zun::Object& bullet) {
    zun::ModelPtr model = bullet.GetModel();
    if (!model) return {1, 1};
    return zun::FindScale(*model->GetData(), "Scale").value_or(zun::Scale{1, 1});
}

void AddEnlargeAnimation(zun::Object& bullet) {
    const zun::Scale full = FullScale(bullet);
    zun::Object* self = &bullet;
    // A pooled round can still carry the growth animation of its last flight, which would compete
    // with the new one for the scale.
    bullet.RemoveComponent(shots::kEnlarge);
    bullet.AddComponent<zun::Timeline>(std::string(shots::kEnlarge))
        ->BindSetter([self, full](std::span<const double> v) { self->SetScale(full * v[0]); })
        .Tween(0, {0})
        .Tween(Component_YellowGun::kEnlargeTime, {1})
        .SetRemoveOnFinish(true);
}

}  // namespace

Component_YellowGun::Look Component_YellowGun::GetLook() const {
    return {pools::kYellowGunBullet, pools::kYellowGunExplosion, "Units/_Components/Modules/YellowGun/MuzzleFlash",
            "Sounds/MachineGun_01.ogg"};
}

Component_MiniGun::Look Component_MiniGun::GetLook() const {
    return {pools::kMiniGunBullet, pools::kMiniGunExplosion, "Units/_Components/Modules/MiniGun/MuzzleFlash",
            "Sounds/MachineGunDrone.ogg"};
}

void Component_YellowGun::ShootAt(const UnitObject& target) {
    Grid* grid = GetGrid();
    zun::Object* object = GetObject();
    ReusablesPool* pool = FindReusablesPool(GetLook().bullet_pool);
    Unit* aimed = game::GetUnit(target);
    if (!grid || !object || !pool || !aimed) return;
    const Look look = GetLook();
    zun::ObjectPtr bullet = pool->Get();
    grid->AttachToLayer(*bullet, layers::kAirFront);
    if (CountShotSound()) PlayShotSound(look.sound, kMinPitch, kMaxPitch);

    // The module's position is an offset within its unit, so the sum is where the round starts on
    // the grid.
    const zun::Vector start = GetUnitPosition() + object->GetPosition();
    const zun::Vector aim = aimed->GetPosition() + GetRandomVector(kAimSpread, kAimSpread);
    const double angle = (aim - start).Angle();
    AddEnlargeAnimation(*bullet);
    const double damage = LevelValue("Damage");
    // This runs after the flight, so it holds the round and the grid weakly, copies the pool names
    // and keeps the damage read at firing. If the round is gone by then, the hit is still dealt.
    auto on_reach = [weak_bullet = zun::WeakObject(bullet), target, damage, grid_object = WeakGrid(*grid), aim,
                     bullet_pool = std::string(look.bullet_pool), explosion_pool = std::string(look.explosion_pool)] {
        if (zun::ObjectPtr held = weak_bullet.lock())
            if (ReusablesPool* back = FindReusablesPool(bullet_pool)) back->Reuse(held);
        DealDamage(target, -damage);
        if (Grid* layers = GridOf(grid_object)) CreateDefaultExplosion(explosion_pool, *layers, aim);
    };
    // The flight lasts distance / 3000: 600 units take 0.2 s, and the round reaches full size
    // after 0.05 s, or 150 units.
    AddStraightPathAnimation(*bullet, start, aim, kBulletSpeed, std::move(on_reach));
    AddMuzzleFlash(*object, look.flash_model, angle);
}

}  // namespace game
