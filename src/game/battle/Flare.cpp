/*
 * Plays the countdown ring of a landed flare and the two marks shown where a flare is aimed.
 * `SetTimer` drives the ring: an update on the flare's object adds to a percentage, which is
 * turned into the angles of two clipped half rings, and at 100 the flare takes itself off the
 * scene. It needs `Init` to have run, since that stores the object. The marks are free functions
 * built from timelines, with the caller's `on_finish` run as the last step.
 */
#include "game/battle/Flare.h"

#include <numbers>
#include <span>

#include "game/common/ParticleCarrier.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Debug.h"
#include "zun/render/ParticleSystem.h"
#include "zun/scene/Rectangle.h"

namespace game {

ZUN_SCRIPT(Flare)
ZUN_SCRIPT(TimeCircle)

namespace {

constexpr double kLandingEmitterRadius = 25;
constexpr zun::Vector kLandingParticlesShift{0, -20};
// The emission levels of the landing mark; the particle model's own rate is that of the highest.
constexpr double kEmissionStart = 3;
constexpr double kEmissionPeak = 15;
constexpr double kMarkFadeTime = 1;
constexpr double kTargetMarkGrowth = 1.3;

void SetSideClipping(zun::Object& side, bool right) {
    // The sprite's size sets the clip, so the half ring must be attached before this runs. A
    // sprite of 100 by 200 gives the right side x from 0 to 100 and the left side x from -100 to
    // 0, both with y from -100 to 100.
    zun::ObjectPtr sprite = side.GetChild(TimeCircle::kHalfSprite);
    if (!sprite) return;
    const zun::Vector size = sprite->GetSize();
    const zun::Rect rect =
        right ? zun::Rect(0, -size.y / 2, size.x, size.y) : zun::Rect(-size.x, -size.y / 2, size.x, size.y);
    side.AddComponent<zun::RenderClipping>("", rect);
}

}  // namespace

// ---- The flare

void Flare::Init(zun::Object& object) {
    Script::Init(object);
    object_ = &object;
    zun::ObjectPtr circle = object.GetChild(kTimeCircle);
    if (!circle) return;
    // A bare pointer is enough here: the timeline is a component of the very circle that it fades.
    zun::Object* held = circle.get();
    circle->AddComponent<zun::Timeline>(kAppearName)
        ->BindSetter([held](std::span<const double> values) { held->SetAlpha(values[0]); })
        .Tween(0, {0})
        .Tween(kAppearTime, {1}, zun::Easing::QuadIn)
        .SetRemoveOnFinish(true);
}

void Flare::SetTimer(double time, std::function<void()> on_finish) {
    zun::Assert(time > 0, "a flare's timer needs a time");
    // On this early return no update is made, and `on_finish` is not called.
    if (!object_ || time <= 0) return;
    progress_ = 0;
    zun::Object* object = object_;
    auto update = object->AddComponent<zun::CustomUpdate>(kUpdateName);
    update->SetFPS(kUpdateRate);
    // The update lives on this flare's own object, as does this script.
    update->Set([this, object, time, on_finish = std::move(on_finish)](double dt) {
        // Progress is in percent of the whole time: with a time of 15, a step of 0.03 adds 0.2.
        progress_ += dt / time * 100;
        if (progress_ < 100) {
            ShowTimeCircleActivationVisualProgress(progress_);
            return;
        }
        // The update is switched off first, so that it does not count on while the removal waits.
        // The removal itself is put off to an action, because this code is still running inside a
        // component of the object to be detached.
        if (auto* self = object->GetComponent<zun::CustomUpdate>(kUpdateName)) self->SetEnabled(false);
        zun::WeakObject weak = object->GetPtr();
        object->AddAction(0, [weak, on_finish] {
            if (zun::ObjectPtr held = weak.lock()) held->Detach();
            if (on_finish) on_finish();
        });
    });
}

void Flare::ShowTimeCircleActivationVisualProgress(double percent) {
    zun::ObjectPtr circle = object_ ? object_->GetChild(kTimeCircle) : nullptr;
    if (!circle) return;
    zun::ObjectPtr right = circle->GetChild(TimeCircle::kRight);
    zun::ObjectPtr left = circle->GetChild(TimeCircle::kLeft);
    // At 25 percent the right half has turned by a quarter turn; at 75 the right one is hidden and
    // the left one has turned by a quarter turn.
    if (percent < 50) {
        if (right) {
            right->SetAngle(std::numbers::pi * percent / 50);
            if (percent > 0) right->RenderSwitch().Set(true);
        }
        return;
    }
    if (left) left->SetAngle(std::numbers::pi * (percent - 50) / 50);
    // A step can jump past 50 before the right half has finished its half turn, so it is hidden
    // here and not left at its last angle.
    if (right) right->RenderSwitch().Set(false);
}

// ---- The time circle

void TimeCircle::Init(zun::Object& object) {
    Script::Init(object);
    const std::string model = object.GetModelPath() + kHalfSpriteModel;
    for (const bool right : {false, true}) {
        zun::ObjectPtr side = object.GetChild(right ? kRight : kLeft);
        zun::ObjectPtr half = side ? zun::CreateObject(model) : nullptr;
        if (!half) continue;
        half->SetName(kHalfSprite);
        half->AttachTo(*side);
        // Both halves are the left one: the right side's is turned round, so that each starts full and empties
        // clockwise as its side turns.
        if (right) half->SetAngle(-std::numbers::pi);
        SetSideClipping(*side, right);
    }
}

// ---- The marks

void StartLandingMarkAnimation(zun::Object& parent, double duration, zun::Object& mark,
                               std::function<void()> on_finish) {
    std::shared_ptr<zun::ParticleSystem> sparks =
        CreateParticleSystem(kFlareParticlesModel, ParticleEmitter::CreateFilledCircleEmitter(kLandingEmitterRadius),
                             true, parent, [] { return kLandingParticlesShift; });
    // The model's own rate is the full scale of the timeline below, so it is read before the rate
    // is put to 0. The start level of 3 then gives 3/15, a fifth of that rate.
    double peak_rate = 0;
    if (sparks) {
        peak_rate = sparks->GetSettings().rate;
        sparks->EditSettings().duration = duration;
        sparks->SetRate(0);
    }
    // Without sparks the timeline still runs, so `on_finish` comes at the same time.
    std::weak_ptr<zun::ParticleSystem> weak_sparks = sparks;
    parent.AddComponent<zun::Timeline>("FlareAnimation")
        ->BindSetter([weak_sparks, peak_rate](std::span<const double> values) {
            if (auto held = weak_sparks.lock()) held->SetRate(peak_rate * values[0] / kEmissionPeak);
        })
        .Tween(0, {kEmissionStart})
        .Tween(0.1 * duration, {kEmissionPeak}, zun::Easing::QuadOut)
        .Tween(0.7 * duration, {kEmissionPeak}, zun::Easing::Linear)
        .Tween(0.3 * duration, {0}, zun::Easing::Linear)
        .Call([on_finish = std::move(on_finish)] {
            if (on_finish) on_finish();
        })
        .SetRemoveOnFinish(true);
    // The mark has a timeline of its own with a fixed length. `on_finish` does not wait for it:
    // with a duration of 0.5 it comes after 0.55 s, while the mark is still fading.
    zun::Object* held_mark = &mark;
    mark.AddComponent<zun::Timeline>("MarkAnimation")
        ->BindSetter([held_mark](std::span<const double> values) { held_mark->SetAlpha(values[0]); })
        .Tween(0, {1})
        .Tween(kMarkFadeTime, {0}, zun::Easing::QuadIn)
        .SetRemoveOnFinish(true);
}

void StartTargetMarkAnimation(zun::Object& /*parent*/, double duration, zun::Object& mark,
                              std::function<void()> on_finish) {
    zun::Object* held_mark = &mark;
    // Values are alpha and scale. With a duration of 2, alpha reaches 0.7 at 1 s, 0.5 at 1.8 s and
    // 0 at 2.2 s; the scale stays 1 until 1.8 s and grows only in the last part.
    mark.AddComponent<zun::Timeline>("MarkAnimation")
        ->BindSetter([held_mark](std::span<const double> values) {
            held_mark->SetAlpha(values[0]);
            held_mark->SetScale(values[1]);
        })
        .Tween(0, {1, 1})
        .Tween(0.5 * duration, {0.7, 1}, zun::Easing::QuadOut)
        .Tween(0.4 * duration, {0.5, 1}, zun::Easing::QuadOut)
        .Tween(0.2 * duration, {0, kTargetMarkGrowth}, zun::Easing::QuadOut)
        .Call([on_finish = std::move(on_finish)] {
            if (on_finish) on_finish();
        })
        .SetRemoveOnFinish(true);
}

}  // namespace game
