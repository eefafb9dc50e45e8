// What a loaded unit's record gives back to its services, once every unit of the base is held (the second pass of
// the base's loading): the hovercraft's troops and batch, the factory's design, the workshop's upgrade and the
// extractors' mining times. A process whose end has passed completes in its resume.
#pragma once

#include "game/world/entity/UnitObject.h"
#include "zun/data/DataStorage.h"

namespace game {

class Base;

void RestoreUnitServices(Base& base, const UnitObject& unit, const zun::DataStorage& record);

}  // namespace game
