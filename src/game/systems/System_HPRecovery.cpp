/*
 * On every frame of a battle, goes through the units that have both a recovery and an HP service,
 * and either pays out a finished cycle or adds the frame's time to it. The start of a battle
 * subscribes to `Update`; its end unsubscribes and clears `in_battle_`, which `Heal` checks before
 * each unit. The progress of a cycle lives in the unit's own service, so this system holds no data
 * per unit.
 */
#include "game/systems/System_HPRecovery.h"

#include "game/units/services/combat/StatusServices.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/BattleEvents.h"
#include "game/world/entity/FrameEvents.h"
#include "game/world/entity/Unit.h"
#include "zun/animation/Timeline.h"

namespace game {
namespace {

// How far the mark rises, in scene units.
constexpr zun::Vector kEffectRise{0, -40};

}  // namespace

System_HPRecovery::System_HPRecovery(Callbacks callbacks)
    : ISystem(std::string(kName)), callbacks_(std::move(callbacks)) {
    zun::Assert(static_cast<bool>(callbacks_.GetUnitsByServices), "the repair system needs the units index");
    On<BattleStart>([this](const BattleStart&) {
        in_battle_ = true;
        On<Update>([this](const Update& event) { Heal(event.dt); });
    });
    On<BattleEnd>([this](const BattleEnd&) {
        in_battle_ = false;
        Off<Update>();
    });
}

void System_HPRecovery::Heal(double dt) {
    const std::vector<std::string> services{std::string(Service_HPRecovery::kName), std::string(Service_HP::kName)};
    for (const UnitObject& unit : callbacks_.GetUnitsByServices(services)) {
        // A battle that ends during the pass ends the pass.
        if (!in_battle_) return;
        Unit* script = GetUnit(unit);
        auto recovery = script ? script->GetService<Service_HPRecovery>() : nullptr;
        auto hp = script ? script->GetService<Service_HP>() : nullptr;
        // A listed unit is passed over if its script or either service cannot be found when its
        // turn comes.
        if (!recovery || !hp) continue;
        // Completion is tested before time is added, so a cycle filled by this frame's time pays
        // out on the next frame.
        if (recovery->RecoveryCycleIsComplete()) {
            hp->SetHPBy(recovery->GetRecoveryPerCycle());
            // Without the reset the cycle would stay complete and the unit would gain HP on every
            // frame.
            recovery->ResetCycle();
            ShowRecoveryEffect(*unit);
        } else {
            recovery->AddCycleTime(dt);
        }
    }
}

void System_HPRecovery::ShowRecoveryEffect(zun::Object& unit) {
    zun::ObjectPtr effect = zun::CreateObject(kEffectModel);
    // The HP has already been given by now, so a missing model costs only the mark.
    if (!effect) return;
    effect->AttachTo(unit);
    // A raw pointer is enough for the setter, as the timeline that calls it is a component of this
    // same effect.
    zun::Object* target = effect.get();
    // Two values: the alpha and the share of the rise.
    effect->AddComponent<zun::Timeline>(kEffectAnimation)
        ->BindSetter([target](std::span<const double> values) {
            target->SetAlpha(values[0]);
            // A share of 0.7 puts the mark at {0, -28} when it is fully opaque, after 1.15 s; it
            // covers the rest, to {0, -40}, while fading out.
            target->SetPosition(kEffectRise * values[1]);
        })
        .Tween(0, {0.2, 0})
        .Tween(1.15, {1, 0.7}, zun::Easing::QuadIn)
        .Tween(0.75, {0, 1}, zun::Easing::QuadOut)
        .SetRemoveOnFinish(true)
        .SetDetachObjectOnFinish(true);
}

}  // namespace game
