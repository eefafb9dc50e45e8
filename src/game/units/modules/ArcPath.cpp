/*
 * Turns a throw into a list of timed keys of position and heading that the projectile's own
 * timeline then plays without further calculation. AddArcPathAnimation gets the angle from
 * ArcLaunchAngle, derives the flight time from it and steps through the points, with HeadingNear
 * keeping successive headings continuous. The scorch mark is separate: the caller places it.
 */
#include "game/units/modules/ArcPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "toolbox/Helpers.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Debug.h"
#include "zun/scene/Sprite.h"

namespace game {

namespace {

// The heading towards `direction`, unwrapped next to `previous` so that the timeline turns the short way.
double HeadingNear(zun::Vector direction, std::optional<double> previous) {
    const double heading = std::atan2(direction.y, direction.x);
    if (!previous) return heading;
    double change = std::remainder(heading - *previous, 2 * std::numbers::pi);
    return *previous + change;
}

}  // namespace

double ArcLaunchAngle(double distance, double speed) {
    // A distance of 40 at speed 40 gives 20 * 40 / 1600 = 0.5, an arc sine of 30 degrees and an
    // angle of 15. A speed of 0 or less yields 2, which is out of range on purpose: it trips the
    // assertion and is cut to 45 degrees.
    const double sine = speed > 0 ? kArcGravity * distance / (speed * speed) : 2;
    zun::Assert(sine >= -1 && sine <= 1, "the shell's speed cannot reach its aim");
    // Beyond the reach the throw goes at 45 degrees; a NaN here would reach the cells of the landing.
    return std::asin(std::clamp(sine, -1.0, 1.0)) / 2;
}

void AddArcPathAnimation(zun::Object& projectile, zun::Vector start, zun::Vector end, double speed,
                         std::function<void()> on_reach) {
    zun::Assert(speed > 0, "an arc needs a launch speed");
    projectile.SetPosition(start);
    const zun::Vector span = end - start;
    const double distance = span.Length();
    const double a = ArcLaunchAngle(distance, speed);
    // Only the horizontal part of the speed covers the distance: 40 / (40 * cos 15°) is about 1.04
    // s.
    const double flight_time = speed > 0 ? distance / (speed * std::cos(a)) : 0;
    const double step = flight_time / kArcPoints;

    auto timeline = projectile.AddComponent<zun::Timeline>(kArcPathAnimationName);
    // The setter lives on the projectile's own timeline.
    zun::Object* target = &projectile;
    timeline->BindSetter([target](std::span<const double> values) {
        target->SetPosition({values[0], values[1]});
        target->SetAngle(values[2]);
    });

    double t = 0;
    zun::Vector previous = start;
    std::optional<double> previous_heading;
    for (int i = 1; i <= kArcPoints; ++i) {
        const double share = static_cast<double>(i) / kArcPoints;
        // The height at the time reached before this point; negative is up on the screen.
        const double height = -(speed * t * std::sin(a) - kArcGravity * t * t / 2);
        const zun::Vector point{start.x + span.x * share, start.y + span.y * share + kArcHeightScale * height};
        const double heading = HeadingNear(point - previous, previous_heading);
        // `t` is still 0 for the first point, so its height is 0 and the shell starts out facing
        // straight along the span.
        if (i == 1) timeline->Tween(0, {start.x, start.y, heading});
        double extra = 0;
        if (previous_heading && std::abs(heading - *previous_heading) > kArcHeadingJump) {
            // This key repeats the previous point, so that only the heading changes in it.
            timeline->Tween(kArcTurnStep, {previous.x, previous.y, heading});
            extra = kArcTurnStep;
        }
        timeline->Tween(step + extra, {point.x, point.y, heading});
        t += step + extra;
        previous = point;
        previous_heading = heading;
    }
    if (on_reach) timeline->Call(std::move(on_reach));
    timeline->SetDetachObjectOnFinish(true);
    timeline->SetRemoveOnFinish(true);
}

zun::ObjectPtr CreateScorchMark() {
    zun::ObjectPtr mark = zun::Object::Create(kScorchMarkName);
    // Input is off so that a mark on the ground does not catch presses.
    mark->InputSwitch().Set(false);
    const auto kind = toolbox::GetRandom().Int(1, kScorchMarkKinds);
    mark->AddComponent<zun::Sprite>("", std::string(kScorchMarksPath) + std::to_string(kind));
    return mark;
}

}  // namespace game
