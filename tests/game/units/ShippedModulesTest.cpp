// Every shipped module mounted on a tank as the unit factory mounts it, with its own script (the weapons' and the
// utility modules' classes live in this layer): it is named after its model, turns by its direction states and logs
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/components/PlatformFixture.h"
#include "game/world/entity/Rotation.h"
#include "zun/data/DataStorage.h"

namespace game::testing {
namespace {

class ShippedModulesTest : public PlatformTest {};

TEST_F(ShippedModulesTest, EveryModuleMountsAndTurnsOnATank) {
    zun::DataPtr modules =
        zun::GetApplication().GetModelManager().GetModel("Units/ModuleLevelData")->GetData()->GetData("ModuleLevels");
    ASSERT_NE(modules, nullptr);
    for (const std::string& name : modules->GetDataKeys()) {
        SCOPED_TRACE(name);
        UnitObject unit = MakeUnit("Tracked", 1, {{1, name}});
        EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
        auto module = ModuleOf(unit, 1);
        ASSERT_TRUE(module);
        EXPECT_EQ(module->GetName(), name);
        EXPECT_TRUE(module->GetRotation()) << "a module turns by its direction states";
    }
}

}  // namespace
}  // namespace game::testing
