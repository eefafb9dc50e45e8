/*
 * Plays timelines frame by frame and compares the result with an exact expected log. Make attaches
 * a fresh object, gives it a timeline and binds a setter that records the shown value; the tests
 * then append keys and calls, advance time with Steps and compare what TakeTrace returns. One step
 * is 1/16 s, so times and values that are binary fractions can be compared without a tolerance.
 * TakeTrace also empties the log, so a test takes it before a phase that it wants to see alone.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "AnimationFixture.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Format.h"

namespace zun::testing {
namespace {

// A timeline on an attached object whose setter and calls write into one log, in the order they happen.
class TimelineTest : public AnimationTest {
protected:
    // Replaces object_, so a second Make in a test drops the fixture's hold on the earlier object.
    // The setter is bound before any key is added, because a first key of length 0 calls it at
    // once.
    std::shared_ptr<Timeline> Make(std::string name = "Tween") {
        object_ = Attached();
        auto timeline = object_->AddComponent<Timeline>(std::move(name));
        timeline->BindSetter([this](std::span<const double> values) {
            value_ = values[0];
            trace_.push_back(FormatNumber(values[0]));
        });
        return timeline;
    }
    std::function<void()> Note(std::string text) {
        // The text is copied into the call, which runs in a later frame, long after the argument
        // is gone.
        return [this, text] { trace_.push_back(text); };
    }
    std::vector<std::string> TakeTrace() { return std::exchange(trace_, {}); }

    ObjectPtr object_;
    // No test expects -1, so a setter that did not run cannot pass for one that did.
    double value_ = -1;
    std::vector<std::string> trace_;
};

using Trace = std::vector<std::string>;

TEST_F(TimelineTest, OneFrameCrossesManyKeysInOrderWithExactEndsAndDetachesLast) {
    auto timeline = Make();
    timeline->Tween(0, {0})
        .Tween(0.01, {10})
        .Call(Note("a"))
        .Tween(0.01, {20}, Easing::QuadOut)
        .Call(Note("b"))
        .Tween(0.01, {30})
        .Call([this] { trace_.push_back(object_->IsOnScene() ? "c on scene" : "c detached"); })
        .Tween(0.25, {130})
        .SetDetachObjectOnFinish(true);
    // A first key of length 0 shows before the next drawing: at once.
    EXPECT_EQ(TakeTrace(), (Trace{"0"}));

    // 0.0625 s crosses three keys and runs three calls; the leftover 0.0325 s goes into the last key.
    Steps(1);
    // The frame shows the first key once more, then three keys with their calls, then the value in
    // between: 1 + 6 + 1 = 8 entries. The last one is about 43 and is checked through value_ with
    // a tolerance, since 0.01 has no exact binary form.
    Trace log = TakeTrace();
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log[0], "0");
    EXPECT_EQ(Trace(log.begin() + 1, log.begin() + 7), (Trace{"10", "a", "20", "b", "30", "c on scene"}));
    EXPECT_NEAR(value_, 30 + 100 * (0.0625 - 0.03) / 0.25, 1e-9);

    // The keys add up to 0.28 s. Four steps in all make 0.25 s, just short of it; the fifth
    // reaches 0.3125 s and must show exactly 130, not a value beyond it.
    Steps(3);
    EXPECT_TRUE(object_->IsOnScene());
    Steps(1);
    EXPECT_EQ(TakeTrace().back(), "130");
    EXPECT_EQ(value_, 130);
    EXPECT_TRUE(timeline->IsFinished());
    EXPECT_FALSE(object_->IsOnScene());
}

TEST_F(TimelineTest, TheFirstKeyHoldsItsValuesForItsLength) {
    auto timeline = Make();
    timeline->Tween(0.25, {3}).Tween(0.25, {5});
    EXPECT_EQ(value_, 3);
    // Four steps use up the 0.25 s hold. Two more are half of the second key: 3 + (5 - 3) * 0.5 =
    // 4.
    Steps(4);
    EXPECT_EQ(value_, 3);
    Steps(2);
    EXPECT_EQ(value_, 4);
    EXPECT_DOUBLE_EQ(timeline->GetDuration(), 0.5);
}

TEST_F(TimelineTest, ACallThatRemovesOrResetsRunsNoPendingCall) {
    auto removed = Make("Removed");
    removed->Tween(0, {0})
        .Call(Note("removing"))
        .Call([&removed] { removed->Remove(); })
        .Call(Note("after removal"))
        .Tween(0.01, {1})
        .Call(Note("later"));
    TakeTrace();
    Steps(3);
    EXPECT_EQ(TakeTrace(), (Trace{"0", "removing"}));
    EXPECT_TRUE(removed->IsRemoved());
    EXPECT_EQ(object_->GetComponentByName("Removed"), nullptr);

    // A reset from a call goes back to the start; the calls after it wait for their turn again.
    auto reset = Make("Reset");
    // Only the first pass resets; if every pass did, the call behind it would not get its turn.
    int resets = 0;
    reset->Tween(0, {7})
        .Tween(0.125, {9})
        .Call([&] {
            if (resets++ == 0) reset->Reset();
        })
        .Call(Note("second pass"));
    TakeTrace();
    // The first step shows 7 and the half-way 8, the second reaches 9 and runs the reset, which
    // shows the first key again within the same frame: hence the closing 7.
    Steps(2);
    EXPECT_EQ(TakeTrace(), (Trace{"7", "8", "9", "7"}));
    Steps(2);
    EXPECT_EQ(TakeTrace(), (Trace{"7", "8", "9", "second pass"}));
}

TEST_F(TimelineTest, ACallMayDropTheLastHoldOnItsTimelineAndObject) {
    // Only the tree holds the object; the call detaches it and removes its timeline, and the rest of the frame's steps
    // run no further (the sanitizers see any use of what was freed).
    WeakObject weak;
    int after = 0;
    {
        // Make is not used here, because object_ would keep the object alive past the call.
        ObjectPtr object = Attached();
        weak = object;
        // The call gets raw pointers, since captured shared ones would be further holds on the
        // object and its timeline.
        Object* raw = object.get();
        auto timeline = object->AddComponent<Timeline>("");
        Timeline* self = timeline.get();
        timeline->Tween(0, {0})
            .Call([raw, self] {
                self->Remove();
                raw->Detach();
            })
            .Call([&after] { ++after; })
            .Tween(0.01, {1});
    }
    Steps(1);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(weak.expired());
}

TEST_F(TimelineTest, AThrowingCallIsLoggedAndThePlayGoesOn) {
    auto timeline = Make();
    // The exception ends only the call that threw it: the next call still runs in the same frame.
    timeline->Tween(0, {0}).Call([] { throw std::runtime_error("boom"); }).Call(Note("next"));
    TakeTrace();
    Steps(1);
    EXPECT_EQ(TakeTrace(), (Trace{"0", "next"}));
    std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(TimelineTest, ACallThatDetachesItsObjectPausesTheRestUntilItIsBack) {
    auto timeline = Make();
    timeline->Tween(0, {0}).Call([this] { object_->Detach(); }).Call(Note("after")).Tween(0.125, {1});
    TakeTrace();
    Steps(2);
    EXPECT_EQ(TakeTrace(), Trace{"0"});
    object_->AttachTo(App().GetGame());
    // The call left pending runs first. The value 0.5 is one step of 0.0625 s in a key of 0.125 s,
    // so neither the rest of the detaching frame nor the time spent detached was counted.
    Steps(1);
    EXPECT_EQ(TakeTrace(), (Trace{"after", "0.5"}));
}

TEST_F(TimelineTest, AFinishedTimelineThatStaysIsDisabledAndPlaysAppendedSteps) {
    auto timeline = Make();
    timeline->Tween(0, {1}).Tween(0.0625, {2});
    Steps(1);
    EXPECT_TRUE(timeline->IsFinished());
    EXPECT_FALSE(timeline->IsEnabled());
    EXPECT_EQ(object_->GetComponent<Timeline>(), timeline.get());

    // Appended keys go on from the last value shown: 2 to 4 in two steps gives 3, then 4.
    timeline->Tween(0.125, {4}).Call(Note("end"));
    EXPECT_FALSE(timeline->IsFinished());
    TakeTrace();
    Steps(2);
    EXPECT_EQ(TakeTrace(), (Trace{"3", "4", "end"}));

    auto removed = Make("Gone");
    removed->Tween(0.0625, {1}).SetRemoveOnFinish(true);
    Steps(1);
    EXPECT_TRUE(removed->IsRemoved());
}

TEST_F(TimelineTest, CyclicWrapsWithTheLeftoverAndRunsCallsEveryPass) {
    auto timeline = Make();
    int passes = 0;
    timeline->Tween(0, {0}).Tween(1, {16}).Call([&] { ++passes; }).SetCyclic(true);
    Steps(20);  // 1.25 s
    // The leftover 0.25 s of the second pass gives 16 * 0.25 = 4; a wrap that dropped it would
    // show another value.
    EXPECT_EQ(value_, 4);
    EXPECT_EQ(passes, 1);
    Steps(16);
    EXPECT_EQ(value_, 4);
    EXPECT_EQ(passes, 2);
    EXPECT_FALSE(timeline->IsFinished());
}

TEST_F(TimelineTest, PingPongPlaysBackOnTheSameCurveAndRunsCallsForwardOnly) {
    auto timeline = Make();
    int calls = 0;
    timeline->Tween(0, {0}).Tween(1, {16}, Easing::QuadIn).Call([&] { ++calls; }).SetPingPong(true);
    Steps(8);
    EXPECT_EQ(value_, 4);  // 16 * 0.5²
    Steps(16);             // 1.5 s: half-way back
    EXPECT_EQ(value_, 4);
    EXPECT_EQ(calls, 1);
    Steps(12);  // 2.25 s: forward again, a quarter in
    EXPECT_EQ(value_, 1);
    EXPECT_EQ(calls, 1);
    Steps(12);  // past 3 s: the second forward pass ended
    EXPECT_EQ(calls, 2);
}

TEST_F(TimelineTest, SpeedFactorScalesTime) {
    auto timeline = Make();
    // Four steps are 0.25 s, doubled to 0.5 s by the speed: half of the way to 16.
    timeline->Tween(0, {0}).Tween(1, {16}).SetSpeed(2);
    Steps(4);
    EXPECT_EQ(value_, 8);
}

TEST_F(TimelineTest, ValuesComeInSetsOfOneToThree) {
    ObjectPtr object = Attached();
    auto timeline = object->AddComponent<Timeline>("");
    timeline->BindSetter([&](std::span<const double> values) {
        ASSERT_EQ(values.size(), 3u);
        object->SetPosition({values[0], values[1]});
        object->SetAngle(values[2]);
    });
    timeline->Tween(0, {0, 0, 0}).Wait(0.125).Tween(0.25, {8, -8, 1});
    // Of the 0.25 s, the wait takes 0.125 s and the key the rest, which is half of its length, so
    // each of the three values is half-way.
    Steps(4);
    EXPECT_EQ(object->GetPosition(), Vector(4, -4));
    EXPECT_EQ(object->GetAngle(), 0.5);
}

}  // namespace
}  // namespace zun::testing
