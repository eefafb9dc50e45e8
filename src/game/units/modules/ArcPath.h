// The flight of a lobbed shell: a ballistic arc from a start to an end point at a launch speed, worked out once and
// laid into one timeline "TrajectoryProjectile" of 100 keys that moves the shell and turns it along its path. The
// arc's height is drawn twenty times what the ballistics give, so that a lob across the field reads as one. Also the
// scorch marks that shells may leave on the ground.
#pragma once

#include <functional>

#include "zun/math/Vector.h"
#include "zun/scene/Object.h"

namespace game {

inline constexpr const char* kArcPathAnimationName = "TrajectoryProjectile";
inline constexpr double kArcGravity = 20;
inline constexpr int kArcPoints = 100;
inline constexpr double kArcHeightScale = 20;
// A heading change above this (radians) between two keys is turned in place first, in kArcTurnStep seconds.
inline constexpr double kArcHeadingJump = 1;
inline constexpr double kArcTurnStep = 0.0001;

// The launch angle for a throw of `distance` at `speed`: half the arc sine of gravity x distance / speed², cut to
// 45 degrees (the farthest throw) when the speed cannot reach that far, which the assertion reports in debug builds.
double ArcLaunchAngle(double distance, double speed);

// Places the projectile at the start and flies it; at the end calls `on_reach` (when given), detaches the
// projectile and removes the timeline. Positions are in the projectile's parent's space; speed in units a second.
void AddArcPathAnimation(zun::Object& projectile, zun::Vector start, zun::Vector end, double speed,
                         std::function<void()> on_reach = {});

inline constexpr const char* kScorchMarkName = "ScorchMark";
inline constexpr const char* kScorchMarksPath = "Units/_Components/Modules/Helpers/ScorchMarks/";
inline constexpr int kScorchMarkKinds = 3;
// A new object "ScorchMark" showing one of the three scorch pictures, drawn at random.
zun::ObjectPtr CreateScorchMark();

}  // namespace game
