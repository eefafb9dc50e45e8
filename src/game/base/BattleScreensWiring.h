// The battle screens that every base makes under its "BaseUI": the battle start screen, which the home base's battle
// button opens while a hovercraft carries units (else the base warns that the hovercraft is empty) and which gives
// the base its HUD and input back when it closes; and the battle panel, hidden until battle mode shows it on the
// attacked base, whose ability buttons the ability systems reach through the base's panel slot. The lobby gives the
// home base's start screen its server and its opponent-found callback.
#pragma once

#include "zun/scene/Object.h"

namespace game {

class Base;

namespace battle_screens {

inline constexpr const char* kEmptyHovercraftKey = "EmptyHovercraft";

// The base of a weak handle, or nothing once it has gone.
Base* BaseOf(const zun::WeakObject& weak);

// Makes both screens and fills the base's battle-screen slot and, while nothing else has, its loaded-hovercraft
// test. The screens reach the base through its object and do nothing once it has gone.
void Install(Base& base);

}  // namespace battle_screens

}  // namespace game
