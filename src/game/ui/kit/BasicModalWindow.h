// The base of every modal window: the small dialogs laid over the game (a notice with one button, a yes/no question,
// an offer to pay gems, the notice that gems are short, the chest reward). A window that has only been made is
// neither seen nor clickable; `StartWindowShowAnimation` fades it in over half a second and only then lets it take
// input, and `HideAndDetachWindow` takes its input away at once, fades it out and detaches it.
//
// A window never closes itself after a confirming click: the opener's callback does its work and closes it. Only the
// cancelling controls (refuse, backdrop, close) close a window by themselves.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game::ui {

inline constexpr const char* kWindowShowAnimationName = "WindowShowAnimation";
inline constexpr const char* kWindowDestroyAnimationName = "WindowDestroyAnimation";
inline constexpr double kWindowFadeTime = 0.5;

class BasicModalWindow : public zun::Script {
public:
    // Switches the window's rendering and input off.
    void Init(zun::Object& object) override;
    // Rendering on now, input on once the fade-in has ended; then `on_finish`.
    void StartWindowShowAnimation(std::function<void()> on_finish = {});
    // Input off now; after the fade-out `on_finish`, then the window is detached. A running fade-in is dropped, so
    // that its end cannot give the closing window its input back; a second close while one runs does nothing.
    void HideAndDetachWindow(std::function<void()> on_finish = {});
    bool IsClosing() const { return closing_; }

protected:
    // The text of a child's text component; an error names the missing child.
    void SetChildText(std::string_view child, const std::string& text) const;
    // A click on the child (a release over it) runs `action`; a button child answers only while enabled.
    void SetOnChildClick(std::string_view child, std::function<void()> action) const;
    // The window's script reached from a control's handler, which may outlive it; nothing once it is gone.
    template <class Window>
    static Window* Find(const zun::WeakObject& window) {
        zun::ObjectPtr object = window.lock();
        return object ? object->GetScript<Window>() : nullptr;
    }
    zun::WeakObject GetWeakObject() const { return object_->GetPtr(); }

private:
    bool closing_ = false;
};

// What the lobby's window handler gives back: the window's object and its script.
struct ModalWindowHandle {
    zun::ObjectPtr object;
    BasicModalWindow* window = nullptr;
    template <class Window>
    Window* As() const {
        return dynamic_cast<Window*>(window);
    }
};

// Makes the window of `model_path`, attaches it under `modal_root` and starts its fade-in, as the lobby's handler
// does; the caller sets it up meanwhile. Nothing when the model is missing or is no window.
ModalWindowHandle CreateModalWindow(std::string_view model_path, zun::Object& modal_root);

}  // namespace game::ui
