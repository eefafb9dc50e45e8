// The batched GL ES 2 renderer: one sprite shader with tint, grey scale and brightness; quads batched by texture and
// state, so that thousands of tinted tiles take a few draw calls. Coordinates are design units (2048 x 1536, y down),
// letterboxed into the window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zun/math/Affine.h"
#include "zun/math/Color.h"
#include "zun/math/Rect.h"
#include "zun/math/Vector.h"

namespace zun {

class SpriteLibrary;
struct SpriteFrame;

struct QuadEffects {
    bool grey = false;
    double brightness = 1;
    bool additive = false;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts a frame for a window of `pixels` size, letterboxing the design screen.
    virtual void BeginFrame(Vector window_pixels, Color clear) = 0;
    virtual void EndFrame() = 0;

    // A picture, mapped so that its pixel (0, 0) is at transform.Apply(0, 0); `size` stretches it (nine-sliced if the
    // frame has slices and `size` differs). `tint` includes alpha.
    virtual void DrawSprite(const SpriteFrame& frame, const Affine& transform, Vector size, Color tint,
                            const QuadEffects& effects) = 0;
    // A textured quad with four corner colours from a source rectangle of a frame (projections, particles).
    virtual void DrawQuad(const SpriteFrame& frame, Rect source, const Vector corners[4], const Color colors[4],
                          const QuadEffects& effects) = 0;
    // Untextured shapes: filled rectangles and lines (debug renders, filled hit areas).
    virtual void FillRect(const Affine& transform, Rect rect, Color color) = 0;
    virtual void DrawLine(Vector from, Vector to, double width, Color color) = 0;
    // Glyphs from the font atlas.
    virtual void DrawGlyphs(int atlas_texture, const std::vector<float>& vertices) = 0;

    // Clipping to a screen-space rectangle, nested.
    virtual void PushClip(Rect screen_rect) = 0;
    virtual void PopClip() = 0;

    // Statistics of the frame being drawn or last drawn.
    virtual int GetDrawCalls() const = 0;

    // The window's pixels of the last frame, RGBA rows from the top.
    virtual std::vector<std::uint8_t> ReadPixels(int& width, int& height) = 0;
};

// A GL ES 2 renderer on the current context (made by the window).
std::unique_ptr<Renderer> MakeGlRenderer(const SpriteLibrary& sprites);

}  // namespace zun
