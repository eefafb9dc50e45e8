// How units travel between the base, its systems and its events: as their scene objects (the Unit is the object's
// script). Times are stamps of the game's clock (seconds; fractional after a partial collection); an absent time means
// "now" to the handler.
#pragma once

#include <functional>

#include "zun/scene/Object.h"

namespace game {

using UnitObject = zun::ObjectPtr;
using TimeStamp = double;
// Accepts a target unit; a switched-off filter accepts every target.
using TargetPredicate = std::function<bool(const UnitObject& target)>;

}  // namespace game
