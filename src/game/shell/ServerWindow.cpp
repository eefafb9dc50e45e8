/*
 * Drives a modal window with one button, looking up its child objects by name when they are
 * needed. Init hides the window and wires the button to PressButton, and Setup fills in the texts
 * and the action. StartWindowShowAnimation fades the window in and then opens input;
 * HideAndDetachWindow closes input, fades it out and removes it from its parent. A child or
 * component that is not found is passed over without an error.
 */
#include "game/shell/ServerWindow.h"

#include "zun/animation/Timeline.h"
#include "zun/scene/Button.h"
#include "zun/scene/Object.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace game {

ZUN_SCRIPT(ServerWindow)

void ServerWindow::Init(zun::Object& object) {
    Script::Init(object);
    // Both switches stay off until the show animation, which turns rendering on at its start and
    // input on at its end.
    object.RenderSwitch().Set(false);
    object.InputSwitch().Set(false);
    if (zun::ObjectPtr button = object.GetChild("OkButton")) {
        if (zun::Button* component = button->GetComponent<zun::Button>()) {
            // Stored on a child of its own object, so it may hold this script plainly.
            component->SetOnClick([this] { PressButton(); });
        }
    }
}

void ServerWindow::SetText(const char* child, const std::string& text) {
    zun::ObjectPtr holder = object_->GetChild(child);
    if (zun::Text* component = holder ? holder->GetComponent<zun::Text>() : nullptr) component->SetText(text);
}

void ServerWindow::Setup(const std::string& title_text, const std::string& message_text,
                         std::function<void()> on_accept_press, const std::optional<std::string>& accept_button_text) {
    SetText("TitleText", title_text);
    SetText("MessageText", message_text);
    // An empty action is allowed: PressButton then does nothing.
    on_accept_press_ = std::move(on_accept_press);
    // Without a caption the button keeps the one it has.
    if (accept_button_text) SetOkButtonText(*accept_button_text);
}

void ServerWindow::SetOkButtonText(const std::string& text) {
    zun::ObjectPtr button = object_->GetChild("OkButton");
    if (zun::Button* component = button ? button->GetComponent<zun::Button>() : nullptr) component->SetCaption(text);
}

void ServerWindow::SetIcon(const std::string& picture) {
    zun::ObjectPtr icon = object_->GetChild("Icon");
    if (zun::Sprite* sprite = icon ? icon->GetComponent<zun::Sprite>() : nullptr) sprite->SetPath(picture);
}

void ServerWindow::SetButtonEnabled(bool enabled) {
    zun::ObjectPtr button = object_->GetChild("OkButton");
    if (zun::Button* component = button ? button->GetComponent<zun::Button>() : nullptr) component->SetEnabled(enabled);
}

bool ServerWindow::IsButtonEnabled() const {
    zun::ObjectPtr button = object_->GetChild("OkButton");
    zun::Button* component = button ? button->GetComponent<zun::Button>() : nullptr;
    // A window without the button counts as disabled, so PressButton does nothing there either.
    return component && component->IsEnabled();
}

void ServerWindow::PressButton() {
    if (!IsButtonEnabled() || !on_accept_press_) return;
    // A copy: the action may set up the window anew.
    std::function<void()> action = on_accept_press_;
    action();
}

void ServerWindow::StartWindowShowAnimation(std::function<void()> on_finish) {
    zun::Object* window = object_;
    window->RenderSwitch().Set(true);
    // Set here and not left to the timeline's first step, so that the window is already
    // transparent when rendering comes on.
    window->SetAlpha(0);
    window->AddComponent<zun::Timeline>("WindowShowAnimation")
        .get()
        ->BindSetter([window](std::span<const double> values) { window->SetAlpha(values[0]); })
        .Tween(0, {0.0})
        .Tween(kFadeSeconds, {1.0})
        .Call([window, on_finish = std::move(on_finish)] {
            window->InputSwitch().Set(true);
            if (on_finish) on_finish();
        })
        .SetRemoveOnFinish(true);
}

void ServerWindow::HideAndDetachWindow(std::function<void()> on_finish) {
    zun::Object* window = object_;
    // Closed before the fade, so that touches do not reach the button while the window is going
    // away.
    window->InputSwitch().Set(false);
    // The fade starts from the alpha the window has at this moment: at 0.4 it runs from 0.4 to 0,
    // without a jump to 1.
    window->AddComponent<zun::Timeline>("WindowDestroyAnimation")
        .get()
        ->BindSetter([window](std::span<const double> values) { window->SetAlpha(values[0]); })
        .Tween(0, {window->GetAlpha()})
        .Tween(kFadeSeconds, {0.0})
        .Call([window, on_finish = std::move(on_finish)] {
            // Runs while the window is still attached, so the callback can still find it in its
            // place.
            if (on_finish) on_finish();
            window->Detach();
        })
        .SetRemoveOnFinish(true);
}

}  // namespace game
