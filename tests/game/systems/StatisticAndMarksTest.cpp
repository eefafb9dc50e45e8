// The platform statistic over the units on the grid, and the upgrade-available marks: a mark comes with the last
// resource that makes an upgrade affordable (the resource system has applied the change when the marks are checked)
// and goes when it is spent or the building is busy; the headquarters tells of a higher island limit.
#include <gtest/gtest.h>

#include "game/systems/System_Resource.h"
#include "game/systems/System_Statistic.h"
#include "game/systems/System_UpgradeNotification.h"
#include "game/systems/SystemsFixture.h"
#include "game/world/components/NotificationsContainer.h"
#include "game/world/components/TimedServices.h"
#include "game/world/entity/BaseEvents.h"
#include "game/world/entity/ConstructionEvents.h"
#include "game/world/entity/ResourceEvents.h"

namespace game::testing {
namespace {

// Gives both systems plain callbacks over the fixture's grid, index and amounts. The two counters
// below are read at call time, so a test can move the top level or count windows while the system
// is running.
class StatisticAndMarksTest : public SystemsTest {
protected:
    // Walks the grid and not the index, so the units that MakeWithServices creates off the grid
    // are not counted by the statistic.
    void ForEachUnit(const std::function<void(const UnitObject&)>& action) {
        for (Unit* unit : grid->GetAllUnitsInGrid()) action(unit->GetUnitObject());
    }
    // The container may not exist on a unit that has shown no notification, so a missing object or
    // script at any step counts as no mark.
    static bool HasMark(const UnitObject& unit) {
        zun::ObjectPtr states = PlatformOf(unit)->GetObject()->GetChild("Visual->States");
        zun::ObjectPtr container = states ? states->GetChild("NotificationsContainer") : nullptr;
        auto* script = container ? container->GetScript<NotificationsContainer>() : nullptr;
        return script && script->Has("UpgradeAvailable");
    }
    std::shared_ptr<System_UpgradeNotification> MakeMarks() {
        return std::make_shared<System_UpgradeNotification>(System_UpgradeNotification::Callbacks{
            .GetUnitsByService = [this](std::string_view service) { return UnitsByService(service); },
            .CheckIfEnoughResources =
                [this](const std::vector<zun::DataPtr>& records) {
                    // Every record must be covered, and an amount equal to the cost is enough. A
                    // resource not seen before reads as 0, since the map lookup creates it.
                    for (const zun::DataPtr& record : records)
                        if (amounts[record->Get("ResourceName")] < record->GetFloat("Value")) return false;
                    return true;
                },
            .GetPlatformLevelData = [this](const std::string& platform, int level) -> zun::DataPtr {
                // A null record stands for a level that does not exist. With top_level at 1, the
                // question about level 2 gets null, which makes a level 1 building look fully
                // upgraded.
                if (level > top_level) return nullptr;
                return LevelRecord("PlatformLevels", platform, level);
            },
            .ShowIslandsLimitIncreased = [this] { ++island_windows; },
        });
    }

    int top_level = 5;
    int island_windows = 0;
};

TEST_F(StatisticAndMarksTest, CountsLimitsAndRunningProcesses) {
    UnitObject first = Place("StorageRed", 1, {4, 4});
    Place("StorageRed", 1, {12, 4});
    Place("PowerPlant", 1, {20, 4});
    zun::DataPtr limited = zun::DataStorage::Create();
    limited->Set("QuantityLimit", 2);
    System_Statistic statistic(System_Statistic::Callbacks{
        .ForEachUnit = [this](const auto& action) { ForEachUnit(action); },
        .GetPlatformData =
            [&](const std::string& platform) {
                // Platforms other than the limited one get an empty record, without
                // "QuantityLimit". The single PowerPlant must then count as unlimited, not as over
                // a limit of 0.
                return platform == "StorageRed" ? limited : zun::DataStorage::Create();
            },
    });
    // Two of the three placed buildings are red storages, which exactly meets the limit of 2; a
    // platform with none on the grid gives 0.
    EXPECT_EQ(statistic.GetPlatformQuanityOnBase("StorageRed"), 2);
    EXPECT_EQ(statistic.GetPlatformQuanityOnBase("StorageBlue"), 0);
    EXPECT_TRUE(statistic.IsPlatformLimitReached("StorageRed"));
    EXPECT_FALSE(statistic.IsPlatformLimitReached("PowerPlant"));
    // The callback hands out this same record, so the raised limit is seen at once: 2 of 3 is no
    // longer at the limit.
    limited->Set("QuantityLimit", 3);
    EXPECT_FALSE(statistic.IsPlatformLimitReached("StorageRed"));

    EXPECT_FALSE(statistic.IsConstructionOrUpgradeRunning());
    PlatformOf(first)->GetService<Service_Upgrading>()->Start();
    EXPECT_TRUE(statistic.IsConstructionOrUpgradeRunning());
}

TEST_F(StatisticAndMarksTest, AMarkFollowsTheResourcesInTheSameBroadcastAndGoesWhileBusy) {
    for (const char* liquid : {"RedLiquid", "GreenLiquid", "BlueLiquid"}) MakeStorage(liquid, 100000);
    UnitObject storage = Place("StorageRed", 1, {4, 4});
    HardnamedMap<ISystem> systems;
    // The resource system has to apply a change before the marks are checked, because the check
    // reads the amounts which that system writes.
    systems.Add(std::make_shared<System_Resource>(PlainResourceCallbacks(), TestMiningAccess()));
    auto marks = MakeMarks();
    systems.Add(marks);

    Broadcast(systems, OnBaseReady{});
    EXPECT_FALSE(HasMark(storage));
    const std::vector<zun::DataPtr> cost =
        LevelRecord("PlatformLevels", "StorageRed", 2)->GetData("UpgradeCost")->GetDataArray("Records");
    // Without cost records the loop below would pass without checking anything, and cost[0]
    // further down would not exist.
    ASSERT_FALSE(cost.empty());
    for (const zun::DataPtr& record : cost) {
        // Looked at before each payment: every broadcast brings exactly one record's amount, so
        // until the last one arrives some resource is still short and no mark may show.
        EXPECT_FALSE(HasMark(storage));
        Broadcast(systems, ResourceAmountChanged{record->Get("ResourceName"), record->GetFloat("Value")});
    }
    EXPECT_TRUE(HasMark(storage));

    // Busy: no mark, however rich.
    auto* upgrading = PlatformOf(storage)->GetService<Service_Upgrading>();
    upgrading->Start();
    // Starting the upgrade on the service directly broadcasts nothing, so the check is asked for
    // by hand. After the cancel it is the broadcast event that brings the mark back.
    marks->Check();
    EXPECT_FALSE(HasMark(storage));
    upgrading->Cancel();
    Broadcast(systems, UnitUpgradeCanceled{storage, 0});
    EXPECT_TRUE(HasMark(storage));

    // At the top level the mark stays as it was, even when the upgrade is out of reach.
    top_level = 1;
    // Takes the whole first amount back, leaving that resource at 0. Level 2 has no record at this
    // point, so the check has nothing to compare and the mark stays.
    Broadcast(systems, ResourceAmountChanged{cost[0]->Get("ResourceName"), -cost[0]->GetFloat("Value")});
    EXPECT_TRUE(HasMark(storage));
    top_level = 5;
    // With level 2 known again, the same shortage is now seen and the mark goes.
    marks->Check();
    EXPECT_FALSE(HasMark(storage));

    // No mark is showing here, so this covers removal when there is nothing to remove.
    marks->RemoveAllNotifications();
    EXPECT_FALSE(HasMark(storage));
}

TEST_F(StatisticAndMarksTest, TheHeadquartersTellsOfAHigherIslandLimitOnly) {
    UnitObject hq = Place("HQ", 1, {10, 10});
    auto marks = MakeMarks();
    auto* upgrading = PlatformOf(hq)->GetService<Service_Upgrading>();
    ASSERT_NE(upgrading, nullptr);
    upgrading->Start();
    upgrading->Finish();
    // The frame lets the finished upgrade settle. The level must already read 2 when the event
    // below is received, which the assertion makes sure of.
    Frames(1);
    ASSERT_EQ(PlatformOf(hq)->GetLevel(), 2);
    // The event is handed straight to the marks, as no systems map takes part in this test; the
    // window callback only counts its calls.
    marks->Receive(UnitUpgradeFinished{hq, std::nullopt});
    EXPECT_EQ(island_windows, 1);

    // A storage's upgrade says nothing.
    UnitObject storage = Place("StorageRed", 1, {20, 20});
    // The count stays at 1, so a finished upgrade opens the window for the headquarters and not
    // for just any building.
    marks->Receive(UnitUpgradeFinished{storage, std::nullopt});
    EXPECT_EQ(island_windows, 1);
}

}  // namespace
}  // namespace game::testing
