/*
 * Translates team, battle and frame events into stealth requests on each unit's own
 * Service_Stealth. Requests for a whole team pass through RequestForOwner, a newly created
 * defender is handled alone by OnUnitCreated, and CountDown runs on each update to end stealth
 * that is due. The units are fetched from the index at every pass, and a unit without the service
 * is skipped.
 */
#include "game/systems/System_Stealth.h"

#include "game/units/services/combat/StatusServices.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/BaseEvents.h"
#include "game/world/entity/BattleEvents.h"
#include "game/world/entity/FrameEvents.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitLifeEvents.h"

namespace game {
namespace {

constexpr const char* kPlayer = "Player";
constexpr const char* kEnemy = "Enemy";
// The factories' defenders, by display name.
constexpr const char* kDefensive = "Defensive";

std::shared_ptr<Service_Stealth> StealthOf(const UnitObject& unit) {
    Unit* script = unit ? GetUnit(unit) : nullptr;
    return script ? script->GetService<Service_Stealth>() : nullptr;
}

}  // namespace

System_Stealth::System_Stealth(Callbacks callbacks) : ISystem(std::string(kName)), callbacks_(std::move(callbacks)) {
    zun::Assert(static_cast<bool>(callbacks_.GetUnitsByService), "the stealth system needs the units index");
    On<ActivateStealthForTeam>([this](const ActivateStealthForTeam& event) {
        RequestForOwner(event.owner, StealthRequest{.is_stealthed = true});
    });
    On<Update>([this](const Update& event) { CountDown(event.dt); });
    // These two handlers live from BattleStart to BattleEnd, so a defender created outside a
    // battle is not hidden here. The countdown and the team request are subscribed outside this
    // handler and do not depend on a battle.
    On<BattleStart>([this](const BattleStart&) {
        On<UnitCreated>([this](const UnitCreated& event) { OnUnitCreated(event.unit); });
        On<UnitsDeployed>(
            [this](const UnitsDeployed&) { RequestForOwner(kEnemy, StealthRequest{.is_stealthed = false}); });
    });
    On<BattleEnd>([this](const BattleEnd&) {
        Off<UnitCreated>();
        Off<UnitsDeployed>();
    });
    // Owners are set only after the base is ready (battle-mode set-up), so in play this hides nobody.
    On<OnBaseReady>([this](const OnBaseReady&) {
        RequestForOwner(kEnemy, StealthRequest{.is_stealthed = true, .instant = true, .alpha = 0.0});
    });
}

void System_Stealth::RequestForOwner(const std::string& owner, const StealthRequest& request) {
    // A misspelt owner would match no unit and pass unnoticed, so it is reported here.
    zun::Assert(owner == kPlayer || owner == kEnemy, "OWNER_NAME_ERROR:" + owner);
    for (const UnitObject& unit : callbacks_.GetUnitsByService(Service_Stealth::kName)) {
        Unit* script = GetUnit(unit);
        if (!script || script->GetOwner() != owner) continue;
        if (std::shared_ptr<Service_Stealth> stealth = StealthOf(unit)) stealth->SetStealthed(request);
    }
}

void System_Stealth::CountDown(double dt) {
    for (const UnitObject& unit : callbacks_.GetUnitsByService(Service_Stealth::kName)) {
        std::shared_ptr<Service_Stealth> stealth = StealthOf(unit);
        if (!stealth || !stealth->IsStealthed()) continue;
        // The time is taken off before the test below, so a unit whose duration runs out in this
        // frame can come out in the same frame.
        if (stealth->IsStealthedForDuration()) stealth->DecreaseStealthedDuration(dt);
        if (stealth->CanLeaveStealth()) stealth->SetStealthed(StealthRequest{.is_stealthed = false});
    }
}

void System_Stealth::OnUnitCreated(const UnitObject& unit) {
    Unit* script = unit ? GetUnit(unit) : nullptr;
    // Defenders are recognised by display name, so a change of that name in the data must be
    // matched in kDefensive.
    if (!script || script->GetNameToDisplay() != kDefensive) return;
    if (std::shared_ptr<Service_Stealth> stealth = StealthOf(unit))
        stealth->SetStealthed(StealthRequest{.is_stealthed = true, .instant = true});
}

}  // namespace game
