/*
 * Checks CustomUpdate, a component that calls a given function at its own rate while the scene
 * advances in steps of 1/16 s. The function can be passed on adding the component or set later,
 * and the rate comes from code or from a model. The tests record each call and the time passed to
 * it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnimationFixture.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/core/Format.h"

namespace zun::testing {
namespace {

using CustomUpdateTest = AnimationTest;

TEST_F(CustomUpdateTest, APeriodFiresOnePeriodAfterAddingAndCarriesTheRemainder) {
    ObjectPtr object = Attached();
    std::vector<double> calls;
    // The function receives the time since its last call, not the nominal period: 0.1875 after
    // three steps, then 0.125 after two more.
    auto update = object->AddComponent<CustomUpdate>("Tick", [&](double dt) { calls.push_back(dt); });
    update->SetUpdatePeriod(0.15625);  // two and a half frames
    Steps(2);
    EXPECT_TRUE(calls.empty());
    Steps(1);  // 0.1875 s: 0.03125 carried
    EXPECT_EQ(calls, (std::vector<double>{0.1875}));
    Steps(2);  // 0.3125 s: the carried part makes this one come a frame early
    EXPECT_EQ(calls, (std::vector<double>{0.1875, 0.125}));

    // Time spent disabled is not made up: after these eight steps the next call gets one frame at
    // double speed, 0.0625 * 2 = 0.125.
    update->SetEnabled(false);
    Steps(8);
    EXPECT_EQ(calls.size(), 2u);
    update->SetEnabled(true);
    update->SetSpeed(2);
    update->SetFPS(0);  // every frame, with the speed factor applied
    Steps(2);
    EXPECT_EQ(calls, (std::vector<double>{0.1875, 0.125, 0.125, 0.125}));
    // The sum of the times passed to the function, with the speed factor included: 0.1875 + 3 *
    // 0.125.
    EXPECT_EQ(update->GetTotalUpdateTime(), 0.5625);
}

TEST_F(CustomUpdateTest, OnATieItRunsBeforeADelayedAction) {
    ObjectPtr object = Attached();
    std::vector<std::string> order;
    auto update = object->AddComponent<CustomUpdate>("", [&](double) { order.push_back("update"); });
    // Eight a second is a period of 0.125 s, so the update and the action both fall due on the
    // second step.
    update->SetFPS(8);
    object->AddAction(0.125, [&] { order.push_back("action"); });
    Steps(1);
    EXPECT_TRUE(order.empty());
    Steps(1);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "action"}));
}

TEST_F(CustomUpdateTest, AModelGivesTheRate) {
    WriteModel("Ticker", R"(<Object><CustomUpdate FPS="4"/></Object>)");
    App();
    ObjectPtr object = CreateObject("Ticker");
    ASSERT_TRUE(object);
    object->AttachTo(App().GetGame());
    auto* update = object->GetComponent<CustomUpdate>();
    ASSERT_NE(update, nullptr);
    int calls = 0;
    // The model sets only the rate; the function comes from code. At four a second a call is due
    // every fourth step, so seven steps give one call and the eighth gives the second.
    update->Set([&](double) { ++calls; });
    Steps(7);
    EXPECT_EQ(calls, 1);
    Steps(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(CustomUpdateTest, AFunctionThatReplacesOrClearsItselfKeepsTheChangeAndOneThatDoesNotStays) {
    ObjectPtr object = Attached();
    std::vector<std::string> calls;
    auto update = object->AddComponent<CustomUpdate>("");
    // Its captures hold a weak handle, as the game's do, so that the function lives outside the small buffer.
    auto held = std::make_shared<int>(0);
    update->Set([&, weak = std::weak_ptr<int>(held), raw = update.get()](double) {
        calls.push_back("first " + std::to_string(++*weak.lock()));
        // The first call changes nothing, so the function must still be in place for the second
        // one.
        if (*held < 2) return;
        // Here raw is copied, not referenced: it is a member of the outer function object, which
        // this very call replaces. The new function first runs on the third step and clears
        // itself, so the fourth step calls nothing.
        raw->Set([&, raw](double) {
            calls.push_back("second");
            raw->Clear();
        });
    });
    Steps(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "second"}));
}

}  // namespace
}  // namespace zun::testing
