#include "game/units/modules/Laser.h"

#include "game/common/ReusablesMap.h"
#include "game/units/modules/ShotAnimations.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Cells.h"
#include "game/world/grid/Grid.h"

namespace game {

ZUN_SCRIPT(Component_Laser)

void Component_Laser::ShootAt(const UnitObject& target) {
    Grid* grid = GetGrid();
    zun::Object* object = GetObject();
    ReusablesPool* pool = FindReusablesPool(pools::kObjectWithSprite);
    Unit* aimed = game::GetUnit(target);
    if (!grid || !object || !pool || !aimed) return;
    zun::ObjectPtr ray = pool->Get();
    PlayShotSound("Sounds/Laser.ogg", kMinPitch, kMaxPitch);
    grid->AttachToLayer(*ray, layers::kAirFront);
    const double damage = LevelValue("Damage");
    AddLaserAnimation(*ray, GetUnitPosition() + object->GetPosition(), aimed->GetPosition(), kRayUptime,
                      [target, damage] { DealDamage(target, -damage); });
}

}  // namespace game
