// Every shipped platform at every level, and every shipped module, assembled into a unit as the unit factory does:
// the platform binds on its own level record with contract checks on, a module fills each of its mount points, and
// the services follow what the record holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/components/PlatformFixture.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/CommonServices.h"
#include "game/world/entity/Rotation.h"
#include "zun/data/DataStorage.h"

namespace game::testing {
namespace {

class ShippedUnitsTest : public PlatformTest {};

TEST_F(ShippedUnitsTest, EveryPlatformLevelAssemblesWithAWeaponOnEachMountPoint) {
    zun::DataPtr tables = zun::GetApplication().GetModelManager().GetModel("Units/PlatformLevelData")->GetData();
    zun::DataPtr platforms = tables->GetData("PlatformLevels");
    ASSERT_NE(platforms, nullptr);
    int assembled = 0;
    for (const std::string& name : platforms->GetDataKeys()) {
        const std::int64_t top = platforms->GetData(name)->GetInt("MaxUpgradeLevel");
        for (int level = 1; level <= top; ++level) {
            SCOPED_TRACE(name + " " + std::to_string(level));
            zun::DataPtr record = LevelRecord("PlatformLevels", name, level);
            ASSERT_NE(record, nullptr);
            const int points = static_cast<int>(record->GetInt("MountPoints"));
            MountedNames weapons;
            for (int index = 1; index <= points; ++index) weapons[index] = "YellowGun";
            UnitObject unit = MakeUnit(name, level, weapons);
            EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
            auto platform = PlatformOf(unit);
            ASSERT_TRUE(platform);
            EXPECT_EQ(platform->GetName(), name);
            EXPECT_EQ(platform->GetMountPointsCount(), points);
            for (int index = 1; index <= points; ++index) EXPECT_TRUE(ModuleOf(unit, index)) << index;
            const auto& services = platform->GetServices();
            EXPECT_TRUE(services.Has(Service_Rotation::kName));
            EXPECT_EQ(services.Has(Service_HP::kName), record->Has("HP"));
            EXPECT_EQ(services.Has(Service_PathMoving::kName), record->Has("MovementSpeed"));
            EXPECT_EQ(services.Has(Service_PowerConsumption::kName), record->Has("ConsumedPower"));
            EXPECT_TRUE(services.Has(Service_Upgrading::kName));
            ++assembled;
        }
    }
    EXPECT_GE(assembled, 100);
}

TEST_F(ShippedUnitsTest, EveryModuleMountsAndTurnsOnATower) {
    ExpectEveryModuleMountsAndTurnsOn("Tower");
}

}  // namespace
}  // namespace game::testing
