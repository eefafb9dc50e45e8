// The mortar lobs a shell over walls at enemy ground units, scattered around its target. On landing it hurts every
// ground unit around the landing point, of either side, and leaves a blast and a crater; when its unit carries the
// tag "Fire", the shell sets the ground alight instead, and the burning area hurts everything in it, air units
// included, twice a second for four seconds.
//
// A shell in flight holds its unit and the mortar: the landing reads the mortar's tags, level record and grid, also
// after either has been destroyed. Shells, blasts, craters and burning areas come from the named pools; blasts and
// craters go back still attached, the crater showing until its pool hands it out again.
#pragma once

#include <string_view>

#include "game/units/modules/WeaponModule.h"
#include "game/world/entity/UnitObject.h"
#include "zun/math/Vector.h"

namespace game {

class Component_Mortar : public WeaponModule {
public:
    static constexpr std::string_view kScriptName = "Component_Mortar";
    static constexpr double kReadyToShootDelay = 0.5;
    static constexpr int kScatter = 100;  // px on each axis, both ends included
    static constexpr std::string_view kFireTag = "Fire";
    static constexpr std::string_view kShotSound = "Sounds/CannonShoot.ogg";
    static constexpr double kShotPitchLow = 1.0;
    static constexpr double kShotPitchHigh = 1.2;
    static constexpr std::string_view kLandingSound = "Sounds/Explode.ogg";
    static constexpr double kLandingPitchLow = 0.3;
    static constexpr double kLandingPitchHigh = 1.8;
    static constexpr double kBurningLife = 4;
    static constexpr double kBurningHitsPerSecond = 2;
    // A burning area deals "Damage" / 4 / 2 a hit: with 8 hits, "Damage" in all.
    static constexpr double kBurningDamageShare = 1.0 / 4 / 2;
    static constexpr std::string_view kExpandingAnimation = "ExpandingAnimation";

    // The contact of a shell at the landing point, with the level record as it is now.
    void Land(zun::Vector landing);

protected:
    // The shooting service first, then the acquirer and the filter; disabling removes them in that order too.
    void Enable() override;
    void Disable() override;
    // One shell at the target, scattered.
    void ShootAt(const UnitObject& target) override;
    // Another owner, and a ground unit.
    std::optional<TargetPredicate> MakeTargetPredicate() override;

private:
    void LandShell(zun::Vector landing);
    void SetGroundOnFire(zun::Vector landing);
    void AddExplosionAnimation(zun::Vector landing);
    bool FiresIncendiaryShells() const;

    // Read at enabling.
    double bullet_velocity_ = 0;
};

}  // namespace game
