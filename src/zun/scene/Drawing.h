// Walking the scene for drawing and for hit tests. Both follow one order: tree order, children after their parent,
// with a render order lifting a subtree above everything of a lower order across branches. A grid layer sorts its
// children by depth for drawing and hit-testing only (child order stays game logic). Clipping follows its object's
// position and scale but not its angle; grey scale and team colours cover the subtree; alpha multiplies down and is
// clamped.
#pragma once

#include <memory>

#include "zun/math/Vector.h"

namespace zun {

class Object;
class Renderer;

struct DrawStats {
    int draw_calls = 0;
    std::size_t objects_drawn = 0;
};

// Draws every rendered object below `root` (root included).
DrawStats DrawScene(Object& root, Renderer& renderer);

// The target of a pointer event at a screen point: the topmost drawn sprite (by its opaque pixels) or hit area whose
// render and input switches are on, through all ancestors, and that is not clipped away. Alpha 0 still hits.
std::shared_ptr<Object> FindHitTarget(Object& root, Vector screen_point);

}  // namespace zun
