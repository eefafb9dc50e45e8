/*
 * Puts into the base's slots a factory that builds a SquadDeployment for a battle mode, together
 * with the callbacks that deployment works through. The callbacks hold a getter instead of a base
 * pointer and look up the base, and the panel where they need it, again on each call. A null from
 * either lookup ends the call early.
 */
#include "game/base/LandingWiring.h"

#include <memory>
#include <string>

#include "game/base/Base.h"
#include "game/battle/SpecialArea.h"
#include "game/battle/SquadDeployment.h"
#include "game/ui/battle/BattlePanel.h"

namespace game::landing_wiring {

namespace {

// Yields null for a null base as well as for a missing panel, so callers can pass the getter's
// result straight in and test once.
ui::BattlePanel* PanelOf(Base* base) {
    zun::ObjectPtr panel =
        base ? base->GetObject()->GetChild(std::string(Base::kBaseUI) + "->" + ui::kBattlePanelName) : nullptr;
    return panel ? panel->GetScript<ui::BattlePanel>() : nullptr;
}

SquadDeployment::Callbacks DeploymentCallbacks(const std::function<Base*()>& self) {
    return {
        .AddSquadButton = [self](SquadButtonSkill skill, SquadDeployment::OnSquadActivate on_activate,
                                 std::function<void(const zun::ObjectPtr&)> on_cooldown_finish) -> zun::ObjectPtr {
            // The panel is checked before anything is moved; with no panel the deployment gets a
            // null button, which SetButtonEnabled below tolerates.
            ui::BattlePanel* panel = PanelOf(self());
            if (!panel) return nullptr;
            ui::SkillData data{.name = skill.name, .icon = skill.icon, .cooldown = skill.cooldown, .charges = {}};
            return panel->AddSquadButton(std::move(data), std::move(on_activate), std::move(on_cooldown_finish));
        },
        .RemoveActivatedButtonAnimation =
            [self] {
                if (ui::BattlePanel* panel = PanelOf(self())) panel->RemoveActivatedButtonAnimation();
            },
        .SetButtonEnabled =
            [](const zun::ObjectPtr& button, bool enabled) {
                // Works on the button it is given, so it needs neither the base nor the panel.
                if (auto* script = button ? button->GetScript<ui::AbilityButton>() : nullptr)
                    script->SetEnabled(enabled);
            },
        .CreateSpecialArea = [self]() -> std::shared_ptr<SpecialArea> {
            Base* base = self();
            return base ? base->CreateSpecialArea() : nullptr;
        },
    };
}

}  // namespace

// The factory captures the getter by value and not `base` itself, so it may outlive this call.
// Installing again replaces the earlier factory.
void Install(Base& base) {
    std::function<Base*()> self = base.Getter();
    Base::Slots& slots = base.GetSlots();
    slots.MakeBattleDeployment = [self](BattleMode& mode) -> std::unique_ptr<IBattleDeployment> {
        return std::make_unique<SquadDeployment>(mode, DeploymentCallbacks(self));
    };
}

}  // namespace game::landing_wiring
