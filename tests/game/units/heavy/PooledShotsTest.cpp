// The heavy weapons' pooled effects outlive the base they were used on: once the base has gone, what waits in the
// pools keeps nothing of it alive, and a shot still in flight when it goes lets go of both ends.
#include <gtest/gtest.h>

#include "game/units/heavy/HeavyWeaponsFixture.h"
#include "game/units/modules/Mortar.h"

namespace game::testing {
namespace {

using PooledShotsTest = HeavyWeaponsTest;

TEST_F(PooledShotsTest, WhenTheBaseHasGoneThePoolsHoldItsEffectsButNothingOfItsUnitsOrGrid) {
    UnitObject tornado = Place("Tracked", {40, 40}, "Player", {{1, "Tornado"}});
    UnitObject thrower = Place("Tracked", {50, 50}, "Player", {{1, "Flamethrower"}});
    UnitObject mortar = Place("Heavy", {60, 40}, "Player", {{1, "Mortar"}, {2, "Flamethrower"}});
    UnitObject far_target = Place("Minion", {34, 46}, "Enemy");
    UnitObject near_target = Place("Minion", {48, 52}, "Enemy");
    AimAndShoot(tornado, far_target);
    AimAndShoot(thrower, near_target);
    // The flamethrower's tag makes the mortar's shells incendiary.
    Weapon<Component_Mortar>(mortar)->Land(grid->GetPositionByCellIndex(1, {62, 42}));
    Seconds(11);
    ASSERT_GE(PoolCount(pools::kTornadoMissile), 1u);
    ASSERT_GE(PoolCount(pools::kTornadoExplosion), 1u);
    ASSERT_GE(PoolCount(pools::kFlamethrowerFlame), 1u);
    ASSERT_GE(PoolCount(pools::kMortarExplosionFire), 1u);

    // A second rocket is in flight when the base goes.
    AimAndShoot(tornado, far_target);
    std::vector<zun::WeakObject> gone{tornado, thrower, mortar, far_target, near_target, grid_object_};
    for (UnitObject* unit : {&tornado, &thrower, &mortar, &far_target, &near_target}) unit->reset();
    grid = nullptr;
    grid_object_.reset();
    Root().DetachChildren();
    Frames(2);
    for (const zun::WeakObject& weak : gone) EXPECT_TRUE(weak.expired());
    // What waits in the pools is whole and can serve the next base.
    for (std::string_view pool :
         {pools::kTornadoMissile, pools::kTornadoExplosion, pools::kFlamethrowerFlame, pools::kMortarExplosionFire}) {
        zun::ObjectPtr effect = FindReusablesPool(pool)->Get();
        ASSERT_NE(effect, nullptr) << pool;
        EXPECT_EQ(effect->GetParent(), nullptr) << pool;
    }
}

}  // namespace
}  // namespace game::testing
