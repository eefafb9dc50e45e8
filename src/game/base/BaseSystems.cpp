/*
 * Builds the systems of a base and wires them to it through callbacks, so that a system asks for
 * units, the grid or a panel through functions handed to it. The Add functions put each system
 * into the base's map, and from then on a callback reads the base's current state at the moment
 * the system asks. Control also runs the other way: an event raised by an ability trigger goes
 * back through Broadcast to the systems of the same map. The callbacks hold plain references, so
 * the base must outlive the systems that carry them.
 */
#include "game/base/BaseSystems.h"

#include "game/base/Base.h"
#include "game/common/Sounds.h"
#include "game/systems/System_AbilityManager.h"
#include "game/systems/System_AbilityUI.h"
#include "game/systems/System_HPRecovery.h"
#include "game/systems/System_PathMoving.h"
#include "game/systems/System_Shutdown.h"
#include "game/systems/System_Stealth.h"
#include "game/systems/System_TargetAcquiring.h"
#include "game/world/entity/AbilityEvents.h"
#include "game/world/entity/BattleEvents.h"
#include "game/world/entity/FrameEvents.h"
#include "zun/animation/CustomUpdate.h"

namespace game {

// The lambda keeps `this`, so the map has to stay at the same address for as long as the component
// runs.
void BaseSystems::AddUpdateComponent(zun::Object& base_object) {
    // The component lives on the base object, whose script owns this map.
    base_object.AddComponent<zun::CustomUpdate>(kUpdateComponent, [this](double dt) { Broadcast(Update{.dt = dt}); });
}

namespace {

// The systems' callbacks are held by the base's own systems map: plain references to the base are theirs to keep.
System_HPRecovery::Callbacks RecoveryCallbacks(Base& base) {
    return {.GetUnitsByServices = [&base](const std::vector<std::string>& services) {
        return base.GetUnits().GetUnitsByServices(services);
    }};
}

// Fills only the requested invocators. With `events` holding just AbilityCreated::kName,
// ability_created is set and the two below it are left as AbilityTriggers makes them. A name that
// matches none of the three is ignored, and a repeated one sets the same invocator again.
AbilityTriggers MakeAbilityTriggers(BaseSystems& systems, const std::vector<std::string_view>& events) {
    AbilityTriggers triggers;
    for (std::string_view event : events) {
        if (event == AbilityCreated::kName)
            triggers.ability_created = [&systems](const AbilityCreated& e) { systems.Broadcast(e); };
        if (event == AbilityBecameUnuseable::kName)
            triggers.ability_became_unuseable = [&systems](const AbilityBecameUnuseable& e) { systems.Broadcast(e); };
        if (event == ActivateStealthForTeam::kName)
            triggers.activate_stealth_for_team = [&systems](const ActivateStealthForTeam& e) { systems.Broadcast(e); };
    }
    return triggers;
}

}  // namespace

void AddUnitConditionSystems(Base& base) {
    BaseSystems& systems = base.GetSystems();
    // No return type is declared, so the lambda returns the list by value although
    // GetUnitsByService gives a reference. The system can then walk its copy while units join or
    // leave the index.
    auto units_by_service = [&base](std::string_view service) { return base.GetUnits().GetUnitsByService(service); };
    systems.Add(std::make_shared<System_Shutdown>(System_Shutdown::Callbacks{
        .GetUnitsByService = units_by_service,
        .StopUnitMovement =
            [&systems](const UnitObject& unit) {
                // The mover is looked up at each call, so it may be added after this system or be
                // replaced later. Without one the request does nothing.
                if (auto* moving = systems.Find<System_PathMoving>()) moving->StopUnitMovement(unit);
            },
        .PlaySound = [](const std::string& path) { PlayAudio(path); },
    }));
    systems.Add(std::make_shared<System_Stealth>(System_Stealth::Callbacks{.GetUnitsByService = units_by_service}));
    systems.Add(std::make_shared<System_HPRecovery>(RecoveryCallbacks(base)));
}

void AddBattleAbilitySystems(Base& base, std::function<AbilityPanel()> get_panel) {
    BaseSystems& systems = base.GetSystems();
    // Replaces the home one of the same name.
    systems.Add(std::make_shared<System_HPRecovery>(RecoveryCallbacks(base)));
    systems.Add(std::make_shared<System_AbilityManager>(System_AbilityManager::Callbacks{
        .ability =
            {
                .GetAbilityData = [&base] { return base.GetAbilitiesData(); },
                .GetUnitsByService =
                    [&base](std::string_view service) { return base.GetUnits().GetUnitsByService(service); },
                .RequestReactionInvocators =
                    [&systems](const std::vector<std::string_view>& events) {
                        return MakeAbilityTriggers(systems, events);
                    },
            },
        .AddAbilitySystem = [&systems](std::shared_ptr<ISystem> system) { systems.Add(std::move(system)); },
        .IsAbilitySystemPresent = [&systems](std::string_view name) { return systems.Has(name); },
    }));
    // Calling an empty std::function throws, so a missing getter becomes one that gives a default
    // panel.
    if (!get_panel) get_panel = [] { return AbilityPanel{}; };
    systems.Add(std::make_shared<System_AbilityUI>(System_AbilityUI::Callbacks{.GetBattlePanelHandler = get_panel}));
}

System_PathMoving& AddPathMovingSystem(BaseSystems& systems, std::function<Grid*()> get_grid) {
    auto system = std::make_shared<System_PathMoving>(std::move(get_grid));
    systems.Add(system);
    // The local pointer ends here, so the reference relies on the map: it must not be kept past
    // the removal or replacement of the system.
    return *system;
}

System_TargetAcquiring& AddTargetAcquiringSystem(Base& base) {
    Base* held = &base;
    // The systems belong to the base, so their callbacks may hold it plainly.
    auto system = std::make_shared<System_TargetAcquiring>(System_TargetAcquiring::Callbacks{
        .GetUnitsByServices =
            [held](const std::vector<std::string>& services) {
                // Hands out the shared list instead of a copy, so repeated searches over an
                // unchanged index reuse one vector.
                return held->GetUnits().GetSharedUnitsByServices(services);
            },
        .GetGrid = [held] { return held->GetGridScript(); },
    });
    base.GetSystems().Add(system);
    return *system;
}

}  // namespace game
