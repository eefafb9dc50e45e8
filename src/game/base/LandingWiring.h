// What a base gives the player's landing in battle: a squad deployment for the battle mode, over the base's battle
// panel and its no-landing zone. Everything reaches the base through its object and does nothing once it has gone.
#pragma once

namespace game {

class Base;

namespace landing_wiring {

// Fills the base's slot for the battle mode's deployment.
void Install(Base& base);

}  // namespace landing_wiring

}  // namespace game
