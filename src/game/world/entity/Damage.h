// The combat rules that all weapon and utility modules share: how a hit or a heal changes a unit (shield first, then
// hit points), whether a position is within a weapon's reach, the shortest difference of two directions, the two area
// triggers of splash weapons (a steady circle that hits again and again, a growing ring that hits each unit once), the
// callbacks that every module hands its shooting service, and the removal of a module's shooting service.
//
// Positions and ranges are scene units of the grid's layers (a cell step is about 35); trigger radii are cells;
// angles are radians. A negative amount is a hit, any other a heal.
#pragma once

#include <functional>
#include <string_view>

#include "game/world/entity/Entity.h"
#include "game/world/entity/UnitObject.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"

namespace game {

class Grid;

// What the damage rules need of a shield module's "PowerShield" service.
class IPowerShield : public IService {
public:
    static constexpr std::string_view kName = "PowerShield";
    IPowerShield() : IService(std::string(kName)) {}
    virtual double GetHP() const = 0;
    virtual void SetHP(double hp) = 0;
    virtual void SetHPBy(double delta) = 0;
};

// A live shield takes the whole hit, more than it had left included; without one the hull takes it. A heal mends only
// a damaged, living hull. The pop-up number shows unless the unit was destroyed by the change. Units without hit
// points (islands, obstacles, deposits) only show the number of a hit.
void DealDamage(const UnitObject& unit, double amount);
// The distance from `from` to `to` lies within [min_range, max_range].
bool CanReach(zun::Vector from, zun::Vector to, double min_range, double max_range);
// In [0, π], for angles within one turn.
double GetAngleDifference(double first, double second);

using UnitHit = std::function<void(const UnitObject& unit)>;
// Hits every unit within `radius` cells of the object's cell, `hits_per_second` times a second (the update
// "CircleTrigger"), until `on_time_out` removes it; `on_time_out` runs after `lifetime` seconds. The centre stays
// where the object stood at the start.
void AddCircleTriggerAroundObject(zun::Object& object, Grid& grid, double hits_per_second, double radius,
                                  double lifetime, UnitHit on_unit_hit,
                                  std::function<void(zun::Object& object)> on_time_out = {});
// A ring from `start_radius` to `end_radius` cells, growing by 0.1 x `expansion_speed` on each of its 6 ticks a second
// (the update "TriggerExpansion"), hitting each unit once; at the end it removes itself and calls `on_max_radius`.
void AddExpandingCircleTriggerAroundObject(zun::Object& object, Grid& grid, double start_radius, double end_radius,
                                           double expansion_speed, UnitHit on_unit_hit,
                                           std::function<void(zun::Object& object)> on_max_radius);

// The four callbacks that a module hands its shooting service after its ready-to-shoot callback.
struct ShootingCommonFunctions {
    // A delayed action on the module's object, gone with it.
    std::function<void(double delay, std::function<void()> action)> AddAction;
    std::function<zun::Vector()> GetUnitPosition;
    // The module's "Rotation" angle, and a turn towards an angle at its rate.
    std::function<double()> GetAngle;
    std::function<void(double angle)> SetTargetAngle;
};
// Over the module's object and "Rotation" service; `get_unit_position` is the module's own.
ShootingCommonFunctions GetShootingServiceCommonFunctions(IComponent& module,
                                                          std::function<zun::Vector()> get_unit_position);
// Removes the "Shooting" service of the object's module and its "Reloading" update, each when present.
void RemoveShootingService(zun::Object& module_object);

}  // namespace game
