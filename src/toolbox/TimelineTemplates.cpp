/*
 * Builds one-step tweens as timelines on the object they change. Each Change function checks its
 * arguments, fills a missing start or end from the object's present value, and lays down a
 * zero-length step to the start followed by the timed step to the end. Empty supplies the timeline
 * and its unique name from a counter shared by the whole program, which is not guarded against use
 * from several threads.
 */
#include "toolbox/TimelineTemplates.h"

#include <string>

#include "zun/core/Debug.h"
#include "zun/core/Format.h"

namespace toolbox::timeline_templates {

namespace {

std::uint64_t counter = 0;

constexpr std::string_view kNamePrefix = "TimelineTemplate";

// With both ends missing the tween would run from the present value to itself.
void CheckTween(bool has_from_or_to, const Tween& tween) {
    zun::Assert(has_from_or_to, "a tween without a start or an end");
    zun::Assert(tween.duration > 0, "a tween that takes no time");
}

void Finish(zun::Timeline& timeline, const Tween& tween) {
    // A cyclic timeline has no end at which to remove itself, so its caller needs the returned
    // pointer or the object to stop it.
    if (tween.cyclic)
        timeline.SetCyclic(true);
    else
        timeline.SetRemoveOnFinish(true);
}

// A two-value tween whose setter writes through `set`; the setter lives on the object it changes.
template <class Set>
std::shared_ptr<zun::Timeline> TweenPair(zun::Object& object, zun::Vector from, zun::Vector to, const Tween& tween,
                                         Set set) {
    std::shared_ptr<zun::Timeline> timeline = Empty(object);
    zun::Object* target = &object;
    timeline->BindSetter([target, set](std::span<const double> values) { set(*target, {values[0], values[1]}); });
    // The zero-length step sets the start value, whatever the object has by then; the easing
    // applies to the timed step alone.
    timeline->Tween(0, {from.x, from.y}).Tween(tween.duration, {to.x, to.y}, tween.easing);
    Finish(*timeline, tween);
    return timeline;
}

}  // namespace

std::shared_ptr<zun::Timeline> Empty(zun::Object& object) {
    // Counted up before use, so the first name ends in 1. A repeated name would replace a timeline
    // still running on the same object.
    ++counter;
    return object.AddComponent<zun::Timeline>(std::string(kNamePrefix) + zun::FormatNumber(std::int64_t(counter)));
}

std::shared_ptr<zun::Timeline> ChangeScale(zun::Object& object, std::optional<zun::Scale> from,
                                           std::optional<zun::Scale> to, Tween tween) {
    CheckTween(from || to, tween);
    const zun::Scale now = object.GetScale();
    return TweenPair(object, from.value_or(now), to.value_or(now), tween,
                     [](zun::Object& target, zun::Vector value) { target.SetScale(value); });
}

std::shared_ptr<zun::Timeline> ChangeGlobalScale(zun::Object& object, std::optional<zun::Scale> from,
                                                 std::optional<zun::Scale> to, Tween tween) {
    CheckTween(from || to, tween);
    // Read in global scale because the setter writes global scale; a local value here would make
    // the object jump under a scaled parent.
    const zun::Scale now = object.GetGlobalScale();
    return TweenPair(object, from.value_or(now), to.value_or(now), tween,
                     [](zun::Object& target, zun::Vector value) { target.SetGlobalScale(value); });
}

std::shared_ptr<zun::Timeline> ChangePosition(zun::Object& object, std::optional<zun::Vector> from,
                                              std::optional<zun::Vector> to, Tween tween) {
    CheckTween(from || to, tween);
    const zun::Vector now = object.GetPosition();
    return TweenPair(object, from.value_or(now), to.value_or(now), tween,
                     [](zun::Object& target, zun::Vector value) { target.SetPosition(value); });
}

std::shared_ptr<zun::Timeline> ChangeAlpha(zun::Object& object, std::optional<double> from, std::optional<double> to,
                                           Tween tween) {
    CheckTween(from || to, tween);
    const double now = object.GetAlpha();
    std::shared_ptr<zun::Timeline> timeline = Empty(object);
    zun::Object* target = &object;
    timeline->BindSetter([target](std::span<const double> values) { target->SetAlpha(values[0]); });
    // For an object at alpha 0.4 with only `to` = 1 given, the steps are 0.4 at once, then 1 after
    // the duration.
    timeline->Tween(0, {from.value_or(now)}).Tween(tween.duration, {to.value_or(now)}, tween.easing);
    Finish(*timeline, tween);
    return timeline;
}

std::uint64_t GetCount() {
    // Includes timelines that callers got from Empty directly and those that have since ended.
    return counter;
}

}  // namespace toolbox::timeline_templates
