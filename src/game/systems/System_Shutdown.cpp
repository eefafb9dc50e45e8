#include "game/systems/System_Shutdown.h"

#include "game/world/components/ObjectPlatform.h"
#include "game/world/components/PlatformLook.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/BattleEvents.h"
#include "game/world/entity/FrameEvents.h"
#include "game/world/entity/Unit.h"

namespace game {
namespace {

// Switched off while the effect holds, in this order, on every component of the unit.
constexpr std::string_view kSwitchedServices[] = {"DefensiveUnitProduction", "Shooting", "PathMoving"};
constexpr std::string_view kPathMoving = "PathMoving";

std::shared_ptr<Service_Shutdown> ShutdownOf(const UnitObject& unit) {
    Unit* script = unit ? GetUnit(unit) : nullptr;
    return script ? script->GetService<Service_Shutdown>() : nullptr;
}

}  // namespace

System_Shutdown::System_Shutdown(Callbacks callbacks) : ISystem(std::string(kName)), callbacks_(std::move(callbacks)) {
    zun::Assert(static_cast<bool>(callbacks_.GetUnitsByService), "the shutdown system needs the units index");
    On<BattleStart>([this](const BattleStart&) {
        in_battle_ = true;
        On<Update>([this](const Update& event) { Wearoff(event.dt); });
        On<game::ApplyShutdownEffect>(
            [this](const game::ApplyShutdownEffect& event) { ApplyShutdownEffect(event.target, event.strength); });
    });
    On<BattleEnd>([this](const BattleEnd&) {
        in_battle_ = false;
        Off<Update>();
        Off<game::ApplyShutdownEffect>();
    });
    On<game::ToggleShutdownEffect>(
        [this](const game::ToggleShutdownEffect& event) { ToggleShutdownEffect(event.target, event.active); });
}

void System_Shutdown::ApplyShutdownEffect(const UnitObject& unit, double strength) {
    std::shared_ptr<Service_Shutdown> shutdown = ShutdownOf(unit);
    // A unit held off by the power system does not fill its meter.
    if (!shutdown || shutdown->IsShutdownToggledOn()) return;
    shutdown->ChangeShutdownMeterBy(strength);
    if (shutdown->ShutdownThresholdReached() && !shutdown->IsShutdownActive()) {
        shutdown->SetShutdownActive(true);
        SwitchEffect(unit, true);
    }
}

void System_Shutdown::Wearoff(double dt) {
    // Nothing has been hit, stunned or changed since a pass that found nothing to wear off: most frames of a battle.
    const auto changes = [] {
        return Service_Shutdown::GetChangeCount() + HardnamedMap<IService>::GetChangeCount() +
               HardnamedMultiMap<IComponent>::GetChangeCount();
    };
    const std::uint64_t before = changes();
    if (all_clear_at_ == before) return;
    all_clear_at_.reset();
    bool all_clear = true;
    // A snapshot: lifting a stun enables services whose handlers may change the index.
    for (const UnitObject& unit : callbacks_.GetUnitsByService(Service_Shutdown::kName)) {
        if (!in_battle_) return;
        std::shared_ptr<Service_Shutdown> shutdown = ShutdownOf(unit);
        if (!shutdown) continue;
        if (!shutdown->IsShutdownToggledOn()) {
            shutdown->Wearoff(dt);
            if (shutdown->IsShutdownActive() && shutdown->WearoffThresholdReached()) {
                shutdown->SetShutdownActive(false);
                SwitchEffect(unit, false);
            }
        }
        if (shutdown->GetCurrent() > 0 || shutdown->IsShutdownActive()) all_clear = false;
    }
    // Only a pass that changed nothing itself vouches for the next: a change during it may concern a unit passed.
    if (all_clear && changes() == before) all_clear_at_ = before;
}

void System_Shutdown::ToggleShutdownEffect(const UnitObject& unit, bool active) {
    std::shared_ptr<Service_Shutdown> shutdown = ShutdownOf(unit);
    if (!shutdown) return;
    shutdown->ToggleShutdownState(active);
    if (active) {
        SwitchEffect(unit, true);
    } else if (!shutdown->IsShutdownActive()) {
        SwitchEffect(unit, false);
    }
}

void System_Shutdown::SwitchEffect(const UnitObject& unit, bool on) {
    Unit* script = GetUnit(unit);
    if (!script) return;
    for (std::string_view name : kSwitchedServices) {
        for (const std::shared_ptr<IService>& service : script->GetServices(name)) {
            service->SetEnabled(!on);
            if (name == kPathMoving && callbacks_.StopUnitMovement) callbacks_.StopUnitMovement(unit);
        }
    }
    auto platform = std::dynamic_pointer_cast<ObjectPlatform>(script->GetPlatform());
    if (platform) {
        if (zun::Object* object = platform->GetObject())
            if (zun::ObjectPtr states = object->GetChild("Visual->States")) PaintStates(*states, on);
        if (on) {
            // A second "on" while the icon hangs there keeps the one icon.
            platform->AddNotification(kBlackoutId, CreateBlackoutNotification());
        } else {
            platform->RemoveNotification(kBlackoutId);
        }
    }
    if (callbacks_.PlaySound) callbacks_.PlaySound(on ? kEnableSound : kDisableSound);
}

}  // namespace game
