// Text on an object ("Zun::Components::Text"), laid out when set: UTF-8, line breaks, wrapping at a width, shrinking
// to a maximum width, alignment about the origin (left by default, top by default), a dark outline, and coloured runs
// "[custom color=0xAARRGGBB]...[/custom]". The font is Play Bold. It offers one child object per character, in reading
// order, made only when asked for.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zun/math/Color.h"
#include "zun/scene/Component.h"

namespace zun {

class Object;
using ObjectPtr = std::shared_ptr<Object>;

class Text : public Component {
public:
    static constexpr std::string_view kTypeName = "Zun::Components::Text";
    enum class Align { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    Text() = default;
    std::string_view GetTypeName() const override { return kTypeName; }

    void SetText(std::string text);
    const std::string& GetText() const { return text_; }
    // Looks the key up and sets its text.
    void SetKey(const std::string& key);
    void SetSize(double size);
    double GetSize() const { return size_; }
    void SetColor(Color color);
    Color GetColor() const { return color_; }
    void SetAlign(Align align);
    void SetVAlign(VAlign align);
    void SetWidth(std::optional<double> width);
    void SetOutline(bool outline);

    // The laid-out box in local units.
    Vector GetTextSize() const;
    // One object per visible character, in reading order, positioned over it; made on the first call.
    std::vector<ObjectPtr> GetCharacterObjects();

    static std::shared_ptr<Text> FromData(Object& object, const DataStorage& data);

    struct Layout;

protected:
    bool IsDrawable() const override { return true; }
    void Draw(DrawContext& context) override;
    std::optional<Rect> GetLocalBounds() const override;
    bool HitTest(Vector local_point) const override;

private:
    void Relayout();
    std::string text_;
    double size_ = 40;
    Color color_;
    Align align_ = Align::Left;
    VAlign valign_ = VAlign::Top;
    std::optional<double> width_;
    std::optional<double> max_width_;
    bool outline_ = true;
    std::shared_ptr<Layout> layout_;
    std::vector<ObjectPtr> characters_;
};

}  // namespace zun
