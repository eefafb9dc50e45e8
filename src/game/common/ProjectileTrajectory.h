// Flies a projectile from a start to an end point along a ballistic arc, turning it along its path, and bursts an
// explosion where it lands: the battle throws the flare with it. The arc is worked out once, at the start, from the
// launch speed and a fixed gravity, and laid into one timeline "TrajectoryProjectile" of 100 keys. The height of the
// arc is drawn twenty times higher than the ballistics give, so that a throw across the screen reads as one.
#pragma once

#include <functional>

#include "zun/math/Vector.h"
#include "zun/scene/Object.h"

namespace game {

inline constexpr const char* kTrajectoryName = "TrajectoryProjectile";
inline constexpr const char* kTrajectoryExplosionModel = "Units/_Components/Modules/Mortar/Explosion";

struct ProjectileFlight {
    zun::Vector start;  // in the projectile's parent's space
    zun::Vector end;
    double velocity = 0;  // launch speed, units a second; enough to reach the end (asserted)
    // Receives the explosion and attaches it where it must be drawn; required.
    std::function<void(zun::Object& explosion)> attach_to_top;
    std::function<void()> on_start;
    std::function<void()> on_hit;     // when the projectile reaches its last key
    std::function<void()> on_finish;  // when the explosion has played
};

// The projectile is already attached by the caller; it is detached at its last key, the explosion 0.3 s later. A
// speed that cannot reach the end fails the assertion; with assertions off the throw goes at 45 degrees, the farthest.
void AddProjectileTrajectoryAnimation(zun::Object& projectile, ProjectileFlight flight);

}  // namespace game
