/*
 * These helpers keep no state, and what they look up may be absent: a missing module object, pool,
 * unit, platform or layer gives a plain fallback instead of a failure.
 */
#include "game/units/modules/HeavyShots.h"

#include "game/common/ReusablesMap.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Cells.h"
#include "game/world/grid/Grid.h"

namespace game {

zun::Vector GetMuzzlePoint(zun::Vector unit_position, const zun::Object* module_object) {
    return module_object ? unit_position + module_object->GetPosition() : unit_position;
}

zun::ObjectPtr TakeFromPool(std::string_view pool) {
    ReusablesPool* found = FindReusablesPool(pool);
    return found ? found->Get() : nullptr;
}

void ReturnToPool(std::string_view pool, zun::ObjectPtr object) {
    // When no pool has that name, the object is not kept anywhere and this reference to it simply
    // ends with the call.
    if (ReusablesPool* found = FindReusablesPool(pool)) found->Reuse(std::move(object));
}

std::vector<UnitObject> HoldUnitsInRadius(const Grid& grid, zun::CellIndex centre, double radius) {
    std::vector<UnitObject> held;
    for (Unit* unit : grid.GetUnitsInRadius(centre, radius))
        if (unit != nullptr)
            if (UnitObject object = unit->GetUnitObject()) held.push_back(std::move(object));
    return held;
}

bool IsGroundUnit(const UnitObject& unit) {
    Unit* script = GetUnit(unit);
    if (!script) return false;
    std::shared_ptr<IPlatform> platform = script->GetPlatform();
    if (!platform) return false;
    std::optional<std::string> layer = platform->GetGridLayer();
    return layer && (*layer == layers::kOnGroundBack || *layer == layers::kGroundFront);
}

}  // namespace game
