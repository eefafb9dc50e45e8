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
    ExpectEveryModuleMountsAndTurnsOn("Tracked");
}

}  // namespace
}  // namespace game::testing
