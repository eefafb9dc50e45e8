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

// How the design screen sits in a window: scaled to fit whole and centred, with bars on the two other sides.
struct Letterbox {
    double scale = 1;
    Vector offset;  // window pixels from the top-left to the design screen's corner

    static Letterbox ForWindow(Vector window_pixels);
    Vector ToDesign(Vector window_point) const { return (window_point - offset) / scale; }
    Vector ToWindow(Vector design_point) const { return design_point * scale + offset; }
};

struct QuadEffects {
    bool grey = false;
    double brightness = 1;
    bool additive = false;
    // Only the picture's alpha counts: projections draw a picture's shape in their own colours.
    bool silhouette = false;
    // The picture's cool colours are drawn in the opposing side's warm ones: the team blue orange red, steel a warm
    // grey; white and the warm colours stay.
    bool team_colours = false;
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
    // A textured quad with four corner colours from a source rectangle of a frame, in picture pixels (projections,
    // particles). Corners are in design units: top-left, top-right, bottom-right, bottom-left of the source.
    virtual void DrawQuad(const SpriteFrame& frame, Rect source, const Vector corners[4], const Color colors[4],
                          const QuadEffects& effects) = 0;
    // The same quad untextured.
    virtual void FillQuad(const Vector corners[4], const Color colors[4], const QuadEffects& effects) = 0;
    // Untextured shapes: filled rectangles and lines (debug renders, filled hit areas).
    virtual void FillRect(const Affine& transform, Rect rect, Color color) = 0;
    virtual void DrawLine(Vector from, Vector to, double width, Color color) = 0;
    // Glyphs from the font atlas: four vertices a glyph (top-left, top-right, bottom-right, bottom-left), each
    // x, y (design units), u, v (fractions of the atlas), r, g, b, a (straight alpha).
    virtual void DrawGlyphs(int atlas_texture, const std::vector<float>& vertices) = 0;
    static constexpr int kGlyphVertexFloats = 8;

    // Textures beside the sheets (the font atlas): RGBA, straight alpha. The handle stays valid with the renderer.
    virtual int CreateTexture(int width, int height, const std::uint8_t* rgba) = 0;
    virtual void UpdateTexture(int texture, int x, int y, int width, int height, const std::uint8_t* rgba) = 0;

    // Makes a sheet's texture now (loading screens do), so that its first drawing decodes and uploads nothing.
    virtual void PrepareSheet(int /*sheet*/) {}
    // With streaming on, a sheet first needed by a frame is decoded on another thread and its pictures are left out
    // until it is there, a few frames later, instead of the frame waiting for it. Off, the frame waits (as for a
    // screenshot, which must be whole).
    virtual void SetSheetStreaming(bool /*streaming*/) {}

    // Clipping to a screen-space rectangle, nested.
    virtual void PushClip(Rect screen_rect) = 0;
    virtual void PopClip() = 0;

    // Draws what is batched (the frame's end does it too).
    virtual void Flush() = 0;
    // Draws what is batched, then fills the design screen (within the clip) with the colour, alpha included.
    virtual void Clear(Color color) = 0;

    // Statistics of the frame being drawn or last drawn.
    virtual int GetDrawCalls() const = 0;
    virtual Letterbox GetLetterbox() const = 0;

    // The window's pixels of the last frame, RGBA rows from the top.
    virtual std::vector<std::uint8_t> ReadPixels(int& width, int& height) = 0;
};

// A GL ES 2 renderer on the current context (made by the window, which must outlive it).
std::unique_ptr<Renderer> MakeGlRenderer(const SpriteLibrary& sprites);

}  // namespace zun
