// Three of the base's menus: the gem shop, whose picked pack adds its gems to the player's; the engineer's screen,
// where the player raises platforms and modules with cards and resources, opened from the engineer's building; and the
// daily-reward window, which the base only makes hidden and the lobby sets up, shows and detaches. All live under the
// base's "BaseUI".
#pragma once

namespace game {

class Base;

namespace home_menus {

// Makes the menus and fills the base's slots that open them.
void Install(Base& base);

}  // namespace home_menus

}  // namespace game
