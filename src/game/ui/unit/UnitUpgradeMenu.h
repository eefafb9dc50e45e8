// The unit upgrade screen ("UI/UnitUpgradeMenu", named "UnitUpgradeMenu"): what the next level of a building or of
// the hovercraft brings, and the two ways to buy it. The camera zooms onto the unit; in its place stands a copy at the
// next level with its modules, a header with the next level, one row per attribute of that level with its gain, an
// instant option priced in gems by the upgrade time and a timed option priced by the level's "UpgradeCost". Both
// first check that the base has power for the next level's extra consumption. The screen charges what it charges
// itself (the gems of an instant upgrade, the gems of a shortage) and hands the choice to its opener, which performs
// the upgrade; gems paid for a shortage go back when the opener does not go ahead.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "game/ui/unit/UnitScreenRecords.h"
#include "game/ui/unit/WorldSpaceUI.h"
#include "zun/data/DataStorage.h"

namespace game::ui {

inline constexpr const char* kUnitUpgradeMenuModel = "UI/UnitUpgradeMenu";

struct UnitUpgradeCallbacks {
    WorldSpaceCallbacks world;
    // Nothing past the top level.
    std::function<zun::DataPtr(const std::string& platform, int level)> GetPlatformLevelData;
    std::function<double()> GetAvailablePower;
    // Platform name, target level, required power, available power.
    std::function<void(const std::string& platform, int level, double required, double available)>
        ShowNotEnoughPowerModalWindow;
    std::function<std::pair<int, CostRows>(double seconds)> GetGemCostByDuration;
    std::function<std::pair<int, CostRows>(const CostRows& missing)> GetGemCostByMissingResources;
    std::function<ResourceTest(const CostRows& cost)> CheckIfEnoughResources;
    std::function<void(const CostRows& cost)> SpendResources;
    // Gives back what was spent (gems paid for a shortage that bought nothing).
    std::function<void(const CostRows& cost)> RefundResources;
    // The gem window "GemSpend": the continuation runs once the gems are spent.
    std::function<void(int gems, const CostRows& gem_cost, std::function<void()> on_paid)> ConfirmGemSpend;
    // The gem window "NotEnoughResources", the same way.
    NotEnoughResourcesOffer OnNotEnoughResources;
};

// What the opener does with a choice: the upgrade, then `on_upgrade_approved` when it goes ahead (a timed upgrade's
// resources are spent there), or `declined` when it does not.
struct UpgradeDecision {
    bool is_instant = false;
    std::function<void()> on_upgrade_approved;
    std::function<void()> declined;
};

class UnitUpgradeMenu : public WorldSpaceUI {
public:
    static constexpr zun::Vector kUnitCenterOffset{-250, 100};
    static constexpr zun::Vector kHeaderShift{-180, -200};
    static constexpr double kUnlockHeadingGap = 70;
    static constexpr double kUnlockRowGap = 80;
    static constexpr double kUnlockColumn = 30;
    static constexpr zun::Vector kCostBlockPosition{150, 0};
    static constexpr zun::Vector kMaximumLevelPosition{500, 170};
    static constexpr double kFadeTime = 0.5;
    static constexpr const char* kConstructionSound = "Sounds/construction_started.ogg";

    using OnConfirm = std::function<void(const UpgradeDecision& decision)>;

    void Init(zun::Object& object) override;
    void Setup(UnitUpgradeCallbacks callbacks);
    // Opens over a unit with a platform.
    void DisplayMenu(const zun::ObjectPtr& unit, OnConfirm on_confirm, std::function<void()> on_close,
                     std::function<void()> on_appearance_animation_finish);

    // The power check of the next level, made when an option is pressed.
    struct PowerNeed {
        double required = 0;
        double available = 0;
        bool enough = true;
    };
    PowerNeed GetPowerNeed() const;

protected:
    void Close() override;
    void Reset() override;

private:
    // What an option's press needs, captured as plain values when the screen is built: the press closes the screen,
    // which takes the preview and its rows away.
    struct Offer {
        std::string platform;
        int next_level = 0;
        double duration = 0;
        int gems = 0;
        CostRows gem_cost;
        CostRows cost;
        ResourceTest test;
    };

    zun::ObjectPtr BuildContent();
    void AddAttributeRows(zun::Object& data, const zun::DataStorage& next, const zun::DataStorage& current);
    zun::ObjectPtr AddInstantOption(const Offer& offer);
    zun::ObjectPtr AddTimedOption(const Offer& offer);
    // What tells the two options apart: their model, their button, the time row, the price and its short part.
    struct OptionLook {
        const char* model;
        const char* button;
        std::string time;
        CostRows cost;
        std::optional<CostRows> missing;
        void (UnitUpgradeMenu::*pressed)(const Offer& offer);
    };
    zun::ObjectPtr AddOption(const OptionLook& look, const Offer& offer);
    // Closes the menu; false, with the not-enough-power window shown, when the base lacks power for the upgrade.
    bool CloseAndCheckPower(const Offer& held);
    void OnInstantPressed(const Offer& offer);
    void OnTimedPressed(const Offer& offer);
    void ConfirmUpgrade(UpgradeDecision decision);

    UnitUpgradeCallbacks callbacks_;
    zun::WeakObject unit_;
    std::string platform_name_;
    int platform_level_ = 1;
    OnConfirm on_confirm_;
    std::function<void()> on_close_;
};

}  // namespace game::ui
