/*
 * Turns queued events into calls on scripts and pointer handlers, and keeps the cursor and key
 * state that the queries read. Push only stores; Dispatch takes the whole queue and gives each
 * event to Handle, which updates the state, fixes the target through FindTarget and then calls
 * out. Scripts, handlers and fallbacks run inside GuardedCall and may change the scene tree, so
 * the objects involved are held by shared pointers for that time. The hovered object and the
 * owners of fallbacks are remembered weakly, so these links keep no object alive.
 */
#include "zun/input/InputSystem.h"

#include <map>
#include <set>

#include "zun/core/Log.h"
#include "zun/scene/Drawing.h"
#include "zun/scene/Object.h"
#include "zun/scene/Scene.h"
#include "zun/scene/SceneInternals.h"
#include "zun/scene/Script.h"

namespace zun {

namespace {

struct CursorState {
    Vector position;
    bool pressed = false;
    // The object that stands for the last target under this cursor: the one that got Enter.
    WeakObject hovered;
};

// The object whose handlers a pointer event on `target` reaches: the target, or its nearest ancestor with a handler.
ObjectPtr StandIn(const ObjectPtr& target) {
    for (Object* up = target.get(); up; up = up->GetParent())
        if (up->HasPointerHandler()) return up->GetPtr();
    // No object up to the root has a handler: the event may still have a target, but no handler is
    // called for it.
    return nullptr;
}

PointerEvent::Kind PointerKind(InputEvent::Kind kind) {
    switch (kind) {
        case InputEvent::Kind::MouseDown:
            return PointerEvent::Kind::Down;
        case InputEvent::Kind::MouseUp:
            return PointerEvent::Kind::Up;
        // Only MouseMove comes here, since Handle returns before this for the wheel and keys.
        // Enter and Leave are set by UpdateHover.
        default:
            return PointerEvent::Kind::Move;
    }
}

// The member pointer picks the slot, so one function serves down, up, enter and leave. An object
// without handlers, or with that slot empty, is passed over.
void CallHandler(const ObjectPtr& object, Object::PointerHandler Object::Handlers::*which, const PointerEvent& event) {
    Object::Handlers* handlers = object->GetHandlers();
    if (!handlers || !(handlers->*which)) return;
    // A copy: the handler may replace itself or end its object.
    Object::PointerHandler handler = handlers->*which;
    GuardedCall([&] { return "a pointer handler of \"" + object->GetName() + "\""; }, [&] { handler(event); });
}

// Parents come before their children, and a switched-off object hides its whole subtree. The walk
// ends before any script runs, so no script can change a child list while it is being read.
void CollectScripts(const ObjectPtr& object, std::vector<ObjectPtr>& scripts) {
    if (!object->InputSwitch().Get()) return;
    if (object->GetScript()) scripts.push_back(object);
    for (const auto& child : object->ChildrenRef()) CollectScripts(child, scripts);
}

}  // namespace

struct InputSystem::Impl {
    // Held by reference and read at each search, so the scene must outlive the input system.
    Scene& scene;
    std::deque<InputEvent> queue;
    // An entry appears with a cursor's first pointer event and stays, so cursor numbers need no
    // fixed range.
    std::map<int, CursorState> cursors;
    std::set<std::string> keys_down;
    std::string cursor_name = "Default";
    struct Fallback {
        WeakObject owner;
        TargetFallback answer;
    };
    std::vector<Fallback> fallbacks;

    explicit Impl(Scene& owner) : scene(owner) {}
    void Handle(const InputEvent& event);
    void UpdateHover(CursorState& cursor, const ObjectPtr& target, const PointerEvent& event);
    bool OfferToScripts(const InputEvent& event);
    ObjectPtr FindTarget(Vector position);
};

ObjectPtr InputSystem::Impl::FindTarget(Vector position) {
    ObjectPtr hit = FindHitTarget(scene.GetRoot(), position);
    // Done at each search, so fallbacks of dead owners do not pile up.
    std::erase_if(fallbacks, [](const Fallback& fallback) { return fallback.owner.expired(); });
    // A copy: a fallback may add another.
    for (const Fallback& fallback : std::vector<Fallback>(fallbacks)) {
        // Locked again although the dead were just dropped: an earlier fallback in this loop may
        // have ended this owner. The lock also keeps the owner alive during its call. Each
        // fallback is given the original hit, and a null answer passes the question on to the
        // next.
        ObjectPtr owner = fallback.owner.lock();
        if (!owner) continue;
        ObjectPtr instead;
        GuardedCall([] { return std::string("a target fallback"); }, [&] { instead = fallback.answer(position, hit); });
        if (instead) return instead;
    }
    return hit;
}

void InputSystem::AddTargetFallback(const std::shared_ptr<Object>& owner, TargetFallback fallback) {
    // A null owner would count as expired at the next search, and an empty function cannot be
    // called, so neither is stored.
    if (owner && fallback) impl_->fallbacks.push_back({owner, std::move(fallback)});
}

InputSystem::InputSystem(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

InputSystem::~InputSystem() = default;

void InputSystem::Push(InputEvent event) {
    impl_->queue.push_back(std::move(event));
}

void InputSystem::Dispatch() {
    // Events pushed by a handler wait for the next frame.
    std::deque<InputEvent> events;
    // The swap leaves the member queue empty for new events. Looping over the member itself would
    // break, because push_back on a deque invalidates its iterators.
    events.swap(impl_->queue);
    for (const auto& event : events) impl_->Handle(event);
}

bool InputSystem::Impl::OfferToScripts(const InputEvent& event) {
    std::vector<ObjectPtr> objects;
    CollectScripts(scene.GetRootPtr(), objects);
    for (const auto& object : objects) {
        // Asked again here, because a script earlier in the list may have detached this object or
        // switched its input off since the list was made.
        if (!object->IsOnScene() || !object->IsInputEnabled()) continue;
        Script* script = object->GetScript();
        if (!script) continue;
        std::shared_ptr<Script> held(object, script);  // the object owns its script; holding it holds both
        bool used = false;
        GuardedCall([&] { return "OnInputEvent of \"" + object->GetName() + "\""; },
                    [&] { used = script->OnInputEvent(event); });
        if (used) return true;
    }
    return false;
}

void InputSystem::Impl::UpdateHover(CursorState& cursor, const ObjectPtr& target, const PointerEvent& event) {
    ObjectPtr stand_in = target ? StandIn(target) : nullptr;
    ObjectPtr hovered = cursor.hovered.lock();
    if (stand_in == hovered) return;
    // Stored before the calls, so the handlers already run with the new state in place. Leave goes
    // out before Enter.
    cursor.hovered = stand_in;
    if (hovered) {
        PointerEvent leave = event;
        leave.kind = PointerEvent::Kind::Leave;
        CallHandler(hovered, &Object::Handlers::on_mouse_leave, leave);
    }
    if (stand_in) {
        PointerEvent enter = event;
        enter.kind = PointerEvent::Kind::Enter;
        CallHandler(stand_in, &Object::Handlers::on_mouse_enter, enter);
    }
}

void InputSystem::Impl::Handle(const InputEvent& event) {
    if (!event.IsPointer()) {
        // Key state changes before the scripts are asked, so IsKeyDown inside OnInputEvent already
        // counts this event.
        if (event.kind == InputEvent::Kind::KeyDown) keys_down.insert(event.key);
        if (event.kind == InputEvent::Kind::KeyUp) keys_down.erase(event.key);
        OfferToScripts(event);
        return;
    }
    CursorState& cursor = cursors[event.cursor];
    cursor.position = event.position;
    if (event.kind == InputEvent::Kind::MouseDown) cursor.pressed = true;
    if (event.kind == InputEvent::Kind::MouseUp) cursor.pressed = false;

    // Fixed once, before any handler runs: what the handlers do to the tree does not move the event.
    ObjectPtr target = FindTarget(event.position);
    ObjectPtr stand_in = target ? StandIn(target) : nullptr;
    std::vector<ObjectPtr> ancestors;
    for (Object* up = target ? target->GetParent() : nullptr; up; up = up->GetParent())
        ancestors.push_back(up->GetPtr());
    // The event carries a bare pointer to the target; the local shared pointer above keeps it
    // valid until Handle returns.
    PointerEvent pointer{.kind = PointerKind(event.kind),
                         .cursor = event.cursor,
                         .position = event.position,
                         .target = target.get(),
                         .button = event.button};

    bool used = OfferToScripts(event);
    UpdateHover(cursor, target, pointer);
    if (used || !target || event.kind == InputEvent::Kind::MouseMove) return;

    bool down = event.kind == InputEvent::Kind::MouseDown;
    for (const auto& ancestor : ancestors) {
        Script* script = ancestor->GetScript();
        if (!script) continue;
        std::shared_ptr<Script> held(ancestor, script);
        GuardedCall([&] { return "OnChildMouse of \"" + ancestor->GetName() + "\""; },
                    [&] {
                        if (down)
                            script->OnChildMouseDown(*target, pointer);
                        else
                            script->OnChildMouseUp(*target, pointer);
                    });
    }
    if (stand_in)
        CallHandler(stand_in, down ? &Object::Handlers::on_mouse_down : &Object::Handlers::on_mouse_up, pointer);
}

Vector InputSystem::GetPosition(int cursor) const {
    // find, not [], so that asking about an unknown cursor adds no entry; it reads as position (0,
    // 0) and not pressed.
    auto found = impl_->cursors.find(cursor);
    return found == impl_->cursors.end() ? Vector{} : found->second.position;
}

bool InputSystem::IsPressed(int cursor) const {
    auto found = impl_->cursors.find(cursor);
    return found != impl_->cursors.end() && found->second.pressed;
}

std::vector<int> InputSystem::GetPressedCursors() const {
    std::vector<int> pressed;
    // The map is ordered, so the indices come out ascending.
    for (const auto& [index, cursor] : impl_->cursors)
        if (cursor.pressed) pressed.push_back(index);
    return pressed;
}

std::shared_ptr<Object> InputSystem::GetObjectAt(Vector position) const {
    // The same search as for events, so a call here also runs the fallbacks.
    return impl_->FindTarget(position);
}

std::shared_ptr<Object> InputSystem::GetObjectUnderPointer(int cursor) const {
    return GetObjectAt(GetPosition(cursor));
}

bool InputSystem::IsKeyDown(const std::string& key) const {
    return impl_->keys_down.contains(key);
}

void InputSystem::SetCursor(std::string name) {
    impl_->cursor_name = std::move(name);
}

const std::string& InputSystem::GetCursor() const {
    return impl_->cursor_name;
}

}  // namespace zun
