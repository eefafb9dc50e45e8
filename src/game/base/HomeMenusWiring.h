// Two of the base's menus that need little of it: the gem shop, whose picked pack adds its gems to the player's, and
// the daily-reward window, which the base only makes hidden and the lobby sets up, shows and detaches. Both live under
// the base's "BaseUI".
#pragma once

namespace game {

class Base;

namespace home_menus {

// Makes both menus and fills the base's shop slot.
void Install(Base& base);

}  // namespace home_menus

}  // namespace game
