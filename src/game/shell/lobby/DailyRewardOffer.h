// The day's reward on the home base: once per home base the lobby works out the day of the player's streak, and at the
// end of the base's opening camera move (or of the last tutorial) it offers that day's reward in the base's
// "BaseUI->DailyReward" menu, with the HUD and the base's controls away until the menu closes. Claiming writes the
// streak into "PlayerAttributes" before the resource changes, so that the change sends the new streak along; sharing
// the invitation adds a few gems.
#pragma once

#include <memory>
#include <string_view>

#include "zun/scene/Object.h"

namespace toolbox {
class Value;
}

namespace game {

class DailyRewardProgressManager;
class LobbyHUD;
struct LobbySetup;

class DailyRewardOffer {
public:
    // What the daily reward needs of the lobby.
    class Owner {
    public:
        virtual const LobbySetup& GetSetup() const = 0;
        virtual zun::ObjectPtr GetHomeBase() const = 0;
        virtual toolbox::Value* GetResourceValue(std::string_view resource) const = 0;

    protected:
        ~Owner() = default;
    };

    DailyRewardOffer(Owner& lobby, LobbyHUD& hud);
    ~DailyRewardOffer();

    // Works out the streak from "PlayerAttributes" as it stands: a menu shown after midnight still offers the day on
    // which the home base was loaded.
    void WorkOutProgress();
    // Unless a tutorial is unfinished, sets the menu up and shows it when a reward is due; the menu is gone once
    // closed or found without a reward, and later requests find nothing.
    void DisplayDailyRewardMenuIfRewardExists();

private:
    Owner& lobby_;  // the lobby owns the offer and the HUD, and outlives them
    LobbyHUD& hud_;
    std::shared_ptr<DailyRewardProgressManager> progress_;
    // The menu's buttons outlive the lobby while the base is still detaching.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
