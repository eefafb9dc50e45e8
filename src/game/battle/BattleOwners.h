// The two sides of a battle, as a unit's owner names them. The defender's units become "Enemy" when the base is set
// into battle mode; the player's landed units are "Player" from their landing on.
#pragma once

namespace game::battle_owners {
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kEnemy = "Enemy";
}  // namespace game::battle_owners
