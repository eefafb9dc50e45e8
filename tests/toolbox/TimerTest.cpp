/*
 * Checks small toolbox helpers, most of all Timer, whose entries count down by the time given to
 * Update and run when due. The first tests call Update directly to pin down the order of calls and
 * what actions may do to the timer during a walk; a later one lets a scene object drive it. The
 * rest cover the undo stack, the value switch and the guard against a second live instance. Most
 * tests record calls in a local list or counter and compare it afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "toolbox/OneInstanceGuard.h"
#include "toolbox/Switch.h"
#include "toolbox/Timer.h"
#include "toolbox/UndoRedoStack.h"
#include "zun/Fixture.h"
#include "zun/core/Debug.h"

namespace toolbox {
namespace {

// A repeating entry with period 1 is due at 1, 2 and 3 within a step of 3.5. An action that takes
// the period is called for each of them, while a plain action is called once for the whole step.
// Both keep their rhythm: the next call is due at 4, so 0.5 remains.
TEST(TimerTest, LongStepsMakeUpPeriodsOnlyWhenThePeriodIsPassed) {
    struct Case {
        bool pass_period;
        int calls;
    };
    for (Case c : {Case{true, 3}, Case{false, 1}}) {
        Timer timer;
        std::vector<double> periods;
        int plain_calls = 0;
        if (c.pass_period) {
            timer.Add(Timer::PeriodAction([&](double period) { periods.push_back(period); }), 1, true);
        } else {
            timer.Add(Timer::Action([&] { ++plain_calls; }), 1, true);
        }
        timer.Update(3.5);
        EXPECT_EQ(c.pass_period ? static_cast<int>(periods.size()) : plain_calls, c.calls);
        if (c.pass_period) {
            EXPECT_EQ(periods, (std::vector<double>{1, 1, 1}));
        }
        ASSERT_EQ(timer.GetActions().size(), 1u);
        EXPECT_DOUBLE_EQ(timer.GetActions()[0].delay, 0.5);
    }
}

TEST(TimerTest, AWalkAdvancesEveryEntryOnceAndSurvivesWhatItsActionsDo) {
    Timer timer;
    std::vector<std::string> calls;
    // A delay of zero does not run the action inside Add; it waits for the next Update.
    timer.Add(Timer::Action([&] { calls.push_back("zero"); }), 0);
    timer.Add(Timer::Action([&] {
                  calls.push_back("first");
                  // Added during the walk: advanced in this update too, and due at once.
                  timer.Add(Timer::Action([&] { calls.push_back("added"); }), 0.1);
              }),
              0.2);
    timer.Add(Timer::Action([&] { calls.push_back("second"); }), 0.25);
    // Repeating with a period of zero means once in each update; there are no missed periods to
    // make up.
    timer.Add(Timer::Action([&] { calls.push_back("every"); }), 0, true);
    timer.Add(Timer::Action([&] { calls.push_back("later"); }), 1);
    timer.Update(0.3);
    // Calls follow the order of the entries, not of their due times: "added" was due after 0.1 but
    // comes last because it was appended last.
    EXPECT_EQ(calls, (std::vector<std::string>{"zero", "first", "second", "every", "added"}));
    // The one-shot entries that ran are gone. Left are "every" and, at index 1, "later" with 1 -
    // 0.3 = 0.7 to go.
    ASSERT_EQ(timer.GetActions().size(), 2u);
    EXPECT_DOUBLE_EQ(timer.GetActions()[1].delay, 0.7);

    // An action that clears the timer lets the walk finish over the old list; the new list starts empty.
    calls.clear();
    timer.Clear();
    timer.Add(Timer::Action([&] {
                  calls.push_back("clears");
                  timer.Clear();
                  timer.Add(Timer::Action([&] { calls.push_back("new"); }), 0);
              }),
              0);
    timer.Add(Timer::Action([&] { calls.push_back("old list"); }), 0);
    timer.Update(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"clears", "old list"}));
    timer.Update(0.1);
    EXPECT_EQ(calls.back(), "new");
    EXPECT_TRUE(timer.GetActions().empty());
}

TEST(TimerTest, AnActionMayDropItsOwnersTimer) {
    auto timer = std::make_shared<Timer>();
    std::weak_ptr<Timer> watch = timer;
    int calls = 0;
    // The timer is captured by reference, so the action can drop the owner's pointer without being
    // an owner itself.
    timer->Add(Timer::Action([&] {
                   ++calls;
                   timer.reset();
               }),
               0);
    timer->Add(Timer::Action([&] { ++calls; }), 0);
    // A second owner for the length of the walk: without it, the reset in the first action would
    // leave the timer with no owner while Update is running. The second entry still gets its call,
    // which makes two.
    std::shared_ptr<Timer> running = timer;
    running->Update(0.1);  // the walk holds the timer, not this test
    running.reset();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(watch.expired());
}

class TimerDriveTest : public zun::testing::EngineTest {};

TEST_F(TimerDriveTest, AnObjectDrivesTheTimerAtItsRateAndKeepsAReferenceForItsTime) {
    App();
    auto timer = std::make_shared<Timer>();
    zun::ObjectPtr board = Attached("Board");
    timer->Drive(*board, 4);
    auto kept = std::make_shared<int>(7);
    std::weak_ptr<int> watch = kept;
    timer->KeepReference(kept, 0.5);
    // Leaves the timer as the only owner, so the weak pointer expires once the timer lets go after
    // its 0.5 s.
    kept.reset();
    int ticks = 0;
    timer->Add(Timer::Action([&] { ++ticks; }), 0.25, true);
    Frames(61);  // a second at four updates a second, and a frame to spare
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(watch.expired());
}

TEST(UndoRedoStackTest, AddingCutsOffWhatWasUndone) {
    UndoRedoStack stack;
    std::vector<std::string> log;
    // Add only records the pair and runs neither function, so the log is still empty after this
    // loop. The name is captured by value because the loop variable ends with each pass.
    for (std::string name : {"A", "B", "C"})
        stack.Add([&log, name] { log.push_back("undo " + name); }, [&log, name] { log.push_back("redo " + name); });
    stack.Undo();
    stack.Undo();
    // After two undos only A counts as done, so adding D discards B and C and leaves A and D.
    // AddAndDo also runs the redo function at once, hence "redo D" in the log.
    stack.AddAndDo([&] { log.push_back("undo D"); }, [&] { log.push_back("redo D"); });
    EXPECT_EQ(log, (std::vector<std::string>{"undo C", "undo B", "redo D"}));
    EXPECT_EQ(stack.GetCount(), 2u);
    EXPECT_EQ(stack.GetDoneCount(), 2u);
    EXPECT_FALSE(stack.CanRedo());
    stack.Undo();
    stack.Undo();
    stack.Undo();  // beyond the start: nothing
    EXPECT_FALSE(stack.CanUndo());
    // With everything undone, redo starts again from the oldest entry, A.
    stack.Redo();
    EXPECT_EQ(log.back(), "redo A");
}

// Called with an argument the switch stores, called without one it reads. Starting from true shows
// that false is stored like any other value.
TEST(SwitchTest, StoresAndReadsAFalseFlag) {
    Switch<bool> flag(true);
    flag(false);
    EXPECT_FALSE(flag());
}

struct Lonely {
    OneInstanceGuard<Lonely> guard;
};

TEST(OneInstanceGuardTest, ASecondLiveInstanceFailsTheAssertion) {
    const bool debug = zun::IsDebugMode();
    zun::SetDebugMode(true);
    {
        // The inner block ends the first instance before HasInstance is asked. While it lives,
        // constructing another throws in debug mode; afterwards a new one may be made.
        Lonely first;
        EXPECT_THROW(Lonely second, zun::AssertionError);
    }
    EXPECT_FALSE(OneInstanceGuard<Lonely>::HasInstance());
    EXPECT_NO_THROW(Lonely again);
    zun::SetDebugMode(debug);
}

}  // namespace
}  // namespace toolbox
