// The picture library read from Sprites.xml and its sheet: frames, folders in frame order and the CPU alpha masks.
#include <thread>

#include "RenderFixture.h"
#include "zun/core/Log.h"

namespace zun::testing {
namespace {

TEST(SpriteLibraryTest, ReadsFramesFoldersAndMasks) {
    TestSheet sheet;
    SpriteLibrary sprites(sheet.GetFolder());
    const SpriteFrame* panel = sprites.Find("Test/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->rect, Rect(32, 0, 16, 16));
    ASSERT_TRUE(panel->slices.has_value());
    EXPECT_EQ(panel->slices->left, 4);
    EXPECT_EQ(sprites.Find("Test/Red")->hot_spot, Vector(8, 8));
    EXPECT_EQ(sprites.Find("Test/Frames/0")->hot_spot, Vector(8, 8));  // the centre by default
    EXPECT_EQ(sprites.Find("Test/Missing"), nullptr);
    // Sheets by the folder they carry, or one above it; not by a name's beginning.
    EXPECT_EQ(sprites.ListSheets("Test"), (std::vector<int>{0}));
    EXPECT_TRUE(sprites.ListSheets("Te").empty());
    EXPECT_TRUE(sprites.ListSheets("Test/Frames").empty());
    EXPECT_EQ(sprites.ListFolder("Test/Frames"),
              (std::vector<std::string>{"Test/Frames/0", "Test/Frames/9", "Test/Frames/10"}));
    const SpriteFrame* half = sprites.Find("Test/Half");
    EXPECT_TRUE(half->IsOpaqueAt({2, 2}));
    EXPECT_FALSE(half->IsOpaqueAt({12, 2}));
    EXPECT_FALSE(half->IsOpaqueAt({-1, 2}));
    EXPECT_FALSE(half->IsOpaqueAt({2, 16}));  // outside the picture, though the sheet goes on
    EXPECT_EQ(sprites.GetSheetPixels(0).size(), 64u * 64u * 4u);
}

TEST(SpriteLibraryTest, MissingIndexGivesAnEmptyLibraryAndAnError) {
    std::vector<std::string> errors;
    LogSink previous = SetLogSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    SpriteLibrary sprites("/nonexistent-assets");
    SetLogSink(previous);
    EXPECT_EQ(sprites.GetSheetCount(), 0u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Sprites.xml"), std::string::npos);
}

TEST(SpriteLibraryTest, ASheetDecodedOnAnotherThreadGivesTheSamePixelsAndMask) {
    TestSheet sheet;
    SpriteLibrary direct(sheet.GetFolder());
    const std::vector<std::uint8_t> expected = direct.GetSheetPixels(0);
    // Waited for by a tap, by a frame, or collected once there: each meets the same pixels, decoded once.
    for (int way = 0; way < 3; ++way) {
        SpriteLibrary sprites(sheet.GetFolder());
        EXPECT_FALSE(sprites.IsSheetDecoded(0));
        sprites.StartDecoding(0);
        sprites.StartDecoding(0);
        if (way == 0) {
            EXPECT_TRUE(sprites.Find("Test/Half")->IsOpaqueAt({2, 2}));
            EXPECT_FALSE(sprites.Find("Test/Half")->IsOpaqueAt({12, 2}));
        } else if (way == 2) {
            while (!sprites.IsSheetDecoded(0)) std::this_thread::yield();
        }
        EXPECT_EQ(sprites.GetSheetPixels(0), expected) << way;
        EXPECT_TRUE(sprites.IsSheetDecoded(0));
        EXPECT_FALSE(sprites.Find("Test/Half")->IsOpaqueAt({12, 2})) << way;
    }
}

}  // namespace
}  // namespace zun::testing
