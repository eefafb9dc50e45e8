/*
 * Animates a window's alpha and scale as it opens and closes, and ties its close controls to one
 * close function. That function is built first and stored on the window, so code can call it while
 * the window is still opening. The controls are wired by a step added to the end of the opening
 * timeline. Closing runs the caller's callback, then the animation, then the finish callback.
 */
#include "game/common/WindowAnimation.h"

#include "zun/scene/Component.h"

namespace game {

namespace {

constexpr double kOpenStartScale = 0.5;
constexpr double kOpenOvershoot = 1.1;
constexpr double kOpenStep = 0.2;
constexpr double kCloseEndScale = 0.5;
constexpr double kCloseTime = 0.3;
constexpr const char* kCloseName = "WindowBehaviour";

// The close function, kept with the window.
class WindowClose : public zun::Component {
public:
    static constexpr std::string_view kTypeName = "Game::WindowClose";
    std::string_view GetTypeName() const override { return kTypeName; }
    std::function<void()> close;
};

// Each tween on this timeline must give three values in this order: alpha, x scale, y scale. The
// raw pointer holds because the timeline is a component of the window it moves.
std::shared_ptr<zun::Timeline> AddAlphaScaleTimeline(zun::Object& window, const char* name) {
    auto timeline = window.AddComponent<zun::Timeline>(name);
    zun::Object* target = &window;
    timeline->BindSetter([target](std::span<const double> values) {
        target->SetAlpha(values[0]);
        target->SetScale(zun::Scale{values[1], values[2]});
    });
    return timeline;
}

}  // namespace

std::shared_ptr<zun::Timeline> AddDefaultWindowAnimationOpen(zun::Object& window, std::function<void()> on_finish) {
    // The scale at the call is the size to end at: a window at 2 goes from 1 to 2.2 and settles at
    // 2.
    zun::Scale s = window.GetScale();
    auto timeline = AddAlphaScaleTimeline(window, kWindowOpenName);
    timeline->Tween(0, {0, s.x * kOpenStartScale, s.y * kOpenStartScale});
    timeline->Tween(kOpenStep, {1, s.x * kOpenOvershoot, s.y * kOpenOvershoot}, zun::Easing::QuadOut);
    timeline->Tween(kOpenStep, {1, s.x, s.y}, zun::Easing::QuadIn);
    if (on_finish) timeline->Call(std::move(on_finish));
    timeline->SetRemoveOnFinish(true);
    return timeline;
}

std::shared_ptr<zun::Timeline> AddDefaultWindowAnimationClose(zun::Object& window) {
    window.InputSwitch().Set(false);
    zun::Scale s = window.GetScale();
    auto timeline = AddAlphaScaleTimeline(window, kWindowCloseName);
    timeline->Tween(0, {1, s.x, s.y});
    timeline->Tween(kCloseTime, {0, s.x * kCloseEndScale, s.y * kCloseEndScale}, zun::Easing::QuadIn);
    timeline->SetRemoveOnFinish(true);
    return timeline;
}

std::function<void()> SetWindowBehaviourAndStartOpenAnimation(zun::Object& window, WindowBehaviour behaviour) {
    std::shared_ptr<zun::Timeline> opening =
        behaviour.animation_open ? behaviour.animation_open(window) : AddDefaultWindowAnimationOpen(window);
    // The window's own child wins; the custom button is only a fallback, and with neither the fade
    // can still close the window.
    zun::ObjectPtr close_button = window.GetChild("CloseButton");
    if (!close_button) close_button = behaviour.custom_close_button;

    // Buttons and the fade call it from other objects: it reaches the window weakly.
    zun::WeakObject weak_window = window.GetPtr();
    std::function<void()> close = [weak_window, on_close = behaviour.on_close,
                                   animation_close = behaviour.animation_close,
                                   on_close_finish = behaviour.on_close_finish] {
        // Holding the locked pointer keeps the window alive through the callbacks below, even if
        // `on_close` lets go of it.
        zun::ObjectPtr window = weak_window.lock();
        if (!window) return;
        if (on_close) on_close();
        std::shared_ptr<zun::Timeline> closing =
            animation_close ? animation_close(*window) : AddDefaultWindowAnimationClose(*window);
        // A custom animation that returns no timeline ends the close here: `on_close_finish` is
        // not called and the scale is not reset.
        if (!closing) return;
        zun::Object* target = window.get();
        closing->Call([target, on_close_finish] {
            if (on_close_finish) on_close_finish();
            // Undoes the shrinking. Otherwise the next opening would read the half scale as the
            // full size and settle there.
            target->SetScale(1);
        });
    };
    window.AddComponent<WindowClose>(kCloseName)->close = close;

    auto wire = [weak_window, close_button, close, on_open_finish = behaviour.on_open_finish] {
        if (on_open_finish) on_open_finish();
        if (close_button)
            SetButtonBehaviour(*close_button, {.on_up = close, .animation_down = AddDefaultButtonAnimation});
        zun::ObjectPtr window = weak_window.lock();
        zun::ObjectPtr fade = window ? window->GetChild("Fade") : nullptr;
        if (fade) fade->SetOnMouseUp([close](const zun::PointerEvent&) { close(); });
    };
    // With no opening timeline there is nothing to wait for, so the controls are wired at once.
    if (opening)
        opening->Call(std::move(wire));
    else
        wire();
    return close;
}

// Callers must test the result, since calling an empty std::function throws.
std::function<void()> GetWindowClose(const zun::Object& window) {
    auto* component = window.GetComponent<WindowClose>(kCloseName);
    return component ? component->close : std::function<void()>{};
}

}  // namespace game
