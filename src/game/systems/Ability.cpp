/*
 * Implements what abilities share and the two kinds there are. The constructor reads the cooldown
 * and charges from the ability's record, `Announce` obtains the broadcasters, and from then on the
 * button drives the ability through its virtual methods. The ray passes through an armed state
 * between the press and a click on the grid, while the stealth acts within the press. Both call
 * `StartCooldown` at the moment they take effect.
 */
#include "game/systems/Ability.h"

#include "game/units/services/combat/Shooting.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitLifeEvents.h"

namespace game {
namespace {

constexpr const char* kCooldown = "Cooldown";
constexpr const char* kCharges = "Charges";
constexpr const char* kPlayer = "Player";

}  // namespace

Ability::Ability(std::string name, AbilityCallbacks callbacks)
    : ISystem(std::move(name)), callbacks_(std::move(callbacks)) {
    zun::DataPtr abilities = callbacks_.GetAbilityData ? callbacks_.GetAbilityData() : nullptr;
    zun::DataPtr record = abilities ? abilities->GetData(GetKey()) : nullptr;
    zun::Assert(record && record->HasValue(kCooldown), "an ability's record needs a Cooldown: " + GetKey());
    // Should execution go on past the assertion without a record, the cooldown stays 0 and the
    // charges stay unset.
    if (record) {
        SetCooldown(static_cast<int>(record->GetInt(kCooldown)));
        if (record->HasValue(kCharges)) SetCharges(static_cast<int>(record->GetInt(kCharges)));
    }
    On<UnitDestroyed>([this](const UnitDestroyed& event) { OnUnitDestroyed(event.unit); });
}

std::string Ability::GetKey() const {
    const std::string& name = GetName();
    // "RayAbility" gives "Ray". The size must exceed the suffix, so a system named just "Ability"
    // keeps its whole name instead of getting an empty key.
    if (name.size() > kSuffix.size() && name.ends_with(kSuffix)) return name.substr(0, name.size() - kSuffix.size());
    return name;
}

std::vector<std::string_view> Ability::GetReactionList() const {
    return {AbilityCreated::kName, AbilityBecameUnuseable::kName};
}

void Ability::Announce() {
    // The broadcasters have to be requested first, since the creation event goes out through one
    // of them. Without this callback the ability still exists but announces nothing.
    if (callbacks_.RequestReactionInvocators) triggers_ = callbacks_.RequestReactionInvocators(GetReactionList());
    if (triggers_.ability_created) triggers_.ability_created(AbilityCreated{.ability_system = shared_from_this()});
}

std::vector<UnitObject> Ability::GetUnitsByService(std::string_view service) const {
    return callbacks_.GetUnitsByService ? callbacks_.GetUnitsByService(service) : std::vector<UnitObject>{};
}

void Ability::StartCooldown() const {
    // The starter may belong to a button that has been removed meanwhile; the panel keeps it callable.
    if (start_cooldown_) {
        // The local copy stays alive even if the call leads to `SetCooldownHandler` and replaces
        // the member while the starter runs.
        auto start = start_cooldown_;
        start();
    }
}

void Ability::OnUnitDestroyed(const UnitObject& unit) {
    Unit* script = unit ? GetUnit(unit) : nullptr;
    if (!script || !script->GetService(GetKey())) return;
    // "UnitDestroyed" comes before the unit leaves the index: one entry left is the dying unit itself.
    if (GetUnitsByService(GetKey()).size() != 1) return;
    if (triggers_.ability_became_unuseable)
        triggers_.ability_became_unuseable(AbilityBecameUnuseable{.ability_system = GetName()});
}

RayAbility::RayAbility(AbilityCallbacks callbacks) : Ability(std::string(kName), std::move(callbacks)) {
    On<ClickedOnGrid>([this](const ClickedOnGrid& click) {
        if (activated_) Fire(click);
    });
}

void RayAbility::OnAbilityCancelled() {
    Ability::OnAbilityCancelled();
    // Disarms the ray, so the next click on the grid fires nothing and starts no cooldown.
    activated_ = false;
}

void RayAbility::Fire(const ClickedOnGrid& click) {
    // Disarming comes first, so one press gives one shot: further clicks do nothing until
    // `OnActivate` arms the ray again.
    activated_ = false;
    StartCooldown();
    for (const UnitObject& unit : GetUnitsByService(Service_Ray::kName)) {
        Unit* script = GetUnit(unit);
        auto ray = script ? script->GetService<Service_Ray>() : nullptr;
        // Launching does not depend on the service's enabled flag: nothing in play enables it.
        if (ray) ray->LaunchRayFromModules(click.target_position, click.shake_camera);
    }
}

StealthAbility::StealthAbility(AbilityCallbacks callbacks) : Ability(std::string(kName), std::move(callbacks)) {}

std::vector<std::string_view> StealthAbility::GetReactionList() const {
    std::vector<std::string_view> list = Ability::GetReactionList();
    // The event must be in the list for its broadcaster to be filled; without it `OnActivate`
    // would start the cooldown and hide nobody.
    list.push_back(ActivateStealthForTeam::kName);
    return list;
}

void StealthAbility::OnActivate() {
    StartCooldown();
    if (const auto& activate = GetReactionInvocators().activate_stealth_for_team)
        activate(ActivateStealthForTeam{.owner = kPlayer});
}

}  // namespace game
