/*
 * Lays text out whenever its content or style changes, and draws the stored layout each frame. The
 * setters that affect the layout end in Relayout, which also throws away the character objects
 * made for the old one. While character objects exist they stand in for the text, and Draw leaves
 * the work to them.
 */
#include "zun/scene/Text.h"

#include "zun/core/Log.h"
#include "zun/data/Localization.h"
#include "zun/render/DrawContext.h"
#include "zun/render/FontLibrary.h"
#include "zun/render/TextLayout.h"
#include "zun/scene/Application.h"
#include "zun/scene/Object.h"
#include "zun/scene/RenderData.h"

namespace zun {

ZUN_COMPONENT(Text, "Zun::Components::Text")

struct Text::Layout {
    TextLayout layout;
    double ascender = 0;  // for an em of 1
};

namespace {

// Null without an application or its fonts; Relayout then measures with approximate glyphs, and
// Draw shows nothing.
FontLibrary* CurrentFonts() {
    return Application::Exists() ? GetApplication().FindFonts() : nullptr;
}

// Packs six bits into each following byte and the rest into the first: U+00E9 becomes C3 A9, since
// E9 >> 6 is 3 and E9 & 3F is 29.
std::string EncodeUtf8(char32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

}  // namespace

void Text::SetText(std::string text) {
    text_ = std::move(text);
    Relayout();
}

// The word is looked up once and the key is not kept, so a later change of language needs another
// call. Without an application the key itself is shown.
void Text::SetKey(const std::string& key) {
    if (!Application::Exists()) {
        SetText(key);
        return;
    }
    SetText(GetApplication().GetLocalization().GetWord(key));
}

void Text::SetSize(double size) {
    size_ = size;
    Relayout();
}

void Text::SetColor(Color color) {
    color_ = color;
    Relayout();
}

void Text::SetAlign(Align align) {
    align_ = align;
    Relayout();
}

void Text::SetVAlign(VAlign align) {
    valign_ = align;
    Relayout();
}

void Text::SetWidth(std::optional<double> width) {
    width_ = width;
    Relayout();
}

// The outline is no part of the layout style, so nothing is laid out again. Character objects hold
// their own copy of the flag and must be told.
void Text::SetOutline(bool outline) {
    outline_ = outline;
    for (const ObjectPtr& character : characters_)
        if (auto* text = character->GetComponent<Text>()) text->SetOutline(outline);
}

// Any pointer to a character object taken earlier now refers to a detached one; callers have to
// ask for the characters again after a change.
void Text::Relayout() {
    // Characters made for the old text no longer match it.
    for (const ObjectPtr& character : characters_) character->Detach();
    characters_.clear();
    TextStyle style{.size = size_,
                    .color = color_,
                    .align = static_cast<TextAlign>(align_),
                    .valign = static_cast<TextVAlign>(valign_),
                    .width = width_,
                    .max_width = max_width_};
    const FontLibrary* fonts = CurrentFonts();
    const GlyphSource& glyphs = fonts ? static_cast<const GlyphSource&>(*fonts) : ApproximateGlyphs();
    if (!layout_) layout_ = std::make_shared<Layout>();
    layout_->layout = LayOutText(text_, style, glyphs);
    // Kept for an em of 1 and multiplied by the layout's size when used: 0.9 at size 40 puts the
    // top 36 units above the baseline.
    layout_->ascender = glyphs.GetAscender();
}

Vector Text::GetTextSize() const {
    return layout_ ? layout_->layout.bounds.Size() : Vector{};
}

std::optional<Rect> Text::GetLocalBounds() const {
    // Without lines there is no box, rather than an empty one at the origin.
    if (!layout_ || layout_->layout.lines == 0) return std::nullopt;
    return layout_->layout.bounds;
}

bool Text::HitTest(Vector /*local_point*/) const {
    // Taps go to the sprite or hit area beneath a caption.
    return false;
}

// Makes the characters once and returns the same objects until the next Relayout. A text not yet
// on an object, or never laid out, gives an empty list, and a later call tries again.
std::vector<ObjectPtr> Text::GetCharacterObjects() {
    Object* owner = GetObject();
    if (!characters_.empty() || !owner || !layout_) return characters_;
    const TextLayout& layout = layout_->layout;
    for (const PlacedGlyph& glyph : layout.glyphs) {
        ObjectPtr character = Object::Create(EncodeUtf8(glyph.code));
        auto text = character->AddComponent<Text>("");
        // Written straight into the fields, so that SetText below lays the character out just
        // once. The size is the layout's, not the one asked for, to match the glyphs as placed.
        text->size_ = layout.size;
        text->color_ = glyph.color;
        text->outline_ = outline_;
        text->SetText(EncodeUtf8(glyph.code));
        // The character's own text starts at its top-left, one ascender above the baseline.
        character->SetPosition({glyph.pen.x, glyph.pen.y - layout_->ascender * layout.size});
        // As children of the owner they follow its transform, so the positions stay in the text's
        // own local units.
        character->AttachTo(*owner);
        characters_.push_back(character);
    }
    return characters_;
}

void Text::Draw(DrawContext& context) {
    // Once the characters are objects of their own, they draw themselves.
    if (!layout_ || !characters_.empty() || !context.renderer) return;
    FontLibrary* fonts = CurrentFonts();
    if (!fonts) return;
    fonts->Draw(layout_->layout, *context.renderer, context.transform,
                {.alpha = context.alpha, .outline = outline_, .grey = context.grey});
}

// Sets the fields directly and the text last, so that a single layout takes in every setting. A
// missing or unknown alignment falls back to left or top, and a key wins over a plain value.
std::shared_ptr<Text> Text::FromData(Object& /*object*/, const DataStorage& data) {
    auto text = std::make_shared<Text>();
    text->size_ = data.GetFloat("Size", 40);
    if (auto color = render_data::ReadColor(data, "Color")) text->color_ = *color;
    std::string align = data.Get("Align", "Left");
    text->align_ = align == "Center" ? Align::Center : align == "Right" ? Align::Right : Align::Left;
    std::string valign = data.Get("VAlign", "Top");
    text->valign_ = valign == "Middle" ? VAlign::Middle : valign == "Bottom" ? VAlign::Bottom : VAlign::Top;
    if (auto width = data.FindFloat("Width")) text->width_ = *width;
    if (auto width = data.FindFloat("MaxWidth")) text->max_width_ = *width;
    text->outline_ = data.GetBool("Outline", true);
    if (auto key = data.GetString("Key"))
        text->SetKey(*key);
    else
        text->SetText(data.Get("Value"));
    return text;
}

}  // namespace zun
