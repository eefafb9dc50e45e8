// Answers the battle system's questions about whom a unit should fight and how far it must drive to do so. Only a
// base in battle mode has it ("TargetAcquiring"). It keeps no state: every answer is worked out from the base's
// current units, the flags of their targeting services, their weapons' filters and reaches, and is handed back,
// exactly once and before the event returns, through the callback that came with the request.
//
// - "LookingForNearestTarget": the nearest enemy a unit should go for, with the path to drive when it is out of reach.
// - "LookingForFilterCheckedTarget": the nearest unit that one weapon's filter accepts, to aim that weapon at.
// - "PathNeedsTrimming": a path cut back to the first cell from which a position is within reach.
//
// A unit sees a target when one of its switched-on acquirers holds every flag of the target's "Targetable" (a unit
// landing from a hovercraft carries "absolute", a hidden one "stealth", a mine "mine"). Owners play no part here: the
// weapons' filters tell friend from foe. A unit reaches a target when its shortest-reaching weapon does.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/entity/Entity.h"
#include "game/world/entity/TargetingEvents.h"
#include "zun/grid/SpatialGrid.h"
#include "zun/math/Vector.h"

namespace game {

class Grid;
class RangePolicy;
class Unit;

class System_TargetAcquiring : public ISystem {
public:
    using UnitList = std::shared_ptr<const std::vector<UnitObject>>;
    static constexpr std::string_view kName = "TargetAcquiring";

    struct Callbacks {
        // The base's units that carry every named service, in the order of the base's list for the first name. The
        // list is shared and stays as it was when asked: every search walks it, without a copy of its own.
        std::function<UnitList(const std::vector<std::string>& services)> GetUnitsByServices;
        std::function<Grid*()> GetGrid;
    };

    explicit System_TargetAcquiring(Callbacks callbacks);

    // The units with hit points and a "Targetable" that the searcher sees, itself left out, in the base's order.
    std::vector<UnitObject> GetAvailableTargets(const UnitObject& searcher) const;
    // Those of the targets that at least one filter accepts; none without a filter.
    static std::vector<UnitObject> GetFilteredTargets(const std::vector<TargetPredicate>& filters,
                                                      const std::vector<UnitObject>& targets);
    // The nearest target within reach of where the searcher stands, the earlier on equal distances.
    UnitObject GetNearestUnitInMinRangeRadius(const UnitObject& searcher, const std::vector<UnitObject>& targets) const;
    // The target cheapest to drive to, and the path (trimmed to the first firing position) when the searcher must
    // drive; no target when nothing is reachable, or when the searcher cannot drive and the target is out of reach.
    struct Found {
        UnitObject target;
        std::optional<zun::GridPath> path;
    };
    Found GetNearestUnitByPath(const UnitObject& searcher, const std::vector<UnitObject>& targets) const;
    // The searcher's shortest-reaching weapon reaches the target from where the searcher stands.
    bool CanUnitReachTarget(const UnitObject& searcher, const UnitObject& target) const;
    // Cuts the path after its first cell from whose centre the searcher's shortest-reaching weapon reaches the
    // position; a path none of whose cells reaches stays whole. In place, and returned.
    zun::GridPath& GetTrimmedPathToReachEnemy(zun::GridPath& path, const Unit& searcher, zun::Vector target) const;

    // Among the unit's weapons, the reach with the smallest (largest) maximum, the first met on equal maxima; none
    // for a unit without weapons.
    static std::shared_ptr<RangePolicy> GetLowestMaxRangePolicy(const Unit& unit);
    static std::shared_ptr<RangePolicy> GetMaxUnitRangePolicy(const Unit& unit);

private:
    void LookingForNearestTarget(const LookingForNearestTarget& request) const;
    void LookingForFilterCheckedTarget(const LookingForFilterCheckedTarget& request) const;
    void PathNeedsTrimming(const PathNeedsTrimming& request) const;
    // The base's units with hit points and a "Targetable", in the order of its hit-points list.
    // Never null.
    UnitList PotentialTargets() const;
    // The potential targets, other than the searcher, that `accept` lets through and its acquirers see.
    std::vector<UnitObject> SeenTargets(const UnitObject& searcher,
                                        const std::function<bool(const UnitObject&)>& accept) const;

    Callbacks callbacks_;
};

}  // namespace game
