// The loading screen's queue: one operation a frame, the bar at the share done, operations queued from a running one,
// a share per frame, and the finish once the queue is exhausted.
#include <gtest/gtest.h>

#include "game/shell/LoadingScreen.h"
#include "game/shell/ShellFixture.h"

namespace game::testing {
namespace {

// The fixture holds the screen's object in a member, so the reference that MakeScreen returns
// stays valid for the whole test and the object's children can be looked up.
class LoadingScreenTest : public ShellTest {
protected:
    LoadingScreen& MakeScreen() {
        App();
        screen_object_ = zun::CreateObject("LoadingScreen");
        screen_object_->AttachTo(GetScene().GetRoot());
        return *screen_object_->GetScript<LoadingScreen>();
    }
    zun::ObjectPtr screen_object_;
};

TEST_F(LoadingScreenTest, RunsOneOperationAFrameWithTheBarAtTheShareDoneThenFinishesOnce) {
    LoadingScreen& screen = MakeScreen();
    std::vector<int> ran;
    int finished = 0;
    // The number is captured by value, because the loop variable has changed by the time the
    // operation runs in a later frame.
    for (int i = 1; i <= 3; ++i) screen.AddOperation([&ran, i] { ran.push_back(i); });
    screen.SetOnFinish([&](LoadingScreen&) { ++finished; });
    std::vector<double> bar;
    for (int frame = 0; frame < 3; ++frame) {
        Frames(1);
        bar.push_back(screen.GetProgress());
    }
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(bar, (std::vector<double>{1.0 / 3, 2.0 / 3, 1.0}));
    // The bar is full after the third frame, yet the finish has not been called: it comes in a
    // later frame, once the queue is found empty.
    EXPECT_EQ(finished, 0);
    Frames(3);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(screen.IsExhausted());
}

TEST_F(LoadingScreenTest, AnOperationQueuedFromARunningOneExtendsThePassAndShrinksTheBar) {
    LoadingScreen& screen = MakeScreen();
    int waited = 0;
    // The function captures itself by reference, so it has to outlive the queue's copies. Calls
    // one and two queue it again; the third does not.
    std::function<void()> wait = [&] {
        if (++waited < 3) screen.AddOperation(wait);
    };
    screen.AddOperation([] {});
    screen.AddOperation(wait);
    Frames(1);
    EXPECT_DOUBLE_EQ(screen.GetProgress(), 0.5);
    Frames(1);
    // With two operations queued, one done gives 1/2. The second queues another while it runs, so
    // two of three are done, where the bar would otherwise have reached 1.
    EXPECT_DOUBLE_EQ(screen.GetProgress(), 2.0 / 3) << "the waiting operation queued its successor";
    Frames(5);
    EXPECT_EQ(waited, 3);
    EXPECT_TRUE(screen.IsExhausted());
}

TEST_F(LoadingScreenTest, AShareOfHalfRunsThreeOfFiveInTheFirstFrameAndAFailingOperationIsPassedOver) {
    LoadingScreen& screen = MakeScreen();
    int ran = 0;
    // Half of five is 2.5, rounded up to three operations. The first throws and still counts as
    // done, so two increments go with a bar of 3/5; the next frame runs the remaining two.
    screen.AddOperation([] { throw std::runtime_error("broken"); });
    for (int i = 0; i < 4; ++i) screen.AddOperation([&] { ++ran; });
    screen.SetOperationsPercentToProcessPerStep(0.5);
    Frames(1);
    EXPECT_EQ(ran, 2);
    EXPECT_DOUBLE_EQ(screen.GetProgress(), 0.6);
    Frames(1);
    EXPECT_EQ(ran, 4);
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(LoadingScreenTest, AnEmptyQueueFinishesAtOnceAndTheBackgroundFadesIn) {
    LoadingScreen& screen = MakeScreen();
    int finished = 0;
    screen.SetOnFinish([&](LoadingScreen&) { ++finished; });
    zun::ObjectPtr background = screen_object_->GetChild("Background");
    // One frame is enough to finish an empty queue, while the background has only begun to fade
    // in; the later check shows that the fade goes on without a second finish.
    Frames(1);
    EXPECT_EQ(finished, 1);
    EXPECT_LT(background->GetAlpha(), 1);
    Frames(40);
    EXPECT_DOUBLE_EQ(background->GetAlpha(), 1);
    EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace game::testing
