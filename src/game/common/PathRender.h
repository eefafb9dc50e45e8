// A developer aid: draws the path that a unit follows as a striped band (black, three lines of the path's own random
// colour, white), readable on any background. The path mover makes one drawing function per path and calls it from a
// custom render "PathCustomRender" on the moving unit while the path display is on.
#pragma once

#include <functional>
#include <vector>

#include "zun/math/Vector.h"

namespace zun {
class Object;
class Renderer;
}  // namespace zun

namespace game {

inline constexpr const char* kPathRenderName = "PathCustomRender";

// `points` are in the space of the unit's local position (the grid's); they are copied, so that the mover's removal of
// passed points does not shorten the drawing. The function maps them to the screen by the unit's own uniform scale
// and offset, which holds while its parents are not rotated.
using PathRender = std::function<void(const zun::Object& unit, zun::Renderer& renderer)>;
PathRender CreatePathRender(const std::vector<zun::Vector>& points);

}  // namespace game
