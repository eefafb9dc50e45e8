/*
 * Fires homing missiles and plays out what happens where they land. ShootAt puffs smoke, takes a
 * missile from its pool and leaves the flight to AddMissileAnimation; on arrival the callback
 * makes a contact policy and runs it at once, which ends in Explode or in SetGroundOnFire.
 * Missiles, smoke, blasts and fires all come from shared pools, so an effect may still carry
 * traces of its last use: each is reset before it is shown and given back when its timeline or
 * trigger ends.
 */
#include "game/units/modules/AimedMissileLauncher.h"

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

ZUN_SCRIPT(Component_AimedMissileLauncher)

namespace {

constexpr std::string_view kSmokeTimeline = "MissileLaunchSmoke";
constexpr std::string_view kExpandingAnimation = "ExpandingAnimation";
constexpr std::string_view kCircleTrigger = "CircleTrigger";

// Without the pool the object is only detached. A caller has to take its own timeline off first,
// or the next user of the object would get it too.
void ReturnTo(std::string_view pool, zun::Object& object) {
    object.Detach();
    if (ReusablesPool* back = FindReusablesPool(pool)) back->Reuse(object.GetPtr());
}

// A blast's short life and its sound.
void AddBlinkAnimation(zun::Object& explosion, std::function<void()> on_finish) {
    PlayShotSound("Sounds/Explode.ogg",
                  RandomReal(Component_AimedMissileLauncher::kMinPitch, Component_AimedMissileLauncher::kMaxPitch));
    zun::Object* self = &explosion;
    auto timeline = explosion.AddComponent<zun::Timeline>("");
    zun::Timeline* own = timeline.get();
    // No setter is bound, so both keys change nothing and serve as a wait of kBlinkTime before the
    // call.
    timeline->Tween(0, {1})
        .Tween(Component_AimedMissileLauncher::kBlinkTime, {1}, zun::Easing::QuadOut)
        .Call([self, own, on_finish = std::move(on_finish)] {
            // Gone first: a pooled blast keeps no finished timelines.
            own->Remove();
            if (on_finish) on_finish();
            self->Detach();
        });
}

// The damage is dealt before the picture is fetched, so a missing or empty pool costs the blast's
// look but never the hit. The contact point only places the picture; the target is hurt wherever
// it stands.
void Explode(Grid& grid, const UnitObject& target, zun::Vector contact, double damage) {
    DealDamage(target, -damage);
    ReusablesPool* pool = FindReusablesPool(pools::kAimedMissileLauncherExplosion);
    zun::ObjectPtr explosion = pool ? pool->Get() : nullptr;
    if (!explosion) return;
    const auto turn = zun::GetApplication().GetRandom().Int(0, Component_AimedMissileLauncher::kExplosionTurns);
    explosion->SetAngle(explosion->GetAngle() + static_cast<double>(turn));
    // A pooled blast may come back with its animations at a later frame, so each frame animation
    // on it is rewound to the first.
    for (const zun::ComponentPtr& component : explosion->GetComponents())
        if (component->GetTypeName() == zun::FrameAnimation::kTextureTypeName)
            static_cast<zun::FrameAnimation&>(*component).SetFrame(0);
    grid.AttachToLayer(*explosion, layers::kAirFront);
    explosion->SetPosition(contact);
    zun::Object* self = explosion.get();
    AddBlinkAnimation(*explosion, [self] {
        if (ReusablesPool* back = FindReusablesPool(pools::kAimedMissileLauncherExplosion)) back->Reuse(self->GetPtr());
    });
}

// The burning itself is the trigger on the fire object, so without a fire from the pool there is
// no damage either. The fire is laid at the target's position at this moment, not at the missile's
// contact point.
void SetGroundOnFire(Grid& grid, const UnitObject& target, double damage) {
    ReusablesPool* pool = FindReusablesPool(pools::kAimedMissileLauncherExplosionFire);
    zun::ObjectPtr fire = pool ? pool->Get() : nullptr;
    Unit* burning = GetUnit(target);
    if (!fire) return;
    grid.AttachToLayer(*fire, layers::kAirFront);
    fire->SetPosition(burning ? burning->GetPosition() : target->GetPosition());
    // The last use leaves its timeline on the object; kept, it would set scale and alpha alongside
    // the new one.
    fire->RemoveComponent(kExpandingAnimation);
    zun::Object* self = fire.get();
    // It stays on the object when it ends; the next use replaces it.
    fire->AddComponent<zun::Timeline>(std::string(kExpandingAnimation))
        ->BindSetter([self](std::span<const double> v) {
            self->SetScale(v[0]);
            self->SetAlpha(v[1]);
        })
        .Tween(0, {0, 1})
        .Tween(0.5, {Component_AimedMissileLauncher::kFireRadius, 0.25}, zun::Easing::QuadOut)
        .Tween(Component_AimedMissileLauncher::kFireLife, {Component_AimedMissileLauncher::kFireRadius, 0.1});
    // Three hits of a whole "Damage" spread over the 8 hits of the fire's life.
    const double hit = 3 * damage / 4 / 2;
    AddCircleTriggerAroundObject(
        *fire, grid, Component_AimedMissileLauncher::kFireHitsPerSecond, Component_AimedMissileLauncher::kFireRadius,
        Component_AimedMissileLauncher::kFireLife, [hit](const UnitObject& unit) { DealDamage(unit, -hit); },
        [](zun::Object& object) {
            object.Detach();
            // The trigger has to be off the fire before the pool gets it back, or the next use
            // would burn with the old trigger beside its own.
            if (zun::Component* trigger = object.GetComponentByName(kCircleTrigger)) trigger->SetEnabled(false);
            object.RemoveComponent(kCircleTrigger);
            if (ReusablesPool* back = FindReusablesPool(pools::kAimedMissileLauncherExplosionFire))
                back->Reuse(object.GetPtr());
        });
}

}  // namespace

// The tag, the damage and the grid are read here and fixed in the returned function, so a policy
// made early would keep old values. The grid is held weakly, as a policy may outlive it: with the
// grid gone a blast still hurts its target, while fire, which needs a layer to burn on, does
// nothing. A launcher without a unit counts as not having the tag.
Component_AimedMissileLauncher::ContactPolicy Component_AimedMissileLauncher::CreateContactPolicy() {
    Unit* own = game::GetUnit(GetUnit());
    const bool fire = own && own->HasTag(std::string(kFireTag));
    const double damage = LevelValue("Damage");
    Grid* grid = GetGrid();
    zun::WeakObject grid_object = grid ? WeakGrid(*grid) : zun::WeakObject();
    return [fire, damage, grid_object](const UnitObject& target, zun::Vector contact) {
        Grid* layers = GridOf(grid_object);
        if (!fire) {
            if (layers) {
                Explode(*layers, target, contact, damage);
            } else {
                DealDamage(target, -damage);
            }
            return;
        }
        if (layers) SetGroundOnFire(*layers, target, damage);
    };
}

// The puff hangs on the launcher's object and moves with it. It swells from 0.6 to 2.5 and is gone
// after 0.3 + 0.5 = 0.8 s. The timeline's functions hold only the smoke and the timeline itself,
// not the launcher.
void Component_AimedMissileLauncher::CreateSmokeEffect() {
    zun::Object* object = GetObject();
    ReusablesPool* pool = FindReusablesPool(pools::kMissileLaunchSmoke);
    zun::ObjectPtr smoke = pool && object ? pool->Get() : nullptr;
    if (!smoke) return;
    smoke->AttachTo(*object);
    zun::Object* self = smoke.get();
    // A puff that went back before its timeline ended would still carry it, so any old one is
    // dropped first.
    smoke->RemoveComponent(kSmokeTimeline);
    auto timeline = smoke->AddComponent<zun::Timeline>(std::string(kSmokeTimeline));
    zun::Timeline* own = timeline.get();
    timeline
        ->BindSetter([self](std::span<const double> v) {
            self->SetScale(v[0]);
            self->SetAlpha(v[1]);
        })
        .Tween(0, {0.6, 0})
        .Tween(0.3, {1.5, 1})
        .Tween(0.5, {2.5, 0})
        .Call([self, own] {
            own->Remove();
            ReturnTo(pools::kMissileLaunchSmoke, *self);
        });
}

void Component_AimedMissileLauncher::ShootAt(const UnitObject& target) {
    Grid* grid = GetGrid();
    zun::Object* object = GetObject();
    ReusablesPool* pool = FindReusablesPool(pools::kAimedMissile);
    // Everything a shot needs is checked before the smoke, so a shot that cannot be fired shows
    // nothing.
    if (!grid || !object || !pool || !game::GetUnit(target)) return;
    CreateSmokeEffect();
    zun::ObjectPtr missile = pool->Get();
    grid->AttachToLayer(*missile, layers::kAirFront);
    PlayShotSound("Sounds/RocketShoot.ogg", kMinPitch, kMaxPitch);
    // The launcher and its unit are held by their missiles: a contact reads the unit's tags and the launcher's level
    // as it arrives.
    auto self = std::static_pointer_cast<Component_AimedMissileLauncher>(shared_from_this());
    // The start adds the launcher's place within the unit to the unit's position, so the missile
    // leaves from the module and not from the unit's origin.
    AddMissileAnimation(
        *missile, target, GetUnitPosition() + object->GetPosition(),
        [self, shooter = GetUnit(), target](zun::Vector contact) { self->CreateContactPolicy()(target, contact); });
}

}  // namespace game
