/*
 * Solves the launch angle for the distance, samples the arc at 100 steps and lays the samples into
 * a timeline on the projectile as position and heading. After the last key a callback runs on_hit,
 * creates the explosion and starts a second timeline on it, whose end runs on_finish. The
 * callbacks in the flight thus outlive the call, while on_start runs inside it, before the
 * projectile is placed.
 */
#include "game/common/ProjectileTrajectory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "zun/animation/Timeline.h"
#include "zun/core/Debug.h"

namespace game {

namespace {
constexpr double kGravity = 20;
constexpr int kKeys = 100;
constexpr double kHeightExaggeration = 20;
// A heading change above this (radians) turns on the spot in a key of kTurnKey seconds.
constexpr double kTurnThreshold = 1;
constexpr double kTurnKey = 0.0001;
constexpr double kBurstScale = 1.5;
constexpr double kBurstEndScale = 0.01;
constexpr double kBurstHalf = 0.15;

// The signed angle of a vector in (−π, π], as the heading of a turning projectile compares.
double Heading(zun::Vector v) {
    return std::atan2(v.y, v.x);
}
}  // namespace

void AddProjectileTrajectoryAnimation(zun::Object& projectile, ProjectileFlight flight) {
    zun::Assert(static_cast<bool>(flight.attach_to_top), "a trajectory without a place for its explosion");
    zun::Assert(flight.velocity > 0, "a trajectory without a speed");
    if (flight.on_start) flight.on_start();
    projectile.SetPosition(flight.start);

    double v = flight.velocity;
    zun::Vector span = flight.end - flight.start;
    double distance = span.Length();
    // The range formula sin 2a = g * d / v². A speed of 100 over a distance of 250 gives 0.5, so a
    // = 15 degrees and the flight takes 250 / 96.6 = 2.59 s. asin returns the flatter of the two
    // possible arcs. A speed of zero or less yields 2, which the assertion rejects.
    double sin_2a = v > 0 ? kGravity * distance / (v * v) : 2;
    zun::Assert(sin_2a >= -1 && sin_2a <= 1, "the speed cannot reach the target");
    double a = std::asin(std::clamp(sin_2a, -1.0, 1.0)) / 2;
    double flight_time = v > 0 ? distance / (v * std::cos(a)) : 0;
    double interval = flight_time / kKeys;

    auto timeline = projectile.AddComponent<zun::Timeline>(kTrajectoryName);
    // The setter lives on the projectile's own timeline.
    zun::Object* target = &projectile;
    timeline->BindSetter([target](std::span<const double> values) {
        target->SetPosition({values[0], values[1]});
        target->SetAngle(values[2]);
    });

    double t = 0;
    zun::Vector previous = flight.start;
    std::optional<double> previous_heading;
    for (int i = 1; i <= kKeys; ++i) {
        double u = static_cast<double>(i) / kKeys;
        // Negated so that the arc rises towards negative y.
        double height = -(v * t * std::sin(a) - kGravity * t * t / 2);
        zun::Vector point{flight.start.x + span.x * u, flight.start.y + span.y * u + kHeightExaggeration * height};
        double heading = Heading(point - previous);
        // The starting pose takes no time, but it needs the heading of the first segment, so it is
        // laid here and not before the loop.
        if (i == 1) timeline->Tween(0, {flight.start.x, flight.start.y, heading});
        double extra = 0;
        // A heading that crosses π jumps from about 3.1 to -3.1; tweened over a whole interval,
        // that would spin the projectile through nearly a full turn.
        if (previous_heading && std::abs(heading - *previous_heading) > kTurnThreshold) {
            timeline->Tween(kTurnKey, {previous.x, previous.y, heading});
            extra = kTurnKey;
        }
        timeline->Tween(interval + extra, {point.x, point.y, heading});
        t += interval + extra;
        previous = point;
        previous_heading = heading;
    }

    // A strong pointer would make a cycle: the projectile holds the timeline, which holds this
    // callback.
    zun::WeakObject weak_projectile = projectile.GetPtr();
    // The flight is moved into the callback, so code after this must not read it.
    timeline->Call([weak_projectile, flight = std::move(flight)] {
        if (flight.on_hit) flight.on_hit();
        zun::ObjectPtr explosion = zun::CreateObject(kTrajectoryExplosionModel);
        if (explosion) {
            // Attached first, because setting a global position depends on the parent.
            flight.attach_to_top(*explosion);
            // The end is in the projectile's parent's space; the explosion may hang elsewhere.
            zun::ObjectPtr projectile = weak_projectile.lock();
            if (projectile && projectile->GetParent())
                explosion->SetGlobalPosition(projectile->GetParent()->LocalToGlobal(flight.end));
            else
                explosion->SetPosition(flight.end);
            auto burst = explosion->AddComponent<zun::Timeline>("");
            zun::Object* object = explosion.get();
            burst->BindSetter([object](std::span<const double> values) { object->SetScale(values[0]); });
            burst->Tween(0, {1});
            burst->Tween(kBurstHalf, {kBurstScale}, zun::Easing::QuadOut);
            burst->Tween(kBurstHalf, {kBurstEndScale}, zun::Easing::QuadIn);
            // Takes its own copy of on_finish, since the burst plays on after the projectile's
            // timeline, and the flight held in it, are removed.
            burst->Call([on_finish = flight.on_finish] {
                if (on_finish) on_finish();
            });
            burst->SetDetachObjectOnFinish(true);
            burst->SetRemoveOnFinish(true);
        } else if (flight.on_finish) {
            // Without an explosion there is no burst to wait for, so the finish is reported at
            // once.
            flight.on_finish();
        }
    });
    timeline->SetDetachObjectOnFinish(true);
    timeline->SetRemoveOnFinish(true);
}

}  // namespace game
