/*
 * Turns a picture with its optional size, hot spot and texture rectangle into quads, and maps a
 * tapped point back to the picture's pixel. SetPath looks the frame up; GetDrawSize and GetHotSpot
 * then derive the geometry that Draw, HitTest and GetLocalBounds share, so that the three agree on
 * where the picture lies. These values are worked out at each call, so the setters may come in any
 * order, except that a hot spot and a pivot replace each other.
 */
#include "zun/scene/Sprite.h"

#include <algorithm>

#include "zun/core/Log.h"
#include "zun/render/DrawContext.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Application.h"
#include "zun/scene/Object.h"
#include "zun/scene/RenderData.h"

namespace zun {

ZUN_COMPONENT(Sprite, "Zun::Components::Sprite")

namespace {

// Along one axis of a nine-sliced picture drawn at `target`: from a drawn point back to the picture's pixel, as the
// renderer lays the slices out (corners kept, shrunk alike when they do not fit; the middle stretched).
double SlicedToPicture(double point, double target, double first, double last, double picture) {
    // Corners that do not fit shrink by one factor: 20 and 20 on a target of 30 give 0.75, and the
    // drawn point 9 maps back to pixel 12.
    double fit = first + last > target && first + last > 0 ? target / (first + last) : 1;
    if (point < first * fit) return point / fit;
    if (point >= target - last * fit) return picture - (target - point) / fit;
    // With corners of 10, a picture of 40 and a target of 100, point 50 is halfway along the
    // middle and gives 10 + 40 / 80 * 20 = 20. Without a middle there is nothing to divide by.
    double middle = target - (first + last) * fit;
    return middle > 0 ? first + (point - first * fit) / middle * (picture - first - last) : first;
}

}  // namespace

Sprite::Sprite(std::string path) {
    SetPath(path);
}

void Sprite::SetPath(const std::string& path) {
    path_ = path;
    // Cleared first, so that an empty or unknown path, or a missing library, does not leave the
    // old picture showing.
    frame_ = nullptr;
    if (path.empty()) return;
    // Without a picture library (tests of logic alone) a sprite is only its path.
    SpriteLibrary* sprites = Application::Exists() ? GetApplication().FindSprites() : nullptr;
    if (!sprites) return;
    frame_ = sprites->Find(path);
    if (!frame_) LogError("Sprites: no picture " + path);
}

void Sprite::SetSize(std::optional<Vector> size) {
    size_ = size;
}

void Sprite::SetHotSpot(std::optional<Vector> hot_spot) {
    hot_spot_ = hot_spot;
    // The pivot goes even when no hot spot is given, which brings back the picture's own.
    pivot_.reset();
}

void Sprite::SetPivot(Vector pivot) {
    pivot_ = pivot;
    hot_spot_.reset();
}

void Sprite::SetTextureRect(std::optional<Rect> rect) {
    texture_rect_ = rect;
}

// A set size wins over the texture rectangle, and that over the frame; with none of them the size
// is zero.
Vector Sprite::GetDrawSize() const {
    if (size_) return *size_;
    if (texture_rect_) return texture_rect_->Size();
    return frame_ ? frame_->Size() : Vector{};
}

// A set hot spot is returned as it is, in drawn units; a pivot or the frame's hot spot follows the
// drawn size.
Vector Sprite::GetHotSpot() const {
    if (hot_spot_) return *hot_spot_;
    Vector size = GetDrawSize();
    if (pivot_) return *pivot_ * size;
    if (!frame_) return {};
    Vector picture = frame_->Size();
    // The texture rectangle moves the picture under the origin, not the picture's own hot spot.
    Vector hot_spot = texture_rect_ ? frame_->hot_spot - texture_rect_->Origin() : frame_->hot_spot;
    Vector natural = texture_rect_ ? texture_rect_->Size() : picture;
    // The frame's hot spot is in picture pixels, so a set size scales it: pixel 50 of a picture
    // 100 wide, drawn 200 wide, becomes 100.
    if (size_ && natural.x != 0 && natural.y != 0) hot_spot = hot_spot * (size / natural);
    return hot_spot;
}

std::optional<Rect> Sprite::GetLocalBounds() const {
    // A size without a picture still gives bounds, although Draw and HitTest do nothing without a
    // frame.
    if (!frame_ && !size_) return std::nullopt;
    Vector hot_spot = GetHotSpot(), size = GetDrawSize();
    return Rect::FromCorners(-hot_spot, size - hot_spot);
}

void Sprite::Draw(DrawContext& context) {
    if (!frame_ || !context.renderer) return;
    Object* object = GetObject();
    Color color = object ? object->GetColor() : Color::White();
    color.a *= context.alpha;
    if (color.a <= 0) return;
    // Works on a copy, so that grey, team colours or brightness from the context last for this
    // draw only and do not build up in the sprite.
    QuadEffects effects = effects_;
    effects.grey = effects.grey || context.grey;
    effects.team_colours = effects.team_colours || context.team_colours;
    effects.brightness *= context.brightness;
    // Puts the hot spot on the object's origin; the corners worked out below therefore count from
    // (0, 0).
    Affine transform = context.transform * Affine::Translation(-GetHotSpot());
    Vector size = GetDrawSize();
    if (!texture_rect_) {
        context.renderer->DrawSprite(*frame_, transform, size, color, effects);
        return;
    }
    // A texture rectangle: the part inside the picture is drawn as it is, what lies beyond its right or bottom edge
    // repeats the last pixel line, stretched.
    Rect rect = *texture_rect_;
    Vector picture = frame_->Size();
    Vector stretch = rect.w != 0 && rect.h != 0 ? size / rect.Size() : Vector{1, 1};
    // Splits one axis at the picture's edge into target and source ranges. A rectangle from 0 to
    // 100 on a picture of 64 gives 0 to 64 unchanged, then 64 to 100 read at 63.5, the middle of
    // the last pixel. An empty range gives no span.
    auto spans = [](double from, double to, double limit) {
        std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>> result;  // target, source
        double inside_end = std::min(to, limit);
        if (inside_end > from) result.push_back({{from, inside_end}, {from, inside_end}});
        double outside_start = std::max(from, limit);
        if (to > outside_start) result.push_back({{outside_start, to}, {limit - 0.5, limit - 0.5}});
        return result;
    };
    const Color colors[4] = {color, color, color, color};
    for (const auto& [target_x, source_x] : spans(rect.x, rect.Right(), picture.x)) {
        // Two spans on each axis make at most four quads: the picture, its right strip, its bottom
        // strip and the corner between them.
        for (const auto& [target_y, source_y] : spans(rect.y, rect.Bottom(), picture.y)) {
            Vector top_left = Vector{target_x.first - rect.x, target_y.first - rect.y} * stretch;
            Vector bottom_right = Vector{target_x.second - rect.x, target_y.second - rect.y} * stretch;
            const Vector corners[4] = {transform.Apply(top_left), transform.Apply({bottom_right.x, top_left.y}),
                                       transform.Apply(bottom_right), transform.Apply({top_left.x, bottom_right.y})};
            Rect source{source_x.first, source_y.first, source_x.second - source_x.first,
                        source_y.second - source_y.first};
            context.renderer->DrawQuad(*frame_, source, corners, colors, effects);
        }
    }
}

bool Sprite::HitTest(Vector local_point) const {
    if (!frame_) return false;
    Vector size = GetDrawSize();
    Vector point = local_point + GetHotSpot();
    // The right and bottom edges count as outside. This also turns away every point on a sprite of
    // zero size, before the divisions by size below.
    if (point.x < 0 || point.y < 0 || point.x >= size.x || point.y >= size.y) return false;
    Vector pixel;
    if (texture_rect_) {
        Vector stretch = texture_rect_->w != 0 && texture_rect_->h != 0 ? size / texture_rect_->Size() : Vector{1, 1};
        // Undoes the stretch, then the crop: with a rectangle at x 10, 20 wide, drawn 40 wide,
        // point 30 gives 30 / 2 + 10 = 25.
        pixel = point / stretch + texture_rect_->Origin();
    } else if (frame_->slices && size != frame_->Size()) {
        const Slices& slices = *frame_->slices;
        // Has to mirror the renderer's slicing; a plain stretch would test a different pixel from
        // the one drawn under the point.
        pixel = {SlicedToPicture(point.x, size.x, slices.left, slices.right, frame_->Size().x),
                 SlicedToPicture(point.y, size.y, slices.top, slices.bottom, frame_->Size().y)};
    } else {
        pixel = size.x != 0 && size.y != 0 ? point * (frame_->Size() / size) : point;
    }
    Vector picture = frame_->Size();
    // A point on the stretched part beyond the picture tests the last pixel line, the same one
    // Draw repeats there.
    pixel = {std::clamp(pixel.x, 0.0, picture.x - 0.5), std::clamp(pixel.y, 0.0, picture.y - 0.5)};
    return frame_->IsOpaqueAt(pixel);
}

std::shared_ptr<Sprite> Sprite::FromData(Object& object, const DataStorage& data) {
    auto sprite = std::make_shared<Sprite>(data.Get("Path"));
    // The tint is stored on the object, where Draw reads it, not in the sprite.
    if (auto color = render_data::ReadColor(data, "Color")) object.SetColor(*color);
    sprite->SetSize(render_data::ReadVector(data, "Size"));
    if (auto hot_spot = render_data::ReadVector(data, "HotSpot")) sprite->SetHotSpot(hot_spot);
    // Read after the hot spot, which it clears, so the pivot wins when the data has both.
    if (auto pivot = render_data::ReadVector(data, "Pivot")) sprite->SetPivot(*pivot);
    if (auto rect = render_data::ReadRect(data, "TextureRect")) sprite->SetTextureRect(rect);
    sprite->SetAdditive(data.Get("Blend") == "Add");
    sprite->SetBrightness(data.GetFloat("Brightness", 1));
    return sprite;
}

}  // namespace zun
