/*
 * Moves an object with the pointer while it is dragged and lets it glide on after release, within
 * borders worked out from its start position. Create hangs an update on the object that feeds Step
 * with the pointer position. SetDraggingMode notes the grip when a drag begins; Step then follows
 * the pointer, and its first run after the release turns the last movement into a timeline glide.
 * A new drag or a change of the enabled state removes a running glide.
 */
#include "game/common/Scrolling.h"

#include <algorithm>

#include "zun/animation/CustomUpdate.h"
#include "zun/animation/Timeline.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Application.h"

namespace game {

ZUN_SCRIPT(ScrollSpatial)

void ScrollSpatial::OnDown(zun::Vector position) {
    // Calls a copy, so the callback may replace the stored one while it runs.
    if (auto callback = on_down_impl_) callback(position);
}

void ScrollSpatial::OnUp(zun::Vector position) {
    if (auto callback = on_up_impl_) callback(position);
}

std::shared_ptr<Scrolling> Scrolling::Create(zun::Object& object, Options options) {
    std::shared_ptr<Scrolling> scrolling(new Scrolling(object, options));
    std::weak_ptr<Scrolling> weak = scrolling;
    // The update holds the scrolling weakly: the caller must keep the returned pointer, or the
    // scrolling ends and the update does nothing.
    object.AddComponent<zun::CustomUpdate>(kUpdateName, [weak](double dt) {
        if (std::shared_ptr<Scrolling> self = weak.lock())
            self->Step(dt, zun::GetApplication().GetInputSystem().GetPosition());
    });
    return scrolling;
}

Scrolling::Scrolling(zun::Object& object, Options options) : object_(object.GetPtr()), options_(options) {
    zun::Vector start = object.GetPosition();
    // The x part of the global scale serves both axes.
    double g = object.GetGlobalScale().x;
    initial_object_position_ = start;
    if (options_.y_axis) {
        borders_.top = start.y;
        // The start is the upper limit and the hidden part of the content is the travel: start
        // 100, content 500, window 200 and scale 1 give a range from -200 to 100.
        borders_.bottom = start.y - (options_.content_size.y - options_.visible_size.y) * g;
        // Content shorter than its window would put bottom above top, which std::clamp does not
        // allow; the range shrinks to the start position.
        if (borders_.bottom > borders_.top) borders_.bottom = borders_.top;
    }
    if (options_.x_axis) {
        borders_.right = start.x;
        borders_.left = start.x - (options_.content_size.x - options_.visible_size.x) * g;
        // Content narrower than its window settles to the right of its start by the shortfall.
        if (borders_.right < borders_.left) borders_.right = borders_.left;
    }
}

void Scrolling::SetDraggingMode(bool dragging) {
    bool was_dragging = dragging_;
    dragging_ = dragging;
    zun::ObjectPtr object = object_.lock();
    if (dragging && object) {
        initial_object_position_ = object->GetPosition();
        // The grip offset keeps the object from jumping to the pointer. With the object at 40 and
        // the pointer at 100 it is -60, so a pointer at 130 puts the object at 70.
        difference_between_object_and_mouse_position_ =
            initial_object_position_ - zun::GetApplication().GetInputSystem().GetPosition();
    }
    // Only a release leaves a glide in place; starting a drag must remove it, or the timeline and
    // the pointer would both set the position.
    if (!(was_dragging && !dragging)) RemoveInertiaComponent();
}

void Scrolling::SetEnabled(bool enabled) {
    scrolling_enabled_ = enabled;
    // Forgetting the last pointer position means that a drag cut short here does not go over into
    // a glide.
    previous_mouse_position_.reset();
    dragging_ = false;
    RemoveInertiaComponent();
}

zun::Vector Scrolling::CheckBorders(zun::Vector position) const {
    if (options_.y_axis) position.y = std::clamp(position.y, borders_.bottom, borders_.top);
    if (options_.x_axis) position.x = std::clamp(position.x, borders_.left, borders_.right);
    return position;
}

// Holds the cross axis: when scrolling along x, y is taken from `borders`, and the reverse. With
// both axes on, the whole position is replaced.
zun::Vector Scrolling::SetBordersInsteadPosition(zun::Vector position, zun::Vector borders) const {
    if (options_.x_axis) position.y = borders.y;
    if (options_.y_axis) position.x = borders.x;
    return position;
}

void Scrolling::Step(double dt, zun::Vector mouse) {
    zun::ObjectPtr object = object_.lock();
    if (!object) return;
    if (IsDraggingMode()) {
        // An axis that does not scroll keeps its value from the start of the drag.
        zun::Vector position = initial_object_position_;
        if (options_.y_axis) position.y = mouse.y + difference_between_object_and_mouse_position_.y;
        if (options_.x_axis) position.x = mouse.x + difference_between_object_and_mouse_position_.x;
        // With pulling on, the object may be dragged past its borders; the glide after release
        // then ends back inside them.
        if (!options_.pulling) position = CheckBorders(position);
        object->SetPosition(position);
        previous_mouse_position_ = mouse;
        return;
    }
    // Set only by a drag and reset once the glide has started, so each release gives at most one
    // glide.
    if (!previous_mouse_position_) return;
    // Points against the pointer's movement, hence the subtraction below. From 100 to 110 in 0.02
    // s with a multiplier of 0.1 gives -50, and the target lies 50 further on.
    zun::Vector velocity = (*previous_mouse_position_ - mouse) / dt * options_.inertia_multiplier;
    if (!options_.x_axis) velocity.x = 0;
    if (!options_.y_axis) velocity.y = 0;
    zun::Vector current = object->GetPosition();
    zun::Vector target = current - velocity;
    double free_distance = current.DistanceTo(target);
    target = CheckBorders(target);
    double clamped_distance = current.DistanceTo(target);
    double duration = options_.inertia_duration;
    // A glide cut short by a border gets proportionally less time, so it does not crawl: 50 left
    // of 200 takes a quarter of the duration. A free distance of zero never gets here, as no
    // distance is below it.
    if (clamped_distance < free_distance) duration *= clamped_distance / free_distance;
    StartKineticMovementAnimation(current, target, duration);
    previous_mouse_position_.reset();
}

void Scrolling::StartKineticMovementAnimation(zun::Vector start, zun::Vector finish, std::optional<double> duration) {
    zun::ObjectPtr object = object_.lock();
    if (!object) return;
    // The lower limit keeps the two key points apart in time even when the target is the current
    // position.
    double length = std::max(duration.value_or(options_.inertia_duration), kMinAnimationDuration);
    // The old glide goes first, so that two timelines never move the object at once.
    RemoveInertiaComponent();
    auto glide = object->AddComponent<zun::Timeline>(kGlideName);
    // The setter lives on the scrolled object's own timeline.
    glide->BindSetter([target = object.get()](std::span<const double> values) {
        target->SetPosition({values[0], values[1]});
    });
    glide->Tween(0, {start.x, start.y});
    glide->Tween(length, {finish.x, finish.y}, zun::Easing::QuadOut);
    glide->SetRemoveOnFinish(true);
}

void Scrolling::RemoveInertiaComponent() {
    if (zun::ObjectPtr object = object_.lock()) object->RemoveComponent(kGlideName);
}

}  // namespace game
