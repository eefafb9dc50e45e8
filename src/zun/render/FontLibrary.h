// The game's font, Play Bold, through FreeType: glyph measures for layout (no GL needed) and a glyph atlas that the
// renderer draws from. Every glyph also has an outline picture, drawn dark beneath it: the interface's white text
// with a dark edge.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "zun/math/Affine.h"
#include "zun/render/TextLayout.h"

namespace zun {

class Renderer;

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FontLibrary final : public GlyphSource {
public:
    // The Play Bold file of the system's fonts (package fonts-play); "" when it is not installed.
    static std::string FindPlayBold();
    // Opens the font (Play Bold when no file is given). Throws FontError with a message for the player.
    explicit FontLibrary(std::string font_file = "");
    ~FontLibrary() override;

    GlyphMetrics GetMetrics(char32_t code) const override;
    double GetAscender() const override;
    double GetLineHeight() const override;

    TextLayout Layout(std::string_view text, const TextStyle& style) const { return LayOutText(text, style, *this); }

    struct DrawOptions {
        double alpha = 1;
        bool outline = true;
        bool grey = false;
        Color outline_color = Color::FromArgb(0xFF1A2230);
    };
    // Draws a layout whose local units `transform` takes to the screen: all outlines first, then the fills.
    void Draw(const TextLayout& layout, Renderer& renderer, const Affine& transform, const DrawOptions& options);

    // The outline's width as a fraction of the em.
    static constexpr double kOutlineEm = 0.07;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace zun
