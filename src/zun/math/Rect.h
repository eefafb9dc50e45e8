// An axis-aligned rectangle: its top-left corner and its size.
#pragma once

#include <algorithm>

#include "zun/math/Vector.h"

namespace zun {

// Keeps a corner and a size and derives the other edges from them on demand. The right and bottom
// edges lie outside, so neighbours that share an edge have no point in common. The plain
// constructor takes sizes as given; FromCorners accepts its corners in either order.
struct Rect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    constexpr Rect() = default;
    constexpr Rect(double x_, double y_, double w_, double h_) : x(x_), y(y_), w(w_), h(h_) {}
    static constexpr Rect FromCorners(Vector a, Vector b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) - std::min(a.x, b.x),
                std::max(a.y, b.y) - std::min(a.y, b.y)};
    }

    constexpr Vector Origin() const { return {x, y}; }
    constexpr Vector Size() const { return {w, h}; }
    constexpr Vector Center() const { return {x + w / 2, y + h / 2}; }
    constexpr double Right() const { return x + w; }
    constexpr double Bottom() const { return y + h; }
    // With x 0 and w 10, 0 is inside and 10 is not.
    constexpr bool Contains(Vector p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    constexpr bool Intersects(const Rect& o) const {
        return x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom();
    }
    // The smallest rectangle that holds both.
    constexpr Rect United(const Rect& o) const {
        // An empty rectangle still counts by its corner, so uniting with a default Rect stretches
        // the result to (0, 0).
        return FromCorners({std::min(x, o.x), std::min(y, o.y)},
                           {std::max(Right(), o.Right()), std::max(Bottom(), o.Bottom())});
    }
    constexpr Rect Intersected(const Rect& o) const {
        double left = std::max(x, o.x), top = std::max(y, o.y);
        double right = std::min(Right(), o.Right()), bottom = std::min(Bottom(), o.Bottom());
        // Without overlap the size is held at 0: spans 0 to 10 and 20 to 30 give left 20, width 0.
        return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace zun
