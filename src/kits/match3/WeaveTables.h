// The weave tables of the horizontal line orb: eleven fixed tables that fill a key changer with the flight of one
// weave sprite (six long and short weaves, five small extra weaves), as offsets added to the sprite's own values.
// A direction of +1 plays a table to the right, -1 mirrors its x offsets to the left. The dispatchers pick a table by
// number: 0 to 5 to the right and 6 to 11 to the left for the weaves, 0 to 4 and 5 to 9 for the extra weaves; any
// other number adds nothing.
#pragma once

#include "zun/animation/KeyChanger.h"

namespace kits::match3 {

void InitWeave(zun::KeyChanger& kc, int i);
void InitExtraWeave(zun::KeyChanger& kc, int i);

void InitWeave0(zun::KeyChanger& kc, double direction);
void InitWeave1(zun::KeyChanger& kc, double direction);
void InitWeave2(zun::KeyChanger& kc, double direction);
void InitWeave3(zun::KeyChanger& kc, double direction);
void InitWeave4(zun::KeyChanger& kc, double direction);
void InitWeave5(zun::KeyChanger& kc, double direction);
void InitExtraWeave0(zun::KeyChanger& kc, double direction);
void InitExtraWeave1(zun::KeyChanger& kc, double direction);
void InitExtraWeave2(zun::KeyChanger& kc, double direction);
void InitExtraWeave3(zun::KeyChanger& kc, double direction);
void InitExtraWeave4(zun::KeyChanger& kc, double direction);
// Switches the changer to offsets and adds no row; kept for levels that fill a second weave themselves.
void InitSecondWeave0(zun::KeyChanger& kc, double direction);

}  // namespace kits::match3
