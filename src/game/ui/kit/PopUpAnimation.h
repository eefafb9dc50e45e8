// The pop-up of the home base's full-screen menus (daily reward, shop): the window grows from a tenth of its size to
// 1.3 in 0.3 s and settles back to 1 in 0.2 s. A second start while one runs changes nothing, and its callback never
// runs.
#pragma once

#include <functional>

#include "zun/scene/Object.h"

namespace game::ui {

inline constexpr const char* kAppearanceAnimationName = "AppearanceAnimation";

// `on_finish` runs when the window has settled.
void ShowPopUpAnimation(zun::Object& window, std::function<void()> on_finish);

}  // namespace game::ui
