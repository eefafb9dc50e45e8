/*
 * Picks the units a discharge leaps to and runs the strikes along that chain. RunChain strikes the
 * first target and leaves the rest to RunBounces, which asks the bouncer for a next unit until the
 * leaps are used up or none fits. The bouncer keeps the struck units and the count of leaps, so
 * each shot needs a fresh one.
 */
#include "game/units/modules/TargetsBouncer.h"

#include <algorithm>

#include "game/world/entity/Unit.h"
#include "game/world/grid/Grid.h"

namespace game {

TargetsBouncer::TargetsBouncer(Callbacks callbacks, int bounces_max, int bounce_range, bool single_bounce_mode)
    : callbacks_(std::move(callbacks)),
      bounces_max_(bounces_max),
      bounce_range_(bounce_range),
      single_bounce_mode_(single_bounce_mode) {}

UnitObject TargetsBouncer::GetNextTarget(const UnitObject& current) {
    // Recorded before the search, because the unit lies within its own radius and would otherwise
    // be found as its own successor in single bounce mode.
    bounced_units_.push_back(current);
    Unit* from = GetUnit(current);
    Grid* grid = callbacks_.GetGrid ? callbacks_.GetGrid() : nullptr;
    if (!from || !grid) return nullptr;
    // Held for the walk: the filter may read anything of them.
    std::vector<UnitObject> near;
    for (Unit* unit : grid->GetUnitsInRadius(from->GetCellIndex(), bounce_range_))
        if (unit != nullptr)
            if (UnitObject object = unit->GetUnitObject()) near.push_back(std::move(object));
    for (const UnitObject& candidate : near) {
        if (!CanBeTargeted(candidate)) continue;
        // Only a leap that finds a unit counts. The limit itself is not checked here, so callers
        // ask CanBounce first.
        ++bounces_current_;
        return candidate;
    }
    return nullptr;
}

bool TargetsBouncer::CanBeTargeted(const UnitObject& unit) const {
    Unit* candidate = GetUnit(unit);
    if (!candidate || candidate->IsDestroyed()) return false;
    auto targetable = candidate->GetService<Service_Targetable>();
    if (!targetable) return false;
    Service_TargetAcquirer* acquirer = callbacks_.GetTargetAcquirer ? callbacks_.GetTargetAcquirer() : nullptr;
    // A missing acquirer refuses every unit, whereas a missing filter below accepts them all.
    if (!acquirer || !acquirer->Equals(*targetable)) return false;
    if (single_bounce_mode_ && WasTargetedPreviously(unit)) return false;
    Service_TargetFilter* filter = callbacks_.GetTargetFilter ? callbacks_.GetTargetFilter() : nullptr;
    return !filter || filter->DoesTargetMeetRequirements(unit);
}

bool TargetsBouncer::WasTargetedPreviously(const UnitObject& unit) const {
    return std::find(bounced_units_.begin(), bounced_units_.end(), unit) != bounced_units_.end();
}

void RunChain(const UnitObject& target, zun::Vector start, TargetsBouncer& bouncer, const ChainStrike& strike) {
    strike(start, target);
    RunBounces(target, bouncer, strike);
}

void RunBounces(const UnitObject& target, TargetsBouncer& bouncer, const ChainStrike& strike) {
    // Each unit is held until the chain has left it: a strike may destroy it.
    UnitObject current = target;
    while (bouncer.CanBounce()) {
        UnitObject next = bouncer.GetNextTarget(current);
        if (!next) return;
        Unit* last = GetUnit(current);
        // The leap starts where the last unit is now, after its strike; if its script has gone,
        // the held object still gives a place.
        strike(last ? last->GetPosition() : current->GetPosition(), next);
        current = std::move(next);
    }
}

}  // namespace game
