// The daily reward's day arithmetic, as a table of stored progress and today's day of the year.
#include <gtest/gtest.h>

#include "game/shell/DailyRewardProgress.h"

namespace game {
namespace {

using Days = std::vector<std::string>;

// Each row builds a fresh manager from the stored days and today's number, then compares three
// results: the progress it works out, whether the reward is on offer, and the resource of the
// current row.
TEST(DailyRewardTest, WorksOutTheDayOfTheStreakAndWhetherItIsOffered) {
    struct Case {
        const char* what;
        Days stored;
        int today;
        Days progress;
        bool offered;
        const char* reward;  // resource of the current row, "" for none
    };
    // The rows fix which days follow each other: today continues the streak when it differs from
    // the last stored day by 1 (40 to 41) or by 364 in either direction (365 to 1, 366 to 2, 1 to
    // 365). A difference of 0 adds nothing and offers nothing, and a difference of 2 (12 to 14)
    // starts again with today alone.
    const Case cases[] = {
        {"first run", {"-1"}, 40, {"40"}, true, "BlueLiquid"},
        {"next day", {"40"}, 41, {"40", "41"}, true, "RedLiquid"},
        {"claimed today", {"40", "41"}, 41, {"40", "41"}, false, "RedLiquid"},
        {"six days then the seventh",
         {"10", "11", "12", "13", "14", "15"},
         16,
         {"10", "11", "12", "13", "14", "15", "16"},
         true,
         "Gem"},
        {"a complete streak starts again", {"10", "11", "12", "13", "14", "15", "16"}, 17, {"17"}, true, "BlueLiquid"},
        {"a missed day starts again", {"10", "11", "12"}, 14, {"14"}, true, "BlueLiquid"},
        {"the turn of the year", {"365"}, 1, {"365", "1"}, true, "RedLiquid"},
        {"the turn of a leap year", {"365", "366"}, 2, {"365", "366", "2"}, true, "GreenLiquid"},
        {"a difference of 364 the other way", {"1"}, 365, {"1", "365"}, true, "RedLiquid"},
        {"entries compared as numbers", {"07"}, 8, {"07", "8"}, true, "RedLiquid"},
    };
    for (const Case& c : cases) {
        DailyRewardProgressManager manager(c.stored, c.today);
        EXPECT_EQ(manager.GetProgress(), c.progress) << c.what;
        EXPECT_EQ(manager.IsRewardEnabled(), c.offered) << c.what;
        std::optional<DailyReward> reward = manager.GetCurrentReward();
        // An absent reward is turned into "", so a row can expect none without a null check.
        EXPECT_EQ(reward ? reward->resource : "", c.reward) << c.what;
    }
    // The seventh day in a row is also checked for its amount, which the table leaves out.
    EXPECT_EQ(DailyRewardProgressManager(Days{"10", "11", "12", "13", "14", "15"}, 16).GetCurrentReward()->amount, 200);
}

TEST(DailyRewardTest, WithoutStoredProgressNothingIsOfferedAndTheDayComesFromUtc) {
    DailyRewardProgressManager manager(std::nullopt, 100);
    EXPECT_FALSE(manager.IsRewardEnabled());
    EXPECT_FALSE(manager.GetCurrentReward());
    // 2027-01-01 00:30 UTC and 2026-12-31 23:59 UTC.
    EXPECT_EQ(DailyRewardProgressManager::UtcDayOfYear(1798763400), 1);
    // This moment lies 31 minutes before the one above, across midnight: 2026 has 365 days, so the
    // number drops from 365 to 1.
    EXPECT_EQ(DailyRewardProgressManager::UtcDayOfYear(1798761540), 365);
}

}  // namespace
}  // namespace game
