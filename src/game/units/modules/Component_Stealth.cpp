/*
 * Carries out a unit's change in and out of stealth and keeps the time left, while the service's
 * caller decides when. Enable builds a service whose callbacks share one State; a changed request
 * goes through Switch, which sets the flag and the acquirers at once, and then ShowSwitch, which
 * plays a look and changes the pictures and the unit's alpha 0.5 s later. Targeting therefore
 * changes before the unit's fade does.
 */
#include "game/units/modules/Component_Stealth.h"

#include <algorithm>

#include "game/units/modules/WeaponModule.h"
#include "game/units/services/combat/StatusServices.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/Flagger.h"
#include "game/world/entity/Unit.h"
#include "zun/animation/Timeline.h"
#include "zun/scene/Sprite.h"

namespace game {

ZUN_SCRIPT(Component_Stealth)

namespace {
constexpr const char* kEnemy = "Enemy";
}  // namespace

// The fade takes the full duration from wherever the alpha stands: a unit caught at 0.65 on its
// way out still needs 0.3 s to get back to 1.
void Component_Stealth::FadeUnit(zun::Object& unit, double alpha, double duration) {
    const double from = unit.GetAlpha();
    unit.RemoveComponent(kFadeAnimation);
    zun::Object* target = &unit;
    unit.AddComponent<zun::Timeline>(kFadeAnimation)
        ->BindSetter([target](std::span<const double> v) { target->SetAlpha(v[0]); })
        .Tween(0, {from})
        .Tween(duration, {alpha})
        .SetRemoveOnFinish(true);
}

void Component_Stealth::Enable() {
    ObjectModule::Enable();
    const zun::DataPtr& data = GetModuleLevelData();
    const double duration = data ? ReadModuleLevelValue(*data, GetName(), "Duration") : 0;
    auto state = std::make_shared<State>();
    // The callbacks live in this module's own service.
    AddService(std::make_shared<Service_Stealth>(Service_Stealth::Callbacks{
        .IsStealthed = [state] { return state->stealthed; },
        .IsStealthedForDuration = [state] { return state->remaining > 0; },
        .DecreaseStealthedDuration =
            [state, duration](double dt) { state->remaining = std::clamp(state->remaining - dt, 0.0, duration); },
        .CanLeaveStealth = [state] { return state->remaining == 0; },
        .SetStealthed =
            [this, state, duration](const StealthRequest& request) {
                // A repeated request must stop here: it would raise or lower the flag counter a
                // second time, and a repeated entry would also refill the time.
                if (request.is_stealthed == state->stealthed) return;
                if (request.is_stealthed) state->remaining = duration;
                Switch(*state, request.is_stealthed);
            },
    }));
}

void Component_Stealth::Disable() {
    ObjectModule::Disable();
    GetServices().Remove(Service_Stealth::kName);
}

void Component_Stealth::Switch(State& state, bool stealthed) {
    state.stealthed = stealthed;
    UnitObject unit = GetUnit();
    if (Unit* script = unit ? game::GetUnit(unit) : nullptr) {
        // The flag is counted, so each entry needs exactly one matching exit. A unit without a
        // targetable service still has its acquirers switched.
        if (auto targetable = script->GetService<Service_Targetable>()) {
            if (stealthed) {
                targetable->IncreaseFlagCounter(kStealthFlag);
            } else {
                targetable->DecreaseFlagCounter(kStealthFlag);
            }
        }
        for (const auto& acquirer : script->GetServices<Service_TargetAcquirer>()) acquirer->SetEnabled(!stealthed);
    }
    ShowSwitch(stealthed);
}

void Component_Stealth::ShowSwitch(bool stealthed) {
    zun::Object* object = GetObject();
    if (!object) return;
    const std::string folder = object->GetModelPath();
    zun::ObjectPtr look = zun::CreateObject(folder + (stealthed ? "/ActivationAnimation" : "/DeactivationAnimation"));
    if (look) look->AttachTo(*object);
    // The module's object owns the look. If the look could not be created this reference is simply
    // empty, and the switch goes on without it.
    zun::WeakObject weak_look = look;
    // On the module's own object: gone with the module.
    object->AddAction(kSwitchDelay, [this, weak_look, folder, stealthed] {
        if (zun::ObjectPtr held = weak_look.lock()) held->Detach();
        zun::Object* self = GetObject();
        zun::ObjectPtr states = self ? self->GetChild("States") : nullptr;
        // The fade is started from the loop over the states, so a model without a "States" child
        // gets neither new pictures nor a fade.
        if (!states) return;
        UnitObject unit = GetUnit();
        Unit* script = unit ? game::GetUnit(unit) : nullptr;
        // Leaving gives 1 for either side; entering gives 0 for the enemy and 0.3 for any other
        // owner.
        const double alpha = !stealthed ? 1.0 : (script && script->GetOwner() == kEnemy ? 0.0 : kPlayerStealthAlpha);
        for (const zun::ObjectPtr& state : states->GetChildren()) {
            if (auto* sprite = state->GetComponent<zun::Sprite>()) {
                sprite->SetPath(folder + (stealthed ? "/States/Active" : "/States/Inactive"));
                sprite->SetHotSpot(zun::Vector{0, 0});
            }
            // Started once per state in the same moment, the fades make one.
            if (unit) FadeUnit(*unit, alpha, kFadeDuration);
        }
    });
}

}  // namespace game
