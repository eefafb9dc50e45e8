// Gem prices of durations and shortages, scheme costs and durations, and the three answers of a resource test.
#include <gtest/gtest.h>

#include <map>

#include "game/base/Economy.h"
#include "game/base/PlayerHoldings.h"

namespace game {
namespace {

// Checks the economy's arithmetic and the player's stored holdings without a running game. Prices
// are compared with tables, while costs, balances and attributes come through small lambdas over
// local data, so each expected number can be worked out from the test itself. The holdings fixture
// keeps its model in memory and notes the name of each saved attribute, which lets a test check
// both the new state and how many saves it took.
TEST(GemPrices, OfDurations) {
    const std::pair<double, int> table[] = {{0, 0},     {1, 1},     {50, 1},      {51, 2},      {60, 2},
                                            {127, 2},   {128, 3},   {300, 4},     {600, 7},     {1800, 15},
                                            {3600, 25}, {7200, 42}, {28800, 118}, {86400, 269}, {604800, 1159}};
    for (const auto& [seconds, gems] : table) {
        GemPrice price = CostManager::GetGemCostByDuration(seconds);
        EXPECT_EQ(price.gems, gems) << seconds << " s";
        EXPECT_EQ(price.cost, (CostList{{"Gem", static_cast<double>(gems)}}));
    }
}

// Amounts between two steps are interpolated and then rounded up. 550 lies halfway between 100 for
// 1 gem and 1000 for 5 gems and costs 3, while 1001 is barely past 1000 and already costs 6.
TEST(GemPrices, OfShortagesEachToItsOwnCeiling) {
    const std::pair<double, int> table[] = {
        {1, 1},     {50, 1},     {100, 1},    {101, 2},      {550, 3},       {1000, 5},       {1001, 6},
        {5000, 14}, {10000, 25}, {25000, 42}, {250000, 205}, {1000000, 600}, {5000000, 1667}, {10000000, 3000}};
    for (const auto& [amount, gems] : table) {
        EXPECT_EQ(CostManager::GetGemCostByResourcesCost({{"RedLiquid", amount}}).gems, gems) << amount;
    }
    // Each shortage is priced and rounded up by itself before the sum: 50 and 50 cost 1 + 1 = 2
    // gems, although 100 of a single resource costs 1.
    EXPECT_EQ(CostManager::GetGemCostByResourcesCost({{"RedLiquid", 50}, {"GreenLiquid", 50}}).gems, 2);
    EXPECT_EQ(CostManager::GetGemCostOfAdditionalConstruction().gems, 2);
    EXPECT_EQ(CostManager::GetGemCostOfAdditionalUpgrade().gems, 2);
}

zun::DataPtr Level(const char* xml) {
    return zun::DataStorage::FromXml(xml);
}

TEST(SchemeCosts, SumPlatformAndModulesTimesTheQuantity) {
    zun::DataPtr platform = Level(R"(<Model ConstructionDuration="30"><ConstructionCost><Records>
        <Item ResourceName="RedLiquid" Value="100"/></Records></ConstructionCost></Model>)");
    zun::DataPtr module = Level(R"(<Model ConstructionDuration="5"><ConstructionCost><Records>
        <Item ResourceName="RedLiquid" Value="40"/><Item ResourceName="BlueLiquid" Value="10"/></Records></ConstructionCost></Model>)");
    // Both lookups ignore the name and level they are asked for, so every platform costs the same
    // here and every module does too.
    CostManager costs([&](const std::string&, int) { return platform; }, [&](const std::string&) { return module; });
    UnitScheme scheme{.platform = "Tank", .level = 1, .modules = {{2, "Laser"}}};
    // Per unit, red is 100 + 40 and blue is 10. Three units make 420 and 30, merged into one entry
    // per resource with the platform's resource first.
    EXPECT_EQ(costs.GetResourceCostByUnitScheme(scheme, 3), (CostList{{"RedLiquid", 420}, {"BlueLiquid", 30}}));
    // The optional function reshapes the values: a fifth of 420 is 84 and a fifth of 30 is 6.
    EXPECT_EQ(costs.GetResourceCostByUnitScheme(scheme, 3, [](double value) { return value * 20 / 100; }),
              (CostList{{"RedLiquid", 84}, {"BlueLiquid", 6}}));
    // Durations add up like costs, as if the units were built one after another: (30 + 5) * 3 =
    // 105.
    EXPECT_DOUBLE_EQ(costs.GetSchemeConstructionDuration(scheme, 3), 105);
    // A scheme without a platform is priced by its modules alone, even though the platform lookup
    // would have answered. Two modules of 40 red, 10 blue and 5 seconds give 80, 20 and 10.
    UnitScheme modules_only{.modules = {{1, "Laser"}, {2, "Laser"}}};
    EXPECT_EQ(costs.GetResourceCostByUnitScheme(modules_only, 1), (CostList{{"RedLiquid", 80}, {"BlueLiquid", 20}}));
    EXPECT_DOUBLE_EQ(costs.GetSchemeConstructionDuration(modules_only, 1), 10);
    // The gem price of a scheme follows from its construction time, here 35 seconds, and not from
    // its resources.
    EXPECT_EQ(costs.GetGemCostByUnitScheme(scheme, 1).gems, CostManager::GetGemCostByDuration(35).gems);
}

TEST(ResourceTests, ThreeAnswersSpendingAndRefunds) {
    std::map<std::string, double> held{{"RedLiquid", 30}, {"BlueLiquid", 500}};
    // The manager holds no amounts itself; it reads and changes them through these two functions.
    // Reading by index makes a name that is not held count as 0.
    ResourceManager resources([&](const std::string& name) { return held[name]; },
                              [&](const std::string& name, double change) { held[name] += change; });
    ResourceCheck empty = resources.CheckIfEnoughResources({});
    // An empty cost is affordable, and neither list is set. Code that reads a list must first
    // check that it is there.
    EXPECT_TRUE(empty.enough);
    EXPECT_FALSE(empty.missing);
    EXPECT_FALSE(empty.available);

    ResourceCheck short_of_red = resources.CheckIfEnoughResources({{"RedLiquid", 100}, {"BlueLiquid", 50}});
    EXPECT_FALSE(short_of_red.enough);
    EXPECT_EQ(short_of_red.missing, (CostList{{"RedLiquid", 70}}));
    // Available is what can be paid now, capped by the demand: all 30 of the red, but only 50 of
    // the 500 blue. With the missing 70 red it adds up to the full price.
    EXPECT_EQ(short_of_red.available, (CostList{{"RedLiquid", 30}, {"BlueLiquid", 50}}));
    resources.SpendResources(*short_of_red.available);
    EXPECT_EQ(held["RedLiquid"], 0);
    EXPECT_EQ(held["BlueLiquid"], 450);

    ResourceCheck enough = resources.CheckIfEnoughResources({{"BlueLiquid", 25}});
    EXPECT_TRUE(enough.enough);
    EXPECT_FALSE(enough.missing);
    // The 25 above was only checked, not spent, so the balance is still 450. Half of 25 comes
    // back, which gives 462.5.
    resources.RollbackResourceSpend({{"BlueLiquid", 25}}, [](double value) { return value / 2; });
    EXPECT_DOUBLE_EQ(held["BlueLiquid"], 462.5);
}

class HoldingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        model = zun::DataStorage::FromXml(R"(<Model>
            <AttackPlatforms><Tracked Level="2"/></AttackPlatforms>
            <Modules><Laser Unlocked="false" Level="1" Collected="5"/></Modules>
            <Shelve TotalSlots="2" OccupiedSlots="0"/></Model>)");
        // Get hands out the live data of the model, while Set merely notes the name. A change that
        // a test reads back was therefore made in the model's own data before the save was
        // announced.
        attributes = OwnerAttributes{
            .Get = [this](std::string_view name) { return model->GetData(name); },
            .Set = [this](std::string_view name, const zun::DataPtr&) { saves.push_back(std::string(name)); }};
    }
    zun::DataPtr model;
    OwnerAttributes attributes;
    std::vector<std::string> saves;
};

TEST_F(HoldingsTest, ChangesAreSavedOnceEach) {
    PlayerModules modules(attributes);
    EXPECT_TRUE(modules.SetCollectedModuleCardsBy("Laser", 3));
    // The given 3 is added to the 5 already collected; it does not replace them.
    EXPECT_EQ(modules.GetCollectedModuleCards("Laser"), 8);
    EXPECT_FALSE(modules.IsModuleUnlocked("Laser"));
    modules.UnlockModuleRequest("Laser");
    EXPECT_TRUE(modules.IsModuleUnlocked("Laser"));
    PlayerAttackPlatform platforms(attributes);
    platforms.SetPlatformLevel("Tracked", 3);
    EXPECT_EQ(platforms.GetPlatformLevel("Tracked"), 3);
    // Two module changes and one platform change make three saves, in the order they were made.
    // The reads in between add none.
    EXPECT_EQ(saves, (std::vector<std::string>{"Modules", "Modules", "AttackPlatforms"}));
}

TEST_F(HoldingsTest, TheShelveKeepsSchemesUnderIdsOfTheirOwn) {
    // The clock stands still at 1000, which forces both platforms to ask for the same id. The
    // second one moves on to the next free number.
    PlayerShelve shelve(attributes, [] { return std::int64_t{1000}; });
    int removed = 0;
    std::string first =
        shelve.AddPlatform({.platform = "Tower", .level = 2, .modules = {{2, "Laser"}}}, [&] { ++removed; });
    std::string second = shelve.AddPlatform({.platform = "HQ", .level = 1}, [&] { ++removed; });
    EXPECT_EQ(first, "1000");
    EXPECT_EQ(second, "1001") << "one second, two platforms";
    // The callback runs once for each platform that found a place on the shelve, so a caller can
    // remove the unit from the base there.
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(shelve.GetOccupiedSlots(), 2);
    EXPECT_EQ(shelve.GetFreeSlotsQuantity(), 0);
    std::vector<PlayerShelve::Entry> entries = shelve.GetShelvePlatformsSchemeList();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].scheme.modules, (MountedNames{{2, "Laser"}}));
    EXPECT_EQ(entries[0].scheme.level, 2);
    // A scheme without modules is stored without that element, not with an empty one.
    EXPECT_FALSE(model->GetData("Shelve")->GetData("1001")->Has("Modules"));
    shelve.RemovePlatform("404");
    EXPECT_EQ(saves.size(), 2u) << "an unknown id sends nothing";
    shelve.RemovePlatform(first);
    EXPECT_EQ(shelve.GetOccupiedSlots(), 1);
    EXPECT_EQ(saves.size(), 3u);
}

}  // namespace
}  // namespace game
