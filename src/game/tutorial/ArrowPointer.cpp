/*
 * Swings an arrow along a fixed slanted line with a cyclic timeline that writes its position and
 * angle. Init starts a default bounce and BounceTowards replaces it, keeping the point and offset
 * as members so that GetSweptBounds can work out the same path without waiting for the animation.
 * Lean gives the direction for both, so the drawn path and the computed box agree.
 */
#include "game/tutorial/ArrowPointer.h"

#include <algorithm>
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

// The way the arrow swings along its lean, away from the point it shows.
zun::Vector Lean() {
    // For 35 degrees this gives about (-0.574, 0.819). Positions subtract it, so at a distance of
    // 100 the arrow stands at (57.4, -81.9) from its point, and at 200 at (114.7, -163.8).
    const double a = Radians(-ArrowPointer::kBounceAngleDegrees);
    return {std::sin(a), std::cos(a)};
}

}  // namespace

void ArrowPointer::Init(zun::Object& object) {
    Script::Init(object);
    BounceTowards({0, 0}, kRestOffset);
}

void ArrowPointer::BounceTowards(zun::Vector local_position, double offset) {
    if (!object_) return;
    // The old timeline goes first, or two of them would write the same position. The new setter
    // holds copies of its values, so changing the members alone would not alter a running bounce.
    object_->RemoveComponent(kBounceAnimation);
    local_position_ = local_position;
    offset_ = offset;
    const zun::Vector direction = Lean();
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

zun::Vector ArrowPointer::PositionAt(double distance) const {
    const zun::Vector direction = Lean();
    return {local_position_.x - direction.x * distance, local_position_.y - direction.y * distance};
}

std::optional<zun::Rect> ArrowPointer::GetSweptBounds() const {
    if (!object_) return std::nullopt;
    const std::optional<zun::Rect> picture = object_->GetBoundsWithChildren();
    if (!picture || picture->w <= 0 || picture->h <= 0) return std::nullopt;
    const zun::Scale scale = object_->GetScale();
    // The path is a straight line, so its two ends are enough: the box is the scaled picture
    // stretched by their difference, 57.4 in x and 81.9 in y.
    const zun::Vector near = PositionAt(offset_);
    const zun::Vector far = PositionAt(offset_ + kBounceDistance);
    const double left = std::min(near.x, far.x) + picture->x * scale.x;
    const double top = std::min(near.y, far.y) + picture->y * scale.y;
    const double right = std::max(near.x, far.x) + (picture->x + picture->w) * scale.x;
    const double bottom = std::max(near.y, far.y) + (picture->y + picture->h) * scale.y;
    return zun::Rect{left, top, right - left, bottom - top};
}

}  // namespace game::tutorial
