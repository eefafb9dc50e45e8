#include "game/tutorial/ArrowPointer.h"

#include <cmath>
#include <numbers>
#include <span>

#include "zun/animation/Timeline.h"
#include "zun/scene/Object.h"

namespace game::tutorial {

ZUN_SCRIPT(ArrowPointer)

namespace {

constexpr double kRise = 0.5;
constexpr double kFall = 0.8;

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

}  // namespace

void ArrowPointer::Init(zun::Object& object) {
    Script::Init(object);
    BounceTowards({0, 0}, kRestOffset);
}

void ArrowPointer::BounceTowards(zun::Vector local_position, double offset) {
    if (!object_) return;
    object_->RemoveComponent(kBounceAnimation);
    const double a = Radians(-kBounceAngleDegrees);
    const zun::Vector direction{std::sin(a), std::cos(a)};
    const double angle = Radians(kBounceAngleDegrees - kImageAngleDegrees);
    zun::Object* arrow = object_;
    auto timeline = object_->AddComponent<zun::Timeline>(kBounceAnimation);
    timeline
        ->BindSetter([arrow, local_position, offset, direction, angle](std::span<const double> values) {
            const double distance = offset + values[0] * kBounceDistance;
            arrow->SetPosition({local_position.x - direction.x * distance, local_position.y - direction.y * distance});
            arrow->SetAngle(angle);
        })
        .Tween(0, {0})
        .Tween(kRise, {1}, zun::Easing::SineOut)
        .Tween(kFall, {0}, zun::Easing::SineIn)
        .SetCyclic(true);
}

}  // namespace game::tutorial
