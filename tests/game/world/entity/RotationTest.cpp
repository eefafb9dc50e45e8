/*
 * Checks turning at three levels: the service that moves an angle over time, the selection of the
 * nearest directional state, and the factory that joins both to an object's child pictures.
 * RotateTo or RotateBy sets a goal, Update moves towards it by speed times elapsed time, and each
 * new angle is reported and picks the state to show. On a real object a named update component
 * drives the steps and is enabled just while a turn is under way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "game/world/entity/Rotation.h"
#include "game/world/entity/UnitFixture.h"
#include "zun/animation/CustomUpdate.h"

namespace game::testing {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;

// A rotation over a plain angle, turning at one radian a second.
struct Turner {
    // The callbacks capture this, so a Turner must stay where it was built and not be copied or
    // moved.
    explicit Turner(double start, double speed = 1) : angle(start) {
        service = std::make_unique<Service_Rotation>(
            speed, Service_Rotation::Callbacks{
                       .GetAngle = [this] { return angle; },
                       .SetAngle = [this](double value, double) { angle = value; },
                       .OnAngleChange = [this](double, double value, bool) { seen.push_back(value); },
                   });
    }
    double angle;
    std::vector<double> seen;
    // Declared last and so destroyed first, before the angle and the list that its callbacks use.
    std::unique_ptr<Service_Rotation> service;
};

TEST(RotationServiceTest, TurnsTheShortestWayOrByAFixedSignedChangeAndLandsOnTheTarget) {
    // The short way from 350 to 10 degrees is 20 forward. At one radian a second, passing 5
    // degrees in radians as the time turns it by exactly 5 degrees. The last update would cover
    // about 57 degrees with 5 left, so it stops on the target.
    Turner shortest(350 * kDegree);
    shortest.service->RotateTo(10 * kDegree);
    shortest.service->Update(5 * kDegree);
    EXPECT_NEAR(shortest.angle, 355 * kDegree, 1e-9) << "forward through 0, not back by 340";
    shortest.service->Update(10 * kDegree);
    EXPECT_NEAR(shortest.angle, 5 * kDegree, 1e-9) << "only setting wraps";
    shortest.service->Update(1);
    EXPECT_DOUBLE_EQ(shortest.angle, 10 * kDegree);
    EXPECT_FALSE(shortest.service->IsRotating());

    Turner fixed(0);
    // The short way to 300 degrees would be 60 backward, but RotateBy keeps the sign and size it
    // is given. Steps of 100 and 150 reach 250, and the last 100 is cut to the remaining 50.
    fixed.service->RotateBy(300 * kDegree);
    fixed.service->Update(100 * kDegree);
    EXPECT_NEAR(fixed.angle, 100 * kDegree, 1e-9) << "the long way, as asked";
    fixed.service->Update(150 * kDegree);
    EXPECT_NEAR(fixed.angle, 250 * kDegree, 1e-9);
    fixed.service->Update(100 * kDegree);
    EXPECT_NEAR(fixed.angle, 300 * kDegree, 1e-9);
    EXPECT_FALSE(fixed.service->IsRotating());

    // A turn at speed 0 could not end, so starting one fails a check, which throws in debug mode.
    Turner idle(1, 0);
    EXPECT_THROW(
        {
            zun::SetDebugMode(true);
            idle.service->RotateTo(2);
        },
        zun::AssertionError);
    zun::SetDebugMode(false);
}

TEST(AngleStateTest, TheNearestStateIsOnAndASwitchRunsOffBeforeOn) {
    std::vector<std::string> calls;
    auto state = [&](std::string name) {
        // Copies name, because the parameter is gone by the time the callback runs, while calls
        // outlives the states.
        return [&calls, name](bool enabled) { calls.push_back(name + (enabled ? " on" : " off")); };
    };
    AngleState states({{0, state("0")}, {kPi / 2, state("90")}, {kPi, state("180")}, {3 * kPi / 2, state("270")}});
    struct Case {
        double angle;
        double state;
    };
    // 6.0 is about 0.28 short of a full circle, so it belongs to state 0 across the wrap. 2.0 lies
    // 0.43 past pi / 2, and 4.0 is 0.71 from 3 pi / 2 but 0.86 from pi.
    for (const Case& each :
         {Case{0.7, 0}, Case{6.0, 0}, Case{kPi / 4, 0}, Case{2.0, kPi / 2}, Case{4.0, 3 * kPi / 2}}) {
        states.SetAngle(each.angle);
        EXPECT_EQ(states.GetStateAngle(), each.state) << each.angle;
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"0 on", "0 off", "90 on", "90 off", "270 on"}))
        << "a set angle whose state is shown switches nothing; a tie goes to the smaller angle";
}

class IsometricRotationTest : public UnitTest {};

// The component that the factory hands the service to.
struct ServiceHolder : IComponent {
    ServiceHolder() : IComponent("Holder") {}
    void SetOnMouseDownImpl(std::function<void()>) override {}
    void SetOnMouseUpImpl(std::function<void()>) override {}
};

TEST_F(IsometricRotationTest, TheFactoryShowsOneStateAndOnlyManyDirectionsLeanWhileDriving) {
    // The two counts lie on either side of the rule: with 8 directions the shown picture stays
    // upright, with 16 it also turns by the angle left over.
    for (int count : {8, 16}) {
        zun::ObjectPtr object = zun::Object::Create("Platform");
        zun::ObjectPtr visual = zun::Object::Create("States");
        visual->AttachTo(*object);
        std::vector<RotationStateRecord> records;
        int callbacks = 0;
        for (int k = 0; k < count; ++k) {
            zun::ObjectPtr child = zun::Object::Create(std::to_string(k));
            child->AttachTo(*visual);
            records.push_back({.angle = k * 2 * kPi / count,
                               .child_path = "States->" + std::to_string(k),
                               .callback = [&callbacks] { ++callbacks; }});
        }
        ServiceHolder holder;
        std::vector<double> deltas;
        auto rotation = AddIsometricObjectRotationService(holder, *object, 1, records,
                                                          [&](double, double delta) { deltas.push_back(delta); });
        EXPECT_EQ(holder.GetService<Service_Rotation>(), rotation.get());
        EXPECT_EQ(rotation->GetState()->GetName(), "0");
        EXPECT_EQ(callbacks, 1) << "the first state's callback runs when it is shown";

        const double step = 2 * kPi / count;
        // 0.1 is less than half a step for both counts (half of 2 pi / 16 is about 0.196), so
        // state 1 is the nearest and 0.1 remains as the delta.
        rotation->SetAngle(step + 0.1, true);
        EXPECT_EQ(rotation->GetState()->GetName(), "1");
        EXPECT_EQ(callbacks, 3) << "off for the old state, on for the new";
        ASSERT_FALSE(deltas.empty());
        EXPECT_NEAR(deltas.back(), 0.1, 1e-9);
        const double lean = rotation->GetState()->GetAngle();
        if (count > 8) {
            EXPECT_NEAR(lean, 0.1, 1e-9);
        } else {
            EXPECT_EQ(lean, 0);
        }
        // The children themselves must follow the state: the old picture is hidden and the new one
        // drawn.
        EXPECT_FALSE(object->GetChild("States->0")->RenderSwitch().Get());
        EXPECT_TRUE(object->GetChild("States->1")->RenderSwitch().Get());
    }
}

TEST_F(IsometricRotationTest, TheTurningUpdateRunsOnlyWhileATurnIsUnderWay) {
    zun::ObjectPtr object = Attached("Turret");
    for (int k = 0; k < 4; ++k) zun::Object::Create(std::to_string(k))->AttachTo(*object);
    std::vector<RotationStateRecord> records;
    for (int k = 0; k < 4; ++k) records.push_back({.angle = k * kPi / 2, .child_path = std::to_string(k)});
    ServiceHolder holder;
    // The report of the step that lands on a quarter turn starts the way back, once.
    std::shared_ptr<Service_Rotation> rotation;
    bool turned_back = false;
    rotation = AddIsometricObjectRotationService(holder, *object, kPi, records, [&](double, double) {
        // The factory may report before it returns, when rotation is still null. The flag is set
        // before RotateBy so that a report from the new turn cannot start another.
        if (!rotation || turned_back || std::abs(rotation->GetAngle() - kPi / 2) > 1e-9) return;
        turned_back = true;
        rotation->RotateBy(-kPi / 2);
    });
    auto* update = object->GetComponent<zun::CustomUpdate>("Rotation");
    ASSERT_NE(update, nullptr);
    EXPECT_FALSE(update->IsEnabled()) << "standing still";
    rotation->RotateTo(kPi / 2);
    EXPECT_TRUE(update->IsEnabled());
    // At pi radians a second that is 30 frames, so about five of the 35 belong to the way back and
    // the turn is still running at the check. The 40 frames below finish it.
    Frames(35);  // a quarter turn takes half a second
    EXPECT_TRUE(turned_back);
    // The update must look for a running turn after the report, not before it, or it would switch
    // itself off and strand the new turn.
    EXPECT_TRUE(update->IsEnabled()) << "the turn started by the last step's report goes on";
    Frames(40);
    EXPECT_NEAR(rotation->GetAngle(), 0, 1e-9);
    EXPECT_FALSE(rotation->IsRotating());
    EXPECT_FALSE(update->IsEnabled()) << "the turns have ended";
    // A new turn must enable the update again after it has switched itself off. Half a turn takes
    // 60 frames, within the 70 given.
    rotation->RotateTo(kPi);
    Frames(70);
    EXPECT_NEAR(rotation->GetAngle(), kPi, 1e-9);
    EXPECT_FALSE(update->IsEnabled());
}

}  // namespace
}  // namespace game::testing
