/*
 * Checks that an input gate asks its relay, if it has one, whether input may pass, and lets input
 * through when it has none. A query carries an object and an optional cell to the relay, which may
 * remove itself from the gate while it answers.
 */
#include "game/common/InputGate.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// A tutorial-like relay: allows only its target, and on allowing removes itself from the gate, as the last step of a
// tutorial does.
class StepRelay : public InputRelay {
public:
    StepRelay(InputHandler& gate, zun::Object* target) : gate_(gate), target_(target) {}
    bool AllowsInvocation(const InputQuery& query) override {
        queries.push_back(query);
        // A refusal leaves the relay in the gate, so it goes on to judge the next query.
        if (query.object != target_) return false;
        gate_.SetInputRelay(nullptr);
        return true;
    }
    std::vector<InputQuery> queries;

private:
    InputHandler& gate_;
    zun::Object* target_;
};

TEST(InputGateTest, OpenWithoutARelayOrWithTheDefaultOne) {
    InputHandler gate;
    EXPECT_TRUE(gate.AllowsInput());
    gate.SetInputRelay(std::make_shared<InputRelay>());
    EXPECT_TRUE(gate.AllowsInput(nullptr, zun::CellIndex{1, 2}));
    gate.SetInputRelay(nullptr);
    EXPECT_TRUE(gate.AllowsInput());
}

TEST(InputGateTest, ARelayThatRemovesItselfStillAnswersAndTheCellReachesIt) {
    InputHandler gate;
    // A made-up address is enough, since the relay only compares the pointer.
    auto* target = reinterpret_cast<zun::Object*>(0x10);
    auto relay = std::make_shared<StepRelay>(gate, target);
    std::weak_ptr<StepRelay> weak = relay;
    gate.SetInputRelay(std::move(relay));
    EXPECT_FALSE(gate.AllowsInput(nullptr, zun::CellIndex{3, 4}));
    ASSERT_TRUE(weak.lock());
    ASSERT_TRUE(weak.lock()->queries.back().cell);
    EXPECT_EQ(weak.lock()->queries.back().cell->i, 3);
    EXPECT_EQ(weak.lock()->queries.back().cell->j, 4);
    EXPECT_TRUE(gate.AllowsInput(target));
    EXPECT_TRUE(weak.expired());  // the gate held it for the call only
    EXPECT_TRUE(gate.AllowsInput(nullptr));
}

TEST(InputGateTest, TheGlobalGateAllowsAllUntilOneIsSet) {
    EXPECT_TRUE(AllowsInput(nullptr));
    auto gate = std::make_shared<InputHandler>();
    SetInputHandler(gate);
    // With a null target the relay matches the null object asked about below, so it allows the
    // query and removes itself.
    gate->SetInputRelay(std::make_shared<StepRelay>(*gate, nullptr));
    EXPECT_TRUE(AllowsInput(nullptr));
    SetInputHandler(nullptr);
}

}  // namespace
}  // namespace game
