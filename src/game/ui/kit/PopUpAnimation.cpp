/*
 * Plays a short scale animation as a component on the window itself; the component's name marks a
 * running pop-up, and its removal at the end allows the next one.
 */
#include "game/ui/kit/PopUpAnimation.h"

#include "zun/animation/Timeline.h"

namespace game::ui {

namespace {

constexpr double kStartScale = 0.1;
constexpr double kOvershootScale = 1.3;
constexpr double kGrowTime = 0.3;
constexpr double kSettleTime = 0.2;

}  // namespace

void ShowPopUpAnimation(zun::Object& window, std::function<void()> on_finish) {
    if (window.GetComponentByName(kAppearanceAnimationName)) return;
    // A raw pointer suffices because the timeline is a component of the window it scales.
    zun::Object* scaled = &window;
    auto timeline = window.AddComponent<zun::Timeline>(kAppearanceAnimationName);
    timeline->BindSetter([scaled](std::span<const double> values) { scaled->SetScale(values[0]); })
        .Tween(0, {kStartScale})
        .Tween(kGrowTime, {kOvershootScale})
        .Tween(kSettleTime, {1})
        .Call([finish = std::move(on_finish)] {
            if (finish) finish();
        })
        .SetRemoveOnFinish(true);
}

}  // namespace game::ui
