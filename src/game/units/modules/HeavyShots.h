// What the heavy weapons' shots share: the point a shot leaves from, taking effects from and giving them back to the
// named pools, the units of an area held for the length of its hits, and the test for a ground unit that shells look
// for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/world/entity/UnitObject.h"
#include "zun/grid/SpatialGrid.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"

namespace game {

class Grid;

// The unit's position plus the module object's own position, in the space of the grid's layers.
zun::Vector GetMuzzlePoint(zun::Vector unit_position, const zun::Object* module_object);

// An object of the named pool, prepared as the pool prepares it; nothing when no such pool is registered.
zun::ObjectPtr TakeFromPool(std::string_view pool);
// Back to the pool unchanged: neither detached nor reset.
void ReturnToPool(std::string_view pool, zun::ObjectPtr object);

// The units within `radius` cells of the cell, each held: a hit may destroy any of them, and a kill may change the
// grid's lists while the hits go on.
std::vector<UnitObject> HoldUnitsInRadius(const Grid& grid, zun::CellIndex centre, double radius);

// A unit whose platform stands on "OnGround->Back" or "Ground->Front"; units without a platform never are.
bool IsGroundUnit(const UnitObject& unit);

}  // namespace game
