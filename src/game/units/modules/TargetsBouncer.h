// How a discharge leaps on from unit to unit. A `TargetsBouncer` lives for one shot: asked for the next unit after
// the one just struck, it looks at the units of the grid within `bounce_range` cells of that unit, in the grid's order
// (layer by layer, then child order; not the nearest first), and takes the first one that the weapon's own acquirer
// sees, that its own filter accepts and that this shot has not struck yet. It leaps at most `bounces_max` times.
// Units already destroyed, which stay on the grid a moment, are passed over.
#pragma once

#include <functional>
#include <vector>

#include "game/world/entity/Flagger.h"
#include "game/world/entity/UnitObject.h"
#include "zun/math/Vector.h"

namespace game {

class Grid;

class TargetsBouncer {
public:
    struct Callbacks {
        std::function<Grid*()> GetGrid;
        // The weapon's own services; a chain asks no other acquirer (a radar on the unit does not help it).
        std::function<Service_TargetAcquirer*()> GetTargetAcquirer;
        std::function<Service_TargetFilter*()> GetTargetFilter;
    };

    TargetsBouncer(Callbacks callbacks, int bounces_max, int bounce_range, bool single_bounce_mode);

    bool CanBounce() const { return bounces_current_ < bounces_max_; }
    // Records `current` as struck and answers the next unit of the chain, or none.
    UnitObject GetNextTarget(const UnitObject& current);

private:
    bool CanBeTargeted(const UnitObject& unit) const;
    bool WasTargetedPreviously(const UnitObject& unit) const;

    Callbacks callbacks_;
    int bounces_max_;
    int bounce_range_;
    bool single_bounce_mode_;
    int bounces_current_ = 0;
    std::vector<UnitObject> bounced_units_;
};

// Strikes the target, then asks the bouncer for each further unit and strikes it from the last one's position, all in
// this call. `strike` gets the point the discharge comes from and the unit it hits.
using ChainStrike = std::function<void(zun::Vector from, const UnitObject& unit)>;
void RunChain(const UnitObject& target, zun::Vector start, TargetsBouncer& bouncer, const ChainStrike& strike);
// Only the leaps after `target`, which has been struck already.
void RunBounces(const UnitObject& target, TargetsBouncer& bouncer, const ChainStrike& strike);

}  // namespace game
