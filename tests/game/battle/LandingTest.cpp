/*
 * Plays a hovercraft landing and the life of a flare frame by frame, and checks what is visible,
 * where it is and when it changes. LandingTest passes StartHovercraftAnimation callbacks that
 * build real units and that stamp every touch-down and the completion with the test's own clock.
 * That clock moves only in Play, so a landing has to be advanced through it. FlareTest needs
 * neither grid nor clock: it advances with PassSeconds and reads angles, alpha and scale. Both
 * fixtures create the reusable pools after the base set-up and release them before the base
 * tear-down.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "game/battle/BattleOwners.h"
#include "game/battle/Flare.h"
#include "game/battle/HovercraftLanding.h"
#include "game/common/ReusablesMap.h"
#include "game/systems/SystemsFixture.h"
#include "game/units/platforms/HovercraftPlatform.h"
#include "game/world/entity/Flagger.h"
#include "zun/animation/Timeline.h"

namespace game::testing {
namespace {

// A hovercraft of the player landing its troops on a grid whose land the test lays out.
class LandingTest : public SystemsTest {
protected:
    void SetUp() override {
        SystemsTest::SetUp();
        CreateReusablePools();
        // Stands in for the camera object the landing asks for; the hovercraft becomes its child,
        // so its parent tells whether it is still in flight.
        camera = zun::Object::Create("BaseCamera");
        camera->AttachTo(Root());
    }
    void TearDown() override {
        camera.reset();
        ReleaseReusablePools();
        SystemsTest::TearDown();
    }

    // Units as the base's factory makes them: bound to an owner that makes more units the same way.
    UnitObject Make(const UnitScheme& scheme) {
        UnitObject object = zun::CreateObject("Units/EmptyUnit");
        UnitOwnerCallbacks callbacks = MakeOwner();
        callbacks.CreatePlatformWithModules = [this](const UnitScheme& made) { return Make(made); };
        callbacks.GetUnitMenuButtonsHandlers = [] {
            UnitMenuHandlers handlers;
            for (const char* name :
                 {menu_buttons::kInfoButton, menu_buttons::kUnitRemove, menu_buttons::kUpgradeUnitUI,
                  menu_buttons::kUnitDesignUI, menu_buttons::kCancelConstruction, menu_buttons::kInstantConstruction,
                  menu_buttons::kCancelUpgrade, menu_buttons::kInstantUpgrade, menu_buttons::kHovercraftUnitScheme,
                  menu_buttons::kCancelUnitsDeploy, menu_buttons::kInstantUnitsDeploy, menu_buttons::kReinforceTroops})
                handlers.Add(name, [](const UnitObject&) {});
            return handlers;
        };
        // The owner is bound before the platform is added. The scheme has to name a platform,
        // since it is dereferenced here.
        GetUnit(object)->Bind(std::move(callbacks));
        GetUnit(object)->AddPlatformOfLevel(*scheme.platform, scheme.level);
        return object;
    }

    // Supplies two ways to make a unit: Make builds one off the grid, while the landed-unit
    // callback places one directly in a cell.
    HovercraftLandingBase Base() {
        return {
            .CreatePlatformWithModules = [this](const UnitScheme& scheme) { return Make(scheme); },
            .CreateLandedUnitInCellIndex =
                [this](const UnitScheme& scheme, CellIndex cell) {
                    UnitObject unit = Place(*scheme.platform, scheme.level, cell);
                    // The landing sets the owner itself after this call returns; the first test
                    // then finds the player as owner once the deck is open.
                    EXPECT_FALSE(GetUnit(unit)->GetOwner()) << "announced without an owner";
                    return unit;
                },
            .GetCameraObject = [this] { return camera; },
            .GetGrid = [this] { return grid; },
            .ShakeCamera = [this](int, int, double) { ++shakes; },
        };
    }

    struct Record {
        std::vector<std::pair<int, double>> touch_downs;  // index, time
        // Optional, so that a landing which never completed can be told apart from one that
        // completed with nobody on the ground.
        std::optional<std::vector<UnitObject>> completed;
        double completed_at = 0;
    };
    UnitObject Land(int quantity, CellIndex cell) {
        const UnitScheme scheme{.platform = std::string("Minion"), .level = 1};
        return StartHovercraftAnimation(
            {.global_deploy_position = {1024, 900}, .cell_index = cell, .scheme = scheme, .units_quantity = quantity},
            Base(),
            {.OnUnitLand =
                 [this](const UnitObject& unit, int index) {
                     // These checks run inside the callback, so they prove that the unit is shown
                     // and its flag removed before the touch-down is announced, not merely some
                     // time later.
                     EXPECT_TRUE(unit->RenderSwitch().Get()) << "shown at its touch-down";
                     EXPECT_FALSE(GetUnit(unit)->GetService<Service_Targetable>()->HasFlag(landing::kAbsoluteFlag));
                     record.touch_downs.emplace_back(index, now);
                 },
             .OnLandingComplete =
                 [this](std::vector<UnitObject> landed) {
                     record.completed = std::move(landed);
                     record.completed_at = now;
                 }});
    }
    // Plays in steps of 1/100 s, keeping the time.
    void Play(double seconds) {
        // Adding 0.5 rounds to the nearest step: a product that falls a hair under 195 still plays
        // 195 frames instead of 194.
        for (int step = 0; step < static_cast<int>(seconds * 100 + 0.5); ++step) {
            // The clock moves after the frame, so an event is stamped with the time its frame
            // began, up to 0.01 s early. The tolerance of 0.03 on recorded times covers this.
            Frames(1, 0.01);
            now += 0.01;
        }
    }

    zun::ObjectPtr camera;
    int shakes = 0;
    double now = 0;
    Record record;
};

TEST_F(LandingTest, UnitsGoHiddenOntoFreeCellsAndTouchDownOneAfterAnother) {
    grid->SetRangeEnabled(CreateRange({10, 10}, {30, 30}), true);
    // The plant stands on the very cell the landing aims for, so the search has to go around it.
    UnitObject plant = Place("PowerPlant", 1, {20, 20});
    // Counts the plant too. Units placed later are read from this position onwards, which relies
    // on the grid listing them after the earlier ones.
    const std::size_t before = grid->GetAllUnitsInGrid().size();
    UnitObject hovercraft = Land(3, {20, 20});
    ASSERT_TRUE(hovercraft);
    EXPECT_EQ(hovercraft->GetParent(), camera.get()) << "drawn above the grid";
    EXPECT_FALSE(GetUnit(hovercraft)->GetOwner());
    EXPECT_FALSE(hovercraft->InputSwitch().Get());

    // Falls between the opening of the deck at about 1.9 s and the first touch-down at 2.4 s, the
    // only time when the units are placed but still hidden.
    Play(1.95);
    // The deck has opened: all three are on the grid, hidden, untargetable and the player's.
    const std::vector<Unit*> units = grid->GetAllUnitsInGrid();
    ASSERT_EQ(units.size(), before + 3);
    std::set<CellIndex> cells;
    for (std::size_t k = before; k < units.size(); ++k) {
        Unit* landed = units[k];
        EXPECT_FALSE(landed->GetUnitObject()->RenderSwitch().Get());
        EXPECT_TRUE(landed->GetService<Service_Targetable>()->HasFlag(landing::kAbsoluteFlag));
        EXPECT_EQ(landed->GetOwner(), battle_owners::kPlayer);
        cells.insert(grid->GetUnitCell(*landed));
        EXPECT_FALSE(grid->GetUnitRange(*GetUnit(plant))->Contains(grid->GetUnitCell(*landed))) << "on a free cell";
    }
    // A set drops duplicates, so two units sharing a cell would leave fewer than three entries.
    EXPECT_EQ(cells.size(), 3u) << "each search sees the units placed before";
    EXPECT_TRUE(record.touch_downs.empty());

    // The clock reaches 2.65 s, just past the last touch-down at 2.3 + 0.3 = 2.6 s.
    Play(0.7);
    ASSERT_EQ(record.touch_downs.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        // Indices reported to the callback start at 1, and the k-th unit lands k tenths of a
        // second after 2.3 s.
        EXPECT_EQ(record.touch_downs[k].first, k + 1);
        EXPECT_NEAR(record.touch_downs[k].second, 2.3 + 0.1 * (k + 1), 0.03);
    }
    EXPECT_EQ(shakes, 3);
    ASSERT_TRUE(record.completed);
    EXPECT_EQ(record.completed->size(), 3u);
    // Completion is reported in the same frame as the last touch-down, so both carry the same
    // stamp.
    EXPECT_NEAR(record.completed_at, record.touch_downs.back().second, 1e-9);

    EXPECT_EQ(hovercraft->GetParent(), camera.get());
    // The completion does not remove the hovercraft; it stays under the camera until its departure
    // has played out.
    Play(1.6);
    EXPECT_EQ(hovercraft->GetParent(), nullptr) << "flown off";
}

TEST_F(LandingTest, UnitsWithoutRoomStayAboardAndTheLandingStillCompletes) {
    // Room for two minions only, on even cells.
    grid->SetRangeEnabled(CreateRange({20, 20}, {20, 22}), true);
    // Five troops are sent to a strip with room for two, so three find no cell. They appear
    // neither among the touch-downs nor in the completed list.
    UnitObject hovercraft = Land(5, {20, 20});
    Play(3.5);
    ASSERT_TRUE(record.completed);
    EXPECT_EQ(record.completed->size(), 2u);
    EXPECT_EQ(record.touch_downs.size(), 2u);
    Play(1.6);
    EXPECT_EQ(hovercraft->GetParent(), nullptr);

    // No land at all: the landing completes with nobody as the deck opens, and the hovercraft leaves.
    record = {};
    grid->SetRangeEnabled(CreateRange({20, 20}, {20, 22}), false);
    // Times are measured from the start of a landing, so the clock restarts with the second one.
    now = 0;
    UnitObject empty = Land(2, {40, 40});
    Play(2);
    ASSERT_TRUE(record.completed);
    EXPECT_TRUE(record.completed->empty());
    // With no touch-down to wait for, completion moves forward to the opening of the deck.
    EXPECT_NEAR(record.completed_at, 1.9, 0.03);
    Play(1.6);
    EXPECT_EQ(empty->GetParent(), nullptr);
}

// ---- The flare and its marks

class FlareTest : public SystemsTest {
protected:
    void SetUp() override {
        SystemsTest::SetUp();
        CreateReusablePools();
    }
    void TearDown() override {
        ReleaseReusablePools();
        SystemsTest::TearDown();
    }
};

TEST_F(FlareTest, TheRingEmptiesRightThenLeftAndTheFlareGoesBeforeItReports) {
    zun::ObjectPtr flare = zun::CreateObject(Flare::kModel);
    ASSERT_TRUE(flare);
    flare->AttachTo(Root());
    zun::ObjectPtr circle = flare->GetChild(Flare::kTimeCircle);
    zun::ObjectPtr right = circle->GetChild(TimeCircle::kRight);
    zun::ObjectPtr left = circle->GetChild(TimeCircle::kLeft);
    ASSERT_TRUE(right->GetChild(TimeCircle::kHalfSprite));
    ASSERT_TRUE(left->GetChild(TimeCircle::kHalfSprite));
    // Only the size of the angle is compared, because half a turn either way looks the same.
    EXPECT_NEAR(std::abs(right->GetChild(TimeCircle::kHalfSprite)->GetAngle()), std::numbers::pi, 1e-9);
    EXPECT_NEAR(circle->GetAlpha(), 0, 1e-9) << "fading in";

    bool finished = false;
    // Starts out true, so the false expected at the end can only have been written by the
    // callback.
    bool attached_at_finish = true;
    flare->GetScript<Flare>()->SetTimer(15, [&] {
        finished = true;
        // The local pointer keeps the flare alive after it has left the tree, so its parent can
        // still be asked for here.
        attached_at_finish = flare->GetParent() != nullptr;
    });
    // Each half takes 15 / 2 = 7.5 s to turn through half a circle. After 3.75 s the right one is
    // halfway, at a quarter turn, and the left one has not begun.
    PassSeconds(3.75);
    EXPECT_NEAR(circle->GetAlpha(), 1, 1e-9);
    EXPECT_NEAR(right->GetAngle(), std::numbers::pi / 2, 0.05);
    EXPECT_NEAR(left->GetAngle(), 0, 1e-9);
    // The total is 11.25 s: the right half finished at 7.5 s, and the left one is 3.75 s into its
    // own turn.
    PassSeconds(7.5);
    EXPECT_FALSE(right->RenderSwitch().Get()) << "the right half is empty";
    EXPECT_NEAR(left->GetAngle(), std::numbers::pi / 2, 0.05);
    // This brings the total to 14.85 s and the next step to 15.15 s, which places the report
    // within 0.15 s of the timer's end.
    PassSeconds(3.6);
    EXPECT_FALSE(finished);
    PassSeconds(0.3);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(attached_at_finish);
}

TEST_F(FlareTest, TheMarksPlayOverATenthMoreThanTheirDuration) {
    zun::ObjectPtr ground = zun::Object::Create("Ground");
    ground->AttachTo(Root());
    zun::ObjectPtr ring = zun::CreateObject(kLandingMarkModel);
    ring->AttachTo(*ground);
    bool ground_done = false;
    StartLandingMarkAnimation(*ground, 10, *ring, [&] { ground_done = true; });

    zun::ObjectPtr building = zun::Object::Create("Building");
    building->AttachTo(Root());
    zun::ObjectPtr reticle = zun::CreateObject(kTargetMarkModel);
    reticle->AttachTo(*building);
    bool building_done = false;
    StartTargetMarkAnimation(*building, 10, *reticle, [&] { building_done = true; });

    PassSeconds(1);
    EXPECT_NEAR(ring->GetAlpha(), 0, 1e-9) << "the ring has faded after 1 s";
    // The ring itself is one child, so a count above one means that others are still attached
    // after it has faded.
    EXPECT_GT(ground->GetChildCount(), 1u) << "the sparks burn on";
    // At 5 s the reticle is in its steady state, at its normal size and 0.7 alpha; by the end it
    // has grown to 1.3 and faded out.
    PassSeconds(4);
    EXPECT_NEAR(reticle->GetAlpha(), 0.7, 0.01);
    EXPECT_NEAR(reticle->GetScale().x, 1, 1e-9);
    // The total is 10.9 s, already past the given duration of 10. Both marks report at 10 * 1.1 =
    // 11 s, which the next 0.2 s crosses.
    PassSeconds(5.9);
    EXPECT_FALSE(ground_done);
    EXPECT_FALSE(building_done);
    PassSeconds(0.2);
    EXPECT_TRUE(ground_done);
    EXPECT_TRUE(building_done);
    EXPECT_NEAR(reticle->GetAlpha(), 0, 1e-9);
    EXPECT_NEAR(reticle->GetScale().x, 1.3, 1e-9);
}

}  // namespace
}  // namespace game::testing
