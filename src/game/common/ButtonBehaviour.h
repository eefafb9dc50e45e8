// Turns any scene object into a pressable button: its four pointer events (down, up, enter, leave) get actions and
// short transform animations, and the button always comes back to its resting look. With the default behaviour a
// press shrinks the button to 90 % in 0.06 s; a release on it after a press runs the action and snaps it back; leaving
// it snaps it back and cancels the press, so a later release does nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "zun/animation/Timeline.h"
#include "zun/scene/Object.h"

namespace game {

// An animation starts on the button and returns the timeline that it started.
using ButtonAnimation = std::function<std::shared_ptr<zun::Timeline>(zun::Object& button)>;

struct ButtonBehaviour {
    std::function<void()> on_down, on_up, on_enter, on_leave;
    ButtonAnimation animation_down, animation_up, animation_enter, animation_leave;
    // Kept for the callers that name one; no sound is played.
    std::string custom_sound_path;
};

inline constexpr double kButtonPressScale = 0.9;
inline constexpr double kButtonPressTime = 0.06;

// The default press: the button's scale now to 90 % of it, quadratic ease-out, removing itself at the end.
std::shared_ptr<zun::Timeline> AddDefaultButtonAnimation(zun::Object& button);
// Takes the resting snapshot now and sets the four handlers, replacing the button's earlier ones. The up action runs
// only when a press on the button came first; it runs before the button goes back to rest, and may close the window
// that holds the button.
void SetButtonBehaviour(zun::Object& button, ButtonBehaviour behaviour);
// The up action and the default press.
void SetDefaultButtonBehaviour(zun::Object& button, std::function<void()> action);

}  // namespace game
