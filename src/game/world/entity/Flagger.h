// Which unit may aim at which. Target visibility rests on counted text flags: "stealth" (raised while a stealth module
// hides a unit; the radar's acquirer starts with it), "mine" (raised on every mine, held by no acquirer, so mines are
// never aimed at) and "absolute" (raised while a unit lands from a hovercraft). A shooter may aim at a unit only when
// one of its enabled acquirers holds every flag of the unit's targetable. Counting lets several sources raise one flag
// independently. The filter is the weapon's own test of a candidate.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/world/entity/Entity.h"
#include "game/world/entity/UnitObject.h"

namespace game {

class Flagger {
public:
    using Flags = std::map<std::string, int, std::less<>>;

    void IncreaseFlagCounter(const std::string& flag) { ++flags_[flag]; }
    // A flag that is not held is left alone.
    void DecreaseFlagCounter(std::string_view flag);
    bool HasFlag(std::string_view flag) const { return flags_.find(flag) != flags_.end(); }
    // The live map: later changes show in it.
    const Flags& GetFlags() const { return flags_; }
    // True when every flag of the other is held here: a subset test, one way, true against no flags.
    bool Equals(const Flags& other) const;

private:
    Flags flags_;
};

// A service over a flagger: a platform's "Targetable", a weapon's or the radar's "TargetAcquirer". It starts enabled.
class IFlagable : public IService {
public:
    IFlagable(std::string name, std::shared_ptr<Flagger> flagger);

    void IncreaseFlagCounter(const std::string& flag) { flagger_->IncreaseFlagCounter(flag); }
    void DecreaseFlagCounter(std::string_view flag) { flagger_->DecreaseFlagCounter(flag); }
    const Flagger::Flags& GetFlags() const { return flagger_->GetFlags(); }
    bool HasFlag(std::string_view flag) const { return flagger_->HasFlag(flag); }
    // Every flag of the other is held here (an acquirer asks with the target's targetable).
    bool Equals(const IFlagable& other) const { return flagger_->Equals(other.GetFlags()); }
    const std::shared_ptr<Flagger>& GetFlagger() const { return flagger_; }

private:
    std::shared_ptr<Flagger> flagger_;
};

class Service_Targetable : public IFlagable {
public:
    static constexpr std::string_view kName = "Targetable";
    explicit Service_Targetable(std::shared_ptr<Flagger> flagger) : IFlagable(std::string(kName), std::move(flagger)) {}
};

class Service_TargetAcquirer : public IFlagable {
public:
    static constexpr std::string_view kName = "TargetAcquirer";
    explicit Service_TargetAcquirer(std::shared_ptr<Flagger> flagger)
        : IFlagable(std::string(kName), std::move(flagger)) {}
};

// A weapon's second test of a candidate, after the flags: another owner, a hurt friend, a live shield. A switched-off
// filter accepts every target.
class Service_TargetFilter : public IService {
public:
    static constexpr std::string_view kName = "TargetFilter";
    explicit Service_TargetFilter(TargetPredicate on_check_if_target_meets_requirements)
        : IService(std::string(kName)), predicate_(std::move(on_check_if_target_meets_requirements)) {}

    bool DoesTargetMeetRequirements(const UnitObject& target) const;

private:
    TargetPredicate predicate_;
};

}  // namespace game
