// The drone spawner fires no shots of its own. In battle it builds flying drones, each a unit of its own (a "Drone"
// platform at the spawner's level with a "MiniGun"), lifts them off its hangar one after another, and with every shot
// of its own it hands its target to its drones and flies them there; near the target they swarm round it while their
// guns do the shooting. A drone already fighting a live target keeps it, and that target becomes the one handed on
// to the drones after it. When the spawner's target dies, drones left without a live target come home after 5 s.
//
// Production runs only when battle mode starts it (at most the limit it gives, for the module's whole life). The
// production and the shooting service are made once, at setup, and stay while the module is disabled; enabling adds
// the acquirer and the filter only. Drones are held weakly: a destroyed drone is passed over.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/units/modules/WeaponModule.h"
#include "zun/math/Vector.h"

namespace game {

class Component_DroneSpawner : public WeaponModule {
public:
    static constexpr std::string_view kScriptName = "Component_DroneSpawner";
    static constexpr int kDronesPerCycle = 1;
    static constexpr double kProductionCycle = 5;
    static constexpr std::string_view kProductionUpdate = "ProductionCycle";
    static constexpr std::string_view kSpawnContainer = "SpawnContainer";
    static constexpr std::string_view kLiftAnimation = "LiftDroneAnimation";
    static constexpr std::string_view kStraightMovement = "StraightMovement";
    static constexpr std::string_view kSwarmMovement = "SwarmMovement";
    static constexpr double kLiftHeight = 100;
    static constexpr double kLiftTime = 1;
    // The lift-off waits k / 10 s, k from 1 to 10.
    static constexpr int kLiftDelayTenthsMost = 10;
    static constexpr double kReachDistance = 150;
    static constexpr int kLegOffsetLeast = 100;
    static constexpr int kLegOffsetMost = 150;
    static constexpr double kStraightSpeed = 120;
    static constexpr double kLegPause = 0.5;
    static constexpr double kSwarmCallsPerSecond = 60;
    static constexpr double kSwarmSpeed = 140;
    static constexpr int kSwarmRadiusMost = 60;
    static constexpr int kSwarmAngleHundredthsMost = 314;
    static constexpr double kComeHomeDelay = 5;

    void Setup(const ModuleCallbacks& unit) override;
    // The drones whose target died come home 5 s later, unless they have found a live one meanwhile.
    void ResetTarget() override;

    // The drones that have lifted off, in that order; a destroyed one stays listed.
    const std::vector<zun::WeakObject>& GetDrones() const { return drones_; }
    // Sends the drone towards the unit: a straight leg to near it, or the swarm once within reach. A newer order
    // cancels the pause that an older one may still be waiting out between two legs.
    void StartMovement(const UnitObject& drone, const UnitObject& target);

protected:
    // Acquirer and filter only.
    void Enable() override;
    void Disable() override;
    // Hands the target to the drones and flies them to it.
    void ShootAt(const UnitObject& target) override;

private:
    void ProduceDrone(const UnitScheme& scheme);
    void FinishLiftOff(const UnitObject& drone);
    void Move(const UnitObject& drone, const UnitObject& target, std::uint64_t order);
    void StartStraightLeg(const UnitObject& drone, const UnitObject& target, std::uint64_t order);
    void StartSwarm(const UnitObject& drone, const UnitObject& target);

    ModuleCallbacks unit_;
    std::vector<zun::WeakObject> drones_;
    // The latest order of each drone, by object id.
    std::unordered_map<std::uint64_t, std::uint64_t> orders_;
};

}  // namespace game
