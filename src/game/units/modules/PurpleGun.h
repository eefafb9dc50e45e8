// The plasma gun, `Component_PurpleGun`: heavy violet bolts at the level's "BulletVelocity", hurting the target by
// "Damage" on arrival, with a violet burst where they land. It fires silently and shows no flash.
#pragma once

#include "game/units/modules/WeaponModule.h"

namespace game {

class Component_PurpleGun : public WeaponModule {
public:
    static constexpr int kAimSpread = 60;
    static constexpr double kBoltScale = 2;
    // How long a burst stays before it goes back to its pool.
    static constexpr double kExplosionTime = 0.55;
    // The burst is turned by a whole number of radians up to this, which lands anywhere round the circle.
    static constexpr int kExplosionTurns = 180;

protected:
    void ShootAt(const UnitObject& target) override;
};

}  // namespace game
