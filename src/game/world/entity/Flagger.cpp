/*
 * Keeps the counted flags and answers the two targeting questions: whether one flag set covers
 * another, and whether a filter accepts a candidate.
 */
#include "game/world/entity/Flagger.h"

#include "zun/core/Debug.h"

namespace game {

void Flagger::DecreaseFlagCounter(std::string_view flag) {
    auto it = flags_.find(flag);
    if (it == flags_.end()) return;
    // HasFlag tests presence, not the count, so a flag must leave the map at zero: 2 to 1 keeps
    // it, 1 to 0 erases it.
    if (--it->second <= 0) flags_.erase(it);
}

bool Flagger::Equals(const Flags& other) const {
    // Counts are ignored: one "stealth" here covers three there.
    for (const auto& [flag, count] : other)
        if (!HasFlag(flag)) return false;
    return true;
}

// Services given the same flagger share its counts; null gets a fresh one.
IFlagable::IFlagable(std::string name, std::shared_ptr<Flagger> flagger)
    : IService(std::move(name)), flagger_(flagger ? std::move(flagger) : std::make_shared<Flagger>()) {}

bool Service_TargetFilter::DoesTargetMeetRequirements(const UnitObject& target) const {
    if (!IsEnabled()) return true;
    return predicate_ ? predicate_(target) : true;
}

}  // namespace game
