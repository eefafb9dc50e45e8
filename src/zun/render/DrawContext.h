// What a drawable component sees while the scene draws: the renderer, the object's transform to the screen, the
// alpha, grey scale and team colours inherited down the tree, and the current clip.
#pragma once

#include <optional>

#include "zun/math/Affine.h"
#include "zun/math/Color.h"
#include "zun/math/Rect.h"
#include "zun/render/Renderer.h"

namespace zun {

class DrawContext {
public:
    Renderer* renderer = nullptr;
    Affine transform;   // local (anchor applied) to screen
    double alpha = 1;   // multiplied down the tree, clamped to [0, 1]
    bool grey = false;  // grey scale covers the subtree
    double brightness = 1;
    bool team_colours = false;  // the opposing side's colours cover the subtree
    std::optional<Rect> clip;   // screen-space clip in force
};

}  // namespace zun
