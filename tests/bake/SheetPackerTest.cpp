/*
 * Packs painted pictures with PackSheets and compares the finished sheets with their sources, both
 * as rectangles and as pixels. Solid gives every picture a shade and lets each pixel carry its own
 * x and y, so a shifted or mixed-up copy shows in four bytes. The large test finds a placed
 * picture's source through the number in its path, so a path must stay "Test/" followed by the
 * index in the list.
 */
#include <gtest/gtest.h>

#include <random>

#include "bake/SheetPacker.h"

namespace bake {
namespace {

Picture Solid(std::string path, int width, int height, std::uint8_t shade) {
    Picture picture{std::move(path), "Test", Image(width, height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The casts keep the low byte, so x = 256 is painted like x = 0.
            std::uint8_t* p = picture.image.At(x, y);
            p[0] = shade, p[1] = static_cast<std::uint8_t>(x), p[2] = static_cast<std::uint8_t>(y), p[3] = 255;
        }
    return picture;
}

TEST(SheetPacker, SheetsArePowersOfTwoWithGapsAndExtrudedEdges) {
    std::mt19937 random(5);
    std::vector<Picture> pictures;
    // Enough to spill over one 2048 sheet.
    for (int i = 0; i < 260; ++i) {
        pictures.push_back(Solid("Test/" + std::to_string(i), 40 + static_cast<int>(random() % 300),
                                 20 + static_cast<int>(random() % 200), static_cast<std::uint8_t>(i)));
    }
    // The list points into pictures, so it is filled after the last push_back; later growth could
    // move the elements.
    std::vector<const Picture*> list;
    for (const Picture& picture : pictures) list.push_back(&picture);
    std::vector<Sheet> sheets = PackSheets("Test", list);
    ASSERT_GE(sheets.size(), 2u);

    std::size_t placed = 0;
    for (const Sheet& sheet : sheets) {
        auto power_of_two = [](int n) { return n > 0 && (n & (n - 1)) == 0 && n <= kMaxSheetSide; };
        EXPECT_TRUE(power_of_two(sheet.image.width) && power_of_two(sheet.image.height));
        for (std::size_t a = 0; a < sheet.entries.size(); ++a) {
            const auto& r = sheet.entries[a].rect;
            EXPECT_GE(r[0], 4);
            EXPECT_GE(r[1], 4);
            EXPECT_LE(r[0] + r[2] + 4, sheet.image.width);
            EXPECT_LE(r[1] + r[3] + 4, sheet.image.height);
            for (std::size_t b = a + 1; b < sheet.entries.size(); ++b) {
                const auto& s = sheet.entries[b].rect;
                // A gap of 4 on one axis is enough: a picture at 4 with width 100 lets the next
                // start at 108.
                bool apart = r[0] + r[2] + 4 <= s[0] || s[0] + s[2] + 4 <= r[0] || r[1] + r[3] + 4 <= s[1] ||
                             s[1] + s[3] + 4 <= r[1];
                EXPECT_TRUE(apart) << sheet.entries[a].path << " and " << sheet.entries[b].path;
            }
            // The picture itself, and its corner pixel repeated two pixels out.
            int index = std::stoi(sheet.entries[a].path.substr(5));
            const Image& source = pictures[index].image;
            EXPECT_EQ(0, std::memcmp(sheet.image.At(r[0] + 3, r[1] + 2), source.At(3, 2), 4));
            EXPECT_EQ(0, std::memcmp(sheet.image.At(r[0] - 2, r[1] - 2), source.At(0, 0), 4));
            // r[0] + r[2] is the first pixel past the right edge, so + 1 reads the second.
            EXPECT_EQ(0, std::memcmp(sheet.image.At(r[0] + r[2] + 1, r[1] + 5), source.At(r[2] - 1, 5), 4));
        }
        placed += sheet.entries.size();
    }
    EXPECT_EQ(placed, pictures.size());
}

TEST(SheetPacker, ASmallFolderGetsASmallSheet) {
    Picture a = Solid("Test/A", 100, 60, 1), b = Solid("Test/B", 30, 30, 2);
    std::vector<Sheet> sheets = PackSheets("Test", {&a, &b});
    ASSERT_EQ(sheets.size(), 1u);
    // 100 + 2 * 4 fits 128, and stacked the heights need 60 + 30 + 3 * 4 = 102.
    EXPECT_EQ(sheets[0].image.width, 128);
    EXPECT_EQ(sheets[0].image.height, 128);
    Picture huge = Solid("Test/Huge", 2045, 10, 3);
    // With its margins this picture needs 2045 + 8 = 2053 pixels.
    EXPECT_THROW(PackSheets("Test", {&huge}), std::runtime_error);
}

}  // namespace
}  // namespace bake
