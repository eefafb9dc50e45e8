// Callables that the base hands to its menus reach it through its object, so that a menu never holds the base and a
// callback that outlives it does nothing; and the full-screen bracket around the menus that cover the screen.
#pragma once

#include <functional>
#include <utility>

#include "game/base/Base.h"
#include "zun/scene/Object.h"

namespace game {

// Calls `action` with the base and the arguments; `fallback` while the base is gone.
template <typename Result, typename Action>
auto WithBase(const zun::WeakObject& weak, Result fallback, Action action) {
    return [weak, fallback, action](auto&&... args) -> Result {
        zun::ObjectPtr object = weak.lock();
        Base* base = object ? Base::Of(*object) : nullptr;
        if (!base) return fallback;
        return action(*base, std::forward<decltype(args)>(args)...);
    };
}

template <typename Action>
auto WithBase(const zun::WeakObject& weak, Action action) {
    return [weak, action](auto&&... args) {
        zun::ObjectPtr object = weak.lock();
        if (Base* base = object ? Base::Of(*object) : nullptr) action(*base, std::forward<decltype(args)>(args)...);
    };
}

// Opens a full-screen menu after the base's show hook (which hides the HUD and the base's controls), or at once when
// the lobby set none.
inline void AfterFullScreenMenuShow(Base& base, std::function<void()> open) {
    if (base.Hooks().OnFullScreenMenuShow) {
        base.Hooks().OnFullScreenMenuShow(std::move(open));
    } else if (open) {
        open();
    }
}

// Closes one with the base's hide hook, when the lobby set it.
inline void FullScreenMenuHidden(Base& base) {
    if (base.Hooks().OnFullScreenMenuHide) base.Hooks().OnFullScreenMenuHide({});
}

}  // namespace game
