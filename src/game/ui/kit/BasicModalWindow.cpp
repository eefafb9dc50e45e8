/*
 * Gives a modal window its life cycle: hidden after Init, faded in by StartWindowShowAnimation,
 * faded out and detached by HideAndDetachWindow. Input is on only between the end of the fade-in
 * and the start of the closing. CreateModalWindow ties the first steps together, and the two child
 * helpers fill in the texts and click actions of a concrete window.
 */
#include "game/ui/kit/BasicModalWindow.h"

#include <fmt/core.h>

#include "zun/animation/Timeline.h"
#include "zun/core/Log.h"
#include "zun/scene/Button.h"
#include "zun/scene/Text.h"

namespace game::ui {

namespace {

// Adds a timeline under `name` that sets the window's alpha, the whole window and its children fading together.
zun::Timeline& AddAlphaTimeline(zun::Object& window, const char* name) {
    auto timeline = window.AddComponent<zun::Timeline>(name);
    zun::Object* target = &window;  // the timeline lives on the window, so the window outlives every call
    timeline->BindSetter([target](std::span<const double> values) { target->SetAlpha(values[0]); });
    return *timeline;
}

}  // namespace

void BasicModalWindow::Init(zun::Object& object) {
    Script::Init(object);
    object.RenderSwitch().Set(false);
    object.InputSwitch().Set(false);
}

void BasicModalWindow::StartWindowShowAnimation(std::function<void()> on_finish) {
    object_->RenderSwitch().Set(true);
    zun::Object* window = object_;
    AddAlphaTimeline(*object_, kWindowShowAnimationName)
        .Tween(0, {0})
        .Tween(kWindowFadeTime, {1})
        .Call([window, on_finish = std::move(on_finish)] {
            // Input waits for the full fade-in, so a half-visible window cannot be clicked, and it
            // is already on when `on_finish` runs.
            window->InputSwitch().Set(true);
            if (on_finish) on_finish();
        })
        .SetRemoveOnFinish(true);
}

void BasicModalWindow::HideAndDetachWindow(std::function<void()> on_finish) {
    // A second call is ignored together with its `on_finish`, so only the first caller hears of
    // the end.
    if (closing_) return;
    closing_ = true;
    object_->InputSwitch().Set(false);
    // Without this, closing during the fade-in would leave two timelines setting the alpha, and
    // the older one would turn the input on again. Its own `on_finish` is dropped with it.
    object_->RemoveComponent(kWindowShowAnimationName);
    AddAlphaTimeline(*object_, kWindowDestroyAnimationName)
        .Tween(0, {1})
        .Tween(kWindowFadeTime, {0})
        .Call([on_finish = std::move(on_finish)] {
            if (on_finish) on_finish();
        })
        .SetDetachObjectOnFinish(true);
}

void BasicModalWindow::SetChildText(std::string_view child, const std::string& text) const {
    zun::ObjectPtr found = object_->GetChild(child);
    zun::Text* component = found ? found->GetComponent<zun::Text>() : nullptr;
    if (!component) {
        zun::LogError(fmt::format("{}: no text {}", object_->GetModelPath(), child));
        return;
    }
    component->SetText(text);
}

// A child with a Button gets the action as its click; any other object runs it when the mouse is
// released over it. A missing child is logged and the action dropped.
void BasicModalWindow::SetOnChildClick(std::string_view child, std::function<void()> action) const {
    zun::ObjectPtr control = object_->GetChild(child);
    if (!control) {
        zun::LogError(fmt::format("{}: no control {}", object_->GetModelPath(), child));
        return;
    }
    if (auto* button = control->GetComponent<zun::Button>()) {
        button->SetOnClick(std::move(action));
        return;
    }
    control->SetOnMouseUp([action = std::move(action)](const zun::PointerEvent&) { action(); });
}

// On failure both pointers of the handle are null, so check it before use. An object of the wrong
// kind is logged and never attached.
ModalWindowHandle CreateModalWindow(std::string_view model_path, zun::Object& modal_root) {
    zun::ObjectPtr object = zun::CreateObject(model_path);
    auto* window = object ? object->GetScript<BasicModalWindow>() : nullptr;
    if (!window) {
        if (object) zun::LogError(fmt::format("{} is no modal window", model_path));
        return {};
    }
    object->AttachTo(modal_root);
    // Started only once the window hangs under its root; the caller gets the handle while the
    // fade-in is still to run.
    window->StartWindowShowAnimation();
    return {.object = object, .window = window};
}

}  // namespace game::ui
