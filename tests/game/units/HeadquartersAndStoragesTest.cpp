// The headquarters with its three fixed storages, storage buildings, and the base's capacity for a liquid as the
// resource system sums it: what counts while buildings are built, rebuilt, upgraded and removed.
#include <gtest/gtest.h>

#include "game/units/BuildingFixture.h"
#include "game/units/platforms/HQPlatform.h"
#include "game/units/platforms/StoragePlatform.h"
#include "game/units/services/IslandsProvider.h"
#include "game/units/services/PowerProduction.h"
#include "game/units/services/Storage.h"
#include "game/world/components/TimedServices.h"

namespace game::testing {
namespace {

class StorageTest : public BuildingTest {
protected:
    // Each liquid's capacity over the units.
    static std::vector<std::optional<int>> Capacities(const std::vector<UnitObject>& units) {
        return {SumStorageCapacity(units, "RedLiquid"), SumStorageCapacity(units, "GreenLiquid"),
                SumStorageCapacity(units, "BlueLiquid")};
    }
    static std::vector<std::string> ComponentNames(const UnitObject& object) {
        std::vector<std::string> names;
        GetUnit(object)->GetComponents().ForEach([&](IComponent& component) { names.push_back(component.GetName()); });
        return names;
    }
    static std::vector<std::optional<int>> Same(std::optional<int> capacity) { return {capacity, capacity, capacity}; }
};

TEST_F(StorageTest, TheHeadquartersCarriesThreeFixedStoragesThatOutliveItsUpgrades) {
    UnitObject hq = MakeBuilding("HQ", 1);
    // The components map lists by name.
    const std::vector<std::string> components{"HQ", "StorageBlue", "StorageGreen", "StorageRed"};
    EXPECT_EQ(ComponentNames(hq), components);
    for (const auto& storage : GetUnit(hq)->GetServices<Service_Storage>()) EXPECT_EQ(storage->GetCapacity(), 150);
    EXPECT_EQ(Capacities({hq}), Same(150));
    EXPECT_EQ(Capacities({}), Same(std::nullopt));

    auto islands = [&] { return GetUnit(hq)->GetService<Service_IslandsProvider>()->GetProvidedIslandsLimit(); };
    auto power = [&] { return GetUnit(hq)->GetService<Service_PowerProduction>()->GetPowerAmount(); };
    EXPECT_EQ(islands(), LevelRecord("PlatformLevels", "HQ", 1)->GetFloat("IslandsLimit"));
    EXPECT_EQ(power(), LevelRecord("PlatformLevels", "HQ", 1)->GetFloat("ProducedPower"));

    // The fixed storages count while the headquarters itself is being upgraded, and the new platform brings new
    // ones in place of the old.
    auto* upgrading = PlatformOf(hq)->GetService<Service_Upgrading>();
    upgrading->Start();
    EXPECT_EQ(Capacities({hq}), Same(150));
    upgrading->Finish();
    Frames(1);
    EXPECT_EQ(PlatformOf(hq)->GetLevel(), 2);
    EXPECT_EQ(ComponentNames(hq), components);
    EXPECT_EQ(Capacities({hq}), Same(150));
    EXPECT_EQ(islands(), LevelRecord("PlatformLevels", "HQ", 2)->GetFloat("IslandsLimit"));
    EXPECT_EQ(power(), LevelRecord("PlatformLevels", "HQ", 2)->GetFloat("ProducedPower"));
    EXPECT_GT(islands(), LevelRecord("PlatformLevels", "HQ", 1)->GetFloat("IslandsLimit"));
}

TEST_F(StorageTest, StorageBuildingsAddTheirLevelsCapacityOnceBuilt) {
    UnitObject hq = MakeBuilding("HQ", 3);
    UnitObject red = MakeBuilding("StorageRed", 1);
    UnitObject second_red = MakeBuilding("StorageRed", 2);
    UnitObject blue = MakeBuilding("StorageBlue", 1);
    const int level_1 = static_cast<int>(LevelRecord("PlatformLevels", "StorageRed", 1)->GetFloat("Capacity"));
    const int level_2 = static_cast<int>(LevelRecord("PlatformLevels", "StorageRed", 2)->GetFloat("Capacity"));
    auto red_storage = std::dynamic_pointer_cast<Component_StoragePlatform>(PlatformOf(red));
    EXPECT_EQ(red_storage->GetResourceName(), "RedLiquid");
    EXPECT_EQ(red_storage->GetCapacity(), level_1);

    const std::vector<UnitObject> base{hq, red, second_red, blue};
    EXPECT_EQ(Capacities(base), (std::vector<std::optional<int>>{150 + level_1 + level_2, 150, 150 + level_1}));

    // A new building counts from the end of its construction, a change of its modules counts nothing meanwhile.
    auto* construction = PlatformOf(blue)->GetService<Service_Construction>();
    construction->Start();
    EXPECT_EQ(SumStorageCapacity(base, "BlueLiquid"), 150);
    construction->Finish();
    Frames(1);
    EXPECT_EQ(SumStorageCapacity(base, "BlueLiquid"), 150 + level_1);
    // A rebuild of a standing building is a construction as well.
    construction->SetConstructionScheme(UnitScheme{.platform = "StorageBlue", .level = 1});
    construction->Start();
    ASSERT_TRUE(construction->IsInProgress());
    EXPECT_EQ(SumStorageCapacity(base, "BlueLiquid"), 150);
    construction->Cancel();
    EXPECT_EQ(SumStorageCapacity(base, "BlueLiquid"), 150 + level_1);
    // A storage without the headquarters stands alone; a removed one is simply gone from the units.
    EXPECT_EQ(SumStorageCapacity({blue}, "BlueLiquid"), level_1);
    EXPECT_EQ(SumStorageCapacity({hq, red, blue}, "RedLiquid"), 150 + level_1);

    // During an upgrade the current level counts; the next level's capacity counts once it is done.
    auto* upgrading = PlatformOf(red)->GetService<Service_Upgrading>();
    upgrading->Start();
    EXPECT_EQ(SumStorageCapacity({red}, "RedLiquid"), level_1);
    upgrading->Finish();
    Frames(1);
    EXPECT_EQ(SumStorageCapacity({red}, "RedLiquid"), level_2);
}

}  // namespace
}  // namespace game::testing
