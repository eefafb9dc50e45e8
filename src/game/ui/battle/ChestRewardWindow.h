// The chest reward window ("UI/ChestRewardWindow"), a modal window opened from the end-of-battle screen's chest. It
// draws random module cards, adds them to the player's holdings at once (`Setup`), and then hands them out one card
// per click on the chest, each card flying out with a progress bar towards the module's next level. The click after
// the last card lines every card up in a final row; a click on the background then closes the window.
//
// The draw: the candidates are the unlocked modules of the holdings' "Modules" (a record without "Unlocked" and
// "MovementBoost" never take part); while more than 4 modules are locked, 5 chests in 100 draw from the locked ones
// instead. Each kind drawn is different, with 1 to the maximum cards. With fewer candidates than kinds asked for,
// the chest holds as many kinds as there are candidates; with none it is empty and its first click shows the row.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/kit/BasicModalWindow.h"
#include "zun/data/DataStorage.h"

namespace game::ui {

inline constexpr const char* kChestRewardWindowModel = "UI/ChestRewardWindow";
inline constexpr const char* kLootboxOpenSound = "Sounds/lootbox_open.ogg";
inline constexpr const char* kCardOutSound = "Sounds/card_out_of_lootbox.ogg";

struct ChestRewardCallbacks {
    // The holdings' "Modules" element: one record per module with "Unlocked", "Collected" and "Level".
    std::function<zun::DataPtr()> GetModules;
    // Adds the cards to the holdings (battle mode's also unlocks a locked module), which saves them.
    std::function<void(const std::string& module_name, int count)> IncreaseCardsCount;
    std::function<int(const std::string& module_name)> GetCurrentModuleCardsCount;
    // Cards required for the next level; nothing at the top level.
    std::function<std::optional<int>(const std::string& module_name)> GetMaxModuleCardsCount;
};

class ChestRewardWindow : public BasicModalWindow {
public:
    static constexpr double kCardStep = 350;
    static constexpr double kCardPictureSize = 150;
    static constexpr int kLockedChanceInHundred = 5;
    static constexpr int kLockedListThreshold = 4;

    struct Entry {
        std::string module_name;
        int count = 0;
        int current_cards_count = 0;
        std::optional<int> max_cards_count;
    };

    // Draws the reward and writes it into the holdings, then waits for the chest's clicks.
    void Setup(int items_count, int max_cards_count_for_each_type, ChestRewardCallbacks callbacks);

    // The draw alone, from the holdings' "Modules".
    static std::map<std::string, int> GetRewardArray(const zun::DataStorage& modules, int items_count,
                                                     int max_cards_count_for_each_type);

    const std::vector<Entry>& GetEntries() const { return entries_; }
    const std::vector<zun::ObjectPtr>& GetCards() const { return cards_; }
    int GetCardsLeft() const { return cards_left_; }

private:
    void SetChestOpening(const std::map<std::string, int>& reward);
    void OnChestClick();
    void PlayChestClickAnimation();
    void SetCount(int count);
    void StartCardAnimation(const Entry& entry);
    void AddProgressBar(zun::Object& card, const Entry& entry);
    void StartDemonstrationAnimation();
    void Close();
    static void StartDisappearAnimation(zun::Object& object);

    ChestRewardCallbacks callbacks_;
    std::vector<Entry> entries_;
    // The card objects made so far, in order: they are detached and attached again for the final row.
    std::vector<zun::ObjectPtr> cards_;
    int cards_left_ = 0;
    bool demonstrating_ = false;
};

}  // namespace game::ui
