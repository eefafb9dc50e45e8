// Makes the abilities of a battle. When a squad lands, its first unit stands for the squad (a squad is one unit
// scheme): for every ability of the game parameters whose service that unit carries, the ability is made and added to
// the base, unless the base has it already. An ability is thus made once per battle, however many squads bring it.
// It listens to landings only between "BattleStart" and "BattleEnd".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/systems/Ability.h"
#include "game/world/entity/BattleEvents.h"

namespace game {

class System_AbilityManager : public ISystem {
public:
    static constexpr std::string_view kName = "AbilityManager";

    struct Callbacks {
        AbilityCallbacks ability;
        // Adds a system to the base; one of the same name is replaced.
        std::function<void(std::shared_ptr<ISystem> system)> AddAbilitySystem;
        std::function<bool(std::string_view system_name)> IsAbilitySystemPresent;
    };

    explicit System_AbilityManager(Callbacks callbacks);

private:
    void CreateAbilities(const UnitsDeployed& squad);
    std::shared_ptr<Ability> MakeAbility(std::string_view key) const;

    Callbacks callbacks_;
};

}  // namespace game
