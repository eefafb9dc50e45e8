// A picture on an object ("Zun::Components::Sprite"). It is drawn at the size of its frame's rectangle unless given a
// size (then nine-sliced if the picture has slices, else stretched). The hot spot is the picture's pixel that sits
// at the object's origin. The object's sprite colour tints it, apart from alpha. Sprites can be swapped by path.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "zun/render/Renderer.h"
#include "zun/scene/Component.h"

namespace zun {

struct SpriteFrame;

class Sprite : public Component {
public:
    static constexpr std::string_view kTypeName = "Zun::Components::Sprite";

    explicit Sprite(std::string path = "");
    std::string_view GetTypeName() const override { return kTypeName; }

    // Swaps the picture; an unknown path is reported and draws nothing. "" blanks the sprite.
    void SetPath(const std::string& path);
    const std::string& GetPath() const { return path_; }
    const SpriteFrame* GetFrame() const { return frame_; }
    // Drawn size; by default the frame's.
    void SetSize(std::optional<Vector> size);
    Vector GetDrawSize() const;
    void SetHotSpot(std::optional<Vector> hot_spot);
    // The hot spot as fractions of the size.
    void SetPivot(Vector pivot);
    Vector GetHotSpot() const;
    // The part of the picture drawn, in picture pixels (narrower crops, wider stretches its last pixel line).
    void SetTextureRect(std::optional<Rect> rect);
    void SetAdditive(bool additive) { effects_.additive = additive; }
    void SetBrightness(double brightness) { effects_.brightness = brightness; }

    static std::shared_ptr<Sprite> FromData(Object& object, const DataStorage& data);

protected:
    bool IsDrawable() const override { return true; }
    void Draw(DrawContext& context) override;
    std::optional<Rect> GetLocalBounds() const override;
    bool HitTest(Vector local_point) const override;

private:
    std::string path_;
    const SpriteFrame* frame_ = nullptr;
    std::optional<Vector> size_;
    std::optional<Vector> hot_spot_;
    std::optional<Vector> pivot_;
    std::optional<Rect> texture_rect_;
    QuadEffects effects_;
};

}  // namespace zun
