/*
 * The healer swaps the weapon's target filter for one that accepts damaged units of the same
 * owner, and its shot is a beam that carries the heal. ShootAt lays the beam and gives it a
 * delayed action, which first takes the beam away and then heals the target.
 */
#include "game/units/modules/Healer.h"

#include <cmath>

#include "game/common/ReusablesMap.h"
#include "game/units/modules/HeavyShots.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Cells.h"
#include "game/world/grid/Grid.h"

namespace game {

ZUN_SCRIPT(Component_Healer)

WeaponModule::Settings Component_Healer::ReadSettings() const {
    Settings settings = WeaponModule::ReadSettings();
    settings.recheck_with_filter = true;
    return settings;
}

std::optional<TargetPredicate> Component_Healer::MakeTargetPredicate() {
    std::weak_ptr<IComponent> weak = weak_from_this();
    // The filter holds the module weakly: once the module is gone, the lock gives null and each
    // candidate is refused.
    return [weak](const UnitObject& candidate) {
        auto held = std::dynamic_pointer_cast<Component_Healer>(weak.lock());
        return held && held->AcceptsTarget(candidate);
    };
}

bool Component_Healer::AcceptsTarget(const UnitObject& candidate) const {
    Unit* other = game::GetUnit(candidate);
    Unit* own = game::GetUnit(GetUnit());
    // The healer's own unit passes this test too while it is damaged, at 80 of 100 hit points for
    // instance.
    if (!other || !own || other->GetOwner() != own->GetOwner()) return false;
    auto hp = other->GetService<Service_HP>();
    return hp && hp->GetHP() < hp->GetMaxHP();
}

void Component_Healer::ShootAt(const UnitObject& target) {
    Unit* aimed = game::GetUnit(target);
    Grid* grid = GetGrid();
    if (!aimed || !grid) return;
    const zun::Vector from = GetUnitPosition();
    const zun::Vector to = aimed->GetPosition();
    double length = (from - to).Length();
    // Two units at one place give length 0; it becomes 0.05, which the rounding up below turns
    // into a scale of 1.
    if (length <= 0) length = kLeastBeamLength;
    zun::ObjectPtr beam = TakeFromPool(pools::kObjectWithSprite);
    if (!beam) return;
    grid->AttachToLayer(*beam, layers::kAirFront);
    beam->SetScale({std::ceil(length), kBeamThickness});
    beam->SetPosition(from);
    // The angle points from the target back to the healer, and the anchor lies half the beam's
    // size along it, so the beam ends at the healer and reaches towards the target.
    beam->SetAngle((from - to).Angle());
    beam->SetColor(kBeamColor);
    beam->SetAnchor({beam->GetSize().x / 2, 0});
    const double shown = LevelValue("RateOfFire");
    const double healing = LevelValue("HealingPoints");
    // The action is the beam's own; it holds the target until the heal lands, judged by the target's state then.
    zun::Object* owner = beam.get();
    beam->AddAction(shown, [owner, target, healing] {
        owner->Detach();
        ReturnToPool(pools::kObjectWithSprite, owner->GetPtr());
        DealDamage(target, healing);
    });
}

}  // namespace game
