// The camera's scripted moves: the pan to a point and the shake.
#include <algorithm>

#include "game/common/Camera.h"
#include "zun/animation/KeyChanger.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Random.h"
#include "zun/scene/Application.h"

namespace game {

namespace {
// A pan is laid into this many segments (one key more).
constexpr int kPanSegments = 20;
}  // namespace

double Camera::Ease(PanEasing easing, PanAcceleration acceleration, double from, double to, double u) {
    double change = to - from;
    if (easing == PanEasing::Linear) return from + change * u;
    switch (acceleration) {
        case PanAcceleration::In:
            return from + change * u * u;
        case PanAcceleration::Out:
            return from - change * u * (u - 2);
        case PanAcceleration::InOut:
            if (u < 0.5) return from + 2 * change * u * u;
            double v = 2 * u - 1;
            return from - (change / 2) * (v * (v - 2) - 1);
    }
    return to;
}

void Camera::PanTo(zun::Vector position, zun::Scale scale, std::optional<double> time, PanEasing easing,
                   PanAcceleration acceleration, std::function<void()> on_finish) {
    movement_speed_ = zun::Vector{};
    zun::Vector screen = zun::Application::GetScreenOriginalSize();
    zun::Vector target = ClampPositionAtScale(-(position * scale), scale) + screen / 2;
    zun::Vector start = camera_->GetPosition();
    zun::Scale start_scale = camera_->GetScale();
    if (!time) {
        if (on_finish) on_finish();
        return;
    }

    // A pan that replaces a running one inherits what that one must give back, so that neither the flag nor the
    // lock is lost; the replaced pan's own finish never runs.
    RunningPan pan;
    if (pan_) {
        pan = std::move(*pan_);
    } else {
        pan.enabled_before = enabled_;
        pan.input_lock = camera_->InputSwitch().Lock(false);
    }
    pan.id = ++pans_started_;
    pan_ = std::move(pan);
    enabled_ = false;

    camera_->RemoveComponent(kPanName);
    auto changer = camera_->AddComponent<zun::KeyChanger>(kPanName);
    changer->SetRemoveOnFinish(true);
    for (int i = 0; i <= kPanSegments; ++i) {
        double u = static_cast<double>(i) / kPanSegments;
        zun::ChangerKey key;
        key.time = u * *time;
        key.position = zun::Vector{Ease(easing, acceleration, start.x, target.x, u),
                                   Ease(easing, acceleration, start.y, target.y, u)};
        key.scale = zun::Scale{Ease(easing, acceleration, start_scale.x, scale.x, u),
                               Ease(easing, acceleration, start_scale.y, scale.y, u)};
        changer->SetKey(key);
    }
    // The changer lives on the camera's own object, which owns this script.
    std::uint64_t id = pan_->id;
    changer->SetOnFinish([this, id, on_finish = std::move(on_finish)] {
        FinishPan(id);
        if (on_finish) on_finish();
    });
}

void Camera::FinishPan(std::uint64_t id) {
    if (!pan_ || pan_->id != id) return;
    RunningPan pan = std::move(*pan_);
    pan_.reset();
    enabled_ = pan.enabled_before;
    pan.input_lock.Release();
}

void Camera::Shake(int intensity, int strength, double duration) {
    zun::Object& attachments = *attachments_;
    if (attachments.GetComponentByName(kShakeName)) {
        attachments.SetPosition(start_position_);
        attachments.RemoveComponent(kShakeName);
    }
    int n = std::max(intensity, 1);
    double h = duration / n;
    start_position_ = attachments.GetPosition();

    auto timeline = attachments.AddComponent<zun::Timeline>(kShakeName);
    // The setter lives on the attachments' own timeline.
    timeline->BindSetter([object = &attachments](std::span<const double> values) {
        object->SetPosition({values[0], values[1]});
    });
    zun::Random& random = zun::GetApplication().GetRandom();
    // The amplitude reaches zero at key n - 1; one offset alone is not scaled down.
    double decay_keys = std::max(n - 1, 1);
    for (int k = 0; k <= n; ++k) {
        zun::Vector value = start_position_;
        if (k < n) {
            double x = static_cast<double>(random.Int(-strength, strength));
            double y = static_cast<double>(random.Int(-strength, strength));
            value += zun::Vector{x, y} * std::max(0.0, 1 - k / decay_keys);
        }
        timeline->Tween(k * h * h, {value.x, value.y});
    }
    timeline->SetRemoveOnFinish(true);
}

}  // namespace game
