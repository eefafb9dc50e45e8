/*
 * Builds drones on a repeating cycle, lifts each out of the hangar container onto the grid, and
 * then steers it. A cycle runs ProduceDrone, whose delayed lift ends in FinishLiftOff; only there
 * does a drone join drones_, so ShootAt and ResetTarget never command one that is still lifting.
 * Both send drones through StartMovement, which numbers the order and leads to a straight leg or
 * the swarm. Legs chain themselves through a pause, and the number lets a later order break that
 * chain.
 */
#include "game/units/modules/DroneSpawner.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "game/common/RealtimeTimer.h"
#include "game/units/services/UnitProductionCycles.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Grid.h"
#include "toolbox/Helpers.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/animation/Timeline.h"

namespace game {

ZUN_SCRIPT(Component_DroneSpawner)

namespace {

bool IsLive(const UnitObject& unit) {
    Unit* script = GetUnit(unit);
    return script && !script->IsDestroyed();
}

bool HasHitPoints(const UnitObject& unit) {
    Unit* script = GetUnit(unit);
    auto hp = script ? script->GetService<Service_HP>() : nullptr;
    return hp && hp->GetHP() > 0;
}

std::vector<std::shared_ptr<Service_Shooting>> GunsOf(const UnitObject& drone) {
    Unit* script = GetUnit(drone);
    return script ? script->GetServices<Service_Shooting>() : std::vector<std::shared_ptr<Service_Shooting>>{};
}

// A unit followed weakly: its last known position stands once it has gone.
struct Followed {
    zun::WeakObject unit;
    zun::Vector last;
    // The stored place is refreshed only by calling this, so what remains after the unit has gone
    // is where it stood at the last call that still found it.
    zun::Vector Position() {
        if (Unit* script = GetUnit(unit.lock())) last = script->GetPosition();
        return last;
    }
};

// Both names go together, so a leg and a swarm never set one drone's position at the same time.
// Every new movement is preceded by this call.
void RemoveMovements(zun::Object& drone) {
    drone.RemoveComponent(Component_DroneSpawner::kSwarmMovement);
    drone.RemoveComponent(Component_DroneSpawner::kStraightMovement);
}

bool IsReached(const UnitObject& drone, Followed& target) {
    Unit* script = GetUnit(drone);
    return script && (script->GetPosition() - target.Position()).Length() < Component_DroneSpawner::kReachDistance;
}

}  // namespace

void Component_DroneSpawner::Setup(const ModuleCallbacks& unit) {
    WeaponModule::Setup(unit);
    unit_ = unit;
    zun::Object* object = GetObject();
    std::weak_ptr<IComponent> weak = weak_from_this();
    // The callbacks are stored in a service that this module holds, so they take the module
    // weakly; a strong handle would make the two keep each other alive.
    auto self = [weak] { return std::dynamic_pointer_cast<Component_DroneSpawner>(weak.lock()); };
    auto production = std::make_shared<Service_DroneProduction>(
        kDronesPerCycle, kProductionCycle, GetLevel().value_or(1),
        ProductionCycleCallbacks{
            .CreateUnit =
                [self](const UnitScheme& scheme) {
                    if (auto held = self()) held->ProduceDrone(scheme);
                },
            // The cycle is an update of the spawner's own object.
            .SetupUpdate = [object](double interval, std::function<void()> cycle) -> std::function<void()> {
                if (!object) return [] {};
                // A restart replaces the running cycle; two updates side by side would build
                // drones at double the rate.
                object->RemoveComponent(kProductionUpdate);
                auto update = object->AddComponent<zun::CustomUpdate>(std::string(kProductionUpdate),
                                                                      [cycle = std::move(cycle)](double) { cycle(); });
                update->SetUpdatePeriod(interval);
                std::weak_ptr<zun::Component> added = update;
                // The returned function stops only the update made here. If that one has already
                // been replaced, its weak handle is dead or marked removed, and a late stop leaves
                // the newer update of the same name running.
                return [object, added] {
                    if (auto live = added.lock(); live && !live->IsRemoved())
                        object->RemoveComponent(kProductionUpdate);
                };
            },
            .OnProductionStart = [] {},
            .OnProductionFinish = [] {}});
    AddService(production);
    AddShootingService();
    drones_.clear();
}

// The base version is not called: it would add a shooting service next to the one that has stood
// since Setup.
void Component_DroneSpawner::Enable() {
    AddTargetAcquirerService();
    AddTargetFilterService();
}

void Component_DroneSpawner::Disable() {
    GetServices().Remove(Service_TargetAcquirer::kName);
    GetServices().Remove(Service_TargetFilter::kName);
}

void Component_DroneSpawner::ProduceDrone(const UnitScheme& scheme) {
    zun::Object* object = GetObject();
    zun::ObjectPtr container = object ? object->GetChild(kSpawnContainer) : nullptr;
    if (!container || !unit_.CreatePlatformWithModules) return;
    UnitObject drone = unit_.CreatePlatformWithModules(scheme);
    Unit* script = game::GetUnit(drone);
    if (!script) return;
    drone->AttachTo(*container);
    const zun::Vector start = container->GetPosition();
    const zun::Vector finish{start.x, start.y - kLiftHeight};
    drone->SetPosition(start);
    // Several spawners on one unit do not lift off in step.
    const double delay = static_cast<double>(toolbox::GetRandom().Int(1, kLiftDelayTenthsMost)) / 10;
    std::weak_ptr<IComponent> weak = weak_from_this();
    zun::WeakObject weak_drone = drone;
    object->AddAction(delay, [weak, weak_drone, start, finish] {
        UnitObject lifting = weak_drone.lock();
        if (!lifting) return;
        auto lift = lifting->AddComponent<zun::Timeline>(std::string(kLiftAnimation));
        zun::Object* body = lifting.get();  // the setter lives on the drone's own timeline
        lift->BindSetter([body](std::span<const double> values) { body->SetPosition({values[0], values[1]}); });
        lift->Tween(0, {start.x, start.y});
        lift->Tween(kLiftTime, {finish.x, finish.y});
        lift->Call([weak, body] {
            if (auto held = std::dynamic_pointer_cast<Component_DroneSpawner>(weak.lock()))
                held->FinishLiftOff(body->GetPtr());
        });
        lift->SetRemoveOnFinish(true);
    });
}

// Moves the drone from the hangar to the grid without a jump: the global position is read while
// the drone still hangs on the container, then turned into the grid's coordinates. If the grid,
// the script or the callback is absent, the drone stays on the container and off the list, so it
// gets no flight orders.
void Component_DroneSpawner::FinishLiftOff(const UnitObject& drone) {
    Grid* grid = GetGrid();
    Unit* script = game::GetUnit(drone);
    if (!grid || !script || !grid->GetObject() || !unit_.AttachUnitToGrid) return;
    const zun::Vector global = drone->GetGlobalPosition();
    drone->Detach();
    const zun::Vector position = grid->GetObject()->GlobalToLocal(global);
    unit_.AttachUnitToGrid(drone, position);
    script->SetPosition(position);
    Unit* own = game::GetUnit(GetUnit());
    script->SetOwner(own ? own->GetOwner() : std::nullopt);
    // The battle system leaves drones to their spawner.
    if (script->HasForcedBattleTask() != true) script->SetHasForcedBattleTask(true);
    drones_.push_back(drone);
}

void Component_DroneSpawner::ShootAt(const UnitObject& target) {
    // One target for the whole pass: a drone that fights a live unit hands it on to the drones after it.
    UnitObject aim = target;
    for (const zun::WeakObject& weak : std::vector<zun::WeakObject>(drones_)) {
        UnitObject drone = weak.lock();
        // A dead drone's gun would still fire at once, and its old target would replace the aim.
        if (!IsLive(drone)) continue;
        for (const std::shared_ptr<Service_Shooting>& gun : GunsOf(drone)) {
            // Say three one-gun drones are handed X while the second fights Y, which has hit
            // points left: the first takes X, the second keeps Y, and the third takes Y. With
            // several guns on a drone, the aim left after the last one decides where it flies.
            UnitObject current = gun->GetTargetUnit();
            if (!current) {
                gun->SetTargetUnit(aim);
            } else if (HasHitPoints(current)) {
                gun->SetTargetUnit(current);
                aim = current;
            }
        }
        StartMovement(drone, aim);
    }
}

void Component_DroneSpawner::ResetTarget() {
    zun::Object* object = GetObject();
    if (!object) return;
    std::weak_ptr<IComponent> weak = weak_from_this();
    // Targets are looked at only when this action runs, not when it is queued, so a drone given a
    // live target during the wait is not called back.
    object->AddAction(kComeHomeDelay, [weak] {
        auto held = std::dynamic_pointer_cast<Component_DroneSpawner>(weak.lock());
        if (!held) return;
        UnitObject home = held->GetUnit();
        for (const zun::WeakObject& entry : std::vector<zun::WeakObject>(held->drones_)) {
            UnitObject drone = entry.lock();
            if (!IsLive(drone)) continue;
            for (const std::shared_ptr<Service_Shooting>& gun : GunsOf(drone)) {
                UnitObject current = gun->GetTargetUnit();
                // One gun without a live target is enough to send the drone home, even if another
                // still fights; the break below keeps it to one order per drone.
                if (current && HasHitPoints(current)) continue;
                held->StartMovement(drone, home);
                break;
            }
        }
    });
}

void Component_DroneSpawner::StartMovement(const UnitObject& drone, const UnitObject& target) {
    if (!drone || !target) return;
    // The map starts a new drone at 0, so its first order is 1. A pause begun under order 1 finds
    // 2 stored after the next call and does nothing.
    Move(drone, target, ++orders_[drone->GetId()]);
}

void Component_DroneSpawner::Move(const UnitObject& drone, const UnitObject& target, std::uint64_t order) {
    RemoveMovements(*drone);
    Followed followed{target, {}};
    if (IsReached(drone, followed)) {
        StartSwarm(drone, target);
    } else {
        StartStraightLeg(drone, target, order);
    }
}

void Component_DroneSpawner::StartStraightLeg(const UnitObject& drone, const UnitObject& target, std::uint64_t order) {
    Unit* script = game::GetUnit(drone);
    Unit* aimed = game::GetUnit(target);
    if (!script || !aimed) return;
    zun::Random& random = toolbox::GetRandom();
    const zun::Vector from = script->GetPosition();
    // Each axis is off by 100 to 150 px either way, so a leg aims 141 to 212 px from the target.
    // If the target stands still, offsets of 100 and 100 end within the reach of 150, while 120
    // and 120 end at about 170 and another leg follows.
    const zun::Vector offset{static_cast<double>(random.Int(kLegOffsetLeast, kLegOffsetMost) * GetRandomSign()),
                             static_cast<double>(random.Int(kLegOffsetLeast, kLegOffsetMost) * GetRandomSign())};
    const zun::Vector to = aimed->GetPosition() + offset;
    // The speed is the same at any distance: 600 px take 5 s.
    const double duration = (to - from).Length() / kStraightSpeed;
    auto leg = drone->AddComponent<zun::Timeline>(std::string(kStraightMovement));
    zun::Object* body = drone.get();  // the setter lives on the drone's own timeline
    leg->BindSetter([body](std::span<const double> values) {
        if (Unit* flying = game::GetUnit(*body)) flying->SetPosition({values[0], values[1]});
    });
    leg->Tween(0, {from.x, from.y});
    leg->Tween(duration, {to.x, to.y});
    std::weak_ptr<IComponent> weak = weak_from_this();
    zun::WeakObject weak_target = target;
    leg->Call([weak, body, weak_target, order] {
        auto held = std::dynamic_pointer_cast<Component_DroneSpawner>(weak.lock());
        zun::Object* object = held ? held->GetObject() : nullptr;
        UnitObject aimed = weak_target.lock();
        // With the target gone the chain ends here, and the drone stays where the leg left it
        // until its next order.
        if (!object || !aimed) return;
        zun::WeakObject weak_drone = body->GetPtr();
        // Whether the leg has brought the drone near enough is judged where the leg ends, not after the pause.
        Followed followed{aimed, {}};
        const bool reached = IsReached(body->GetPtr(), followed);
        // The pause between two legs is an action of the spawner's object.
        object->AddAction(kLegPause, [weak, weak_drone, weak_target, order, reached] {
            auto spawner = std::dynamic_pointer_cast<Component_DroneSpawner>(weak.lock());
            UnitObject flying = weak_drone.lock();
            UnitObject target_now = weak_target.lock();
            if (!spawner || !flying || !target_now) return;
            // A newer order has started its own movement during the pause; going on would remove
            // that movement and fly to the old target.
            if (spawner->orders_[flying->GetId()] != order) return;
            RemoveMovements(*flying);
            if (reached) {
                spawner->StartSwarm(flying, target_now);
            } else {
                spawner->StartStraightLeg(flying, target_now, order);
            }
        });
    });
}

void Component_DroneSpawner::StartSwarm(const UnitObject& drone, const UnitObject& target) {
    Unit* aimed = game::GetUnit(target);
    if (!aimed) return;
    struct Swarm {
        Followed target;
        double heading = std::numbers::pi / 2;
        double target_angle = 0;
        bool positive = true;
    };
    auto swarm = std::make_shared<Swarm>();
    swarm->target = Followed{target, aimed->GetPosition()};
    zun::Object* body = drone.get();  // the update is a component of the drone's own object
    auto aim_angle = [swarm, body] {
        zun::Random& random = toolbox::GetRandom();
        const double radius = static_cast<double>(random.Int(1, kSwarmRadiusMost));
        const double turn = static_cast<double>(random.Int(1, kSwarmAngleHundredthsMost)) / 100;
        const zun::Vector aim = swarm->target.Position() + zun::Vector::FromAngle(turn, radius);
        Unit* flying = game::GetUnit(*body);
        return flying ? (aim - flying->GetPosition()).Angle() : 0.0;
    };
    // Shifts the heading by whole turns, which leave the flight direction unchanged, until the
    // goal lies ahead in the turning direction. Turning positive from 1.57 to a goal of 0.5, the
    // heading becomes -4.71 and then climbs 5.21 rad, about 0.55 s at 3 pi rad a second.
    auto adjust = [swarm] {
        constexpr double kTurn = 2 * std::numbers::pi;
        while (swarm->positive && swarm->heading > swarm->target_angle) swarm->heading -= kTurn;
        while (!swarm->positive && swarm->heading < swarm->target_angle) swarm->heading += kTurn;
    };
    swarm->target_angle = aim_angle();
    adjust();
    auto update = drone->AddComponent<zun::CustomUpdate>(
        std::string(kSwarmMovement), [swarm, body, aim_angle, adjust](double dt) {
            Unit* flying = game::GetUnit(*body);
            if (!flying) return;
            // 1.5 turns a second, at 140 px a second.
            swarm->heading += (swarm->positive ? 3 : -3) * std::numbers::pi * dt;
            // Speed and turn rate together make arcs of about 15 px radius (140 / 9.42).
            flying->SetPosition(flying->GetPosition() + zun::Vector::FromAngle(swarm->heading, kSwarmSpeed * dt));
            const bool passed =
                swarm->positive ? swarm->heading >= swarm->target_angle : swarm->heading <= swarm->target_angle;
            if (!passed) return;
            // The new goal is measured from the drone's present place. The adjustment must come
            // last, since it needs both the new angle and the reversed direction.
            swarm->target_angle = aim_angle();
            swarm->positive = !swarm->positive;
            adjust();
        });
    update->SetFPS(kSwarmCallsPerSecond);
}

}  // namespace game
