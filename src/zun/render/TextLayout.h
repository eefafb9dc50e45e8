// Laying text out: UTF-8, line breaks, wrapping at a width, shrinking to a maximum width, alignment about the origin
// and coloured runs "[custom color=0xAARRGGBB]...[/custom]". Layout needs glyph metrics only, so it works without
// GL; the font library gives Play Bold's, and a fixed stand-in serves where no font is loaded.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zun/math/Color.h"
#include "zun/math/Rect.h"
#include "zun/math/Vector.h"

namespace zun {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
    double size = 40;  // the em in design units
    Color color;
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    std::optional<double> width;      // wraps at it
    std::optional<double> max_width;  // shrinks the whole text to fit
};

// A glyph's measures for an em of 1: the pen moves by `advance`; `box` is the inked part, y down from the baseline.
struct GlyphMetrics {
    double advance = 0;
    Rect box;
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    virtual GlyphMetrics GetMetrics(char32_t code) const = 0;
    // For an em of 1.
    virtual double GetAscender() const = 0;
    virtual double GetLineHeight() const = 0;
};

// Measures of a plain sans face, for layout where no font is loaded.
const GlyphSource& ApproximateGlyphs();

struct PlacedGlyph {
    char32_t code = 0;
    Vector pen;  // its origin on the baseline, in local units
    Rect box;    // its inked part, in local units
    Color color;
    int line = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // the visible characters, in reading order
    Rect bounds;                      // the lines' box, in local units
    double size = 40;                 // the em after shrinking
    int lines = 0;
};

TextLayout LayOutText(std::string_view text, const TextStyle& style, const GlyphSource& glyphs);

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace zun
