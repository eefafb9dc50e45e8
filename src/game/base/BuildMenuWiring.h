// The home base's build menu: made once under the base's "BaseUI" and answered by the base. The base's build button
// opens it over the hidden HUD and controls; a confirmed card goes to the base's construction flow.
#pragma once

namespace game {

class Base;

namespace build_menu {

// Makes the menu, hands it the base's answers and fills the base's build-menu slot. The menu reaches the base
// through its object and does nothing once the base has gone.
void Install(Base& base);

}  // namespace build_menu

}  // namespace game
