/*
 * Fires the two chaining weapons: each checks its target, plays its sound, strikes and lets a
 * TargetsBouncer made for that shot choose the further units. The tesla cannon runs the whole
 * chain through RunChain and deals damage, while the emitter strikes first itself and leaps on
 * only if its unit carries the bounce tag. That tag is the link between them: the cannon sets it
 * in Enable and takes it away in Disable, and the emitter reads it at each shot.
 */
#include "game/units/modules/TeslaCannon.h"

#include <cmath>

#include "game/common/Sounds.h"
#include "game/units/modules/ShotAnimations.h"
#include "game/units/modules/TargetsBouncer.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Grid.h"
#include "zun/scene/Application.h"

namespace game {

ZUN_SCRIPT(Component_TeslaCannon)
ZUN_SCRIPT(Component_MicrowaveEmitter)

namespace {

constexpr const char* kTeslaFlash = "Units/_Components/Modules/TeslaCannon/MuzzleFlash";

TargetsBouncer::Callbacks BouncerCallbacks(const WeaponModule& weapon, Grid* grid) {
    // Held weakly and asked again for each candidate, since a strike may remove the weapon in
    // mid-chain. Without it there is no acquirer, so no further unit is accepted and the chain
    // ends. The grid is a plain pointer, which suits a chain that runs within one call.
    std::weak_ptr<const IComponent> weak = weapon.weak_from_this();
    auto module = [weak] { return std::dynamic_pointer_cast<const WeaponModule>(weak.lock()); };
    return {
        .GetGrid = [grid] { return grid; },
        .GetTargetAcquirer =
            [module] {
                auto held = module();
                return held ? held->GetTargetAcquirer() : nullptr;
            },
        .GetTargetFilter =
            [module] {
                auto held = module();
                return held ? held->GetTargetFilter() : nullptr;
            },
    };
}

zun::Vector PositionOf(const UnitObject& unit) {
    // Gives the origin for a unit without a script, so callers check the target first; units
    // chosen by the bouncer have passed that check.
    Unit* script = GetUnit(unit);
    return script ? script->GetPosition() : zun::Vector{};
}

}  // namespace

// ---- TeslaCannon

void Component_TeslaCannon::Enable() {
    if (Unit* unit = game::GetUnit(GetUnit())) unit->AddTag(std::string(kBounceTag));
    // Read once here, so a changed level shows in the chain only after the next Enable. The casts
    // drop fractions: 2.9 becomes 2 leaps.
    chain_ = Chain{.damage = LevelValue("Damage"),
                   .bounce_count = static_cast<int>(LevelValue("BounceCount")),
                   .bounce_range = static_cast<int>(LevelValue("BounceRange"))};
    WeaponModule::Enable();
}

void Component_TeslaCannon::Disable() {
    if (Unit* unit = game::GetUnit(GetUnit())) unit->RemoveTag(std::string(kBounceTag));
    GetServices().Remove(Service_TargetFilter::kName);
    RemoveWeaponServices();
}

void Component_TeslaCannon::ShootAt(const UnitObject& target) {
    Grid* grid = GetGrid();
    zun::Object* object = GetObject();
    if (!grid || !object || !game::GetUnit(target)) return;
    if (CountShotSound()) PlayShotSound("Sounds/TeslaFire.ogg", kMinPitch, kMaxPitch);
    // The module's position is an offset within its unit, so the sum is the muzzle's place on the
    // grid.
    const zun::Vector start = GetUnitPosition() + object->GetPosition();
    AddMuzzleFlash(*object, kTeslaFlash, (PositionOf(target) - start).Angle());
    // Copied so that the strike needs nothing of the cannon, which may be gone before the chain
    // ends.
    const double damage = chain_.damage;
    // With a bounce count of 3, up to four units are struck: the target and three more, none of
    // them twice.
    TargetsBouncer bouncer(BouncerCallbacks(*this, grid), chain_.bounce_count, chain_.bounce_range, true);
    RunChain(target, start, bouncer, [grid, damage](zun::Vector from, const UnitObject& unit) {
        // Drawn before the damage, while the unit still has the position the bolt should end at.
        CreateTeslaLightning(*grid, from, PositionOf(unit), kBeamLife);
        // The sign is turned: a level damage of 30 is passed on as -30.
        DealDamage(unit, -damage);
    });
}

// ---- MicrowaveEmitter

void Component_MicrowaveEmitter::Enable() {
    AddTargetFilterService();
    AddTargetAcquirerService();
    AddShootingService();
}

std::optional<TargetPredicate> Component_MicrowaveEmitter::MakeTargetPredicate() {
    std::weak_ptr<IComponent> weak = weak_from_this();
    return [weak](const UnitObject& candidate) {
        auto held = std::dynamic_pointer_cast<Component_MicrowaveEmitter>(weak.lock());
        Unit* unit = game::GetUnit(candidate);
        // Once the weapon has gone, the predicate refuses every candidate.
        if (!held || !unit || !held->IsOtherOwner(candidate)) return false;
        auto shutdown = unit->GetService<Service_Shutdown>();
        return shutdown && !shutdown->IsShutdownActive();
    };
}

WeaponModule::Settings Component_MicrowaveEmitter::ReadSettings() const {
    Settings settings;
    settings.min_range = LevelValue("MinRange");
    settings.max_range = LevelValue("MaxRange");
    settings.bullet_reload_time = kBulletReloadTime;
    settings.magazine_size = 1;
    settings.magazine_reload_time = kMagazineReloadTime;
    return settings;
}

void Component_MicrowaveEmitter::ShootAt(const UnitObject& target) {
    zun::Object* object = GetObject();
    Unit* own = game::GetUnit(GetUnit());
    if (!object || !own || !game::GetUnit(target)) return;
    PlayAudio("Sounds/MicrowaveFire.ogg", zun::GetApplication().GetGame(), zun::SoundGroup::Sound, false, 1.0);
    Strike(GetUnitPosition() + object->GetPosition(), target);
    if (!own->HasTag(std::string(Component_TeslaCannon::kBounceTag))) return;
    // Read at each shot, unlike the cannon's stored values. If the grid is null, the bouncer finds
    // no unit and no leap follows.
    TargetsBouncer bouncer(BouncerCallbacks(*this, GetGrid()), static_cast<int>(LevelValue("BounceCount")),
                           static_cast<int>(LevelValue("BounceRange")), true);
    std::weak_ptr<IComponent> weak = weak_from_this();
    RunBounces(target, bouncer, [weak](zun::Vector from, const UnitObject& unit) {
        if (auto held = std::dynamic_pointer_cast<Component_MicrowaveEmitter>(weak.lock())) held->Strike(from, unit);
    });
}

void Component_MicrowaveEmitter::Strike(zun::Vector from, const UnitObject& unit) {
    // Without a grid only the picture is left out; the shutdown effect below is still applied.
    if (Grid* grid = GetGrid()) CreateMicrowaveBeam(*grid, from, PositionOf(unit), kBeamLife);
    Unit* own = game::GetUnit(GetUnit());
    if (!own) return;
    // Through the owner, which tells the shutdown system.
    if (auto apply = own->GetOwnerCallbacks().OnApplyShutdownEffect) apply(unit, kShutdownStrength);
}

}  // namespace game
