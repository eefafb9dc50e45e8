/*
 * Subscribes to landings when a battle starts, drops the subscription when it ends, and in between
 * matches the keys of the ability data against each landed squad. `CreateAbilities` decides which
 * abilities are due and `MakeAbility` picks the class.
 */
#include "game/systems/System_AbilityManager.h"

#include "game/world/entity/Unit.h"

namespace game {

System_AbilityManager::System_AbilityManager(Callbacks callbacks)
    : ISystem(std::string(kName)), callbacks_(std::move(callbacks)) {
    // These two are later called without a test, so they must be set; `GetAbilityData` may be
    // empty and is checked at its use.
    zun::Assert(callbacks_.AddAbilitySystem && callbacks_.IsAbilitySystemPresent,
                "the ability manager adds its abilities to the base");
    On<BattleStart>([this](const BattleStart&) {
        On<UnitsDeployed>([this](const UnitsDeployed& squad) { CreateAbilities(squad); });
    });
    On<BattleEnd>([this](const BattleEnd&) { Off<UnitsDeployed>(); });
}

void System_AbilityManager::CreateAbilities(const UnitsDeployed& squad) {
    if (squad.units.empty()) return;
    Unit* prototype = GetUnit(squad.units.front());
    zun::DataPtr abilities = callbacks_.ability.GetAbilityData ? callbacks_.ability.GetAbilityData() : nullptr;
    if (!prototype || !abilities) return;
    for (const std::string& key : abilities->GetDataKeys()) {
        if (!prototype->GetService(key)) continue;
        // One key serves three lookups: "Stealth" is the record, the service on the unit and, with
        // the suffix, the system "StealthAbility".
        if (callbacks_.IsAbilitySystemPresent(key + std::string(Ability::kSuffix))) continue;
        // Announced first, added after: the button is made while the ability is not yet one of the base's systems.
        if (std::shared_ptr<Ability> ability = MakeAbility(key)) callbacks_.AddAbilitySystem(ability);
    }
}

std::shared_ptr<Ability> System_AbilityManager::MakeAbility(std::string_view key) const {
    if (key == "Ray") return Ability::Make<RayAbility>(callbacks_.ability);
    if (key == "Stealth") return Ability::Make<StealthAbility>(callbacks_.ability);
    // A key with a record but no class here is skipped by the caller, so a new ability needs a
    // branch above as well as its data.
    return nullptr;
}

}  // namespace game
