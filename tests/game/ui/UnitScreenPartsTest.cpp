// The pure parts of the unit screens: the pull that starts a card's drag, and the rows of a level with their gains.
#include <gtest/gtest.h>

#include "game/ui/unit/ModulesGrid.h"
#include "game/ui/unit/UnitScreenRecords.h"

namespace game::ui {
namespace {

TEST(ModulesGridTest, OnlyAPullOfMoreThanFiftyTowardsThePlatformStartsADrag) {
    struct Case {
        zun::Vector now;
        bool starts;
    };
    const zun::Vector press{500, 500};
    for (const Case& c : {Case{{550, 500}, false},  // exactly 50: not yet
                          Case{{551, 500}, true},   // rightwards
                          Case{{560, 530}, true},   // right and a little down
                          Case{{560, 460}, true},   // right and a little up
                          Case{{500, 600}, false},  // straight down scrolls the grid
                          Case{{500, 400}, false},  // straight up too
                          Case{{400, 500}, false},  // away from the platform
                          Case{{520, 580}, false}}) {
        EXPECT_EQ(ModulesGrid::IsDragStartGesture(press, c.now), c.starts) << c.now.x << " " << c.now.y;
    }
}

TEST(UnitScreenRecordsTest, ARowCarriesTheGainOverTheLevelBeforeAndAnAbsentKeyCountsAsNone) {
    zun::DataPtr next = zun::DataStorage::Create();
    next->Set("HP", "1000");
    next->Set("ConsumedPower", 4);
    zun::DataPtr current = zun::DataStorage::Create();
    current->Set("HP", 700);
    const std::vector<UIRecord> upgrade = MakeAttributeRecords(*next, current.get());
    ASSERT_EQ(upgrade.size(), 2u);
    EXPECT_EQ(upgrade[0].name, "HP");
    EXPECT_EQ(upgrade[0].upgrade, 300);
    EXPECT_EQ(upgrade[1].upgrade, 4);
    // The info screen shows a level as it stands: no gain at all, not a gain of 0.
    for (const UIRecord& row : MakeAttributeRecords(*current, nullptr)) EXPECT_FALSE(row.upgrade.has_value());

    const std::vector<UIRecord> price =
        MakeCostRecords("UpgradeUICost", "2m", {{"BlueLiquid", 450}, {"RedLiquid", 120}}, CostRows{{"RedLiquid", 20}});
    ASSERT_EQ(price.size(), 3u);
    EXPECT_EQ(price[0].resource_name, "Time");
    EXPECT_FALSE(price[0].not_enough);
    EXPECT_FALSE(price[1].not_enough);
    EXPECT_TRUE(price[2].not_enough);
}

}  // namespace
}  // namespace game::ui
