/*
 * Takes a single unit through its whole life on the game's own models, so that rotation,
 * upgrading, damage and clean-up are checked on the same object. The stages depend on their order:
 * the upgrade replaces the platform, and the damage then falls on the new one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/world/components/PlatformFixture.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/components/TimedServices.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/IsoAngles.h"
#include "game/world/entity/Rotation.h"
#include "game/world/entity/UnitSchemes.h"
#include "zun/scene/Scene.h"

namespace game::testing {
namespace {

class UnitLifeTest : public PlatformTest {};

// One unit on the real models, from assembly to its end: it turns through every direction with its gun on the mount
// point, is upgraded from inside its own timer, is hit until it is destroyed, and leaves nothing alive.
TEST_F(UnitLifeTest, ARealUnitTurnsUpgradesFromItsOwnTimerIsDestroyedAndLeavesNothingAlive) {
    // Taken before the unit exists, as the baseline for the last check.
    const std::size_t objects_before = zun::Scene::CountLiveObjects();
    UnitObject unit = MakeUnit("Tracked", 1, {{1, "YellowGun"}});
    ASSERT_TRUE(unit);
    EXPECT_EQ(GetUnitScheme(*GetUnit(unit))->modules, (MountedNames{{1, "YellowGun"}}));

    // Looks the platform up on every call, because the upgrade between the two calls replaces it.
    // A failed ASSERT in here leaves only the lambda, not the test.
    auto turn_all_directions = [&] {
        auto platform = PlatformOf(unit);
        auto* rotation = platform->GetService<Service_Rotation>();
        ASSERT_NE(rotation, nullptr);
        const auto states = platform->ReadStatesFromModel();
        // States and preset angles are paired by index below, so their counts must agree.
        ASSERT_EQ(states.size(), kPresetAngles.size());
        for (std::size_t n = 0; n < kPresetAngles.size(); ++n) {
            SCOPED_TRACE(kPresetAngles[n]);
            // The presets are in degrees: 90 becomes pi / 2.
            rotation->SetAngle(*GetIsoAngle(kPresetAngles[n] * std::numbers::pi / 180));
            EXPECT_EQ(rotation->GetState(), platform->GetObject()->GetChild(states[n].child_path));
            const zun::Vector placed = ModuleOf(unit, 1)->GetObject()->GetPosition();
            // Mount points count from 1 but this list from 0, so entry 0 is where the module on
            // mount point 1 belongs.
            EXPECT_NEAR(placed.x, states[n].mount_positions.at(0).x, 1e-9);
            EXPECT_NEAR(placed.y, states[n].mount_positions.at(0).y, 1e-9);
        }
    };
    turn_all_directions();

    auto* upgrading = PlatformOf(unit)->GetService<Service_Upgrading>();
    ASSERT_NE(upgrading, nullptr);
    upgrading->Start();
    // The duration stands in the record of the level being reached; two more seconds carry the
    // test past the end of the timer.
    PassSeconds(LevelRecord("PlatformLevels", "Tracked", 2)->GetFloat("UpgradingDuration") + 2);
    ASSERT_EQ(PlatformOf(unit)->GetLevel(), 2);
    ASSERT_TRUE(ModuleOf(unit, 1));
    turn_all_directions();

    auto* hp = PlatformOf(unit)->GetService<Service_HP>();
    const double max_hp = hp->GetMaxHP();
    // Negative amounts take hit points away. With a maximum of 100 this leaves 50, and the second
    // hit of 100 goes well past zero.
    DealDamage(unit, -max_hp / 2);
    EXPECT_EQ(hp->GetHP(), max_hp / 2);
    EXPECT_EQ(owner.destroyed, 0);
    DealDamage(unit, -max_hp);
    EXPECT_EQ(owner.destroyed, 1);
    EXPECT_TRUE(GetUnit(unit)->IsDestroyed());

    // The test's own reference has to go before the count can return to the baseline.
    unit.reset();
    Frames(1);
    EXPECT_EQ(zun::Scene::CountLiveObjects(), objects_before);
}

}  // namespace
}  // namespace game::testing
