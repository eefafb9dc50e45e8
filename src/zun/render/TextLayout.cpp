/*
 * Turns marked-up text into glyphs with positions, colours and a bounding box. LayOutText strips
 * the colour tags into a flat list of characters, cuts it at newlines into paragraphs and wraps
 * each into lines, then picks the final size and places the glyphs. Lines are index ranges into
 * that list, so it must stay unchanged until placement is done. Widths are kept for an em of 1
 * until the size is settled, because shrinking then needs only a new factor and no new measuring.
 */
#include "zun/render/TextLayout.h"

#include <algorithm>

namespace zun {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Character {
    char32_t code;
    Color color;
};

// Newlines are not spaces here: LayOutText splits at them before any wrapping.
bool IsSpace(char32_t code) {
    return code == U' ' || code == U'\t' || code == 0xA0;
}

// Takes the markup out, leaving each character with its colour. An unknown tag stays as text.
std::vector<Character> ParseRuns(std::string_view text, Color base) {
    std::vector<Character> characters;
    // A stack of nested colours with the base at the bottom. A closing tag pops only while more
    // than one is left, so back() is always valid; a stray closing tag stays as text.
    std::vector<Color> colors{base};
    constexpr std::string_view open = "[custom color=";
    constexpr std::string_view close = "[/custom]";
    std::size_t position = 0;
    std::string plain;
    // Must run before the stack changes, so that the text collected so far gets the colour it was
    // written under.
    auto flush = [&] {
        for (char32_t code : DecodeUtf8(plain)) characters.push_back({code, colors.back()});
        plain.clear();
    };
    while (position < text.size()) {
        std::string_view rest = text.substr(position);
        if (rest.starts_with(open)) {
            std::size_t end = rest.find(']');
            if (end != std::string_view::npos) {
                // For "[custom color=0xFFFF0000]Hi" the bracket is at 24 and the opening is 14
                // long, so the 10 characters between go to ParseColor and position moves on by 25.
                // If the colour does not parse, the tag's characters are added as plain text
                // below.
                if (auto color = ParseColor(rest.substr(open.size(), end - open.size()))) {
                    flush();
                    colors.push_back(*color);
                    position += end + 1;
                    continue;
                }
            }
        } else if (rest.starts_with(close) && colors.size() > 1) {
            flush();
            colors.pop_back();
            position += close.size();
            continue;
        }
        plain += text[position++];
    }
    flush();
    return characters;
}

class Approximate final : public GlyphSource {
public:
    GlyphMetrics GetMetrics(char32_t code) const override {
        if (IsSpace(code)) return {0.25, {}};
        double advance = code == U'i' || code == U'l' || code == U'.' || code == U',' ? 0.3 : 0.55;
        if (code >= U'A' && code <= U'Z') advance = 0.62;
        // The box starts 0.72 above the baseline and ends on it. A capital advances 0.62, so its
        // box is 0.54 wide.
        return {advance, Rect{0.04, -0.72, advance - 0.08, 0.72}};
    }
    double GetAscender() const override { return 0.93; }
    double GetLineHeight() const override { return 1.16; }
};

struct Line {
    std::size_t begin, end;  // characters [begin, end), trailing spaces left out
    double width = 0;        // for an em of 1
};

double Advance(const std::vector<Character>& characters, std::size_t begin, std::size_t end,
               const GlyphSource& glyphs) {
    double width = 0;
    for (std::size_t i = begin; i < end; ++i) width += glyphs.GetMetrics(characters[i].code).advance;
    return width;
}

// Greedy wrapping at spaces; a word wider than the line is broken between characters.
void WrapParagraph(const std::vector<Character>& characters, std::size_t begin, std::size_t end,
                   std::optional<double> width, const GlyphSource& glyphs, std::vector<Line>& lines) {
    // Drops spaces at the end only, so that they do not shift centred or right-aligned lines;
    // leading ones keep their width.
    auto trimmed = [&](std::size_t from, std::size_t to) {
        while (to > from && IsSpace(characters[to - 1].code)) --to;
        return Line{from, to, Advance(characters, from, to, glyphs)};
    };
    if (!width) {
        lines.push_back(trimmed(begin, end));
        return;
    }
    // line_start is the first character of the open line, i the next one to place, and pen the
    // width used so far, spaces included.
    std::size_t line_start = begin;
    double pen = 0;
    std::size_t i = begin;
    while (i < end) {
        if (IsSpace(characters[i].code)) {
            pen += glyphs.GetMetrics(characters[i].code).advance;
            ++i;
            continue;
        }
        std::size_t word_end = i;
        while (word_end < end && !IsSpace(characters[word_end].code)) ++word_end;
        double word = Advance(characters, i, word_end, glyphs);
        // With a width of 5 and words of 2.2 parted by spaces of 0.25, the second word ends at
        // 4.65 and fits; the third would end at 7.1 and starts a new line. A word at the line's
        // start is never moved down, since a new line would offer no more room.
        if (pen + word <= *width || i == line_start) {
            if (word > *width && i == line_start) {
                // Break the word: as many characters as fit, at least one.
                std::size_t cut = i;
                double used = 0;
                while (cut < word_end) {
                    double next = glyphs.GetMetrics(characters[cut].code).advance;
                    // The first character is taken even if it is too wide, or the loop would never
                    // advance. With a width of 1 and advances of 0.55, two make 1.1, so each line
                    // gets one character.
                    if (used + next > *width && cut > i) break;
                    used += next;
                    ++cut;
                }
                // The rest of the word starts the next line and is measured again there. A lone
                // character wider than the line reaches word_end instead and is kept whole.
                if (cut < word_end) {
                    lines.push_back(trimmed(line_start, cut));
                    line_start = i = cut;
                    pen = 0;
                    continue;
                }
            }
            pen += word;
            i = word_end;
            continue;
        }
        lines.push_back(trimmed(line_start, i));
        line_start = i;
        pen = 0;
    }
    // Runs for an empty paragraph too, so that a blank line takes up its height.
    lines.push_back(trimmed(line_start, end));
}

}  // namespace

const GlyphSource& ApproximateGlyphs() {
    // Made at the first call and kept until the program ends, so the reference may be stored.
    static const Approximate approximate;
    return approximate;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of bytes that follow, or -1 for a byte that
        // cannot lead.
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 6 ? 1 : (byte >> 4) == 14 ? 2 : (byte >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            result.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 following bytes. C3 A9 gives
        // 3, then 3 * 64 + 0x29 = 0xE9.
        char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid || code > 0x10FFFF) {
            result.push_back(kReplacement);
            // Skips one byte only, so that a good character right after a broken sequence is still
            // read.
            ++i;
            continue;
        }
        result.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return result;
}

TextLayout LayOutText(std::string_view text, const TextStyle& style, const GlyphSource& glyphs) {
    std::vector<Character> characters = ParseRuns(text, style.color);
    std::optional<double> wrap;
    // Glyph metrics are for an em of 1, so the width is divided by the size: 200 units at size 40
    // are 5 ems. A width or size of zero or less turns wrapping off.
    if (style.width && *style.width > 0 && style.size > 0) wrap = *style.width / style.size;
    std::vector<Line> lines;
    std::size_t paragraph = 0;
    // Goes one past the last character to close the final paragraph, so a trailing newline adds an
    // empty line. Text without characters gives no lines at all.
    for (std::size_t i = 0; i <= characters.size() && !characters.empty(); ++i) {
        if (i == characters.size() || characters[i].code == U'\n') {
            WrapParagraph(characters, paragraph, i, wrap, glyphs, lines);
            paragraph = i + 1;
        }
    }
    double widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);

    TextLayout layout;
    layout.size = style.size;
    // Lines stay broken as they were at the asked size; only the scale changes. A widest line of
    // 4.65 ems at size 40 takes 186 units, so a maximum of 93 gives size 20.
    if (style.max_width && widest * style.size > *style.max_width && widest > 0)
        layout.size = std::max(0.0, *style.max_width) / widest;
    double em = layout.size;
    double line_height = glyphs.GetLineHeight() * em;
    double height = line_height * static_cast<double>(lines.size());
    // The origin is the top, middle or bottom of the whole block. Two lines of 46.4 set to the
    // middle start at -46.4.
    double top = style.valign == TextVAlign::Top ? 0 : style.valign == TextVAlign::Middle ? -height / 2 : -height;
    double left_most = 0, right_most = 0;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const Line& line = lines[index];
        double width = line.width * em;
        double x = style.align == TextAlign::Left ? 0 : style.align == TextAlign::Center ? -width / 2 : -width;
        // The first line sets both edges, so that the origin is not drawn into the bounds when the
        // text lies to one side of it.
        if (index == 0 || x < left_most) left_most = x;
        if (index == 0 || x + width > right_most) right_most = x + width;
        double baseline = top + static_cast<double>(index) * line_height + glyphs.GetAscender() * em;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            GlyphMetrics metrics = glyphs.GetMetrics(characters[i].code);
            // Spaces move the pen but leave no glyph.
            if (!IsSpace(characters[i].code) && characters[i].code != U'\r') {
                Rect box{x + metrics.box.x * em, baseline + metrics.box.y * em, metrics.box.w * em, metrics.box.h * em};
                layout.glyphs.push_back(
                    {characters[i].code, {x, baseline}, box, characters[i].color, static_cast<int>(index)});
            }
            x += metrics.advance * em;
        }
    }
    layout.lines = static_cast<int>(lines.size());
    layout.bounds = Rect{left_most, top, right_most - left_most, height};
    return layout;
}

}  // namespace zun
