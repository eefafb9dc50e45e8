/*
 * A shot lays a pooled bolt on a straight path to a scattered point and leaves the rest to a
 * callback run on arrival. That callback returns the bolt, hurts the target and opens a pooled
 * burst, which a timeline later gives back. Values are read when the bolt is fired, so the
 * callback does not need the module.
 */
#include "game/units/modules/PurpleGun.h"

#include "game/common/ReusablesMap.h"
#include "game/units/modules/ShotAnimations.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Cells.h"
#include "game/world/grid/Grid.h"
#include "zun/animation/FrameAnimation.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Random.h"
#include "zun/scene/Application.h"

namespace game {

ZUN_SCRIPT(Component_PurpleGun)

namespace {

void CreatePurpleGunExplosion(Grid& grid, zun::Vector at) {
    ReusablesPool* pool = FindReusablesPool(pools::kPurpleGunExplosion);
    zun::ObjectPtr explosion = pool ? pool->Get() : nullptr;
    if (!explosion) return;
    grid.AttachToLayer(*explosion, layers::kAirFront);
    explosion->SetPosition(at);
    const auto turn = zun::GetApplication().GetRandom().Int(0, Component_PurpleGun::kExplosionTurns);
    // The turn is added to the angle the burst already has. A draw of 90 radians, for example, is
    // 14 full circles and about 2.04 radians more.
    explosion->SetAngle(explosion->GetAngle() + static_cast<double>(turn));
    // A pooled burst may have been played before, so its texture animations are set back to the
    // first frame. The type name is tested first because the static cast checks nothing itself.
    for (const zun::ComponentPtr& component : explosion->GetComponents())
        if (component->GetTypeName() == zun::FrameAnimation::kTextureTypeName)
            static_cast<zun::FrameAnimation&>(*component).SetFrame(0);
    zun::Object* self = explosion.get();
    // Its values drive nothing: it only times the burst.
    auto timeline = explosion->AddComponent<zun::Timeline>("");
    zun::Timeline* own = timeline.get();
    // The callback belongs to a timeline on the burst, so it uses plain pointers; owning ones
    // would keep the burst alive through itself. The burst is detached before it goes back, so it
    // does not stay on the layer.
    timeline->Tween(0, {1}).Tween(Component_PurpleGun::kExplosionTime, {1.5}).Call([self, own] {
        // Gone first: a pooled burst keeps no finished timelines.
        own->Remove();
        self->Detach();
        if (ReusablesPool* back = FindReusablesPool(pools::kPurpleGunExplosion)) back->Reuse(self->GetPtr());
    });
}

}  // namespace

void Component_PurpleGun::ShootAt(const UnitObject& target) {
    Grid* grid = GetGrid();
    zun::Object* object = GetObject();
    ReusablesPool* pool = FindReusablesPool(pools::kPurpleGunBullet);
    Unit* aimed = game::GetUnit(target);
    // The checks come before a bolt is taken, so an impossible shot leaves the pool untouched.
    if (!grid || !object || !pool || !aimed) return;
    zun::ObjectPtr bolt = pool->Get();
    grid->AttachToLayer(*bolt, layers::kAirFront);
    bolt->SetScale(kBoltScale);
    // The bolt flies to where the target stands now, plus the scatter. The damage is tied to the
    // target and not to this point, so a target that has moved is still hurt.
    const zun::Vector aim = aimed->GetPosition() + GetRandomVector(kAimSpread, kAimSpread);
    const double damage = LevelValue("Damage");
    // The bolt is held weakly, because the callback travels with it and would otherwise keep it
    // alive. The grid is held weakly too: if it has gone by the arrival, only the burst is left
    // out.
    auto on_reach = [weak_bolt = zun::WeakObject(bolt), target, damage, grid_object = WeakGrid(*grid), aim] {
        if (zun::ObjectPtr held = weak_bolt.lock())
            if (ReusablesPool* back = FindReusablesPool(pools::kPurpleGunBullet)) back->Reuse(held);
        DealDamage(target, -damage);
        if (Grid* layers = GridOf(grid_object)) CreatePurpleGunExplosion(*layers, aim);
    };
    AddStraightPathAnimation(*bolt, GetUnitPosition() + object->GetPosition(), aim, LevelValue("BulletVelocity"),
                             std::move(on_reach));
}

}  // namespace game
