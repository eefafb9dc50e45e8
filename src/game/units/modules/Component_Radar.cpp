/*
 * Enable gives the unit its own target acquirer, raising the stealth flag before the flagger is
 * handed over, and Disable removes that service by name.
 */
#include "game/units/modules/Component_Radar.h"

#include "game/world/entity/Flagger.h"

namespace game {

ZUN_SCRIPT(Component_Radar)

void Component_Radar::Enable() {
    ObjectModule::Enable();
    auto flagger = std::make_shared<Flagger>();
    flagger->IncreaseFlagCounter(kStealthFlag);
    AddService(std::make_shared<Service_TargetAcquirer>(std::move(flagger)));
}

void Component_Radar::Disable() {
    ObjectModule::Disable();
    GetServices().Remove(Service_TargetAcquirer::kName);
}

}  // namespace game
