/*
 * Gives a scene object four pointer handlers that share one state component, attached to the
 * button itself. Each handler goes through Handle, which runs the caller's action, stops the
 * running animation, then starts the event's own animation or snaps the button back to its resting
 * look. The press flag is written last, so a release still sees whether a press came before it,
 * while an enter or leave cancels that press.
 */
#include "game/common/ButtonBehaviour.h"

#include "toolbox/TimelineTemplates.h"
#include "zun/scene/Component.h"

namespace game {

namespace {

namespace templates = toolbox::timeline_templates;

// What a button keeps with itself: its resting look, its running animation and whether a press is under way.
class ButtonState : public zun::Component {
public:
    static constexpr std::string_view kTypeName = "Game::ButtonState";
    std::string_view GetTypeName() const override { return kTypeName; }

    struct Snapshot {
        zun::Vector position, anchor;
        zun::Scale scale;
        double angle = 0, alpha = 1;
    };
    Snapshot resting;
    std::weak_ptr<zun::Timeline> animation;
    bool is_clicked = false;

    // Does not put the button's look back: that is left to Restore or to the next animation.
    void StopAnimation() {
        if (std::shared_ptr<zun::Timeline> running = animation.lock(); running && !running->IsRemoved())
            running->Remove();
        animation.reset();
    }
    void Restore(zun::Object& object) const {
        object.SetPosition(resting.position);
        object.SetAnchor(resting.anchor);
        object.SetScale(resting.scale);
        object.SetAngle(resting.angle);
        object.SetAlpha(resting.alpha);
    }
};

constexpr const char* kStateName = "ButtonBehaviour";

enum class Event { Down, Up, Enter, Leave };

void Handle(const std::weak_ptr<ButtonState>& weak_state, Event event, const std::function<void()>& action,
            const ButtonAnimation& animation) {
    std::shared_ptr<ButtonState> state = weak_state.lock();
    if (!state || state->IsRemoved()) return;
    zun::Object* object = state->GetObject();
    // Held for the call: the action may close the window that holds the button.
    zun::ObjectPtr button = object->GetPtr();
    if (action) action();
    // The action may have removed the button or given it a new behaviour; this state is then out
    // of use, and its animation and flag must not be touched.
    if (state->IsRemoved()) return;
    state->StopAnimation();
    if (animation) {
        std::shared_ptr<zun::Timeline> started = animation(*button);
        if (started) {
            state->animation = started;
            std::weak_ptr<zun::Timeline> weak_started = started;
            started->Call([weak_state, weak_started] {
                // Forgets the timeline at its end, but only if it is still the current one: a
                // newer animation must stay reachable for StopAnimation.
                std::shared_ptr<ButtonState> owner = weak_state.lock();
                if (owner && owner->animation.lock() == weak_started.lock()) owner->animation.reset();
            });
        }
    } else {
        state->Restore(*button);
    }
    // Set after the action, which on a release reads the flag left by the event before. Down then
    // up finds true and runs the up action; down, leave, up finds false and skips it.
    state->is_clicked = event == Event::Down;
}

}  // namespace

std::shared_ptr<zun::Timeline> AddDefaultButtonAnimation(zun::Object& button) {
    // Starts from the scale the button has now, not from the resting one: a button at scale 2
    // shrinks to 1.8.
    zun::Scale scale = button.GetScale();
    return templates::ChangeScale(button, scale, scale * kButtonPressScale,
                                  {.duration = kButtonPressTime, .easing = zun::Easing::QuadOut});
}

void SetButtonBehaviour(zun::Object& button, ButtonBehaviour behaviour) {
    auto state = button.AddComponent<ButtonState>(kStateName);
    // Whatever the button looks like at this call becomes its resting look, so call it on a button
    // at rest: in mid-press, a scale of 0.9 would become the one it returns to.
    state->resting = {.position = button.GetPosition(),
                      .anchor = button.GetAnchor(),
                      .scale = button.GetScale(),
                      .angle = button.GetAngle(),
                      .alpha = button.GetAlpha()};
    // With no press animation at all, Handle would restore the resting look on a press; the empty
    // one avoids that branch.
    if (!behaviour.animation_down)
        behaviour.animation_down = [](zun::Object& object) { return templates::Empty(object); };
    std::weak_ptr<ButtonState> weak = state;
    auto on_up = [weak, action = std::move(behaviour.on_up)] {
        std::shared_ptr<ButtonState> owner = weak.lock();
        if (owner && owner->is_clicked && action) action();
    };
    // The handlers live on the button itself and reach its state weakly, as a later call replaces it.
    button.SetOnMouseDown([weak, action = std::move(behaviour.on_down), animation = behaviour.animation_down](
                              const zun::PointerEvent&) { Handle(weak, Event::Down, action, animation); });
    button.SetOnMouseUp([weak, action = std::move(on_up), animation = behaviour.animation_up](
                            const zun::PointerEvent&) { Handle(weak, Event::Up, action, animation); });
    button.SetOnMouseEnter([weak, action = std::move(behaviour.on_enter), animation = behaviour.animation_enter](
                               const zun::PointerEvent&) { Handle(weak, Event::Enter, action, animation); });
    button.SetOnMouseLeave([weak, action = std::move(behaviour.on_leave), animation = behaviour.animation_leave](
                               const zun::PointerEvent&) { Handle(weak, Event::Leave, action, animation); });
}

void SetDefaultButtonBehaviour(zun::Object& button, std::function<void()> action) {
    // Up, enter and leave get no animation here, so each of them snaps the button back through
    // Restore.
    SetButtonBehaviour(button, {.on_up = std::move(action), .animation_down = AddDefaultButtonAnimation});
}

}  // namespace game
