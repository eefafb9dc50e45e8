/*
 * Carries ability events to the battle panel and button events back to the ability. The panel is
 * fetched anew for each event and not kept, and each of its functions is tested before use, so an
 * event that finds no panel has no effect. `CreateButton` sets up the way back, with three
 * callbacks given to the button.
 */
#include "game/systems/System_AbilityUI.h"

#include "game/systems/Ability.h"
#include "game/world/entity/AbilityEvents.h"

namespace game {

System_AbilityUI::System_AbilityUI(Callbacks callbacks)
    : ISystem(std::string(kName)), callbacks_(std::move(callbacks)) {
    zun::Assert(static_cast<bool>(callbacks_.GetBattlePanelHandler), "the ability buttons need the battle panel");
    On<AbilityCreated>([this](const AbilityCreated& event) { CreateButton(event.ability_system); });
    On<AbilityChangedState>([this](const AbilityChangedState& event) {
        AbilityPanel panel = callbacks_.GetBattlePanelHandler();
        if (panel.SetAbilityButtonEnabled) panel.SetAbilityButtonEnabled(event.ability, event.enabled);
    });
    On<AbilityBecameUnuseable>([this](const AbilityBecameUnuseable& event) {
        AbilityPanel panel = callbacks_.GetBattlePanelHandler();
        if (panel.RemoveAbilityButton) panel.RemoveAbilityButton(event.ability_system);
    });
}

void System_AbilityUI::CreateButton(const std::shared_ptr<ISystem>& system) {
    // The event carries a general system; one that is not an `Ability`, or a null one, gets no
    // button.
    auto ability = std::dynamic_pointer_cast<Ability>(system);
    if (!ability) return;
    AbilityPanel panel = callbacks_.GetBattlePanelHandler();
    if (!panel.TryAddAbilityButton) return;
    // The values are copied at this moment. The name is the full system name, "RayAbility", by
    // which the ability's later removal event finds the button, while the icon is looked up by the
    // key, "Ray".
    AbilityButtonData data{
        .name = ability->GetName(),
        .charges = ability->GetCharges(),
        .cooldown = static_cast<double>(ability->GetCooldown()),
        .icon = zun::CreateObject(kIconFolder + ability->GetKey()),
    };
    // The button lives on the panel, which may outlive the base's systems: it holds the ability weakly.
    std::weak_ptr<Ability> weak = ability;
    panel.TryAddAbilityButton(
        std::move(data),
        [weak](std::function<void()> start_cooldown) {
            if (auto held = weak.lock()) {
                // The starter must be stored before `OnActivate`, because the stealth starts its
                // cooldown inside that call; the other way round it would use the starter of an
                // earlier press, or none.
                held->SetCooldownHandler(std::move(start_cooldown));
                held->OnActivate();
            }
        },
        [weak] {
            if (auto held = weak.lock()) held->OnCooldownFinish();
        },
        [weak] {
            if (auto held = weak.lock()) held->OnAbilityCancelled();
        });
}

}  // namespace game
