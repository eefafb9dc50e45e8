/*
 * Follows the hidden-object phase through wrong clicks, the punishment, hints, skipping and
 * teardown, and then the level title. Most tests start from MakeHiddenObjectPhase, which leaves
 * three objects to find, with "Ring" behind the trigger "Chest". Handler timers advance through
 * Step and engine animations through Frames, so a test that watches both has to run both. The
 * played sounds form one shared record, which is cleared before a test counts them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kits/match3/BoardFixture.h"
#include "kits/match3/KitSupplements.h"
#include "zun/input/InputSystem.h"

namespace kits::match3 {
namespace {

// Counts exact name matches in everything played since the last ClearPlayedSounds, so call that
// first or sounds from the setup may be included.
int CountSound(const std::string& name) {
    const auto& played = GetPlayedSounds();
    return static_cast<int>(std::count(played.begin(), played.end(), name));
}

TEST_F(BoardHandlerTest, WrongClicksCountOnlyTheirIntervalsAndNotWhenFastClickingIsAllowed) {
    MakeHiddenObjectPhase();
    ClearPlayedSounds();
    Click("Vase");
    EXPECT_TRUE(handler_->wrong_clicks->empty()) << "the first wrong click only starts the clock";
    Click("Vase");
    EXPECT_TRUE(handler_->wrong_clicks->empty()) << "an interval of 0 s is no interval";
    Step(0.5);
    Click("Vase");
    ASSERT_EQ(handler_->wrong_clicks->size(), 1u);
    EXPECT_NEAR(handler_->wrong_clicks->front(), 0.5, 1e-9);
    // All three wrong clicks are heard although only one interval was recorded: the sound does not
    // depend on whether the click yields an interval.
    EXPECT_EQ(CountSound("Level_HOWrongClick"), 3);
    Click("Key");
    EXPECT_TRUE(handler_->wrong_clicks->empty()) << "a right click empties the list";
    EXPECT_NEAR(*handler_->time_since_last_wrong_click, 0, 1e-9) << "and leaves the clock running";

    handler_->fast_clicking_allowed = true;
    ClearPlayedSounds();
    Step(0.5);
    Click("Vase");
    EXPECT_EQ(CountSound("Level_HOWrongClick"), 0);
    EXPECT_TRUE(handler_->wrong_clicks->empty());
}

// The hand's movement and the end of the punishment run on different clocks. Frames plays 0.6 +
// 2.0 = 2.6 s, longer than the path of 37 / 15 = 2.47 s, so the hand is back at its start; Step
// then lets the handler's timer end the punishment.
TEST_F(BoardHandlerTest, ThePunishedHandCirclesAndPutsThePointerBackWhereItBegan) {
    MakeHiddenObjectPhase();
    board_->SetPointerPosition({300, 200});
    handler_->EnablePunishment();
    EXPECT_FALSE(level_->IsCursorShown());
    Frames(static_cast<int>(0.6 / kFrame));
    // The hand's position is global, so it is converted to level coordinates before being compared
    // with the pointer's.
    const zun::Vector away = board_->ToLevel(handler_->punishing_cursor->GetGlobalPosition());
    EXPECT_GT((away - zun::Vector{300, 200}).Length(), 100) << "the hand swings out";
    Frames(static_cast<int>(2.0 / kFrame));
    Step(37 / 15.0);
    EXPECT_TRUE(level_->IsCursorShown());
    EXPECT_FALSE(handler_->punishing_cursor->RenderSwitch().Get());
    const zun::Vector back = board_->GetPointerPosition();
    EXPECT_NEAR(back.x, 300, 1e-6);
    EXPECT_NEAR(back.y, 200, 1e-6);
}

// A multi-use trigger never gets action_triggered set by a click; only its input is switched off.
// That is how it stays a candidate for hints while further clicks do nothing.
TEST_F(BoardHandlerTest, AMultiUseTriggerKeepsItsPlaceInHintsAndSolutionsButTakesNoMoreClicks) {
    MakeHiddenObjectPhase();
    ObjectState& lever = handler_->RegisterTrigger("Lever", std::nullopt, {"Missing", "Ring"});
    AddSceneObject("Lever");
    lever.multi_use = true;
    (*handler_->objects_states)["Chest"]->ignored_on_hint = true;
    int rings = 0;
    // Registering again for "Ring" puts this counting callback in place of the empty one from the
    // setup, so activations can be counted.
    handler_->RegisterObjectActionState("Ring", [&](zun::Object&) { ++rings; });
    Click("Lever");
    EXPECT_FALSE(lever.action_triggered);
    EXPECT_FALSE(scene_->GetChild("Lever")->InputSwitch().Get());
    EXPECT_EQ(rings, 1) << "the linked object without a record is skipped";
    EXPECT_EQ(scene_->GetChild("Lever")->GetChildCount(), 0u) << "no particles without an action";
    Click("Lever");
    EXPECT_EQ(rings, 1) << "an activated linked object is not activated again";
    // Revealed objects come first: the ring.
    handler_->Hint({10, 10});
    EXPECT_EQ(scene_->GetChild("Ring")->GetChildCount(), 1u);
    // The ring is reported to the task directly, without a click. Once found it no longer attracts
    // the hint, and the next call moves on to the triggers.
    handler_->fot->OnObjectFound(*scene_->GetChild("Ring"));
    handler_->Hint({10, 10});
    EXPECT_EQ(scene_->GetChild("Lever")->GetChildCount(), 1u) << "then the multi-use trigger, not the ignored chest";
}

// Unlike the paced solution, this finds all three objects at one moment, between 0.45 and 0.55 s,
// and "Ring" counts as found although its trigger was never used.
TEST_F(BoardHandlerTest, TheSkipSphereFindsTheRestHalfASecondLaterWithoutTriggering) {
    MakeHiddenObjectPhase();
    zun::ObjectPtr sphere = AddSceneObject("SkipSphere");
    sphere->SetPosition({97, 600});
    ClearPlayedSounds();
    handler_->Skip(*sphere);
    EXPECT_FALSE(handler_->objects_finding_enabled);
    EXPECT_EQ(CountSound("Level_Skip"), 1);
    Step(0.45);
    EXPECT_EQ(handler_->fot->NumberOfObjectsLeft(), 3);
    // The change count is compared with a value taken just before, since earlier actions may have
    // raised it already.
    const int changes = board_->GetChangedCount();
    Step(0.1);
    EXPECT_EQ(handler_->fot->NumberOfObjectsLeft(), 0);
    EXPECT_EQ(board_->GetChangedCount(), changes + 1) << "the board hears of it once";
    EXPECT_FALSE((*handler_->objects_states)["Chest"]->action_triggered);
    Frames(static_cast<int>(1.1 / kFrame));
    EXPECT_NEAR(sphere->GetPosition().x, -3, 1e-6);
}

TEST_F(BoardHandlerTest, DestructionBreaksTheLinksAndClearsTheStates) {
    MakeHiddenObjectPhase();
    auto mechanism = std::make_shared<Mechanism>();
    mechanism->board_eh = handler_.get();
    mechanism->O = handler_->O;
    handler_->mechanism = mechanism;
    handler_->ShowPreviewHelp();
    auto hint = handler_->hint;
    // A callback is set so that the check after OnDestroy means something; an empty one would pass
    // without being cleared.
    hint->on_show = [] {};
    // These copies keep the hint and the task alive after the handler drops its own pointers, so
    // their broken links can still be examined. The level is also still held, so the expired
    // condition link is the work of OnDestroy.
    auto task = handler_->fot;
    ASSERT_FALSE(task->lwc.expired());
    handler_->OnDestroy();
    EXPECT_FALSE(hint->on_show);
    EXPECT_FALSE(handler_->hint);
    EXPECT_TRUE(task->lwc.expired());
    EXPECT_FALSE(handler_->fot);
    EXPECT_EQ(mechanism->board_eh, nullptr);
    EXPECT_FALSE(mechanism->O);
    EXPECT_TRUE(handler_->objects_states->empty());
    EXPECT_TRUE(handler_->IsAllObjectsFound());

    Make({});
    handler_->OnDestroy();
    EXPECT_FALSE(handler_->objects_states.has_value()) << "an unset map is left alone";
}

}  // namespace
}  // namespace kits::match3

namespace kits::match3 {
namespace {

// The title comes at 0.5 s and goes at 3.9 s. The steps stop at 0.45, 0.55, 3.75 and 4.05 s, on
// either side of both moments.
TEST_F(BoardHandlerTest, TheTitleComesAfterItsDelayAndGoesThreePointFourSecondsLater) {
    Make({});
    handler_->ShowTitle("Level 1", 0.5);
    Step(0.45);
    EXPECT_FALSE(handler_->title);
    Step(0.1);
    ASSERT_TRUE(handler_->title);
    EXPECT_EQ(handler_->title->GetPosition(), (zun::Vector{512, 384}));
    EXPECT_EQ(handler_->title->GetRenderOrder(), 199);
    zun::ObjectPtr shown = handler_->title;
    Step(3.2);
    EXPECT_TRUE(handler_->title) << "3.25 s after it came";
    Step(0.3);
    EXPECT_FALSE(handler_->title);
    EXPECT_EQ(shown->GetParent(), nullptr);

    handler_->ShowTitle("Level 2", 1);
    // The flag is set after ShowTitle but before its delay of 1 s ends, so a check made only at
    // the call would miss it.
    handler_->is_in_preview_mode = true;
    Step(1.1);
    EXPECT_FALSE(handler_->title) << "the preview is asked when the delay has passed";
}

}  // namespace
}  // namespace kits::match3
