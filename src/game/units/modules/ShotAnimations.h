// What the weapons' shots look like in flight and on arrival: the straight flight of bullets and bolts, the laser's
// fading ray, the homing missile's climb, turn, ignition and pursuit, the tesla and microwave beams laid between two
// points, the machine guns' muzzle flashes and small bursts, and the firing sounds. Each routine drives the objects
// it is given with their own timelines and updates and hands the end back through a callback; what a hit does is the
// weapon's own.
//
// Positions are in the space of the grid's layers; angles are radians. A shot outlives both its ends: the callbacks
// of a flight keep what they capture alive until the flight ends, and a flight's object holds its flight, so nothing
// here holds a shot's own object from inside it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/world/entity/UnitObject.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"

namespace game {

class Grid;

namespace shots {
inline constexpr std::string_view kStraightPathAnimation = "StraightPathAnimation";
inline constexpr std::string_view kEnlarge = "Enlarge";
inline constexpr std::string_view kMuzzleFlash = "MuzzleFlash";
inline constexpr std::string_view kMissileLaunch = "MissileLaunch";
inline constexpr std::string_view kRotationToTarget = "RotationToTarget";
inline constexpr std::string_view kFuelBurningAnimation = "FuelBurningAnimation";
inline constexpr std::string_view kTargetPursuit = "TargetPursuit";
inline constexpr std::string_view kFuel = "Fuel";
inline constexpr std::string_view kStealthFlag = "stealth";
}  // namespace shots

// x and y each a whole number from -x to x and from -y to y, both ends included.
zun::Vector GetRandomVector(int x, int y);

// Flies the projectile from start to end in a straight line at `speed` units a second, turned along its way (the
// timeline "StraightPathAnimation", replacing one left on it). `on_animation_progress` gets the share of the way flown,
// 0 to
// 1. At the end the projectile is detached, then `on_reach` runs. Coinciding ends take no time.
void AddStraightPathAnimation(zun::Object& projectile, zun::Vector start, zun::Vector end, double speed,
                              std::function<void()> on_reach = {},
                              std::function<void(double progress)> on_animation_progress = {});

// The laser's ray on a plain sprite object of the pool "Common/Empty/ObjectWithSprite", already attached: it runs
// from start to end, starts blue and 6 thick and bounces down to a transparent near-white line 1 thick over
// `uptime` seconds, then goes back to its pool. `on_reach` runs at once; `on_progress` gets 0 now and 1 at the end.
void AddLaserAnimation(zun::Object& ray, zun::Vector start, zun::Vector end, double uptime,
                       std::function<void()> on_reach, std::function<void(double progress)> on_progress = {});

// The homing missile, already attached: it climbs 360 up from the start with a random sideways drift in 1 s, sinks
// and turns towards the target in 0.6 s, lights its child "Fuel" and chases a point near the target, accelerating
// to 1500 a second, 50 steps a second. A hidden ("stealth") target is chased to where it was last seen. Within 20 of
// the point the missile goes back to its pool and `on_reach` gets the point.
void AddMissileAnimation(zun::Object& missile, const UnitObject& target, zun::Vector start,
                         std::function<void(zun::Vector contact)> on_reach);
// One pursuit step of at most 1/50 s: true when the missile has reached its aim point. Public for the flight's tests.
struct MissilePursuit {
    zun::Vector aim_offset;
    double speed = 0;
    std::optional<zun::Vector> last_seen;
    // Moves the missile towards the target's aim point; the distance is measured before the move.
    bool Step(zun::Object& missile, const UnitObject& target, double dt);
    zun::Vector GetAimPoint() const { return last_seen.value_or(zun::Vector{}) + aim_offset; }
};

// A flash made from `model` on the module's object, turned to `angle`, that fades in over 0.03 s and out over
// 0.05 s and goes (the timeline "MuzzleFlash").
void AddMuzzleFlash(zun::Object& module_object, const std::string& model, double angle);
// The machine guns' burst from the pool `pool` on the layer "Air->Front": it swells to 1.5 in 0.03 s, shrinks to
// nothing in 0.07 s and goes back to its pool.
void CreateDefaultExplosion(std::string_view pool, Grid& grid, zun::Vector at);

// A tesla bolt from its pool laid from `from` to `to` on "Air->Front", back in its pool after `duration` seconds.
void CreateTeslaLightning(Grid& grid, zun::Vector from, zun::Vector to, double duration);
// A microwave beam made anew from `from` to `to` on "Air->Front": its height swells from nothing to full in half
// the duration, shrinks back in the other half, and it goes.
void CreateMicrowaveBeam(Grid& grid, zun::Vector from, zun::Vector to, double duration);

// A shot that lands later reaches the grid weakly: nothing is drawn once the base has gone.
zun::WeakObject WeakGrid(Grid& grid);
Grid* GridOf(const zun::WeakObject& grid_object);

// A firing or blast sound on the game's root object, in the "Sound" group, shifted by `pitch`.
void PlayShotSound(const std::string& path, double pitch);
// A real drawn between the bounds from the game's random source.
double RandomReal(double low, double high);

}  // namespace game
