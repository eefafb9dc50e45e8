// The daily-reward window: a strip of tiles, one per day of the current run of playing days, with today's tile
// marked, and three buttons: claim today's reward, share an invitation and claim with it, or close. The window keeps no
// progress and grants nothing: it draws what its callbacks give and reports the player's choice through them. The
// base makes it hidden; the lobby sets it up and either shows it (a reward is due) or detaches it unseen.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game::ui {

// One day's reward: a resource name ("BlueLiquid", "RedLiquid", "GreenLiquid", "Gem") and its amount.
using DayReward = std::pair<std::string, double>;

class DailyReward : public zun::Script {
public:
    static constexpr const char* kModelPath = "UI/DailyReward";
    static constexpr const char* kTileModel = "UI/DailyReward/Reward";
    // A tile's icon is kTileModel + "/" + resource, its badge the same + "Amount".
    static constexpr double kTileStep = 254;
    static constexpr double kIconScale = 1.5;

    struct Callbacks {
        // Today's place in the list, from 1.
        std::function<int()> GetDayNumber;
        std::function<std::vector<DayReward>()> GetRewardByDays;
        std::function<void()> OnClaim;
        // Every button calls it last.
        std::function<void()> OnClose;
        std::function<void()> OnShare;
    };

    // Wires the buttons; they answer only once the window is set up.
    void Init(zun::Object& object) override;
    // Keeps the callbacks and draws the strip at once.
    void Setup(Callbacks callbacks);
    // Rendering and input on, then the pop-up; `on_show_animation_finish` runs when it has settled.
    void Display(std::function<void()> on_show_animation_finish);

private:
    void DisplayProgress(const std::vector<DayReward>& reward_by_days, int day_number);

    Callbacks callbacks_;
};

}  // namespace game::ui
