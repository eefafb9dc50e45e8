/*
 * Walks one tracker of three steps through an input gate and writes down the order of enters,
 * exits and completion. The gate asks its relay, the relay asks the tracker's current step, and an
 * accepted input runs that step's exit and the next step's enter before AllowsInput returns. The
 * relay is also the tracker's last owner here, so the test covers its removal in the middle of its
 * own call.
 */
#include "game/tutorial/TutorialTracker.h"

#include <gtest/gtest.h>

#include "zun/Fixture.h"

namespace game::tutorial {
namespace {

class TutorialTrackerTest : public zun::testing::EngineTest {};

TEST_F(TutorialTrackerTest, TheRelayLetsOnlyTheStepsTargetThroughAndMovesOnFirst) {
    App();
    std::vector<std::string> trace;
    zun::ObjectPtr button = zun::Object::Create("AddButton");
    zun::ObjectPtr other = zun::Object::Create("CloseButton");
    auto tracker = std::make_shared<TutorialTracker>("IslandRolling");
    const auto target = [](const zun::ObjectPtr& object) {
        // Matches by name and holds no reference to the object. The null check matters because a
        // tap on a cell comes with no object.
        return [name = object->GetName()](const InputQuery& query) {
            return query.object && query.object->GetName() == name;
        };
    };
    InputHandler gate;
    tracker->AddStep(std::make_shared<TutorialStep>([&] { trace.push_back("enter 1"); }, target(button),
                                                    [&] { trace.push_back("exit 1"); }));
    tracker->AddStep(std::make_shared<TutorialStep>([&] { trace.push_back("enter 2"); }, nullptr,
                                                    [&] { trace.push_back("exit 2"); }));
    tracker->AddStep(std::make_shared<TutorialStep>(
        [&] { trace.push_back("enter 3"); }, [](const InputQuery& query) { return query.cell && query.cell->i == 4; },
        [&] {
            trace.push_back("exit 3");
            gate.SetInputRelay(nullptr);  // the last exit removes the relay from inside its own call
        }));
    tracker->SetOnComplete([&] { trace.push_back("complete"); });
    gate.SetInputRelay(std::make_shared<TutorialInputRelay>(tracker));
    // Lets the test reach the tracker and see it die without keeping it alive.
    std::weak_ptr<TutorialTracker> weak = tracker;
    tracker->Start();
    tracker.reset();  // only the relay holds it now

    EXPECT_FALSE(gate.AllowsInput(other.get()));
    EXPECT_EQ(trace, std::vector<std::string>{"enter 1"});
    EXPECT_TRUE(gate.AllowsInput(button.get()));
    EXPECT_EQ(trace, (std::vector<std::string>{"enter 1", "exit 1", "enter 2"}));
    // A step without an exit condition refuses everything.
    EXPECT_FALSE(gate.AllowsInput(button.get()));
    // With no condition to meet, step 2 can be left only by code, as here; this runs "exit 2" and
    // "enter 3".
    weak.lock()->MoveToNextStep();
    EXPECT_FALSE(gate.AllowsInput(nullptr, zun::CellIndex{3, 1}));
    EXPECT_TRUE(gate.AllowsInput(nullptr, zun::CellIndex{4, 1}));
    // The exit of step 3 has dropped the gate's hold on the relay, yet the completion still comes
    // after it, so the tracker must live until the call ends. Right afterwards it is gone.
    EXPECT_EQ(trace.back(), "complete");
    EXPECT_EQ(trace[trace.size() - 2], "exit 3");
    EXPECT_TRUE(weak.expired());
    // Without a relay the gate lets any object through, even the one refused at the start.
    EXPECT_TRUE(gate.AllowsInput(other.get()));
    bool traced = false;
    for (const std::string& line : log_.GetLines())
        traced |= line.find("Tutorial complete: IslandRolling") != std::string::npos;
    EXPECT_TRUE(traced);
}

}  // namespace
}  // namespace game::tutorial
