/*
 * Turns the stored list of claimed days into the state of today's reward. The constructor hands
 * the list to LoadProgress, which settles progress_ and reward_enabled_ together; afterwards
 * nothing changes them, and GetCurrentReward picks its row by the length of progress_.
 * FromPlayerAttributes supplies the stored values and today's number, both counted by the UTC
 * calendar so that they can be compared.
 */
#include "game/shell/DailyRewardProgress.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "zun/core/Clock.h"
#include "zun/core/Debug.h"
#include "zun/core/Log.h"
#include "zun/scene/Application.h"

namespace game {

namespace {

// Entries mix the number -1 with decimal texts: compared as numbers. A text that is no number reads as nothing.
std::optional<double> NumberOf(const std::string& text) {
    char* end = nullptr;
    double number = std::strtod(text.c_str(), &end);
    // The whole text must be used up: 12a is refused because strtod stops at the a. Empty text
    // needs its own test, since there the stop is also the end.
    if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
    return number;
}

std::string DayText(int day) {
    return std::to_string(day);
}

// Today follows the last claimed day, also across the turn of the year (364 or 365 days apart, either way).
bool Follows(double last, int today) {
    // From day 41 to 42 the difference is 1. From 31 December to 1 January it is 1 - 365 = -364,
    // or 1 - 366 = -365 after a leap year.
    double difference = today - last;
    return difference == 1 || std::abs(difference) == 364 || std::abs(difference) == 365;
}

}  // namespace

const std::array<DailyReward, DailyRewardProgressManager::kStreakLength> DailyRewardProgressManager::kRewardByDays = {{
    {"BlueLiquid", 50},
    {"RedLiquid", 100},
    {"GreenLiquid", 500},
    {"BlueLiquid", 1000},
    {"RedLiquid", 2000},
    {"GreenLiquid", 5000},
    {"Gem", 200},
}};

DailyRewardProgressManager::DailyRewardProgressManager(std::optional<std::vector<std::string>> stored, int today,
                                                       std::optional<std::int64_t> success_share_reward_day)
    : success_share_reward_day_(success_share_reward_day) {
    if (!stored) return;
    LoadProgress(*stored, today);
}

void DailyRewardProgressManager::LoadProgress(const std::vector<std::string>& stored, int today) {
    zun::Assert(stored.size() <= kStreakLength, "the daily reward keeps at most seven days");
    if (stored.empty()) {
        zun::LogError("The daily reward progress is empty");
        return;
    }
    std::optional<double> first = NumberOf(stored.front());
    if (first == -1) {
        zun::Assert(stored.size() == 1, "the first-run mark stands alone");
        progress_ = {DayText(today)};
        reward_enabled_ = true;
        return;
    }
    if (stored.size() > kStreakLength) {
        progress_ = stored;
        return;
    }
    std::optional<double> last = NumberOf(stored.back());
    // Today is already claimed: the list keeps its length for display and reward_enabled_ stays
    // false.
    if (last == today) {
        progress_ = stored;
        return;
    }
    reward_enabled_ = true;
    // With 40 and 41 stored, today 42 gives three entries and the third reward; today 44 leaves
    // only 44 and the first reward. A full list of seven also starts over, even on the following
    // day.
    if (stored.size() < kStreakLength && last && Follows(*last, today)) {
        progress_ = stored;
        progress_.push_back(DayText(today));
    } else {
        progress_ = {DayText(today)};
    }
}

std::optional<DailyReward> DailyRewardProgressManager::GetCurrentReward() const {
    // An empty list has to be caught here because size() - 1 is unsigned and would wrap around.
    if (progress_.empty() || progress_.size() > kStreakLength) return std::nullopt;
    return kRewardByDays[progress_.size() - 1];
}

DailyRewardProgressManager DailyRewardProgressManager::FromPlayerAttributes(const SerializationManager& saved_state,
                                                                            const zun::Model& player_attributes) {
    // tm_yday counts from 0, so 1 January becomes day 1.
    const int today = GetCurrentDate().tm_yday + 1;
    return DailyRewardProgressManager(saved_state.GetArray(player_attributes, "DailyReward"), today,
                                      saved_state.GetInt(player_attributes, "SuccessShareRewardDay"));
}

namespace {

std::tm UtcFields(double unix_time) {
    std::time_t seconds = static_cast<std::time_t>(std::floor(unix_time));
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    return fields;
}

}  // namespace

std::tm DailyRewardProgressManager::GetCurrentDate() {
    return UtcFields(zun::GetApplication().GetClock().UnixTime());
}

int DailyRewardProgressManager::UtcDayOfYear(double unix_time) {
    return UtcFields(unix_time).tm_yday + 1;
}

}  // namespace game
