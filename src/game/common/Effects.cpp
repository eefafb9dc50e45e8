/*
 * Runs each effect as a named timeline on the object it changes, driving one property through a
 * setter. The fall is a one-shot that ends in a call, which reports the landing and then hands
 * over to two tweens on a separate dust object. The pulse cycles until its remover runs.
 */
#include "game/common/Effects.h"

#include "toolbox/TimelineTemplates.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Debug.h"

namespace game {

namespace {
namespace templates = toolbox::timeline_templates;

constexpr double kFallTime = 0.2;
constexpr double kDustGrowTime = 1;
constexpr double kDustFadeTime = 2;
constexpr double kDustEndScale = 2;
constexpr double kPulseScale = 1.1;
constexpr double kPulseUp = 0.25;
constexpr double kPulseDown = 0.5;
}  // namespace

Remover AddBlurEffect(zun::Object& /*object*/) {
    return [] {};
}

void StartFallFromSkyAnimation(zun::Object& object, FallFromSky fall) {
    zun::Assert(static_cast<bool>(fall.attach_dust), "a fall without a place for its dust");
    auto timeline = object.AddComponent<zun::Timeline>(kFallFromSkyName);
    // The setter and the call live on the object's own timeline.
    zun::Object* target = &object;
    // The sign is flipped and the anchor's x is kept: a start_dy of -300 gives an anchor y of 300,
    // which shrinks to 0 at landing.
    timeline->BindSetter([target](std::span<const double> values) {
        target->SetAnchor({target->GetAnchor().x, -values[0]});
    });
    timeline->Tween(0, {fall.start_dy});
    timeline->Tween(kFallTime, {0}, zun::Easing::QuadIn);
    // on_land comes first, so it runs even when no dust can be created.
    timeline->Call([target, fall = std::move(fall)] {
        if (fall.on_land) fall.on_land();
        zun::ObjectPtr dust = zun::CreateObject(kDustModel);
        if (!dust || !fall.attach_dust) return;
        fall.attach_dust(*dust);
        // Placed after attaching, so the landing point holds whatever position attach_dust gave.
        dust->SetGlobalPosition(target->GetGlobalPosition() + fall.dust_offset);
        templates::ChangeScale(*dust, zun::Scale{1, 1}, zun::Scale{kDustEndScale, kDustEndScale},
                               {.duration = kDustGrowTime, .easing = zun::Easing::QuadOut});
        // The fade outlasts the growth, 2 s against 1 s, so it is the one that detaches the dust.
        templates::ChangeAlpha(*dust, 1.0, 0.0, {.duration = kDustFadeTime, .easing = zun::Easing::QuadOut})
            ->SetDetachObjectOnFinish(true);
    });
    timeline->SetRemoveOnFinish(true);
}

Remover AddZoomingButtonAnimation(zun::Object& object) {
    auto timeline = object.AddComponent<zun::Timeline>(kZoomingButtonName);
    zun::Object* target = &object;
    timeline->BindSetter([target](std::span<const double> values) { target->SetScale(values[0]); });
    timeline->Tween(0, {1});
    timeline->Tween(kPulseUp, {kPulseScale}, zun::Easing::QuadIn);
    timeline->Tween(kPulseDown, {1}, zun::Easing::QuadOut);
    // The cycle starts and ends at scale 1, so it repeats without a jump.
    timeline->SetCyclic(true);
    // The remover may outlive the button: it reaches both weakly.
    zun::WeakObject weak_object = object.GetPtr();
    std::weak_ptr<zun::Timeline> weak_timeline = timeline;
    return [weak_object, weak_timeline] {
        zun::ObjectPtr owner = weak_object.lock();
        if (!owner) return;
        owner->SetScale(1);
        // A second call finds the timeline gone or already removed, and only sets the scale to 1
        // again.
        if (std::shared_ptr<zun::Timeline> running = weak_timeline.lock(); running && !running->IsRemoved())
            running->Remove();
    };
}

}  // namespace game
