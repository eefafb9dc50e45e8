#pragma once
// Ray-marches a shape as the game's camera sees it: orthographic, turned 45 degrees, raised by asin(0.6), 42.43 pixels
// per cell edge, so that a step along the grid's i axis is (-30, 18) on screen and one along j is (30, 18). Light is a
// warm sun with soft shadows, a cool sky with occlusion, a small highlight and glowing materials, summed in linear
// light over four samples a pixel. The ground is not drawn: the game projects shadows itself.

#include <optional>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "bake/Image.h"
#include "bake/Shape.h"
#include "bake/ThreadPool.h"

namespace bake {

constexpr float kPixelsPerCell = 42.42640687f;  // 30 * sqrt(2)

// How a shape is turned: world = rotation * shape, with world x along i, y along j, z up.
struct ShapeView {
    glm::mat3 rotation{1.0f};
    float scale = 1;              // multiplies kPixelsPerCell
    glm::vec3 pivot{0.0f};        // shape space; lands on a pixel corner, the picture's hot spot
    std::optional<Bounds> frame;  // what the picture must hold (default: the shape's bounds), so that the frames of
                                  // an animation share one size and hot spot
    float outline = 0;            // a dark rim this many pixels wide round the silhouette; 0: none
};

// The view of a rotating shape whose +x faces the given preset direction (0 to 15, each 22.5 degrees on the grid's
// own cell edges, so that the screen angle is the one that the game draws that direction at).
glm::mat3 DirectionRotation(int direction);
// The screen angle, radians from +x towards +y (down), at which direction `direction` is drawn.
double DirectionScreenAngle(int direction);

// Screen position of a shape point, in pixels, relative to the pivot's.
glm::vec2 ScreenOffset(const ShapeView& view, glm::vec3 point);

struct RenderedShape {
    Image image;
    glm::ivec2 hot_spot{0};  // the pivot, in pixels from the top-left corner
};

RenderedShape RenderShape(const Shape& shape, const ShapeView& view, ThreadPool& pool);

}  // namespace bake
