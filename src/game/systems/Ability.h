// The abilities that squads bring into a battle: a unit with a "Ray" service gives the player the ray, one with a
// "Stealth" service the stealth. An ability is a system of the enemy base, registered under its own name
// ("RayAbility", "StealthAbility"); its key, the name without "Ability", names its record in the game parameters'
// "Abilities" (a whole "Cooldown" in seconds and optional "Charges"), its icon and the service that brings it.
//
// An ability comes to life in two steps: `Make` constructs it and then announces it with "AbilityCreated", which the
// interface system turns into a button, before the manager adds it to the base. The button hands the ability a
// cooldown starter on every press.
//
// The ray is armed by a press and fired by the next tap on the enemy base, at every ray carrier of the base at once
// (the defender's too); the stealth fires at the press and hides every stealth carrier of the player.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/entity/AbilityEvents.h"
#include "game/world/entity/BattleEvents.h"
#include "game/world/entity/Entity.h"
#include "zun/data/DataStorage.h"

namespace game {

// One broadcaster per event an ability fires; only those that the ability asked for are filled.
struct AbilityTriggers {
    std::function<void(const AbilityCreated&)> ability_created;
    std::function<void(const AbilityBecameUnuseable&)> ability_became_unuseable;
    std::function<void(const ActivateStealthForTeam&)> activate_stealth_for_team;
};

struct AbilityCallbacks {
    // The "Abilities" record of the game parameters.
    std::function<zun::DataPtr()> GetAbilityData;
    // The base's units carrying the service, in the order they were indexed.
    std::function<std::vector<UnitObject>(std::string_view service)> GetUnitsByService;
    // Broadcasters on the base for the listed event names.
    std::function<AbilityTriggers(const std::vector<std::string_view>& events)> RequestReactionInvocators;
};

class Ability : public ISystem, public std::enable_shared_from_this<Ability> {
public:
    static constexpr std::string_view kSuffix = "Ability";

    // Constructs the ability and announces it. The announcement needs the whole object (its event list and its
    // shared handle), which a constructor cannot give.
    template <class A>
    static std::shared_ptr<A> Make(const AbilityCallbacks& callbacks) {
        auto ability = std::make_shared<A>(callbacks);
        ability->Announce();
        return ability;
    }

    // "Ray", "Stealth".
    std::string GetKey() const;
    const AbilityTriggers& GetReactionInvocators() const { return triggers_; }
    void SetCharges(int charges) { charges_ = charges; }
    std::optional<int> GetCharges() const { return charges_; }
    void SetCooldown(int cooldown) { cooldown_ = cooldown; }
    int GetCooldown() const { return cooldown_; }
    // The button's cooldown starter, kept from the last press.
    void SetCooldownHandler(std::function<void()> start_cooldown) { start_cooldown_ = std::move(start_cooldown); }

    virtual void OnActivate() {}
    virtual void OnCooldownFinish() {}
    virtual void OnAbilityCancelled() {}

protected:
    Ability(std::string name, AbilityCallbacks callbacks);

    // The names of the events this ability fires; a subclass appends its own.
    virtual std::vector<std::string_view> GetReactionList() const;
    std::vector<UnitObject> GetUnitsByService(std::string_view service) const;
    void StartCooldown() const;

private:
    void Announce();
    void OnUnitDestroyed(const UnitObject& unit);

    AbilityCallbacks callbacks_;
    std::optional<int> charges_;
    int cooldown_ = 0;
    AbilityTriggers triggers_;
    std::function<void()> start_cooldown_;
};

class RayAbility : public Ability {
public:
    static constexpr std::string_view kName = "RayAbility";
    explicit RayAbility(AbilityCallbacks callbacks);

    bool IsAbilityActivated() const { return activated_; }
    void OnActivate() override { activated_ = true; }
    void OnAbilityCancelled() override;

private:
    void Fire(const ClickedOnGrid& click);

    bool activated_ = false;
};

class StealthAbility : public Ability {
public:
    static constexpr std::string_view kName = "StealthAbility";
    explicit StealthAbility(AbilityCallbacks callbacks);

    void OnActivate() override;

protected:
    std::vector<std::string_view> GetReactionList() const override;
};

}  // namespace game
