/*
 * Tests the store of baked results, the digest that makes its keys, and the drawing of SVG
 * templates. A key is built by adding texts to a Digest; the cache files a Baked under it and
 * gives back an equal one, or nothing if a part is gone. The SVG test fills a template from a
 * variant list, then draws it and checks pixels and metadata.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "bake/ContentCache.h"
#include "bake/SvgPicture.h"

namespace bake {
namespace {

namespace fs = std::filesystem;

class ContentCacheTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("bake-cache-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        // The seed in the name can repeat between runs, so what a broken run left behind is
        // cleared first.
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_F(ContentCacheTest, GivesBackWhatWasStoredAndNothingDamaged) {
    ContentCache cache(folder_);
    Baked baked;
    Picture picture{"UI/Common/Panel", "UI/Common", Image(3, 2), {1, 1}, std::array<int, 4>{1, 0, 1, 0}};
    // The last pixel of the 3 x 2 image, with a colour under partial alpha: a cut-off picture or
    // one whose colour was multiplied by alpha would differ.
    picture.image.At(2, 1)[0] = 200;
    picture.image.At(2, 1)[3] = 128;
    baked.pictures.push_back(picture);
    // The length is given because the text holds a zero byte: without it the string would end
    // after 3 of its 9 bytes.
    baked.files.push_back({"Sounds/Click.ogg", std::string("Ogg\0bytes", 9)});
    std::string key = Digest().Add("svg 1").Add("UI/Common/Panel").Hex();
    EXPECT_FALSE(cache.Find(key));

    cache.Store(key, baked);
    auto found = cache.Find(key);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->pictures.size(), 1u);
    EXPECT_EQ(found->pictures[0].path, "UI/Common/Panel");
    EXPECT_EQ(found->pictures[0].group, "UI/Common");
    EXPECT_EQ(found->pictures[0].hot_spot, picture.hot_spot);
    EXPECT_EQ(found->pictures[0].slice, picture.slice);
    EXPECT_EQ(found->pictures[0].image.pixels, picture.image.pixels);
    ASSERT_EQ(found->files.size(), 1u);
    EXPECT_EQ(found->files[0].bytes, baked.files[0].bytes);

    // One missing picture makes the whole entry a miss, rather than a Baked with a gap.
    fs::remove(folder_ / key / "0.png");
    EXPECT_FALSE(cache.Find(key));
}

TEST(Digest, SplitsOfOneTextDiffer) {
    // Both sides add up to "abc", so the digest must also depend on where each text ends.
    EXPECT_NE(Digest().Add("ab").Add("c").Hex(), Digest().Add("a").Add("bc").Hex());
    EXPECT_EQ(Digest().Add("ab").Hex(), Digest().Add("ab").Hex());
    EXPECT_EQ(Digest().Hex().size(), 64u);
}

TEST(SvgPicture, ReadsHotSpotSliceAndTemplates) {
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" data-hotspot="0 10"
        data-slice="8 4 8 4"><rect width="40" height="20" fill="{{colour}}"/></svg>)";
    auto variants = ParseVariants("# comment\nRed colour=#FF0000\nGreen colour=#00FF00\n");
    ASSERT_EQ(variants.size(), 2u);
    // The comment line is no variant, so index 1 is Green.
    Picture picture = RasteriseSvg(FillTemplate(svg, variants[1].values), "Test/Green", "Test");
    EXPECT_EQ(picture.image.width, 40);
    EXPECT_EQ(picture.image.height, 20);
    EXPECT_EQ((picture.hot_spot), (std::array<int, 2>{0, 10}));
    EXPECT_EQ(picture.slice, (std::array<int, 4>{8, 4, 8, 4}));
    const std::uint8_t* middle = picture.image.At(20, 10);
    EXPECT_EQ(middle[0], 0);
    EXPECT_EQ(middle[1], 255);
    EXPECT_EQ(middle[3], 255);

    // A placeholder without a value is an error.
    EXPECT_THROW(FillTemplate(svg, {}), std::runtime_error);
    // The side slices, 6 + 6, exceed the width of 10.
    std::string wide = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" data-slice="6 0 6 0"/>)";
    EXPECT_THROW(RasteriseSvg(wide, "Test/Wide", "Test"), std::runtime_error);
}

}  // namespace
}  // namespace bake
