// The weapons of a unit as the battle system aims them: one entry per component that carries a "Shooting" service,
// with that component's "TargetFilter" when it has one. The entries hold the services weakly: a module removed in the
// meantime leaves an entry that does nothing.
#pragma once

#include <vector>

#include "game/battle/System_Battle.h"

namespace game {

std::vector<BattleWeapon> GetBattleWeapons(const UnitObject& unit);

}  // namespace game
