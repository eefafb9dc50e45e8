#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "toolbox/StateMachine.h"
#include "zun/core/Debug.h"

namespace toolbox {
namespace {

// States A, B and C whose handlers log and continue at once; A -> B has a transit handler.
class StateMachineTest : public ::testing::Test {
protected:
    StateMachineTest() {
        for (std::string name : {"A", "B", "C"})
            machine.AddState(name, Logging("enter " + name), Logging("leave " + name));
        machine.AddTransition("A", "B", Logging("transit A-B"));
        machine.AddTransition("B", "A");
        machine.AddBidirectionalTransition("B", "C");
    }
    StateMachine::Handler Logging(std::string line) {
        return [this, line](StateMachine::Continuation done) {
            log.push_back(line);
            done();
        };
    }

    StateMachine machine;
    std::vector<std::string> log;
};

TEST_F(StateMachineTest, LeavesTransitsAndEntersInOrderAndOnlyThenSwitches) {
    machine.Init("A");
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(machine.CanTransitTo("B"));
    EXPECT_FALSE(machine.CanTransitTo("C"));
    machine.TransitTo("B");
    EXPECT_EQ(log, (std::vector<std::string>{"leave A", "transit A-B", "enter B"}));
    EXPECT_EQ(machine.GetCurrentState(), std::optional<std::string>("B"));
}

TEST_F(StateMachineTest, AHandlerThatWaitsKeepsTheOldState) {
    StateMachine::Continuation later;
    machine.RemoveState("C");
    machine.AddState("C", {}, [&](StateMachine::Continuation done) { later = std::move(done); });
    machine.AddBidirectionalTransition("B", "C");
    machine.Init("C");
    machine.TransitTo("B");
    EXPECT_EQ(machine.GetCurrentState(), std::optional<std::string>("C"));
    EXPECT_TRUE(machine.CanTransitTo("B"));  // judged from the old state
    later();
    EXPECT_EQ(log, (std::vector<std::string>{"enter B"}));
    EXPECT_EQ(machine.GetCurrentState(), std::optional<std::string>("B"));
}

TEST_F(StateMachineTest, RemovingTransitionsAndStates) {
    machine.Init("B");
    machine.RemoveTransition("B", "A");
    EXPECT_TRUE(machine.HasTransition("B", "C"));
    machine.RemoveTransition("B", "C");
    EXPECT_FALSE(machine.HasTransition("B", "A"));
    EXPECT_FALSE(machine.CanTransitTo("A"));
    EXPECT_FALSE(machine.CanTransitTo("C"));

    StateMachine other;
    for (std::string name : {"A", "B", "C"}) other.AddState(name);
    other.AddBidirectionalTransition("A", "B");
    other.AddBidirectionalTransition("B", "C");
    other.AddTransition("A", "C");
    other.RemoveState("B");
    for (auto [from, to] :
         std::vector<std::pair<std::string, std::string>>{{"A", "B"}, {"B", "A"}, {"B", "C"}, {"C", "B"}})
        EXPECT_FALSE(other.HasTransition(from, to)) << from << " -> " << to;
    EXPECT_TRUE(other.HasTransition("A", "C"));
}

TEST_F(StateMachineTest, StartingAutoAddingAndBreachesWithAssertionsOff) {
    StateMachine fresh;
    fresh.SetAutoAddStatesOnTransitionAdd(true);
    fresh.AddTransition("Map", "Home");
    EXPECT_TRUE(fresh.HasState("Map"));
    EXPECT_TRUE(fresh.HasState("Home"));

    machine.SetStartingState("C");
    EXPECT_EQ(log, (std::vector<std::string>{"enter C"}));
    EXPECT_EQ(machine.GetCurrentState(), std::optional<std::string>("C"));

    const bool debug = zun::IsDebugMode();
    zun::SetDebugMode(true);
    EXPECT_THROW(machine.TransitTo("A"), zun::AssertionError);
    zun::SetDebugMode(false);
    machine.TransitTo("A");  // no transition: nothing happens
    machine.AddTransition("C", "Nowhere");
    zun::SetDebugMode(debug);
    EXPECT_EQ(machine.GetCurrentState(), std::optional<std::string>("C"));
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(machine.HasState("Nowhere"));
}

TEST(StateMachineLifetimeTest, AContinuationCalledAfterTheMachineIsGoneDoesNothing) {
    StateMachine::Continuation later;
    {
        StateMachine machine;
        machine.AddState("A", {}, [&](StateMachine::Continuation done) { later = std::move(done); });
        machine.AddState("B");
        machine.AddTransition("A", "B");
        machine.Init("A");
        machine.TransitTo("B");
    }
    EXPECT_NO_THROW(later());
}

}  // namespace
}  // namespace toolbox
