// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty. Objects compose them from the root down.
#pragma once

#include "zun/math/Vector.h"

namespace zun {

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vector Apply(Vector p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies the linear part only: for offsets and sizes.
    constexpr Vector ApplyLinear(Vector p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    // (this * o).Apply(p) == this->Apply(o.Apply(p)).
    constexpr Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr double Determinant() const { return a * d - b * c; }
    // The inverse; a singular transform (a scale of 0) gives the identity's translation-free inverse of nothing:
    // callers test Determinant() first where it matters.
    Affine Inverse() const;

    static constexpr Affine Translation(Vector t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine Scaling(Vector s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // position * rotation * scale * (-anchor): the local transform of a scene object.
    static Affine Compose(Vector position, double angle, Vector scale, Vector anchor);
};

}  // namespace zun
