// Callables that the base hands to its menus reach it through its object, so that a menu never holds the base and a
// callback that outlives it does nothing.
#pragma once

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

}  // namespace game
