// The battle benchmark's figures: one count per whole second of game time, the overshoot of a second dropped, the
// running text and the result in their fixed layout; and the end test, which ends on the share of the first count.
#include <gtest/gtest.h>

#include "game/shell/BenchmarkMeter.h"

namespace game {
namespace {

TEST(BenchmarkMeterTest, EachWholeSecondGivesOneCountAndTheRunningText) {
    BenchmarkMeter meter;
    // 0.3 s frames: the fourth frame crosses the second (1.2 s), and the 0.2 s beyond it is dropped.
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(meter.CountFrame(0.3));
    std::optional<std::string> first = meter.CountFrame(0.3);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, "FPS Current : 4\n Min : 4\n Average : 4\n Max : 4");
    // Frames that fill the second exactly do not end it: the interval must drop below 0.
    for (int frame = 0; frame < 8; ++frame) EXPECT_FALSE(meter.CountFrame(0.125));
    std::optional<std::string> second = meter.CountFrame(0.125);
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, "FPS Current : 9\n Min : 4\n Average : 7\n Max : 9");
    EXPECT_EQ(meter.GetLog(), (std::vector<int>{4, 9}));
}

TEST(BenchmarkMeterTest, TheResultListsEverySecondEachFollowedByAComma) {
    BenchmarkMeter meter;
    const std::vector<int> frames_per_second = {60, 58, 61};
    for (int count : frames_per_second) {
        const double dt = 1.0 / (count - 0.5);
        for (int frame = 0; frame < count; ++frame) meter.CountFrame(dt);
    }
    ASSERT_EQ(meter.GetLog(), frames_per_second);
    // The mean 59.67 is shown as its ceiling.
    EXPECT_EQ(
        meter.GetResultText(),
        "Benchmark duration : 3 sec. \n Min : 58\n Average : 60\n Max : 61\n\n FPS log by seconds : \n60, 58, 61, ");
    EXPECT_EQ(BenchmarkMeter().GetResultText(),
              "Benchmark duration : 0 sec. \n Min : 0\n Average : 0\n Max : 0\n\n FPS log by seconds : \n");
}

TEST(BenchmarkEndTestTest, EndsBelowThreeQuartersOfTheFirstCount) {
    struct Case {
        int first;
        int now;
        bool ended;
    };
    // 0.76 of 100 is 76: 76 left goes on, 75 ends; 19 of 25 is exactly 0.76 and goes on, 18 ends.
    for (const Case& c :
         {Case{100, 76, false}, Case{100, 75, true}, Case{25, 19, false}, Case{25, 18, true}, Case{0, 0, false}}) {
        BenchmarkEndTest test;
        EXPECT_FALSE(test.HasEnded(c.first)) << c.first;
        EXPECT_EQ(test.HasEnded(c.now), c.ended) << c.first << " then " << c.now;
    }
    // The first count stays the measure, also when more units come later.
    BenchmarkEndTest test;
    test.HasEnded(20);
    EXPECT_FALSE(test.HasEnded(40));
    EXPECT_TRUE(test.HasEnded(15));
}

}  // namespace
}  // namespace game
