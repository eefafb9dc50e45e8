/*
 * Covers the small core helpers: number formatting, the seeded random generator, and assertions
 * with the guard that turns exceptions into log lines. The formatting and random tests stand
 * alone. The last test changes the process-wide debug mode and log sink, and puts the sink back
 * before its final checks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "zun/core/Debug.h"
#include "zun/core/Format.h"
#include "zun/core/Log.h"
#include "zun/core/Random.h"

namespace zun {
namespace {

TEST(FormatNumber, PrintsShortestExactDigitsWithoutExponent) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {59, "59"},
        {0.5, "0.5"},
        {-3.25, "-3.25"},
        {0, "0"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {2.356, "2.356"},
        {1e6, "1000000"},
        {1234567.5, "1234567.5"},
        {0.001, "0.001"},
        {100000000000, "100000000000"},
        {-1, "-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.text;
    EXPECT_EQ(FormatNumber(std::int64_t{-9000000000}), "-9000000000");
    EXPECT_EQ(FormatNumber(7), "7");
    // Every printed number reads back as the same double.
    for (double value : {0.1 + 0.2, 1e-5, 123.456e10, 1e300, 5e-324}) {
        EXPECT_EQ(std::strtod(FormatNumber(value).c_str(), nullptr), value) << FormatNumber(value);
    }
}

TEST(Random, WholeRangesIncludeBothEndsAndSeedsRepeat) {
    Random random(42);
    bool seen[5] = {};
    for (int i = 0; i < 1000; ++i) {
        std::int64_t value = random.Int(-2, 2);
        // These must stop the test on failure, as the value is used as an index right after: -2 to
        // 2 maps to 0 to 4.
        ASSERT_GE(value, -2);
        ASSERT_LE(value, 2);
        seen[value + 2] = true;
    }
    for (bool each : seen) EXPECT_TRUE(each);
    EXPECT_EQ(random.Int(3, 3), 3);
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    // This range holds 2^64 values, a count that no 64-bit integer can store.
    random.Int(kMin, kMax);  // the whole range does not overflow

    for (int i = 0; i < 1000; ++i) {
        double value = random.Real(1, 2);
        ASSERT_GE(value, 1);
        // Unlike Int, Real leaves out its upper end.
        ASSERT_LT(value, 2);
    }

    // These figures are fixed: the same seed gives them on every machine and library.
    Random pinned(7);
    EXPECT_EQ(pinned.Int(0, 1000), 792);
    EXPECT_EQ(pinned.Int(0, 1000), 326);
    EXPECT_EQ(pinned.Int(0, 1000), 911);
    EXPECT_DOUBLE_EQ(Random(7).Real(), 0.75438530415285798);
    Random first(7), second(7);
    std::vector<std::int64_t> a, b;
    for (int i = 0; i < 20; ++i) a.push_back(first.Int(0, 1000));
    for (int i = 0; i < 20; ++i) b.push_back(second.Int(0, 1000));
    EXPECT_EQ(a, b);
    // Seeding after 20 draws starts the sequence over, with nothing left of the earlier state.
    second.Seed(7);
    EXPECT_EQ(second.Int(0, 1000), a[0]);
}

TEST(Debug, AssertionsThrowOnlyInDebugModeAndGuardedLogsThem) {
    std::vector<std::string> errors;
    LogSink previous = SetLogSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    SetDebugMode(false);
    EXPECT_NO_THROW(Assert(false, "quiet"));
    EXPECT_NO_THROW(Fail("quiet"));
    SetDebugMode(true);
    EXPECT_NO_THROW(Assert(true));
    EXPECT_THROW(Assert(false, "loud"), AssertionError);
    EXPECT_THROW(Fail("loud"), AssertionError);

    // Debug mode is still on here, otherwise Assert would not throw and Guarded would have nothing
    // to log.
    Guarded("Tower::OnClick", [] { Assert(false, "no target"); });
    // An int is no std::exception and carries no message, so the log gets a fixed text.
    Guarded("Timer", [] { throw 5; });
    SetDebugMode(false);
    // The sink refers to the local errors, so it is replaced before the ASSERT below, which may
    // leave the test early.
    SetLogSink(previous);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(errors[0].starts_with("Tower::OnClick: no target (")) << errors[0];
    EXPECT_NE(errors[0].find("CoreTest.cpp"), std::string::npos);
    EXPECT_EQ(errors[1], "Timer: unknown exception");
}

}  // namespace
}  // namespace zun
