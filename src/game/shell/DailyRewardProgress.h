// The daily reward: one reward per calendar day, growing over a streak of seven days in a row. Made when the home
// base is loaded, it works out which day of the streak today is and whether today's reward is still to be claimed.
// The stored progress lists the claimed days of the streak, oldest first, as UTC days of the year (1 to 366); before
// the first claim ever it holds the one number -1. The manager never writes it: the lobby stores the progress when
// the player claims.
#pragma once

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/SerializationManager.h"

namespace game {

struct DailyReward {
    std::string resource;
    double amount = 0;
};

class DailyRewardProgressManager {
public:
    static constexpr std::size_t kStreakLength = 7;
    static const std::array<DailyReward, kStreakLength> kRewardByDays;

    // `stored` is the element "DailyReward" (nothing when the model lacks it: then nothing is offered); `today` the
    // UTC day of the year, from 1. The share day is kept and not read.
    DailyRewardProgressManager(std::optional<std::vector<std::string>> stored, int today,
                               std::optional<std::int64_t> success_share_reward_day = std::nullopt);

    bool IsRewardEnabled() const { return reward_enabled_; }
    // Its length is the day of the streak shown as current.
    const std::vector<std::string>& GetProgress() const { return progress_; }
    const std::array<DailyReward, kStreakLength>& GetRewardByDays() const { return kRewardByDays; }
    // The row at the position of the progress's length; nothing when there is no progress.
    std::optional<DailyReward> GetCurrentReward() const;

    // The lobby's manager: "DailyReward" and "SuccessShareRewardDay" of the player's holdings model, and today by the
    // application's clock.
    static DailyRewardProgressManager FromPlayerAttributes(const SerializationManager& saved_state,
                                                           const zun::Model& player_attributes);

    // The current date and time by the application's clock, as calendar fields in UTC.
    static std::tm GetCurrentDate();
    // The UTC day of the year of a moment, from 1.
    static int UtcDayOfYear(double unix_time);

private:
    void LoadProgress(const std::vector<std::string>& stored, int today);

    std::vector<std::string> progress_;
    bool reward_enabled_ = false;
    std::optional<std::int64_t> success_share_reward_day_;
};

}  // namespace game
