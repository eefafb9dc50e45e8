/*
 * Fires a shell along an arc to where the target stood at the shot, then lets a wave spread from
 * the landing point and empty one power shield on each unit it meets. ShootAt gives the shell a
 * callback that runs Land; Land makes the wave, fades it and starts the widening trigger that
 * calls EmptyPowerShield. Shell speed and wave radius are 0 until Enable has read them, so it must
 * run before a shot.
 */
#include "game/units/modules/ElectromagneticBomb.h"

#include <memory>
#include <string>

#include "game/units/modules/ArcPath.h"
#include "game/units/modules/HeavyShots.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Cells.h"
#include "game/world/grid/Grid.h"
#include "zun/animation/Timeline.h"

namespace game {

ZUN_SCRIPT(Component_ElectromagneticBomb)

namespace {

// The first live shield of the unit's components is emptied for good; the others stay.
void EmptyPowerShield(const UnitObject& object) {
    Unit* unit = GetUnit(object);
    if (!unit) return;
    for (const std::shared_ptr<IPowerShield>& shield : unit->GetServices<IPowerShield>()) {
        // With shields at 0, 40 and 25, the first is passed over, the 40 goes to 0, and the 25
        // stays for a later wave.
        if (shield->GetHP() <= 0) continue;
        shield->SetHP(0);
        return;
    }
}

}  // namespace

void Component_ElectromagneticBomb::Enable() {
    bullet_velocity_ = LevelValue("BulletVelocity");
    wave_radius_ = LevelValue("DamageRadius");
    WeaponModule::Enable();
}

WeaponModule::Settings Component_ElectromagneticBomb::ReadSettings() const {
    Settings settings = WeaponModule::ReadSettings();
    settings.recheck_with_filter = true;
    return settings;
}

std::optional<TargetPredicate> Component_ElectromagneticBomb::MakeTargetPredicate() {
    std::weak_ptr<IComponent> weak = weak_from_this();
    // The predicate may outlive the module, so it holds it weakly and refuses every candidate once
    // the module is gone.
    return [weak](const UnitObject& candidate) {
        auto held = std::dynamic_pointer_cast<Component_ElectromagneticBomb>(weak.lock());
        return held && held->AcceptsTarget(candidate);
    };
}

bool Component_ElectromagneticBomb::AcceptsTarget(const UnitObject& candidate) const {
    Unit* unit = game::GetUnit(candidate);
    if (!unit || !IsOtherOwner(candidate)) return false;
    auto shield = unit->GetService<IPowerShield>();
    return shield && shield->GetHP() > 0;
}

void Component_ElectromagneticBomb::ShootAt(const UnitObject& target) {
    Unit* aimed = game::GetUnit(target);
    Grid* grid = GetGrid();
    if (!aimed || !grid) return;
    const zun::Vector aim = aimed->GetPosition();
    zun::ObjectPtr shell = zun::CreateObject(kShellModel);
    if (!shell) return;
    grid->AttachToLayer(*shell, layers::kAirFront);
    // The shell holds the bomb and its unit until it lands; the wave's radius is the one read at enabling.
    auto self = std::static_pointer_cast<Component_ElectromagneticBomb>(shared_from_this());
    zun::ObjectPtr module_object = GetObject() ? GetObject()->GetPtr() : nullptr;
    // The landing point is fixed here, so a target that moves on is hit only if the wave reaches
    // it. The callback's body does not use module_object or unit; they are captured just to keep
    // those objects alive during the flight.
    AddArcPathAnimation(*shell, GetMuzzlePoint(GetUnitPosition(), GetObject()), aim, bullet_velocity_,
                        [self, module_object, unit = GetUnit(), aim] { self->Land(aim); });
}

zun::ObjectPtr Component_ElectromagneticBomb::CreateDefaultExplosion(zun::Vector position) {
    Grid* grid = GetGrid();
    zun::ObjectPtr wave = zun::CreateObject(kWaveModel);
    if (!wave || !grid) return nullptr;
    grid->AttachToLayer(*wave, layers::kAirFront);
    wave->SetPosition(position);
    return wave;
}

void Component_ElectromagneticBomb::Land(zun::Vector landing) {
    Grid* grid = GetGrid();
    zun::ObjectPtr wave = CreateDefaultExplosion(landing);
    if (!wave || !grid) return;
    const double radius = wave_radius_;
    // Real halves: a radius of 3 cells spreads at 1.5.
    const double speed = radius / 2;
    auto fade = wave->AddComponent<zun::Timeline>("");
    zun::Object* ring = wave.get();  // the setter lives on the wave's own timeline
    fade->BindSetter([ring](std::span<const double> values) {
        ring->SetScale(values[0]);
        ring->SetAlpha(values[1]);
    });
    // The value named speed serves as the length of the fade: a radius of 3 gives 1.5 s, in which
    // the scale runs from 0 to 3 and the alpha from 1 to 0.
    fade->Tween(0, {0, 1});
    fade->Tween(speed, {radius, 0}, zun::Easing::QuadOut);
    AddExpandingCircleTriggerAroundObject(*wave, *grid, kWaveStartRadius, radius, speed, EmptyPowerShield,
                                          [](zun::Object& spent) { spent.Detach(); });
}

}  // namespace game
