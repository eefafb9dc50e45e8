#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolbox/Assertions.h"
#include "toolbox/Helpers.h"
#include "toolbox/TimelineTemplates.h"
#include "toolbox/VisibilityPolicies.h"
#include "zun/Fixture.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Debug.h"

namespace toolbox {
namespace {

class SceneHelpersTest : public zun::testing::EngineTest {
protected:
    static constexpr double kStep = 1.0 / 16;  // sums of steps are exact
    void Steps(int count) { Frames(count, kStep); }
};

TEST_F(SceneHelpersTest, AFadeCountsAsVisibleOnItsWayAndANewOneStartsWhereTheLastGot) {
    App();
    zun::ObjectPtr closeup = Attached("CloseUp");
    closeup->SetAlpha(0);
    VisibilityChangePolicies::ChangeAlpha fade(0, 1, 0.5);
    std::vector<std::string> finished;
    fade.SetVisible(*closeup, true, [&] { finished.push_back("shown"); });
    EXPECT_TRUE(fade.IsVisible(*closeup));
    EXPECT_TRUE(fade.IsChangingVisibility(*closeup));
    Steps(4);
    EXPECT_DOUBLE_EQ(closeup->GetAlpha(), 0.5);

    // The running fade goes with its finish handler; the new one starts from 0.5.
    fade.SetVisible(*closeup, false, [&] { finished.push_back("hidden"); });
    fade.AddVisibilityChangeFinishHandler(*closeup, [&] { finished.push_back("also"); });
    EXPECT_FALSE(fade.IsVisible(*closeup));
    Steps(4);
    EXPECT_DOUBLE_EQ(closeup->GetAlpha(), 0.25);
    EXPECT_TRUE(fade.IsChangingVisibility(*closeup));
    Steps(4);
    EXPECT_EQ(closeup->GetAlpha(), 0);
    EXPECT_FALSE(fade.IsChangingVisibility(*closeup));
    EXPECT_EQ(finished, (std::vector<std::string>{"hidden", "also"}));
}

TEST_F(SceneHelpersTest, ImmediatePoliciesFinishBeforeReturning) {
    App();
    zun::ObjectPtr object = Attached("Fade");
    VisibilityChangePolicies::SetAlpha dim(0.2, 0.8);
    VisibilityChangePolicies::SetRenderEnabled render;
    int finished = 0;
    dim.SetVisible(*object, false, [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_DOUBLE_EQ(object->GetAlpha(), 0.2);
    EXPECT_TRUE(dim.IsVisible(*object));  // an alpha above 0 counts as visible
    render.SetVisible(*object, false, [&] { ++finished; });
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(render.IsVisible(*object));
}

TEST_F(SceneHelpersTest, TemplatesRunSideBySideFromTheValueAtTheCall) {
    App();
    zun::ObjectPtr button = Attached("Button");
    button->SetScale(2);
    auto grow = timeline_templates::ChangeScale(*button, std::nullopt, zun::Scale(4, 4), {.duration = 0.5});
    button->SetScale(3);  // after the call: the tween still starts from 2
    const std::uint64_t first = timeline_templates::GetCount();
    auto fade = timeline_templates::ChangeAlpha(*button, 1, 0, {.duration = 0.25});
    EXPECT_EQ(grow->GetName(), "TimelineTemplate" + std::to_string(first));
    EXPECT_EQ(fade->GetName(), "TimelineTemplate" + std::to_string(first + 1));
    bool detached_after = false;
    grow->Call([&] { detached_after = button->GetScale() == zun::Scale(4, 4); }).SetDetachObjectOnFinish(true);

    Steps(4);
    EXPECT_EQ(button->GetScale(), zun::Scale(3, 3));
    EXPECT_EQ(button->GetAlpha(), 0);
    EXPECT_EQ(button->GetComponentByName(fade->GetName()), nullptr);  // ended and removed itself
    Steps(4);
    EXPECT_TRUE(detached_after);
    EXPECT_EQ(button->GetParent(), nullptr);

    zun::ObjectPtr pulse = Attached("Pulse");
    auto cyclic = timeline_templates::ChangePosition(*pulse, zun::Vector(0, 0), zun::Vector(8, 0),
                                                     {.duration = 0.25, .cyclic = true});
    Steps(6);
    EXPECT_EQ(pulse->GetComponentByName(cyclic->GetName()), cyclic.get());
    EXPECT_DOUBLE_EQ(pulse->GetPosition().x, 4);
}

TEST_F(SceneHelpersTest, TransformTakesTheSmallestFreeChangerNumberAndRemovesItself) {
    App();
    zun::ObjectPtr unit = Attached("Unit");
    unit->AddComponent<zun::KeyChanger>("Changer0");
    unit->AddComponent<zun::KeyChanger>("Changer2");
    zun::ChangerKey start, peak, end;
    start.scale = zun::Scale(1, 1);
    peak.time = 0.25;
    peak.scale = zun::Scale(1.5, 1.5);
    end.time = 0.5;
    end.scale = zun::Scale(1, 1);
    auto changer = Transform(*unit, {start, peak, end});
    EXPECT_EQ(changer->GetName(), "Changer1");
    Steps(4);
    EXPECT_EQ(unit->GetScale(), zun::Scale(1.5, 1.5));
    Steps(4);
    EXPECT_EQ(unit->GetComponentByName("Changer1"), nullptr);
}

TEST(HelpersTest, NumbersBitsAndLists) {
    EXPECT_EQ(Sign(0), 0);
    EXPECT_EQ(Sign(-0.5), -1);
    EXPECT_EQ(Sign(3), 1);
    EXPECT_EQ(Bit(1), 1);
    EXPECT_EQ(Bit(3), 4);
    EXPECT_EQ(SetBit(5, 2), 7);
    EXPECT_EQ(ClearBit(5, 4), 1);
    EXPECT_EQ(SetBit(5, 4), 5);
    EXPECT_FALSE(HasBit(5, 2));
    std::vector<int> items{1, 2, 1};
    EXPECT_TRUE(RemoveValue(items, 1));
    EXPECT_EQ(items, (std::vector<int>{2, 1}));
    EXPECT_FALSE(RemoveValue(items, 7));
    EXPECT_TRUE(HasValue(items, 1));
}

TEST_F(SceneHelpersTest, ShufflesDrawNothingForShortListsAndKeepTheElements) {
    App();
    zun::Random& random = GetRandom();
    random.Seed(9);
    const double before = zun::Random(9).Real();
    std::vector<int> one{5};
    Shuffle(one);
    EXPECT_EQ(random.Real(), before);  // nothing was drawn
    std::vector<int> items{1, 2, 3, 4, 5, 6};
    Shuffle(items);
    RandomTableSort(items);
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_DOUBLE_EQ(GetSoundPan(0), -1);
    EXPECT_DOUBLE_EQ(GetSoundPan(1024), 0);
    EXPECT_DOUBLE_EQ(GetSoundPan(2048), 1);
}

TEST(AssertionsTest, VerifyHoldsInEveryBuildAndAssertPresentFollowsTheDebugMode) {
    zun::testing::LogCatcher log;
    const bool debug = zun::IsDebugMode();
    zun::SetDebugMode(false);
    EXPECT_NO_THROW(Verify(true));
    EXPECT_TRUE(log.TakeErrors().empty());
    EXPECT_THROW(Verify(false), zun::AssertionError);
    EXPECT_EQ(log.TakeErrors(), std::vector<std::string>{"Assertion has been failed"});
    std::optional<int> absent;
    EXPECT_NO_THROW(AssertPresent(absent));
    zun::SetDebugMode(true);
    EXPECT_THROW(AssertPresent(absent), zun::AssertionError);
    EXPECT_NO_THROW(AssertPresent(std::make_shared<int>(1)));
    zun::SetDebugMode(debug);
}

TEST(DelayedFunctionTest, RunsAtExactlyZeroAndNeverPast) {
    int calls = 0;
    DelayedFunction countdown(2, [&] { ++calls; });
    countdown.CallRequest();
    EXPECT_EQ(calls, 0);
    countdown.CallRequest();
    EXPECT_EQ(calls, 1);
    const bool debug = zun::IsDebugMode();
    zun::SetDebugMode(false);
    countdown.CallRequest();
    zun::SetDebugMode(debug);
    EXPECT_EQ(calls, 1);
    DelayedFunction never(0, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace toolbox
