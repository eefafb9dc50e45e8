// The laser, `Component_Laser`: it hurts its target by the level's "Damage" the moment it fires and shows a ray from
// the module to the target for 0.8 s, which bounces from a thick blue line down to a thin clear one, in a haze that
// fades sooner, with a burn where it strikes. Every shot sounds.
#pragma once

#include "game/units/modules/WeaponModule.h"

namespace game {

class Component_Laser : public WeaponModule {
public:
    static constexpr double kRayUptime = 0.8;
    static constexpr double kMinPitch = 1.0;
    static constexpr double kMaxPitch = 1.2;

protected:
    void ShootAt(const UnitObject& target) override;
};

}  // namespace game
