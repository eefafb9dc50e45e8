/*
 * Each module here works through what it leaves on its unit: two add a service that other code
 * reads, and the third registers a handler on the platform's hit-point service. Enable and Disable
 * form pairs, and Disable finds what to remove by the service's name or the handler's id. Only the
 * suicide module acts itself, when the handler calls Explode.
 */
#include "game/units/modules/PassiveModules.h"

#include <vector>

#include "game/units/modules/WeaponModule.h"
#include "game/units/services/combat/StatusServices.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Grid.h"

namespace game {

ZUN_SCRIPT(Component_LocalRepair)
ZUN_SCRIPT(Component_MovementBoost)
ZUN_SCRIPT(Component_Suicide)

namespace {

// Reads the level record anew at each call; a module without a record gets 0 instead of a failure.
double Value(const ObjectModule& module, std::string_view key) {
    const zun::DataPtr& record = module.GetModuleLevelData();
    return record ? ReadModuleLevelValue(*record, module.GetName(), key) : 0.0;
}

}  // namespace

// ---- LocalRepair

void Component_LocalRepair::Enable() {
    // A unit keeps one repair service: a second repair module leaves the first one's cycle as it
    // is, so their effects do not add up.
    if (GetServices().Has(Service_HPRecovery::kName)) return;
    AddService(std::make_shared<Service_HPRecovery>(Value(*this, "CycleDuration"), Value(*this, "HPRecoveryPerCycle")));
}

void Component_LocalRepair::Disable() {
    GetServices().Remove(Service_HPRecovery::kName);
}

// ---- MovementBoost

void Component_MovementBoost::Enable() {
    // The key has to match the level data letter for letter, so its spelling cannot be changed
    // here alone.
    AddService(std::make_shared<Service_MovementBoost>(Value(*this, "SpeedMulitplier")));
}

void Component_MovementBoost::Disable() {
    GetServices().Remove(Service_MovementBoost::kName);
}

// ---- Suicide

void Component_Suicide::Enable() {
    Unit* unit = game::GetUnit(GetUnit());
    std::shared_ptr<Service_HP> hp = unit ? unit->GetService<Service_HP>() : nullptr;
    if (!hp) return;
    // Kept weakly, so the module does not prolong the service's life. Without a service it stays
    // empty, and Disable then has nothing to take off.
    hp_ = hp;
    // The handler lives on the platform's service: it reaches this module weakly and holds it for the blast.
    std::weak_ptr<IComponent> weak = weak_from_this();
    hp->AddOnHPChangeHandler(std::string(kHandlerId), [weak](double /*previous*/, double now) {
        auto held = std::dynamic_pointer_cast<Component_Suicide>(weak.lock());
        // Only a change that ends at exactly 0 sets off the blast: from 30 to 10 nothing happens,
        // from 10 to 0 it explodes.
        if (held && now == 0) held->Explode();
    });
}

void Component_Suicide::Disable() {
    if (std::shared_ptr<Service_HP> hp = hp_.lock()) hp->RemoveOnHPChangeHandler(kHandlerId);
    hp_.reset();
}

void Component_Suicide::Explode() {
    // Held in a local, so the unit lasts through the blast even though its hit points are gone.
    UnitObject unit_object = GetUnit();
    Unit* unit = game::GetUnit(unit_object);
    Grid* grid = GetGrid();
    if (!unit || !grid) return;
    const zun::Vector position = unit->GetPosition();

    zun::Object* object = GetObject();
    // A module without a model path falls back to its name: one named "Suicide" would load
    // "Units/_Components/Modules/Suicide/ExplosionAnimation".
    const std::string model_path =
        object && !object->GetModelPath().empty() ? object->GetModelPath() : "Units/_Components/Modules/" + GetName();
    // The explosion takes itself away when it has played.
    if (zun::ObjectPtr explosion = zun::CreateObject(model_path + std::string(kExplosionAnimation))) {
        grid->AttachToLayer(*explosion, layers::kAirFront);
        explosion->SetPosition(position);
    }

    const CellIndex cell = grid->GetCellIndexByPosition(1, position);
    const double damage = Value(*this, "Damage");
    // Held for the walk: a hit may destroy any of them and set off their own blasts.
    std::vector<UnitObject> hit;
    for (Unit* near : grid->GetUnitsInRadius(cell, Value(*this, "DamageRadius")))
        if (near) hit.push_back(near->GetUnitObject());
    // Each unit takes the full amount; distance within the radius makes no difference.
    for (const UnitObject& target : hit) DealDamage(target, -damage);
}

}  // namespace game
