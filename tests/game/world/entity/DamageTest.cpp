/*
 * Checks how damage and healing change hit points, which units an area trigger reaches, and how a
 * shooting module turns and is taken apart. Each fixture test places units on a real grid, acts on
 * them, lets frames pass where time matters, and then reads hit points, hit records or the pop_ups
 * list of shown numbers. The fixture writes its own small models first, because the units are
 * built from them by platform and module name. The range and angle helpers are plain functions and
 * are checked without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/world/components/PlatformServices.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/Rotation.h"
#include "game/world/entity/UnitFixture.h"
#include "game/world/grid/Grid.h"
#include "zun/animation/CustomUpdate.h"

namespace game::testing {
namespace {

class DamageTest : public UnitTest {
protected:
    // The base fixture is set up first, since the models and Root() used here rely on it. The
    // three models span the damage cases: Hull has 100 hit points and one mount point, Rock has no
    // hit points, and Shield carries 30 of its own.
    void SetUp() override {
        UnitTest::SetUp();
        WriteModel("Units/_Components/Platforms/Hull/1",
                   R"(<Object Script="TestPlatform" Platform="Hull" MountPoints="1"
            HP="100" Category="Troops"><SpatialGridElement SizeI="1" SizeJ="1" State="="/></Object>)");
        WriteModel("Units/_Components/Platforms/Rock/1", R"(<Object Script="TestPlatform" Platform="Rock"
            Category="Obstacle"><SpatialGridElement SizeI="1" SizeJ="1" State="#"/></Object>)");
        WriteModel("Units/_Components/Modules/Shield", R"(<Object Script="TestModule" ShieldHP="30"/>)");
        grid_object = zun::CreateObject(Grid::kModelPath);
        grid_object->AttachTo(Root());
        grid = grid_object->GetScript<Grid>();
        owner_grid = grid;
    }
    // Undoes SetUp in reverse: the grid goes before the base fixture is taken down. The raw grid
    // pointer must not be used after the reset.
    void TearDown() override {
        grid_object.reset();
        UnitTest::TearDown();
    }
    // Builds the unit and then registers it with the grid, which is how the triggers below come to
    // find it by cell. The platform must be one whose model SetUp wrote.
    UnitObject Place(const std::string& platform, CellIndex cell, const MountedNames& modules = {}) {
        UnitObject object = MakeUnit(platform, 1, modules);
        grid->AddUnit(*GetUnit(object), layers::kOnGroundBack, cell);
        return object;
    }
    // Callers dereference the result at once, so pass units whose platform has hit points, not a
    // Rock.
    static std::shared_ptr<Service_HP> Hull(const UnitObject& unit) { return GetUnit(unit)->GetService<Service_HP>(); }

    zun::ObjectPtr grid_object;
    Grid* grid = nullptr;
};

TEST_F(DamageTest, AShieldSwallowsWholeHitsThenTheHullTakesThemAndAHealMendsOnlyADamagedLivingHull) {
    UnitObject unit = Place("Hull", {10, 10}, {{1, "Shield"}});
    auto shield = GetUnit(unit)->GetService<IPowerShield>();
    // The hit of 50 meets a shield of 30. The shield drops to 0 and the remaining 20 is discarded,
    // so the hull still has 100.
    DealDamage(unit, -50);
    EXPECT_EQ(shield->GetHP(), 0);
    EXPECT_EQ(Hull(unit)->GetHP(), 100) << "the overflow is swallowed too";
    DealDamage(unit, -50);
    EXPECT_EQ(Hull(unit)->GetHP(), 50) << "a spent shield is ignored";
    // From 50 a heal of 60 would give 110, so the hull stops at its maximum of 100. The pop-up
    // still shows the full 60, not the 50 that was mended.
    DealDamage(unit, 60);
    EXPECT_EQ(Hull(unit)->GetHP(), 100);
    DealDamage(unit, 10);
    EXPECT_EQ(pop_ups, (std::vector<double>{-50, -50, 60})) << "nothing to mend at full hit points";

    // A hit of exactly what is left destroys the unit, which then shows no number; the dead are not healed.
    pop_ups.clear();
    DealDamage(unit, -100);
    EXPECT_EQ(Hull(unit)->GetHP(), 0);
    EXPECT_TRUE(GetUnit(unit)->IsDestroyed());
    DealDamage(unit, 10);
    EXPECT_EQ(Hull(unit)->GetHP(), 0);
    EXPECT_TRUE(pop_ups.empty());

    // A unit without hit points shows the number of a hit and nothing else.
    UnitObject rock = Place("Rock", {20, 20});
    DealDamage(rock, -5);
    DealDamage(rock, 5);
    EXPECT_EQ(pop_ups, std::vector<double>{-5});
}

TEST(ReachTest, RangesIncludeBothBoundsAndAngleDifferencesTakeTheShortWay) {
    struct Case {
        double distance;
        double min;
        bool reached;
    };
    for (const Case& each :
         {Case{0, 0, true}, Case{100, 0, true}, Case{100.01, 0, false}, Case{49, 50, false}, Case{50, 50, true}}) {
        // The direction (0.6, 0.8) has length 1, so the target lies exactly the wanted distance
        // away: a distance of 100 puts it at (63, 84).
        EXPECT_EQ(CanReach({3, 4}, {3 + each.distance * 0.6, 4 + each.distance * 0.8}, each.min, 100), each.reached)
            << each.distance;
    }
    // The plain difference is 6.1, more than half a turn, so the result is the rest of the circle,
    // about 0.183. Swapping the arguments must not change it.
    EXPECT_NEAR(GetAngleDifference(0.1, 6.2), 2 * std::numbers::pi - 6.1, 1e-12);
    EXPECT_NEAR(GetAngleDifference(6.2, 0.1), 2 * std::numbers::pi - 6.1, 1e-12);
    EXPECT_DOUBLE_EQ(GetAngleDifference(1, 2.5), 1.5);
}

TEST_F(DamageTest, ACircleHitsAgainAndAgainWhileARingHitsEachUnitOnceAndEndsItself) {
    UnitObject near = Place("Hull", {10, 10});
    UnitObject farther = Place("Hull", {12, 10});
    UnitObject outside = Place("Hull", {30, 30});
    zun::ObjectPtr burning = Attached("Burning");
    burning->SetPosition(grid->GetPositionByCellIndex(1, {10, 10}));
    std::map<zun::Object*, int> circle_hits;
    int time_outs = 0;
    // The time-out callback is what takes this trigger off its object. Five seconds of frames
    // pass, yet each unit in reach counts 8 hits and the callback runs once.
    AddCircleTriggerAroundObject(
        *burning, *grid, 2, 4, 4, [&](const UnitObject& unit) { ++circle_hits[unit.get()]; },
        [&](zun::Object& object) {
            ++time_outs;
            object.RemoveComponent("CircleTrigger");
        });
    burning->SetPosition({0, 0});  // the centre stays where the trigger started
    Frames(60 * 5);
    EXPECT_EQ(time_outs, 1);
    EXPECT_EQ(circle_hits[near.get()], 8);
    EXPECT_EQ(circle_hits[farther.get()], 8);
    // Uses count, since operator[] would insert an entry for the unit that was not hit.
    EXPECT_EQ(circle_hits.count(outside.get()), 0u);

    zun::ObjectPtr wave = Attached("Wave");
    wave->SetPosition(grid->GetPositionByCellIndex(1, {10, 10}));
    // Stores each hit unit with the tick it was hit on, so one comparison checks the order, the
    // timing and that there was no second hit.
    std::vector<std::pair<zun::Object*, int>> ring_hits;
    int tick = 0;
    bool ended = false;
    AddExpandingCircleTriggerAroundObject(
        *wave, *grid, 1, 3, 1.5,
        [&](const UnitObject& unit) {
            ring_hits.push_back({unit.get(), tick});
            // A hit may destroy the unit it is given.
            unit->Detach();
        },
        [&](zun::Object& object) {
            ended = true;
            // The expansion component is already gone when the end callback runs, so the callback
            // has nothing to remove, unlike the circle's time-out above.
            EXPECT_EQ(object.GetComponentByName("TriggerExpansion"), nullptr);
        });
    // The limit of 20 keeps the loop finite if the ring fails to end. The increment still runs
    // after the tick that sets ended, which is why the last tick is read below as tick - 1.
    for (tick = 1; tick <= 20 && !ended; ++tick) Frames(10);  // one tick of 1/6 s at a time
    // Ticks at radii 1, 1.15, 1.3, ... 2.95: the unit two cells away is hit on the second tick, when the ceiling is 2.
    EXPECT_EQ(ring_hits, (std::vector<std::pair<zun::Object*, int>>{{near.get(), 1}, {farther.get(), 2}}));
    EXPECT_TRUE(ended);
    EXPECT_EQ(tick - 1, 14) << "the fourteenth tick starts at 2.95 and grows past 3";
}

TEST_F(DamageTest, ShootingCommonFunctionsTurnTheModuleAndActOnItsObject) {
    UnitObject unit = Place("Hull", {10, 10}, {{1, "Shield"}});
    auto module = GetUnit(unit)->GetPlatform()->GetMountPoint(1).GetModule();
    zun::Object& object = *module->GetObject();
    // The child must exist before the rotation service is added, because the single rotation
    // record refers to it by the path "0".
    zun::ObjectPtr state = zun::Object::Create("0");
    state->AttachTo(object);
    AddIsometricObjectRotationService(*module, object, 1, {{.angle = 0, .child_path = "0"}});
    ShootingCommonFunctions functions = GetShootingServiceCommonFunctions(*module, [] { return zun::Vector{7, 8}; });
    EXPECT_EQ(functions.GetUnitPosition(), (zun::Vector{7, 8}));
    // At one radian a second the turn takes half a second, so 60 frames are enough to finish it.
    functions.SetTargetAngle(0.5);
    Frames(60);
    EXPECT_NEAR(functions.GetAngle(), 0.5, 1e-9);
    int acted = 0;
    // Ten frames last 1/6 s, longer than the 0.1 given here, and the action must have run exactly
    // once by then.
    functions.AddAction(0.1, [&] { ++acted; });
    Frames(10);
    EXPECT_EQ(acted, 1);

    // Sets up both things the removal has to find by name: a service on the module and a component
    // on the module's object.
    module->AddService(std::make_shared<NamedService>("Shooting"));
    object.AddComponent<zun::CustomUpdate>("Reloading");
    RemoveShootingService(object);
    EXPECT_FALSE(module->GetServices().Has("Shooting"));
    EXPECT_EQ(object.GetComponentByName("Reloading"), nullptr);
    RemoveShootingService(object);  // nothing left to remove
}

}  // namespace
}  // namespace game::testing
