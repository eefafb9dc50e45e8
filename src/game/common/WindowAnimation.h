// A window's pop-in when it opens and its shrink-and-fade when it closes, with its close button and background fade
// wired to close it once it has opened. The close function is kept with the window (`GetWindowClose`), so that the
// window's own code can close it too. Closing does not detach the window: that is left to the close-finish callback.
#pragma once

#include <functional>
#include <memory>

#include "game/common/ButtonBehaviour.h"
#include "zun/animation/Timeline.h"
#include "zun/scene/Object.h"

namespace game {

inline constexpr const char* kWindowOpenName = "WindowOpen";
inline constexpr const char* kWindowCloseName = "WindowClose";

// From alpha 0 and half the scale to 1.1 times it in 0.2 s, then back in 0.2 s; `on_finish` at the end.
std::shared_ptr<zun::Timeline> AddDefaultWindowAnimationOpen(zun::Object& window, std::function<void()> on_finish = {});
// Switches the window's input off (and leaves it off) and shrinks it to half while fading it out in 0.3 s.
std::shared_ptr<zun::Timeline> AddDefaultWindowAnimationClose(zun::Object& window);

struct WindowBehaviour {
    std::function<void()> on_close;
    ButtonAnimation animation_open;   // the default open when empty
    ButtonAnimation animation_close;  // the default close when empty
    std::function<void()> on_open_finish;
    std::function<void()> on_close_finish;
    // Used when the window has no child "CloseButton".
    zun::ObjectPtr custom_close_button;
};

// Starts the open animation; the close controls answer only once it has ended. Returns the close function.
std::function<void()> SetWindowBehaviourAndStartOpenAnimation(zun::Object& window, WindowBehaviour behaviour);
// The close function kept with the window, or nothing.
std::function<void()> GetWindowClose(const zun::Object& window);

}  // namespace game
