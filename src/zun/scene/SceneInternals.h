// The parts of objects and the scene that only the engine's scene and input code see: pointer handlers and the state
// of delayed actions.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "zun/core/Log.h"

#include "zun/scene/Object.h"

namespace zun {

struct Object::Handlers {
    PointerHandler on_mouse_down;
    PointerHandler on_mouse_up;
    PointerHandler on_mouse_enter;
    PointerHandler on_mouse_leave;
    bool Any() const { return on_mouse_down || on_mouse_up || on_mouse_enter || on_mouse_leave; }
};

struct ActionHandle::State {
    std::function<void()> action;
    WeakObject object;
    // The same object, read by the frame's scan only while `object` has not expired: the scan of every pending
    // action need not take a reference to each object.
    Object* raw_object = nullptr;
    double delay = 0;
    // Game time of its object counted so far: only frames in which the object updates on the scene count.
    double elapsed = 0;
    // The first frame whose time counts, and the first whose action phase may run it.
    std::uint64_t count_from = 0;
    std::uint64_t run_from = 0;
    std::uint64_t order = 0;
    bool pending = true;
};

// Runs a callback as an exception boundary: what it throws is logged with `where` and the work goes on. The text of
// `where` is made only when something was thrown, so that the update walk pays nothing for it.
template <class Where, class Body>
void GuardedCall(const Where& where, Body&& body) {
    try {
        body();
    } catch (...) {
        auto error = std::current_exception();
        Guarded(where(), [&] { std::rethrow_exception(error); });
    }
}

// Live objects in the process.
std::size_t& LiveObjectCount();
// Called by an object's deleter: true when the scene keeps the object until the frame ends and deletes it then.
bool DeferObjectDeletion(Object* object);

}  // namespace zun
