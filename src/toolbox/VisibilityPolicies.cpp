/*
 * Shows and hides scene objects in three ways: by setting alpha at once, by fading it, or by the
 * render switch. A fade lives on the object as a component under a fixed name, and the policy
 * finds it again by that name, so the policy keeps no state per object and one can serve many.
 */
#include "toolbox/VisibilityPolicies.h"

#include <string>

#include "zun/animation/KeyChanger.h"
#include "zun/core/Debug.h"

namespace toolbox {

namespace {

// The fade's changer, which remembers the alpha that it goes to.
class FadeChanger : public zun::KeyChanger {
public:
    explicit FadeChanger(double target) : target_(target) {}
    double GetTarget() const { return target_; }

private:
    double target_;
};

FadeChanger* FindFade(const zun::Object& object) {
    auto* fade = object.GetComponent<FadeChanger>(VisibilityChangePolicies::ChangeAlpha::kChangerName);
    // A finished fade that is still attached counts as none, so the object's own alpha decides
    // again.
    return fade && !fade->IsFinished() ? fade : nullptr;
}

void AssertAlpha(double value) {
    zun::Assert(value >= 0 && value <= 1, "a visibility alpha outside 0 to 1");
}

}  // namespace

VisibilityChangePolicies::SetAlpha::SetAlpha(double not_visible, double visible)
    : not_visible_(not_visible), visible_(visible) {
    AssertAlpha(not_visible);
    AssertAlpha(visible);
}

bool VisibilityChangePolicies::SetAlpha::IsVisible(const zun::Object& object) const {
    return object.GetAlpha() > 0;
}

void VisibilityChangePolicies::SetAlpha::SetVisible(zun::Object& object, bool visible, Finish on_finish) {
    object.SetAlpha(visible ? visible_ : not_visible_);
    if (on_finish) on_finish();
}

VisibilityChangePolicies::ChangeAlpha::ChangeAlpha(double not_visible, double visible, double time)
    : SetAlpha(not_visible, visible), time_(time) {
    zun::Assert(time > 0, "a fade that takes no time");
}

bool VisibilityChangePolicies::ChangeAlpha::IsVisible(const zun::Object& object) const {
    // During a fade the target decides: an object fading from 1 to 0 counts as hidden from the
    // start.
    if (const FadeChanger* fade = FindFade(object)) return fade->GetTarget() > 0;
    return object.GetAlpha() > 0;
}

void VisibilityChangePolicies::ChangeAlpha::SetVisible(zun::Object& object, bool visible, Finish on_finish) {
    const double target = visible ? visible_ : not_visible_;
    // Adding under the taken name removes the running fade together with its finish handlers.
    object.RemoveComponent(kChangerName);
    auto fade = std::make_shared<FadeChanger>(target);
    zun::ChangerKey start;
    // Starting from the present alpha lets a fade turn round midway without a jump: one stopped at
    // 0.3 goes from 0.3 to its new target, again over the full time.
    start.alpha = object.GetAlpha();
    zun::ChangerKey end;
    end.time = time_;
    end.alpha = target;
    fade->SetKeys({start, end});
    fade->SetRemoveOnFinish(true);
    // Set before the fade is attached, so the handler is in place when it starts to run.
    if (on_finish) fade->SetOnFinish(std::move(on_finish));
    object.AddComponentPtr(fade, std::string(kChangerName));
}

bool VisibilityChangePolicies::ChangeAlpha::IsChangingVisibility(const zun::Object& object) const {
    return FindFade(object) != nullptr;
}

void VisibilityChangePolicies::ChangeAlpha::AddVisibilityChangeFinishHandler(zun::Object& object, Finish on_finish) {
    FadeChanger* fade = FindFade(object);
    zun::Assert(fade != nullptr, "a finish handler for a visibility change that does not run");
    // With assertions off and no running fade, the handler is dropped without being called.
    if (fade && on_finish) fade->AddOnFinish(std::move(on_finish));
}

bool VisibilityChangePolicies::SetRenderEnabled::IsVisible(const zun::Object& object) const {
    // The cast only gives access to the switch; nothing is changed through it.
    return const_cast<zun::Object&>(object).RenderSwitch().Get();
}

void VisibilityChangePolicies::SetRenderEnabled::SetVisible(zun::Object& object, bool visible, Finish on_finish) {
    object.RenderSwitch().Set(visible);
    // The switch takes effect at once, so the handler runs before this call returns.
    if (on_finish) on_finish();
}

}  // namespace toolbox
