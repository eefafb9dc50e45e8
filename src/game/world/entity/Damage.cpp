/*
 * Applies hits and heals to a unit's shield or hull, answers range and angle questions, and runs
 * the area triggers of splash weapons. Both triggers are named updates on the carrying object:
 * each tick asks the grid for the units around a cell fixed at the start and hands them to the
 * caller's hit callback, which decides what a hit does. The grid is held weakly, so ticks after
 * its end hit nothing. Hits may destroy units, so their objects are held while the callbacks run.
 */
#include "game/world/entity/Damage.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <vector>

#include "game/world/components/PlatformServices.h"
#include "game/world/entity/Rotation.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Grid.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/core/Debug.h"

namespace game {

namespace {

constexpr std::string_view kCircleTrigger = "CircleTrigger";
constexpr std::string_view kTriggerExpansion = "TriggerExpansion";
constexpr double kExpansionTicksPerSecond = 6;
// The ring grows by this share of its speed on every tick, whatever the tick's length.
constexpr double kExpansionStepFactor = 0.1;

// The units of a radius query, held for the length of the hits: a hit may destroy any of them.
std::vector<UnitObject> HoldUnits(const std::vector<Unit*>& units) {
    std::vector<UnitObject> held;
    held.reserve(units.size());
    for (Unit* unit : units)
        if (unit != nullptr)
            if (UnitObject object = unit->GetUnitObject()) held.push_back(std::move(object));
    return held;
}

Grid* GridOf(const zun::WeakObject& grid_object) {
    zun::ObjectPtr object = grid_object.lock();
    return object ? object->GetScript<Grid>() : nullptr;
}

zun::WeakObject ObjectOf(Grid& grid) {
    zun::Object* object = grid.GetObject();
    return object ? zun::WeakObject(object->GetPtr()) : zun::WeakObject();
}

}  // namespace

void DealDamage(const UnitObject& object, double amount) {
    Unit* unit = GetUnit(object);
    if (!unit) return;
    // Keeps the unit's object alive to the end of the function: the change of hit points may
    // destroy the unit, and IsDestroyed is still asked afterwards.
    UnitObject held = object;
    std::shared_ptr<Service_HP> hp;
    std::shared_ptr<IPowerShield> shield;
    // When several components offer the same service, the last one visited wins. A shield at 0 is
    // passed over, so the hit falls to the hull.
    unit->GetComponents().ForEach([&](IComponent& component) {
        if (auto found = std::dynamic_pointer_cast<Service_HP>(component.GetServices().GetPtr(Service_HP::kName)))
            hp = std::move(found);
        auto found = std::dynamic_pointer_cast<IPowerShield>(component.GetServices().GetPtr(IPowerShield::kName));
        if (found && found->GetHP() > 0) shield = std::move(found);
    });
    // Position and pop-up callback are read before the change, while the unit is still intact.
    const zun::Vector position =
        unit->GetChildWithGridElementComponent() ? unit->GetGlobalPosition() : object->GetGlobalPosition();
    auto pop_up = unit->GetOwnerCallbacks().CreateDamagePopUpAnimation;

    if (amount < 0) {
        const double hit = -amount;
        if (shield) {
            // What exceeds the shield is lost: a hit of 50 on a shield with 30 left sets it to 0,
            // and the hull loses nothing. Setting 0 outright keeps the value from going negative.
            if (shield->GetHP() <= hit) {
                shield->SetHP(0);
            } else {
                shield->SetHPBy(-hit);
            }
        } else if (hp) {
            if (hp->GetHP() <= hit) {
                hp->SetHP(0);
            } else {
                hp->SetHPBy(-hit);
            }
        }
        // Shows the full hit, not the points really lost: a hull with 20 left that takes 50 and is
        // not marked destroyed shows -50.
        if (!unit->IsDestroyed() && pop_up) pop_up(position, -hit);
        return;
    }
    // An amount of 0 also comes this way. A hull at 0 is never revived by a heal.
    if (!hp || hp->GetHP() <= 0 || hp->GetHP() >= hp->GetMaxHP()) return;
    hp->SetHPBy(amount);
    if (!unit->IsDestroyed() && pop_up) pop_up(position, amount);
}

bool CanReach(zun::Vector from, zun::Vector to, double min_range, double max_range) {
    const zun::Vector d = from - to;
    // Compares squares to spare the root, so both ranges must not be negative. Limits count as
    // reached: an offset of (3, 4) gives 25 and passes a maximum range of 5.
    const double squared = d.x * d.x + d.y * d.y;
    return squared >= min_range * min_range && squared <= max_range * max_range;
}

double GetAngleDifference(double first, double second) {
    const double d = std::abs(second - first);
    // Beyond half a turn the other way round is shorter: 0.1 and 6.2 differ by 6.1, which becomes
    // about 0.18. A raw difference above a full turn would come out negative.
    return d <= std::numbers::pi ? d : 2 * std::numbers::pi - d;
}

void AddCircleTriggerAroundObject(zun::Object& object, Grid& grid, double hits_per_second, double radius,
                                  double lifetime, UnitHit on_unit_hit, std::function<void(zun::Object&)> on_time_out) {
    const CellIndex centre = grid.GetCellIndexByPosition(1, object.GetPosition());
    zun::Assert(object.GetComponentByName(kCircleTrigger) == nullptr, "the object has a circle trigger already");
    zun::WeakObject grid_object = ObjectOf(grid);
    auto update = object.AddComponent<zun::CustomUpdate>(
        std::string(kCircleTrigger), [grid_object, centre, radius, on_unit_hit = std::move(on_unit_hit)](double) {
            Grid* live = GridOf(grid_object);
            if (!live || !on_unit_hit) return;
            // The grid is asked anew on each tick, so units that enter later are hit and units
            // that have left are spared.
            for (const UnitObject& unit : HoldUnits(live->GetUnitsInRadius(centre, radius))) on_unit_hit(unit);
        });
    update->SetFPS(hits_per_second);
    zun::Object* owner = &object;  // the action dies with its object
    object.AddAction(lifetime, [owner, on_time_out = std::move(on_time_out)] {
        if (on_time_out) on_time_out(*owner);
    });
}

void AddExpandingCircleTriggerAroundObject(zun::Object& object, Grid& grid, double start_radius, double end_radius,
                                           double expansion_speed, UnitHit on_unit_hit,
                                           std::function<void(zun::Object&)> on_max_radius) {
    zun::Assert(static_cast<bool>(on_max_radius), "an expanding trigger needs its end");
    const CellIndex centre = grid.GetCellIndexByPosition(1, object.GetPosition());
    zun::Assert(object.GetComponentByName(kTriggerExpansion) == nullptr, "the object has an expanding trigger already");
    struct Ring {
        double radius = 0;
        // By object id: an address could be reused by a unit made after one that died.
        std::set<std::uint64_t> hit;
    };
    // Shared because the update's closure is a copyable function: its copies must all work on one
    // radius and one set of hit units.
    auto ring = std::make_shared<Ring>();
    ring->radius = start_radius;
    zun::WeakObject grid_object = ObjectOf(grid);
    zun::Object* owner = &object;  // the update is a component of its own object
    auto update = object.AddComponent<zun::CustomUpdate>(
        std::string(kTriggerExpansion),
        [owner, ring, grid_object, centre, end_radius, expansion_speed, on_unit_hit = std::move(on_unit_hit),
         on_max_radius = std::move(on_max_radius)](double) {
            if (Grid* live = GridOf(grid_object)) {
                // Rounded up to whole cells, so a radius of 1.5 already reaches units 2 cells
                // away.
                for (const UnitObject& unit : HoldUnits(live->GetUnitsInRadius(centre, std::ceil(ring->radius)))) {
                    if (!ring->hit.insert(unit->GetId()).second) continue;
                    if (on_unit_hit) on_unit_hit(unit);
                }
            }
            // With start 1, end 2 and speed 5 the step is 0.5: the first tick queries radius 1,
            // the second queries 2 (1.5 rounded up), then the radius reaches 2 and the ring ends.
            // It grows even without a grid, so the end still comes; a speed of 0 would never get
            // there.
            ring->radius += expansion_speed * kExpansionStepFactor;
            if (ring->radius < end_radius) return;
            // The callback may destroy the object, so it is held until the callback returns. After
            // the removal only these locals may be used, not the captures. Removing first also
            // lets the callback start a new ring on the same object.
            zun::ObjectPtr held = owner->GetPtr();
            auto finish = on_max_radius;  // the removal below drops this closure's own copy
            owner->RemoveComponent(kTriggerExpansion);
            if (finish) finish(*held);
        });
    update->SetFPS(kExpansionTicksPerSecond);
}

ShootingCommonFunctions GetShootingServiceCommonFunctions(IComponent& module,
                                                          std::function<zun::Vector()> get_unit_position) {
    zun::Object* object = module.GetObject();
    zun::WeakObject weak_object = object ? zun::WeakObject(object->GetPtr()) : zun::WeakObject();
    // Weak, because the module owns the shooting service that keeps these callbacks; a strong
    // pointer would close a loop and keep the module alive.
    std::weak_ptr<IComponent> weak_module = module.weak_from_this();
    // Looks the service up on each call, so a replaced or removed "Rotation" is noticed. Without
    // one the angle reads 0 and a turn does nothing.
    auto rotation = [weak_module]() -> std::shared_ptr<Service_Rotation> {
        std::shared_ptr<IComponent> held = weak_module.lock();
        return held ? std::dynamic_pointer_cast<Service_Rotation>(held->GetServices().GetPtr(Service_Rotation::kName))
                    : nullptr;
    };
    return ShootingCommonFunctions{
        .AddAction =
            [weak_object](double delay, std::function<void()> action) {
                if (zun::ObjectPtr target = weak_object.lock()) target->AddAction(delay, std::move(action));
            },
        .GetUnitPosition = std::move(get_unit_position),
        .GetAngle =
            [rotation] {
                auto service = rotation();
                return service ? service->GetAngle() : 0.0;
            },
        .SetTargetAngle =
            [rotation](double angle) {
                if (auto service = rotation()) service->RotateTo(angle);
            },
    };
}

void RemoveShootingService(zun::Object& module_object) {
    // An object whose script is no component skips this step but still loses its "Reloading"
    // update.
    if (auto module = GetScriptComponent<IComponent>(module_object)) module->GetServices().Remove("Shooting");
    module_object.RemoveComponent("Reloading");
}

}  // namespace game
