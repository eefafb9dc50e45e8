/*
 * Wraps each shooting component of a unit in a set of callbacks, so that the battle system can
 * read, set and drop targets without knowing the component. The closures lock their weak pointers
 * at each call: once a service is gone, its entry reports no target and ignores a new one.
 */
#include "game/battle/BattleWeapons.h"

#include <memory>

#include "game/units/services/combat/Shooting.h"
#include "game/world/entity/Flagger.h"
#include "game/world/entity/Unit.h"

namespace game {

std::vector<BattleWeapon> GetBattleWeapons(const UnitObject& unit) {
    // A null object, or one that holds no unit, gives an empty list.
    std::vector<BattleWeapon> weapons;
    Unit* held = unit ? GetUnit(unit) : nullptr;
    if (!held) return weapons;
    for (const auto& component : held->GetComponentsWithServices({std::string(Service_Shooting::kName)})) {
        std::weak_ptr<Service_Shooting> shooting =
            std::dynamic_pointer_cast<Service_Shooting>(component->GetServices().GetPtr(Service_Shooting::kName));
        std::weak_ptr<Service_TargetFilter> filter = std::dynamic_pointer_cast<Service_TargetFilter>(
            component->GetServices().GetPtr(Service_TargetFilter::kName));
        BattleWeapon weapon{
            .GetTarget = [shooting]() -> UnitObject {
                auto service = shooting.lock();
                return service ? service->GetTargetUnit() : nullptr;
            },
            .SetTarget =
                [shooting](const UnitObject& target) {
                    if (auto service = shooting.lock()) service->SetTargetUnit(target);
                },
        };
        // The drone spawner calls its drones back; other components ignore it.
        std::weak_ptr<IComponent> weak_component = component;
        weapon.ResetTarget = [weak_component] {
            if (auto held_component = weak_component.lock()) held_component->ResetTarget();
        };
        // Decided once, when the list is built: without a filter service the field keeps its
        // default, which differs from a filter that refuses. A filter whose service has gone since
        // then answers false to each target.
        if (!filter.expired()) {
            weapon.filter = [filter](const UnitObject& target) {
                auto service = filter.lock();
                return service && service->DoesTargetMeetRequirements(target);
            };
        }
        weapons.push_back(std::move(weapon));
    }
    return weapons;
}

}  // namespace game
