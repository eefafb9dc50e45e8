// The input system: queues events from the window or the test driver (synthetic events take the same path as real
// ones) and dispatches them at the input phase of a frame.
//
// Dispatch of a pointer event: the target is fixed once, before any handler: the topmost drawn sprite (by its opaque
// pixels) or hit rectangle whose render and input switches are on and that is not clipped away; alpha 0 still hits.
// Then, in order: OnInputEvent of every input-enabled script (tree order; true uses the event up); OnChildMouseDown or
// OnChildMouseUp of the target's ancestors, nearest first; the target's own handler (or that of its nearest ancestor
// with a pointer handler), even if an earlier handler switched its input off or detached it. A target fallback may
// name another target where the hit alone would miss what the player meant (a building pressed beside its opaque
// pixels); it is asked wherever targets are fixed, so that handlers and GetObjectAt agree.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zun/input/InputEvent.h"
#include "zun/math/Vector.h"

namespace zun {

class Object;
class Scene;

class InputSystem {
public:
    explicit InputSystem(Scene& scene);
    ~InputSystem();

    void Push(InputEvent event);
    // Runs the queued events; the scene calls it at the input phase.
    void Dispatch();

    // The cursor's last position, and whether its button is down.
    Vector GetPosition(int cursor = 0) const;
    bool IsPressed(int cursor = 0) const;
    std::vector<int> GetPressedCursors() const;
    // The object that a pointer event at this point would target, now.
    std::shared_ptr<Object> GetObjectAt(Vector position) const;
    std::shared_ptr<Object> GetObjectUnderPointer(int cursor = 0) const;
    bool IsKeyDown(const std::string& key) const;

    // Asked with the point and the object hit there (or none); answers the target to use instead, or none to keep the
    // hit. Each is asked while its owner lives, in the order of adding, and the first answer counts.
    using TargetFallback = std::function<std::shared_ptr<Object>(Vector position, const std::shared_ptr<Object>& hit)>;
    void AddTargetFallback(const std::shared_ptr<Object>& owner, TargetFallback fallback);

    // The pointer cursor by name ("Default", "Trigger", ...); the window shows it where it can.
    void SetCursor(std::string name);
    const std::string& GetCursor() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace zun
