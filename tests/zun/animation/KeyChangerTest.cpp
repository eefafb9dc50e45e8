#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "AnimationFixture.h"
#include "zun/animation/KeyChanger.h"

namespace zun::testing {
namespace {

using KeyChangerTest = AnimationTest;

ChangerKey At(double time) {
    ChangerKey key;
    key.time = time;
    return key;
}

TEST_F(KeyChangerTest, ChannelsRunOnTheirOwnRowsAndHoldTheirEnds) {
    ObjectPtr object = Attached();
    auto changer = object->AddComponent<KeyChanger>("Intro");
    ChangerKey start = At(0);
    start.position = Vector(0, 0);
    ChangerKey moved = At(0.5);
    moved.position = Vector(16, -8);
    moved.alpha = 0.25;  // a channel of one row holds it from the start
    moved.angle = 0;
    ChangerKey turned = At(1);
    turned.angle = 3 * std::numbers::pi;  // angles are not wrapped
    changer->SetKeys({start, moved, turned});
    std::vector<std::string> finish;
    changer->SetOnFinish([&] { finish.push_back("first"); });
    changer->SetOnFinish([&] { finish.push_back("set"); });
    changer->AddOnFinish([&] { finish.push_back("added"); });
    changer->SetRemoveOnFinish(true);
    EXPECT_EQ(object->GetAlpha(), 0.25);

    Steps(2);  // 0.125 s: the angle holds its first row until 0.5 s
    EXPECT_EQ(object->GetPosition(), Vector(4, -2));
    EXPECT_EQ(object->GetAngle(), 0);
    Steps(10);  // 0.75 s: the position has ended and holds; the angle plays on
    EXPECT_EQ(object->GetPosition(), Vector(16, -8));
    EXPECT_DOUBLE_EQ(object->GetAngle(), 1.5 * std::numbers::pi);
    EXPECT_EQ(object->GetAlpha(), 0.25);
    EXPECT_TRUE(finish.empty());
    Steps(4);
    EXPECT_DOUBLE_EQ(object->GetAngle(), 3 * std::numbers::pi);
    EXPECT_EQ(finish, (std::vector<std::string>{"set", "added"}));
    EXPECT_TRUE(changer->IsFinished());
    EXPECT_EQ(object->GetComponent<KeyChanger>(), nullptr);
}

TEST_F(KeyChangerTest, RelativeModeAddsToTheStartValues) {
    ObjectPtr object = Attached();
    object->SetPosition({100, 50});
    object->SetScale(2);
    object->SetAlpha(0.5);
    auto changer = object->AddComponent<KeyChanger>("");
    changer->SetRelative(true);
    ChangerKey start = At(0);
    start.position = Vector(0, 0);
    start.scale = Vector(0, 0);
    ChangerKey end = At(0.25);
    end.position = Vector(8, -4);
    end.scale = Vector(1, -1);
    end.alpha = 0.25;
    changer->SetKey(start);
    changer->SetKey(end);
    Steps(2);
    EXPECT_EQ(object->GetPosition(), Vector(104, 48));
    EXPECT_EQ(object->GetScale(), Vector(2.5, 1.5));
    EXPECT_EQ(object->GetAlpha(), 0.75);
    Steps(4);
    EXPECT_EQ(object->GetPosition(), Vector(108, 46));
    EXPECT_TRUE(changer->IsFinished());
}

TEST_F(KeyChangerTest, CreatedChangersRepeatWithTheirPeriod) {
    ObjectPtr object = Attached();
    auto changer = CreateKeyChanger(*object, "Idle");
    EXPECT_TRUE(changer->IsCyclic());
    ChangerKey start = At(0);
    start.position = Vector(0, 0);
    ChangerKey end = At(1);
    end.position = Vector(16, 0);
    changer->SetKey(start);
    changer->SetKey(end);
    Steps(20);  // 1.25 s: by default a pass is as long as the last row's time
    EXPECT_EQ(object->GetPosition(), Vector(4, 0));

    changer->SetPeriod(2);
    changer->Restart();
    Steps(24);  // 1.5 s: past the last row, the pass holds it
    EXPECT_EQ(object->GetPosition(), Vector(16, 0));
    Steps(12);  // 2.25 s
    EXPECT_EQ(object->GetPosition(), Vector(4, 0));
    EXPECT_FALSE(changer->IsFinished());

    // Cyclic mode off before play: one pass.
    ObjectPtr once = Attached();
    auto single = CreateKeyChanger(*once);
    single->SetCyclicMode(false);
    single->SetKey(start);
    single->SetKey(end);
    Steps(20);
    EXPECT_EQ(once->GetPosition(), Vector(16, 0));
    EXPECT_TRUE(single->IsFinished());
}

TEST_F(KeyChangerTest, OfTwoWritersTheLaterAddedWins) {
    ObjectPtr object = Attached();
    auto later_named = [&](const char* name, double x, std::optional<Vector> scale) {
        auto changer = object->AddComponent<KeyChanger>(name);
        ChangerKey key = At(0);
        key.position = Vector(x, 0);
        key.scale = scale;
        ChangerKey end = At(1);
        end.position = Vector(x, 0);
        changer->SetKey(key);
        changer->SetKey(end);
        return changer;
    };
    // Names do not decide; the order of adding does. The later one has no scale rows: the earlier one keeps them.
    auto first = later_named("Z", 10, Vector(3, 3));
    auto second = later_named("A", 20, std::nullopt);
    Steps(3);
    EXPECT_EQ(object->GetPosition(), Vector(20, 0));
    EXPECT_EQ(object->GetScale(), Vector(3, 3));
    Steps(20);
    EXPECT_EQ(object->GetPosition(), Vector(20, 0));
}

TEST_F(KeyChangerTest, FromAModelItPlaysOnceInDegrees) {
    WriteModel("Board/Glow", R"(<Object Position="5 5">
  <KeyChanger Relative="true">
    <Keys>
      <Item Time="0" Position="0 0" Rotation="0" Alpha="0"/>
      <Item Time="0.5" Position="10 20" Rotation="90" Scale="2"/>
    </Keys>
  </KeyChanger>
</Object>)");
    App();
    ObjectPtr object = CreateObject("Board/Glow");
    ASSERT_TRUE(object);
    auto* changer = object->GetComponent<KeyChanger>();
    ASSERT_NE(changer, nullptr);
    EXPECT_FALSE(changer->IsCyclic());
    object->AttachTo(App().GetGame());
    Steps(4);
    EXPECT_EQ(object->GetPosition(), Vector(10, 15));
    EXPECT_DOUBLE_EQ(object->GetAngle(), std::numbers::pi / 4);
    Steps(8);
    EXPECT_EQ(object->GetPosition(), Vector(15, 25));
    // A scale of one row, added to the start's 1.
    EXPECT_EQ(object->GetScale(), Vector(3, 3));
    EXPECT_TRUE(changer->IsFinished());
}

TEST(CreateSpline, RunsFromTheFirstPointToTheLastDrawnTowardsTheInnerOnes) {
    const std::vector<Vector> spline =
        CreateSpline({Vector{0, 0}, Vector{0, 100}, Vector{100, 100}, Vector{100, 0}}, 5);
    ASSERT_EQ(spline.size(), 5u);
    EXPECT_EQ(spline.front(), (Vector{0, 0}));
    EXPECT_EQ(spline.back(), (Vector{100, 0}));
    // Halfway along the parameter: the mean of the ends and the inner points, weighted 1, 3, 3, 1.
    EXPECT_DOUBLE_EQ(spline[2].x, 50);
    EXPECT_DOUBLE_EQ(spline[2].y, 75);
}

}  // namespace
}  // namespace zun::testing
