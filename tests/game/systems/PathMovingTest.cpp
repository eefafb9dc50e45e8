/*
 * Checks how the path mover drives units over a grid: acceleration, arrival, corner smoothing,
 * pushing standing units aside, and the ways a movement can end. A unit gets a Service_PathMoving
 * on its platform, StartUnitMovement takes its path and callbacks, and Frames and PassSeconds let
 * the game run until a test looks at position, pace, wheels and push mark. A movement that arrives
 * reports its finish; one that is stopped, replaced or refused reports an abandonment instead.
 * Pushes run through the same system, so a pushed unit counts as moving and can be stopped or
 * given a new order on its way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/systems/System_PathMoving.h"
#include "game/systems/SystemsFixture.h"
#include "game/units/services/combat/StatusServices.h"
#include "game/world/entity/CommonServices.h"
#include "game/world/entity/Rotation.h"
#include "zun/animation/CustomUpdate.h"

namespace game::testing {
namespace {

constexpr double kSpeed = 75;  // a level-1 minion, pixels a second

// Enables the cells from (0, 0) to (19, 19) before each test, so the cells the tests drive through
// have to stay within that block.
class PathMovingTest : public SystemsTest {
protected:
    void SetUp() override {
        SystemsTest::SetUp();
        grid->SetRangeEnabled(CreateRange({0, 0}, {19, 19}), true);
        moving = std::make_shared<System_PathMoving>([this] { return grid; });
    }
    void TearDown() override {
        // The mover is released before the base fixture tears down, the reverse of the order in
        // SetUp.
        moving.reset();
        SystemsTest::TearDown();
    }

    // A minion at the cell whose wheels switch `wheels`.
    UnitObject Troop(CellIndex cell) {
        UnitObject unit = Place("Minion", 1, cell);
        // The callback ends up in a service of this very unit, so it captures the bare pointer as
        // a map key and not the UnitObject, which would give the unit a handle to itself.
        zun::Object* key = unit.get();
        PlatformOf(unit)->AddService(
            std::make_shared<Service_PathMoving>(kSpeed, [this, key](bool on) { wheels[key] = on; }));
        return unit;
    }
    zun::Vector Centre(CellIndex cell) const { return grid->GetPositionByCellIndex(1, cell); }
    static zun::Vector At(const UnitObject& unit) { return GetUnit(unit)->GetPosition(); }
    static double Angle(const UnitObject& unit) { return PlatformOf(unit)->GetService<Service_Rotation>()->GetAngle(); }
    // An empty optional counts as not pushed, so a unit without any push state reads the same as
    // one whose mark was released.
    static bool Pushed(const UnitObject& unit) { return GetUnit(unit)->IsPushed().value_or(false); }

    // Ends counting their calls.
    struct Counted {
        int finished = 0;
        int abandoned = 0;
        // The constructor takes the finish callback and the abandon callback is a field set
        // afterwards. Both capture `this`, so they count into the object that made them, and a
        // copy of it would not see the calls.
        MovementEnd Ends() {
            MovementEnd ends([this] { ++finished; });
            ends.on_abandon = [this] { ++abandoned; };
            return ends;
        }
    };

    std::shared_ptr<System_PathMoving> moving;
    // Last wheel state reported for a unit. Reading a unit that has no entry yet inserts false, so
    // a false here means either switched off or not switched on so far.
    std::map<zun::Object*, bool> wheels;
};

TEST_F(PathMovingTest, DrivesToOnePointFacingItAndAcceleratesFromStandstill) {
    UnitObject unit = Troop({2, 2});
    Counted ends;
    const zun::Vector target = Centre({2, 8});
    moving->StartUnitMovement(unit, {target}, ends.Ends());
    EXPECT_TRUE(moving->IsUnitMoving(unit));
    EXPECT_TRUE(wheels[unit.get()]);
    // The wheels are already on, yet the pace is still 0: it grows with the frames and not with
    // the order itself.
    EXPECT_DOUBLE_EQ(moving->GetSpeedFactor(unit), 0);
    Frames(1);
    // One frame is enough for the full turn towards the target; the unit does not swing round
    // gradually.
    EXPECT_NEAR(Angle(unit), (target - Centre({2, 2})).Angle(), 1e-9);
    EXPECT_GT(moving->GetSpeedFactor(unit), 0);
    EXPECT_LT(moving->GetSpeedFactor(unit), 1);
    Frames(30);
    EXPECT_DOUBLE_EQ(moving->GetSpeedFactor(unit), 1);

    // Measured from the start cell's centre and not from the unit, which has been driving for 31
    // frames by now. length / kSpeed is the time needed at full pace, and the frames before and
    // after it make up for the slow start.
    const double length = (target - Centre({2, 2})).Length();
    PassSeconds(length / kSpeed);
    Frames(30);
    EXPECT_NEAR(At(unit).x, target.x, 1e-6);
    EXPECT_NEAR(At(unit).y, target.y, 1e-6);
    EXPECT_EQ(ends.finished, 1);
    EXPECT_EQ(ends.abandoned, 0);
    EXPECT_FALSE(moving->IsUnitMoving(unit));
    EXPECT_FALSE(wheels[unit.get()]);
    // The mover wrote where the unit stood before its last step.
    ASSERT_TRUE(GetUnit(unit)->GetPreviousPosition());
}

// The expected counts follow from 2 end points plus 4 points for a rounded corner: one corner
// gives 2 + 4 = 6, two give 2 + 8 = 10. Points inside a straight run and repeated points drop out,
// which leaves 2. The limit between straight and corner lies somewhere from 5 to 6 degrees.
TEST_F(PathMovingTest, SmoothingKeepsStraightRunsAndRoundsCorners) {
    // Builds two edges of length 100, the second turned by `degrees` against the first, which runs
    // along x.
    auto turn = [](double degrees) {
        const double radians = degrees * std::numbers::pi / 180;
        return std::vector<zun::Vector>{{0, 0}, {100, 0}, {100 + 100 * std::cos(radians), 100 * std::sin(radians)}};
    };
    struct Case {
        const char* name;
        std::vector<zun::Vector> points;
        std::size_t count;
    };
    const Case cases[] = {
        {"two points", {{0, 0}, {50, 0}}, 2},
        {"straight", {{0, 0}, {50, 0}, {100, 0}, {150, 0}}, 2},
        {"5 degrees is straight", turn(5), 2},
        {"6 degrees is a corner", turn(6), 6},
        {"a right angle", {{0, 0}, {100, 0}, {100, 100}}, 6},
        {"two corners", {{0, 0}, {100, 0}, {100, 100}, {200, 100}}, 10},
        {"a repeated point", {{0, 0}, {0, 0}, {100, 0}}, 2},
    };
    for (const Case& item : cases) {
        std::vector<zun::Vector> smooth = System_PathMoving::GetQuadraticSpline(item.points, 3);
        EXPECT_EQ(smooth.size(), item.count) << item.name;
        // Both ends have to survive exactly, as the unit starts at one and must arrive at the
        // other.
        EXPECT_EQ(smooth.front(), item.points.front()) << item.name;
        EXPECT_EQ(smooth.back(), item.points.back()) << item.name;
    }
    // The corner's curve runs from the middle of the edge in to the middle of the edge out.
    std::vector<zun::Vector> corner = System_PathMoving::GetQuadraticSpline({{0, 0}, {100, 0}, {100, 100}}, 3);
    // With 3 steps the curve takes indexes 1 to 4, between the path's own ends at 0 and 5. (50, 0)
    // halves the edge from (0, 0) to (100, 0), and (100, 50) halves the next one.
    EXPECT_EQ(corner[1], zun::Vector(50, 0));
    EXPECT_EQ(corner[4], zun::Vector(100, 50));
}

// The order of the candidates matters, because a push takes the first free one. For the step (0,
// 1) it is the two forward diagonals, the two sides, straight ahead, then the two backward
// diagonals. That makes seven of the eight neighbours; the missing one is (0, -1), the cell the
// pusher comes from.
TEST_F(PathMovingTest, PushCandidatesNeverGoStraightBack) {
    using Shifts = std::vector<CellIndex>;
    EXPECT_EQ(System_PathMoving::GetCellDIndexesToPushFromDirection({5, 5}, {5, 6}),
              (Shifts{{-1, 1}, {1, 1}, {-1, 0}, {1, 0}, {0, 1}, {-1, -1}, {1, -1}}));
    EXPECT_EQ(System_PathMoving::GetCellDIndexesToPushFromDirection({5, 5}, {4, 5}),
              (Shifts{{-1, -1}, {-1, 1}, {0, -1}, {0, 1}, {-1, 0}, {1, -1}, {1, 1}}));
    EXPECT_EQ(System_PathMoving::GetCellDIndexesToPushFromDirection({5, 5}, {6, 6}),
              (Shifts{{1, 0}, {0, 1}, {1, -1}, {-1, 1}, {1, 1}, {0, -1}, {-1, 0}}));
    // Two cells apart is not a step between neighbours, so there is no direction and no candidate.
    EXPECT_TRUE(System_PathMoving::GetCellDIndexesToPushFromDirection({5, 5}, {5, 7}).empty());
    for (CellIndex to : {CellIndex{5, 6}, CellIndex{4, 5}, CellIndex{6, 6}, CellIndex{4, 4}}) {
        // Start minus destination is the reversed step: for (5, 6) it is (0, -1). The loop also
        // takes the diagonal step to (4, 4), whose full list is not spelled out above.
        const CellIndex back = CellIndex{5, 5} - to;
        for (CellIndex shift : System_PathMoving::GetCellDIndexesToPushFromDirection({5, 5}, to))
            EXPECT_NE(shift, back) << ToString(to);
    }
}

TEST_F(PathMovingTest, PushesAStandingUnitAsideAndReleasesItsMarkHoweverThePushEnds) {
    // The pusher drives along j through the cell of the standing unit; the first candidate is diagonally forward.
    UnitObject pusher = Troop({6, 2});
    UnitObject standing = Troop({6, 4});
    moving->StartUnitMovement(pusher, {Centre({6, 3}), Centre({6, 4}), Centre({6, 5}), Centre({6, 6})});
    // Waits for the push for at most 120 frames, so a push that does not come fails at the
    // assertion below instead of hanging the test.
    int frames = 0;
    while (!Pushed(standing) && frames++ < 120) Frames(1);
    EXPECT_TRUE(moving->IsUnitMoving(standing));
    ASSERT_TRUE(Pushed(standing));
    PassSeconds(3);
    Frames(60);
    EXPECT_FALSE(Pushed(standing));
    // The step from (6, 3) to (6, 4) is (0, 1), its first candidate is (-1, 1), and (6, 4) + (-1,
    // 1) = (5, 5).
    EXPECT_EQ(grid->GetCellIndexByPosition(1, At(standing)), CellIndex(5, 5));

    // A push that the shutdown refuses leaves no mark, and the unit stays.
    UnitObject blocked = Troop({10, 4});
    PlatformOf(blocked)->GetService<Service_PathMoving>()->SetEnabled(false);
    const zun::Vector before = At(blocked);
    // The direction comes from the two cells passed in, so the pusher itself can be standing far
    // away.
    moving->PushStandingUnitsFromCell(1, {10, 3}, {10, 4}, pusher);
    EXPECT_FALSE(Pushed(blocked));
    EXPECT_EQ(At(blocked), before);

    // A push stopped on its way, or replaced by an order, leaves no mark either.
    UnitObject stopped = Troop({14, 4});
    moving->PushStandingUnitsFromCell(1, {14, 3}, {14, 4}, pusher);
    ASSERT_TRUE(Pushed(stopped));
    moving->StopUnitMovement(stopped);
    EXPECT_FALSE(Pushed(stopped));
    // No frame has run since the stop, so the unit is still in (14, 4) and can be pushed a second
    // time.
    moving->PushStandingUnitsFromCell(1, {14, 3}, {14, 4}, pusher);
    ASSERT_TRUE(Pushed(stopped));
    moving->StartUnitMovement(stopped, {Centre({16, 8})});
    EXPECT_FALSE(Pushed(stopped));
}

TEST_F(PathMovingTest, APushSkipsBlockedCellsAndAMovingUnitIsNeverPushed) {
    // Candidates of a step along j into (8, 8): (7, 9), (9, 9), (7, 8), (9, 8), (8, 9), ... A building blocks (7, 9)
    // and water (9, 9); the unit goes sideways to (7, 8).
    Place("PowerPlant", 1, {7, 10});
    grid->SetRangeEnabled(CreateRange({9, 9}, {9, 9}), false);
    UnitObject standing = Troop({8, 8});
    const CellIndex first = {7, 9};
    // Confirms that both forward diagonals are refused, so that landing on (7, 8), the third
    // candidate, really shows two being skipped.
    ASSERT_FALSE(moving->CanPushUnitToCell(*GetUnit(standing), 1, first));
    ASSERT_FALSE(moving->CanPushUnitToCell(*GetUnit(standing), 1, {9, 9}));
    UnitObject pusher = Troop({8, 6});
    moving->PushStandingUnitsFromCell(1, {8, 7}, {8, 8}, pusher);
    PassSeconds(2);
    Frames(60);
    EXPECT_EQ(grid->GetCellIndexByPosition(1, At(standing)), CellIndex(7, 8));

    UnitObject driving = Troop({12, 8});
    moving->StartUnitMovement(driving, {Centre({16, 8})});
    // The driver has had no frame yet and still stands in (12, 8); what spares it is its running
    // movement, not its place.
    moving->PushStandingUnitsFromCell(1, {12, 7}, {12, 8}, pusher);
    EXPECT_FALSE(Pushed(driving));
}

TEST_F(PathMovingTest, StopAndReplaceEndTheMovementWithoutItsFinish) {
    UnitObject unit = Troop({2, 2});
    Counted first;
    moving->StartUnitMovement(unit, {Centre({2, 12})}, first.Ends());
    Frames(60);
    const double pace = moving->GetSpeedFactor(unit);
    EXPECT_DOUBLE_EQ(pace, 1);

    // Replaced: the old finish never comes, and the unit keeps its pace.
    Counted second;
    moving->StartUnitMovement(unit, {Centre({8, 2})}, second.Ends());
    // The first movement is abandoned inside the call that starts the second, before another frame
    // runs. The pace carries over at 1, where a start from standstill would begin at 0.
    EXPECT_EQ(first.abandoned, 1);
    EXPECT_DOUBLE_EQ(moving->GetSpeedFactor(unit), 1);
    Frames(30);

    // Stopped: it stands where it is and the wheels rest.
    moving->StopUnitMovement(unit);
    const zun::Vector where = At(unit);
    EXPECT_FALSE(moving->IsUnitMoving(unit));
    EXPECT_FALSE(wheels[unit.get()]);
    // Ten seconds at 75 pixels a second would be 750 pixels, so a movement that was still running
    // would show clearly.
    PassSeconds(10);
    Frames(60);
    EXPECT_EQ(At(unit), where);
    EXPECT_EQ(first.finished + second.finished, 0);
    EXPECT_EQ(second.abandoned, 1);

    // Stopping a unit that never moved, or one without the service, is harmless.
    moving->StopUnitMovement(Troop({12, 12}));
    moving->StopUnitMovement(MakeWithServices("Nothing", {}));
}

TEST_F(PathMovingTest, ASwitchedOffServiceRefusesTheMovement) {
    UnitObject unit = Troop({2, 2});
    PlatformOf(unit)->GetService<Service_PathMoving>()->SetEnabled(false);
    Counted ends;
    const zun::Vector where = At(unit);
    moving->StartUnitMovement(unit, {Centre({2, 6})}, ends.Ends());
    PassSeconds(5);
    Frames(30);
    EXPECT_EQ(At(unit), where);
    EXPECT_FALSE(moving->IsUnitMoving(unit));
    EXPECT_FALSE(wheels[unit.get()]);
    EXPECT_EQ(ends.finished, 0);
    // A refused order ends through the abandon callback, so a caller waiting for an end still
    // hears of it.
    EXPECT_EQ(ends.abandoned, 1);
}

TEST_F(PathMovingTest, ABoostMultipliesTheSpeedAndTheChecks) {
    UnitObject unit = Troop({2, 2});
    // The boost sits in a component of its own beside the platform, and its factor gives 75 * 1.5
    // = 112.5 pixels a second.
    auto boost = std::make_shared<ServicesComponent>("Boost");
    boost->AddService(std::make_shared<Service_MovementBoost>(1.5));
    GetUnit(unit)->GetComponents().Add(boost);
    const zun::Vector target = Centre({2, 12});
    Counted ends;
    moving->StartUnitMovement(unit, {target}, ends.Ends());
    auto* checker = unit->GetComponent<zun::CustomUpdate>(System_PathMoving::kChecker);
    ASSERT_NE(checker, nullptr);
    // The whole drive at 112.5 px/s, with the 0.3 s acceleration and some frames to spare.
    const double length = (target - At(unit)).Length();
    PassSeconds(length / (kSpeed * 1.5) + 0.1);
    Frames(12);
    EXPECT_EQ(ends.finished, 1);
    // At 75 px/s it would still be on its way.
    UnitObject plain = Troop({6, 2});
    Counted plain_ends;
    moving->StartUnitMovement(plain, {Centre({6, 12})}, plain_ends.Ends());
    PassSeconds(length / (kSpeed * 1.5) + 0.1);
    Frames(12);
    EXPECT_EQ(plain_ends.finished, 0);
}

TEST_F(PathMovingTest, SlowsDownBehindAUnitDrivingTheSameWay) {
    // Two troops in one cell, one a little ahead of the other on the way they both take.
    UnitObject ahead = Troop({4, 5});
    UnitObject behind = Troop({4, 5});
    const zun::Vector way = (Centre({4, 18}) - Centre({4, 5})).Normalized();
    // Offsets of 8 pixels either way along the route put the units 16 pixels apart, with the order
    // of driving settled from the first frame.
    GetUnit(ahead)->SetPosition(Centre({4, 5}) + way * 8);
    GetUnit(behind)->SetPosition(Centre({4, 5}) - way * 8);
    moving->StartUnitMovement(ahead, {Centre({4, 18})});
    moving->StartUnitMovement(behind, {Centre({4, 18})});
    // While both share a cell, the follower's pace falls towards 0.2.
    double lowest = 1;
    for (int frame = 0; frame < 240; ++frame) {
        Frames(1);
        lowest = std::min(lowest, moving->GetSpeedFactor(behind));
    }
    EXPECT_LT(lowest, 0.5);
    // The unit in front is at full pace at the end: a follower close behind does not hold it back.
    EXPECT_DOUBLE_EQ(moving->GetSpeedFactor(ahead), 1);
}

TEST_F(PathMovingTest, TheDebugPathToggles) {
    EXPECT_FALSE(moving->IsPathDebugRenderEnabled());
    moving->TogglePathDebugRender();
    EXPECT_TRUE(moving->IsPathDebugRenderEnabled());
    moving->TogglePathDebugRender();
    EXPECT_FALSE(moving->IsPathDebugRenderEnabled());
    UnitObject unit = Troop({2, 2});
    moving->StartUnitMovement(unit, {Centre({2, 4})});
    // The debug flag is off again here, yet the component is attached: starting a movement adds it
    // whatever the flag says.
    EXPECT_NE(unit->GetComponentByName(System_PathMoving::kPathRender), nullptr);
}

}  // namespace
}  // namespace game::testing
