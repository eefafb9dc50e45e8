// Text layout with Play Bold, without GL: lines, wrapping, shrinking, alignment and coloured runs.
#include <gtest/gtest.h>

#include "zun/render/FontLibrary.h"
#include "zun/render/TextLayout.h"

namespace zun {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    FontLibrary fonts_;
    TextLayout Lay(std::string_view text, TextStyle style = {}) const { return fonts_.Layout(text, style); }
};

TEST_F(TextLayoutTest, FindsPlayBoldAndMeasuresIt) {
    EXPECT_NE(FontLibrary::FindPlayBold(), "");
    TextLayout one = Lay("W");
    TextLayout two = Lay("WW");
    EXPECT_GT(one.bounds.w, 20);
    EXPECT_NEAR(two.bounds.w, 2 * one.bounds.w, 1);
    EXPECT_NEAR(one.bounds.h, fonts_.GetLineHeight() * 40, 1e-9);
    EXPECT_THROW(FontLibrary("/nonexistent/font.ttf"), FontError);
}

TEST_F(TextLayoutTest, BreaksWrapsAndShrinks) {
    EXPECT_EQ(Lay("one\ntwo\n\nfour").lines, 4);
    TextLayout wide = Lay("alpha beta gamma delta");
    TextLayout wrapped = Lay("alpha beta gamma delta", {.width = wide.bounds.w * 0.6});
    EXPECT_EQ(wrapped.lines, 2);
    EXPECT_LE(wrapped.bounds.w, wide.bounds.w * 0.6);
    EXPECT_EQ(wrapped.glyphs.back().line, 1);
    EXPECT_EQ(wrapped.glyphs.size(), wide.glyphs.size());  // spaces are not glyphs; nothing is lost
    // A word wider than the line breaks between characters.
    EXPECT_GT(Lay("abcdefghijklmnop", {.width = 100}).lines, 1);
    TextLayout shrunk = Lay("alpha beta gamma delta", {.max_width = wide.bounds.w / 2});
    EXPECT_EQ(shrunk.lines, 1);
    EXPECT_NEAR(shrunk.bounds.w, wide.bounds.w / 2, 1e-6);
    EXPECT_NEAR(shrunk.size, 20, 1e-6);
}

TEST_F(TextLayoutTest, AlignsAboutTheOrigin) {
    struct Case {
        TextAlign align;
        TextVAlign valign;
        double left, top;  // as fractions of the box
    };
    const Case cases[] = {{TextAlign::Left, TextVAlign::Top, 0, 0},
                          {TextAlign::Center, TextVAlign::Middle, -0.5, -0.5},
                          {TextAlign::Right, TextVAlign::Bottom, -1, -1}};
    for (const Case& c : cases) {
        TextLayout layout = Lay("Base", {.align = c.align, .valign = c.valign});
        EXPECT_NEAR(layout.bounds.x, c.left * layout.bounds.w, 1e-9);
        EXPECT_NEAR(layout.bounds.y, c.top * layout.bounds.h, 1e-9);
    }
    // Lines of a centred text are each centred.
    TextLayout lines = Lay("W\nWWW", {.align = TextAlign::Center});
    EXPECT_NEAR(lines.glyphs[0].pen.x, lines.glyphs[2].pen.x, 1);
}

TEST_F(TextLayoutTest, ColouredRunsAndUtf8) {
    TextLayout layout = Lay("a[custom color=0xFF00FF00]bé[/custom]c", {.color = Color::FromArgb(0xFFFFFFFF)});
    ASSERT_EQ(layout.glyphs.size(), 4u);
    EXPECT_EQ(layout.glyphs[1].color, Color::FromArgb(0xFF00FF00));
    EXPECT_EQ(layout.glyphs[2].code, U'é');
    EXPECT_EQ(layout.glyphs[2].color, Color::FromArgb(0xFF00FF00));
    EXPECT_EQ(layout.glyphs[3].color, Color::White());
    // Unknown or broken tags stay as text; a malformed byte becomes one replacement character.
    EXPECT_EQ(Lay("[custom color=red]x").glyphs.size(), 19u - 1u);
    EXPECT_EQ(DecodeUtf8("a\xFF"
                         "b"),
              std::u32string(U"a\uFFFDb"));
}

}  // namespace
}  // namespace zun
