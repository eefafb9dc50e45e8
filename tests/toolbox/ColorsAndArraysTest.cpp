#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "toolbox/ArrayFunctions.h"
#include "toolbox/Colors.h"
#include "toolbox/Profiler.h"
#include "zun/Fixture.h"

namespace toolbox {
namespace {

TEST(ColorsTest, HexTextsAndHueModels) {
    auto color = GetColorByHexString("0xffab0d13");
    ASSERT_TRUE(color);
    EXPECT_EQ(color->ToArgb(), 0xffab0d13u);
    EXPECT_EQ(GetColorByHexString("0xff29e92e")->ToArgb(), 0xff29e92eu);
    EXPECT_EQ(GetColorByHexString("ffab0d13"), std::nullopt);
    EXPECT_EQ(GetColorByHexString("0xffab0d1"), std::nullopt);
    EXPECT_EQ(GetColorByHexString("0xffab0d1g"), std::nullopt);

    Hsla red = RGBToHSL(255, 0, 0);
    EXPECT_EQ(red.h, 0);
    EXPECT_EQ(red.s, 1);
    EXPECT_EQ(red.l, 0.5);
    EXPECT_EQ(red.a, 255);
    for (double hue : {0.0, 0.3, 0.7}) {
        Rgba grey = HSVToRGB(hue, 0, 0.4, 0.15);
        EXPECT_DOUBLE_EQ(grey.r, 0.4 * 255);
        EXPECT_EQ(grey.r, grey.g);
        EXPECT_EQ(grey.g, grey.b);
        EXPECT_DOUBLE_EQ(grey.a, 0.15 * 255);
    }
    // Hue 1 is hue 0; each conversion goes back to where it came from.
    Rgba turned = HSVToRGB(1, 0.5, 0.9, 1);
    Rgba start = HSVToRGB(0, 0.5, 0.9, 1);
    EXPECT_DOUBLE_EQ(turned.r, start.r);
    EXPECT_DOUBLE_EQ(turned.g, start.g);
    Hsva back = RGBToHSV(40, 200, 120, 51);
    Rgba again = HSVToRGB(back.h, back.s, back.v, back.a);
    EXPECT_NEAR(again.r, 40, 1e-9);
    EXPECT_NEAR(again.g, 200, 1e-9);
    EXPECT_NEAR(again.b, 120, 1e-9);
    EXPECT_NEAR(again.a, 51, 1e-9);
    Hsla hsl = RGBToHSL(40, 200, 120);
    Rgba from_hsl = HSLToRGB(hsl.h, hsl.s, hsl.l, 0.5);
    EXPECT_NEAR(from_hsl.r, 40, 1e-9);
    EXPECT_NEAR(from_hsl.g, 200, 1e-9);
    EXPECT_NEAR(from_hsl.b, 120, 1e-9);
    EXPECT_EQ(from_hsl.a, 127.5);
    EXPECT_EQ(ToColor({255, 0, 0, 255}), zun::Color(1, 1, 0, 0));
}

TEST(ArrayFunctionsTest, AbsentResultsAreDroppedAndKeysKept) {
    std::vector<int> items{1, 2, 3, 4};
    auto halves = ArrayMap(items, [](int n) -> std::optional<double> {
        if (n % 2) return std::nullopt;
        return n / 2.0;
    });
    EXPECT_EQ(halves, (std::vector<double>{1, 2}));
    EXPECT_EQ(ArrayFilter(items, [](int n) { return n > 2; }), (std::vector<int>{3, 4}));
    std::map<std::string, int> costs{{"Blue", 5}, {"Red", 0}, {"Gem", 2}};
    auto doubled = KeyValueArrayMap(costs, [](int n) -> std::optional<int> {
        if (n == 0) return std::nullopt;
        return n * 2;
    });
    EXPECT_EQ(doubled, (std::map<std::string, int>{{"Blue", 10}, {"Gem", 4}}));
    EXPECT_EQ(KeyValueArrayFilter(costs, [](int n) { return n > 1; }),
              (std::map<std::string, int>{{"Blue", 5}, {"Gem", 2}}));
}

TEST(ProfilerTest, MeasuresOnlyWhileOnAndPrintsTheLongestFirst) {
    zun::testing::LogCatcher log;
    profiler::Reset();
    profiler::PrintProfileResult();
    ASSERT_EQ(log.GetLines().size(), 1u);  // the header alone
    { ProfileBlock off("Ignored"); }
    profiler::SetEnabled(true);
    {
        ProfileBlock outer("Battle");
        profiler::Begin("TargetSearch");
        profiler::End();
    }
    profiler::AddEvent("BattleStarted");
    profiler::SetEnabled(false);
    auto times = profiler::GetTimeMap();
    EXPECT_EQ(times.count("[Game] Ignored"), 0u);
    EXPECT_EQ(times.count("[Game] TargetSearch"), 1u);
    EXPECT_GE(profiler::GetTime("Battle"), profiler::GetTime("TargetSearch"));
    ASSERT_EQ(profiler::GetEvents().size(), 1u);
    EXPECT_EQ(profiler::GetEvents()[0].name, "[Game] BattleStarted");
    profiler::PrintProfileResult();
    ASSERT_EQ(log.GetLines().size(), 4u);
    EXPECT_EQ(log.GetLines()[2].find("[Game] Battle - "), 0u) << log.GetLines()[2];
    EXPECT_NE(log.GetLines()[2].find(" - 100%"), std::string::npos) << log.GetLines()[2];
    profiler::Reset();
}

}  // namespace
}  // namespace toolbox
