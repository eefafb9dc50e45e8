/*
 * Answers three requests: the nearest target for a unit, the nearest one that passes a given
 * filter, and the shortening of a path to the point where the unit can shoot. Each handler works
 * on the spot and hands its result to the request's callback, with an empty target when nothing
 * was found. The nearest-target search first looks for something the unit can hit from where it
 * stands, and only then asks the grid for a target by path. Candidates come from PotentialTargets,
 * and the reach used for stopping is that of the weapon with the lowest maximum range.
 */
#include "game/systems/System_TargetAcquiring.h"

#include <algorithm>
#include <utility>

#include "game/units/services/combat/Shooting.h"
#include "game/world/components/ObjectPlatform.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/CommonServices.h"
#include "game/world/entity/Flagger.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Grid.h"
#include "toolbox/Profiler.h"
#include "zun/core/Debug.h"

namespace game {

namespace {

// Each predicate holds its own shared pointer to the filter service, so it stays usable even if
// the unit drops the service while the list is in use.
std::vector<TargetPredicate> FiltersOf(const Unit& unit) {
    std::vector<TargetPredicate> filters;
    for (const auto& filter : unit.GetServices<Service_TargetFilter>()) {
        filters.push_back([filter](const UnitObject& target) { return filter->DoesTargetMeetRequirements(target); });
    }
    return filters;
}

bool CanDrive(const Unit& unit) {
    return !unit.GetComponentsWithServices(
                    {std::string(Service_PathFinding::kName), std::string(Service_PathMoving::kName)})
                .empty();
}

// Units whose platform is not an ObjectPlatform, or that have no platform, are costed as ground
// units.
CellCosts CellCostsOf(const Unit& unit) {
    std::shared_ptr<IPlatform> platform = unit.GetPlatform();
    if (auto* object_platform = dynamic_cast<ObjectPlatform*>(platform.get()))
        return object_platform->GetPlatformCellCosts();
    return GetGroundCellCosts();
}

// Among the unit's weapons, the reach that `better` prefers, the first met on a tie.
template <class Better>
std::shared_ptr<RangePolicy> PickRangePolicy(const Unit& unit, Better better) {
    std::shared_ptr<RangePolicy> chosen;
    for (const auto& shooting : unit.GetServices<Service_Shooting>()) {
        const std::shared_ptr<RangePolicy>& policy = shooting->GetRangePolicy();
        // The first policy met is taken without a comparison, so the result is null only when no
        // weapon has a policy. With ranges 300, 100 and 100, "less than" ends on the first 100 and
        // "greater than" stays on 300.
        if (policy && (!chosen || better(policy->GetMaxRange(), chosen->GetMaxRange()))) chosen = policy;
    }
    return chosen;
}

// The units' positions (a unit's is its object's), an empty entry at the origin.
std::vector<zun::Vector> PositionsOf(const std::vector<UnitObject>& units) {
    std::vector<zun::Vector> positions;
    positions.reserve(units.size());
    // Empty entries get a placeholder rather than being left out, because the searches read
    // positions by the same index as the units.
    for (const UnitObject& unit : units) positions.push_back(unit ? unit->GetPosition() : zun::Vector{});
    return positions;
}

}  // namespace

System_TargetAcquiring::System_TargetAcquiring(Callbacks callbacks)
    : ISystem(std::string(kName)), callbacks_(std::move(callbacks)) {
    On<game::LookingForNearestTarget>([this](const auto& request) { LookingForNearestTarget(request); });
    On<game::LookingForFilterCheckedTarget>([this](const auto& request) { LookingForFilterCheckedTarget(request); });
    On<game::PathNeedsTrimming>([this](const auto& request) { PathNeedsTrimming(request); });
}

// ---- The three requests

void System_TargetAcquiring::LookingForNearestTarget(const game::LookingForNearestTarget& request) const {
    toolbox::profiler::Begin("System_TargetAcquiring:_LookingForNearestTargetHandler");
    Found found;
    Unit* searcher = GetUnit(request.searcher);
    if (searcher && callbacks_.GetUnitsByServices) {
        const std::vector<TargetPredicate> filters = FiltersOf(*searcher);
        // This pointer keeps the list alive for the whole search; `potential` is only a reference
        // into it.
        const UnitList potential_list = PotentialTargets();
        const std::vector<UnitObject>& potential = *potential_list;
        // The positions in a walk of their own: they are the misses of the search, and one after the other they
        // overlap. A target's unit is looked up only when its distance could make it the choice.
        const std::vector<zun::Vector> positions = PositionsOf(potential);
        const auto acquirers = searcher->GetServices<Service_TargetAcquirer>();
        const auto is_candidate = [&](const UnitObject& object, const Unit& target) {
            // One accepting filter is enough, but a searcher with no filter accepts nobody and so
            // finds no target by either route. The acquirers are asked second, after a filter has
            // agreed.
            return std::ranges::any_of(filters,
                                       [&object](const TargetPredicate& filter) { return filter && filter(object); }) &&
                   AcquirersSeeTarget(acquirers, target);
        };
        // The nearest candidate within reach: the reach and the distance are cheap, so the filters and acquirers
        // are asked only of a target that would be nearer than the best so far (the earlier wins on a tie).
        if (std::shared_ptr<RangePolicy> policy = GetLowestMaxRangePolicy(*searcher)) {
            const zun::Vector position = searcher->GetPosition();
            double best = 0;
            for (std::size_t k = 0; k < potential.size(); ++k) {
                const UnitObject& object = potential[k];
                if (!object || object == request.searcher) continue;
                const zun::Vector aim = positions[k];
                if (!policy->CanReach(aim, position)) continue;
                // Squared lengths order targets just as lengths do and save the root. For targets
                // in reach at squared distances 25, 16 and 16, the second replaces the first and
                // the third is skipped as not nearer.
                const double distance = (aim - position).LengthSquared();
                if (found.target && distance >= best) continue;
                Unit* target = GetUnit(object);
                if (!target || !is_candidate(object, *target)) continue;
                found.target = object;
                best = distance;
            }
        }
        // Reached when nothing acceptable can be hit from here. All the acceptable targets are
        // gathered this time, since which of them is nearest by path is for the grid to decide.
        if (!found.target) {
            std::vector<UnitObject> candidates;
            for (std::size_t k = 0; k < potential.size(); ++k) {
                Unit* target = GetUnit(potential[k]);
                if (target && target != searcher && is_candidate(potential[k], *target))
                    candidates.push_back(potential[k]);
            }
            if (!candidates.empty()) found = GetNearestUnitByPath(request.searcher, candidates);
        }
    }
    toolbox::profiler::End();
    // Called after the profiler section is closed, so the receiver's work is not counted as search
    // time. It is called even without a target, so the requester can tell that the search is over.
    if (request.on_target_found) request.on_target_found(found.target, std::move(found.path));
}

void System_TargetAcquiring::LookingForFilterCheckedTarget(const game::LookingForFilterCheckedTarget& request) const {
    UnitObject nearest;
    Unit* searcher = GetUnit(request.searcher);
    // Unlike the nearest-target search, this one tests neither weapon reach nor the unit's own
    // filter services: the request's filter and the acquirers decide, and the answer may lie out
    // of range.
    if (searcher && request.filter && callbacks_.GetUnitsByServices) {
        const zun::Vector position = searcher->GetPosition();
        const auto acquirers = searcher->GetServices<Service_TargetAcquirer>();
        double best = 0;
        // The distance first: the filter and the acquirers are asked only of a target nearer than the best so far.
        const UnitList potential_list = PotentialTargets();
        const std::vector<UnitObject>& potential = *potential_list;
        const std::vector<zun::Vector> positions = PositionsOf(potential);
        for (std::size_t k = 0; k < potential.size(); ++k) {
            const UnitObject& object = potential[k];
            if (!object || object == request.searcher) continue;
            const double distance = (positions[k] - position).LengthSquared();
            if (nearest && distance >= best) continue;
            Unit* target = GetUnit(object);
            if (!target || !request.filter(object) || !AcquirersSeeTarget(acquirers, *target)) continue;
            nearest = object;
            best = distance;
        }
    }
    if (request.answer) request.answer(nearest);
}

void System_TargetAcquiring::PathNeedsTrimming(const game::PathNeedsTrimming& request) const {
    // A copy is trimmed, so the path in the request stays as it was. If the unit is gone, the copy
    // is handed back untrimmed.
    zun::GridPath path = request.path;
    if (Unit* searcher = GetUnit(request.unit)) GetTrimmedPathToReachEnemy(path, *searcher, request.target_position);
    if (request.on_path_trimmed) request.on_path_trimmed(std::move(path));
}

// ---- Candidates

System_TargetAcquiring::UnitList System_TargetAcquiring::PotentialTargets() const {
    // Built on the first call and reused, so a search does not create the two names again.
    static const std::vector<std::string> kServices{std::string(Service_HP::kName),
                                                    std::string(Service_Targetable::kName)};
    UnitList units = callbacks_.GetUnitsByServices ? callbacks_.GetUnitsByServices(kServices) : nullptr;
    // The result is never null, so callers dereference it without a test. A missing callback or a
    // null answer becomes an empty list.
    return units ? units : std::make_shared<const std::vector<UnitObject>>();
}

std::vector<UnitObject> System_TargetAcquiring::SeenTargets(
    const UnitObject& searcher_object, const std::function<bool(const UnitObject&)>& accept) const {
    std::vector<UnitObject> targets;
    Unit* searcher = GetUnit(searcher_object);
    zun::Assert(searcher != nullptr, "a target search needs a searching unit");
    if (!searcher || !callbacks_.GetUnitsByServices) return targets;
    // The searcher's acquirers are the same for every candidate.
    const auto acquirers = searcher->GetServices<Service_TargetAcquirer>();
    const UnitList potential = PotentialTargets();
    for (const UnitObject& object : *potential) {
        Unit* target = GetUnit(object);
        if (!target || target == searcher) continue;
        // The caller's condition is asked first, and the acquirers only about targets that pass
        // it.
        if (accept(object) && AcquirersSeeTarget(acquirers, *target)) targets.push_back(object);
    }
    return targets;
}

std::vector<UnitObject> System_TargetAcquiring::GetAvailableTargets(const UnitObject& searcher_object) const {
    return SeenTargets(searcher_object, [](const UnitObject&) { return true; });
}

std::vector<UnitObject> System_TargetAcquiring::GetFilteredTargets(const std::vector<TargetPredicate>& filters,
                                                                   const std::vector<UnitObject>& targets) {
    std::vector<UnitObject> accepted;
    for (const UnitObject& target : targets) {
        for (const TargetPredicate& filter : filters) {
            if (filter && filter(target)) {
                accepted.push_back(target);
                // One filter is enough; without the break a target that passes two filters would
                // be listed twice.
                break;
            }
        }
    }
    return accepted;
}

UnitObject System_TargetAcquiring::GetNearestUnitInMinRangeRadius(const UnitObject& searcher_object,
                                                                  const std::vector<UnitObject>& targets) const {
    Unit* searcher = GetUnit(searcher_object);
    if (!searcher) return nullptr;
    UnitObject nearest;
    double best = 0;
    for (const UnitObject& target : targets) {
        if (!CanUnitReachTarget(searcher_object, target)) continue;
        // The target's unit needs no null test here, because CanUnitReachTarget has already
        // refused a target without one.
        const double distance = (GetUnit(target)->GetPosition() - searcher->GetPosition()).LengthSquared();
        if (!nearest || distance < best) {
            nearest = target;
            best = distance;
        }
    }
    return nearest;
}

System_TargetAcquiring::Found System_TargetAcquiring::GetNearestUnitByPath(
    const UnitObject& searcher_object, const std::vector<UnitObject>& targets) const {
    Unit* searcher = GetUnit(searcher_object);
    Grid* grid = callbacks_.GetGrid ? callbacks_.GetGrid() : nullptr;
    if (!searcher || !grid) return {};
    std::vector<Unit*> units;
    for (const UnitObject& target : targets) units.push_back(GetUnit(target));
    const std::vector<std::shared_ptr<Service_Shooting>> weapons = searcher->GetServices<Service_Shooting>();
    // Reach tests are distance tests (CanReach of Damage.h): none passes beyond its policy's greatest range.
    double max_reach = 0;
    // The widest range of all the weapons bounds the search, since CanShootFrom below accepts a
    // cell from which any weapon reaches. With ranges 100 and 300 the bound is 300. Taking the
    // lowest would cut off cells that the longer weapon can use.
    for (const auto& weapon : weapons)
        if (weapon->GetRangePolicy()) max_reach = std::max(max_reach, weapon->GetRangePolicy()->GetMaxRange());
    // CanShootFrom refers to the local `weapons`, so this description must not be kept beyond this
    // call.
    const PathSearcher search{
        .costs = CellCostsOf(*searcher),
        .can_move = searcher->GetService<Service_PathMoving>() != nullptr,
        .CanShootFrom =
            [&weapons](zun::Vector target, zun::Vector from) {
                for (const auto& weapon : weapons)
                    if (weapon->GetRangePolicy() && weapon->GetRangePolicy()->CanReach(target, from)) return true;
                return false;
            },
        .max_reach = max_reach,
    };
    std::optional<UnitByPath> by_path = grid->GetNearestUnitByPath(units, *searcher, search);
    if (!by_path || !by_path->unit) return {};
    UnitObject target = by_path->unit->GetUnitObject();
    // A target that can be hit from the current position is returned without a path, which tells
    // the receiver that no driving is needed.
    if (CanUnitReachTarget(searcher_object, target)) return {.target = target, .path = std::nullopt};
    // A target out of reach is of no use to a unit that cannot drive, so the answer is empty
    // rather than a target with a path it cannot follow.
    if (!CanDrive(*searcher)) return {};
    GetTrimmedPathToReachEnemy(by_path->path, *searcher, by_path->unit->GetPosition());
    return {.target = target, .path = std::move(by_path->path)};
}

// ---- Reach

bool System_TargetAcquiring::CanUnitReachTarget(const UnitObject& searcher_object, const UnitObject& target) const {
    Unit* searcher = GetUnit(searcher_object);
    Unit* aimed = GetUnit(target);
    if (!searcher || !aimed) return false;
    // Reach is judged by the weapon with the lowest maximum range, not by whichever weapon reaches
    // furthest. A unit without a weapon reaches nothing.
    std::shared_ptr<RangePolicy> policy = GetLowestMaxRangePolicy(*searcher);
    return policy && policy->CanReach(aimed->GetPosition(), searcher->GetPosition());
}

// Shortens the caller's path in place and returns the same object. An empty path returns before
// the weapon check, so a unit without a weapon does not trip the assert on it.
zun::GridPath& System_TargetAcquiring::GetTrimmedPathToReachEnemy(zun::GridPath& path, const Unit& searcher,
                                                                  zun::Vector target) const {
    if (path.empty()) return path;
    Grid* grid = callbacks_.GetGrid ? callbacks_.GetGrid() : nullptr;
    std::shared_ptr<RangePolicy> policy = GetLowestMaxRangePolicy(searcher);
    zun::Assert(policy != nullptr, "trimming a path needs a unit with a weapon");
    if (!policy || !grid) return path;
    // Path cells are indices in the grid of the unit's own resolution, so the same size must be
    // used to turn them into positions.
    const int cell_size = searcher.GetGridResolution().value_or(1);
    for (std::size_t n = 0; n < path.size(); ++n) {
        if (!grid->IsCellExists(cell_size, path[n])) continue;
        if (policy->CanReach(target, grid->GetPositionByCellIndex(cell_size, path[n]))) {
            // The first cell from which the target is in reach is kept as the last one: if that is
            // index 3 of a path of 6 cells, 4 remain. When no cell is in reach, the path keeps its
            // full length.
            path.resize(n + 1);
            break;
        }
    }
    return path;
}

// This choice sets where a unit stops and what counts as in reach, so changing it alters both the
// direct search and the trimming.
std::shared_ptr<RangePolicy> System_TargetAcquiring::GetLowestMaxRangePolicy(const Unit& unit) {
    return PickRangePolicy(unit, [](double candidate, double chosen) { return candidate < chosen; });
}

std::shared_ptr<RangePolicy> System_TargetAcquiring::GetMaxUnitRangePolicy(const Unit& unit) {
    return PickRangePolicy(unit, [](double candidate, double chosen) { return candidate > chosen; });
}

}  // namespace game
