/*
 * Drives the match-3 board's event handler through the fixture's board, level and timer and checks
 * the effects it leaves behind: orb requests, temporary sprites, sounds, help bubbles, and the
 * switch to finding hidden objects. Most tests call the handler's callbacks directly and then let
 * time pass with Step or Frames, because many effects appear or vanish only when the timer runs.
 * Make sets up the shared board, level and handler and has to come before they are used; models
 * that a test writes itself are written first. The later tests go through more of the real path: a
 * preview whose board script owns the handler, and a BoardRunner that fires the callbacks in
 * order, with RecordingHandler noting them down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kits/match3/BoardFixture.h"
#include "kits/match3/KitSupplements.h"
#include "kits/match3/PreviewBoard.h"
#include "kits/preview/LevelPreview.h"
#include "zun/animation/KeyChanger.h"
#include "zun/scene/Audio.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace kits::match3 {
namespace {

// Looks through all sounds noted since the last ClearPlayedSounds, so a test has to clear the list
// before the step it wants to check.
bool Played(const std::string& name) {
    const auto& played = GetPlayedSounds();
    return std::find(played.begin(), played.end(), name) != played.end();
}

TEST_F(BoardHandlerTest, MatchesRequestOrbsInOrderAndScheduleOneVampireEffectPerVampireChip) {
    // Five orbs are set up, but one match asks for four: "OrbKing" causes no request.
    Make({"OrbHint", "OrbHeavy", "OrbWater", "OrbBackKiller", "OrbKing"});
    board_->AddCell({0, 0}, "OrbVampire");
    board_->AddCell({0, 1}, "Red");
    board_->AddCell({0, 2}, "OrbVampire");
    const Match match{{{0, 0}, {0, 1}, {0, 2}}};
    struct Answering : Mechanism {
        int calls = 0;
        void ProceedMatchRequest(const Match&) override { ++calls; }
    };
    auto mechanism = std::make_shared<Answering>();
    handler_->mechanism = mechanism;
    // The handler answers the request itself and also passes it to the mechanism, once.
    EXPECT_TRUE(handler_->ProceedMatchRequest(match));
    EXPECT_EQ(mechanism->calls, 1);
    handler_->OnProceedMatch(match, {});
    std::vector<std::string> kinds;
    for (const OrbRequest& request : board_->GetRequests()) kinds.push_back(request.kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"OrbHint", "OrbHeavy", "OrbWater", "OrbBackKiller"}));
    // Requests keep the order in which the orbs were given to Make, so index 0 is the hint orb and
    // index 2 the water orb.
    EXPECT_DOUBLE_EQ(*board_->GetRequests()[0].probability, 0.325);
    EXPECT_DOUBLE_EQ(*board_->GetRequests()[2].probability, 1.0) << "water is never scaled";
    // One timed action for each of the two vampire chips. The red chip between them adds none.
    EXPECT_EQ(handler_->timer->GetActions().size(), 2u);
    Step(0.35);
    EXPECT_EQ(board_->CountTemporaryObjects(), 28u) << "fourteen sprites for each vampire chip";
    // Dividing by kFrame turns seconds into a number of frames, and the cast drops the fraction.
    // The waits are therefore a little longer than the effect they wait for.
    Frames(static_cast<int>(2.5 / kFrame));
    EXPECT_EQ(board_->CountTemporaryObjects(), 0u) << "the board lets them go after 2 s";
}

TEST_F(BoardHandlerTest, MatchedCellsResetTheirIdleClocksAndGoldSparklesCarryTheirSound) {
    Make({});
    // The three cells differ in their flags alone. The first one resets the stone clock, the last
    // one the back clock, and the middle one, with its extra flag, neither.
    board_->AddCell({0, 0}, "Red", true, true);
    board_->AddCell({0, 1}, "Red", false, true, true);
    board_->AddCell({0, 2}, "Red", false, true);
    CellPtr gold = board_->AddCell({1, 0}, "OrbGold");
    struct Case {
        CellCoord coord;
        bool stone_reset, back_reset;
    };
    for (const Case& c : {Case{{0, 0}, true, false}, Case{{0, 1}, false, false}, Case{{0, 2}, false, true}}) {
        // Both clocks are wound up again for each cell. Otherwise the zero left by the first cell
        // would pass for a reset by the next.
        handler_->last_stone_match_delay = 10;
        handler_->last_back_match_delay = 10;
        handler_->OnCellMatchBefore(c.coord);
        EXPECT_EQ(handler_->last_stone_match_delay == 0, c.stone_reset) << c.coord.j;
        EXPECT_EQ(handler_->last_back_match_delay == 0, c.back_reset) << c.coord.j;
    }
    ClearPlayedSounds();
    handler_->AddOrbGoldMatchEffect(*gold);
    ASSERT_EQ(gold->object->GetChildCount(), 6u) << "the chip and five sparkles";
    // The sound sits on the last sparkle added, so one match plays it once and not five times.
    EXPECT_TRUE(gold->object->GetChildren().back()->HasComponent<zun::Audio>());
    EXPECT_TRUE(Played("Level_OrbGold"));
    Frames(static_cast<int>(3.2 / kFrame));
    // After 3.2 s the sparkles are gone and the chip is left.
    EXPECT_EQ(gold->object->GetChildCount(), 1u);
}

TEST_F(BoardHandlerTest, ChipPuffsNeedAChip) {
    WriteModel("Match3/EffectOnChipSpawn", "<Object/>");
    WriteModel("Match3/EffectOnChipFallDown", "<Object/>");
    Make({});
    CellPtr full = board_->AddCell({0, 0}, "Red");
    CellPtr empty = board_->AddCell({0, 1}, "");
    // The full cell gets both puffs, which hang on its chip and so move with it. The empty cell
    // gets none, and for (5, 5), where there is no cell, the call must simply do nothing.
    handler_->OnCellNewChip({0, 0});
    handler_->OnChipFallDown({0, 0});
    handler_->OnCellNewChip({0, 1});
    handler_->OnChipFallDown({5, 5});
    EXPECT_EQ(full->chip_object->GetChildCount(), 2u);
    EXPECT_EQ(empty->object->GetChildCount(), 0u);
}

// Three conditions, two for collecting and one for finding. The order matters: each finished flag
// is set before the handler is told, as the handler reads the flags to see what is left.
TEST_F(BoardHandlerTest, OnlyTheLastFinishedOtherConditionOpensTheHiddenObjectPhase) {
    Make({});
    zun::ObjectPtr skip = zun::Object::Create("Spheres");
    skip->AttachTo(*level_object_);
    zun::ObjectPtr sphere = zun::Object::Create("Skip");
    sphere->SetPosition({-60, 600});
    sphere->AttachTo(*skip);
    zun::ObjectPtr corner = zun::Object::Create("Bg_UL_01");
    corner->AttachTo(*level_object_);
    auto red = level_->AddWinCondition(
        {.kind = ConditionKind::CollectChips, .first = "Red", .second = "3", .position = {90, 60}});
    auto blue = level_->AddWinCondition(
        {.kind = ConditionKind::CollectChips, .first = "OrbElectric", .second = "3", .position = {120, 60}});
    auto find = level_->AddWinCondition({.kind = ConditionKind::FindObjects, .second = "2", .position = {160, 60}});
    find->icon_in_progress = zun::Object::Create("FindIcon");
    find->icon_in_progress->AttachTo(*level_object_);
    // One name is handed over although the condition asks for 2 objects.
    handler_->CreateFindObjectsTask({"Key"});
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{}) << "the mismatch is logged, not an error";
    auto mechanism = std::make_shared<Mechanism>();
    handler_->mechanism = mechanism;

    red->finished = true;
    handler_->OnLevelWinConditionFinish(*level_, ConditionKind::CollectChips, "Red", "3");
    // One collecting condition is still open, so nothing may change yet.
    EXPECT_FALSE(handler_->objects_finding_enabled);
    EXPECT_FALSE(mechanism->ignore_electric_matches);
    blue->finished = true;
    handler_->OnLevelWinConditionFinish(*level_, ConditionKind::CollectChips, "OrbElectric", "3");
    // This comes from finishing the "OrbElectric" condition; the red one left the flag alone.
    EXPECT_TRUE(mechanism->ignore_electric_matches);
    EXPECT_TRUE(handler_->left_only_find_objects_condition);
    EXPECT_TRUE(handler_->objects_finding_enabled);
    // The finding phase is played without time pressure: the clock is set to 999 and stopped.
    EXPECT_DOUBLE_EQ(level_->GetTimeLeft(), 999);
    EXPECT_FALSE(level_->IsTimeUpdating());
    Frames(static_cast<int>(2.0 / kFrame));
    // From the start at x -60, the move of 157 ends at 97.
    EXPECT_NEAR(sphere->GetPosition().x, 97, 1e-6) << "without triggers the skip sphere comes in by 157";
    EXPECT_NEAR(corner->GetPosition().x, -75, 1e-6);
    // The icon started at 0 and ends at x 90, where the first condition has its place, not at its
    // own condition's 160.
    EXPECT_NEAR(find->icon_in_progress->GetPosition().x, 90, 1e-6) << "the icons end on the first condition";

    find->finished = true;
    handler_->OnLevelWinConditionFinish(*level_, ConditionKind::FindObjects, "", "2");
    // With no condition left unfinished, the same call closes the phase it opened before.
    EXPECT_TRUE(handler_->all_wcs_finished);
    EXPECT_FALSE(handler_->objects_finding_enabled);
}

TEST_F(BoardHandlerTest, CheatKeysWorkOnlyWhileFindingAndAClickHidesTheHelp) {
    MakeHiddenObjectPhase();
    zun::InputEvent tab{.kind = zun::InputEvent::Kind::KeyDown, .key = "Tab"};
    zun::InputEvent other{.kind = zun::InputEvent::Kind::KeyDown, .key = "H"};
    // The answer tells whether the handler used the key. "H" has no use here, while Tab switches
    // the marking of the objects on and, pressed again, off.
    EXPECT_FALSE(handler_->OnInputEvent(other));
    EXPECT_TRUE(handler_->OnInputEvent(tab));
    EXPECT_EQ(scene_->GetChild("Chest")->GetColor(), (zun::Color{1, 1, 0, 0}));
    EXPECT_TRUE(handler_->OnInputEvent(tab));
    EXPECT_EQ(scene_->GetChild("Chest")->GetColor(), zun::Color{});

    handler_->ShowHelp();
    ASSERT_TRUE(handler_->ho_hint);
    // The pointer is kept to tell "the same bubble" from "a new bubble that looks alike".
    auto first = handler_->ho_hint;
    handler_->ShowHelp();
    EXPECT_EQ(handler_->ho_hint, first) << "a help bubble is never replaced";
    Frames(static_cast<int>(0.3 / kFrame));
    for (int button : {2, 3}) {
        EXPECT_FALSE(handler_->OnInputEvent({.kind = zun::InputEvent::Kind::MouseDown, .button = button}));
        Step(0.35);
        EXPECT_EQ(handler_->ho_hint, first) << "button " << button << " leaves the help open";
        EXPECT_TRUE(first->IsVisible());
    }
    zun::InputEvent click{.kind = zun::InputEvent::Kind::MouseDown};
    // The left click closes the help and still gets false as its answer, so the click counts as
    // unused.
    EXPECT_FALSE(handler_->OnInputEvent(click));
    Step(0.35);
    EXPECT_FALSE(handler_->ho_hint) << "forgotten 0.3 s after the left click";

    // "T" ends the finding phase. After that even Tab is answered with false.
    handler_->OnInputEvent({.kind = zun::InputEvent::Kind::KeyDown, .key = "T"});
    EXPECT_FALSE(handler_->objects_finding_enabled);
    EXPECT_FALSE(handler_->OnInputEvent(tab)) << "nothing to do once finding is off";
}

TEST_F(BoardHandlerTest, ThePreviewShowsItsHelpEveryTwentyFiveSecondsAndNoTitle) {
    Make({});
    zun::ObjectPtr button = zun::Object::Create("Button");
    // The callback below holds this counter by reference, so it may run only while this test body
    // does.
    int changers = 0;
    // Replaces the fixture's handler with one whose host supplies the animation set-up as a
    // function. That lets the test count the call without a real preview.
    handler_ = IBoardEH::Create(IBoardEH::Host{
        .o = board_, .level = level_, .InitChangers = [&](zun::Object&, zun::Object&, zun::Object&, zun::Object&) {
            ++changers;
        }});
    handler_->MakePreview(*button, *button, *button, *button);
    EXPECT_TRUE(handler_->is_in_preview_mode);
    EXPECT_EQ(changers, 1);
    // 24.9 s is just short of the period, and the next 0.2 s goes past it to 25.1 s.
    Step(24.9, 0.1);
    EXPECT_FALSE(handler_->hint);
    Step(0.2, 0.1);
    ASSERT_TRUE(handler_->hint);
    auto first = handler_->hint;
    Frames(static_cast<int>(0.3 / kFrame));
    // By now 25.1 + 0.3 + 25 = 50.4 s have passed, so the second showing at 50 s has come due
    // while the first bubble is still up.
    Step(25, 0.1);
    EXPECT_EQ(handler_->hint, first) << "a visible bubble stays";
    handler_->OnTimeEnd();
    Frames(static_cast<int>(0.5 / kFrame));
    EXPECT_FALSE(first->IsVisible());

    handler_->ShowTitle("Level 1", 0.5);
    Step(0.6);
    // In preview mode the request for a title is dropped, so there is none even after the time has
    // gone by.
    EXPECT_FALSE(handler_->title);
    handler_->OnDestroy();
    // The handler lets go of its bubble when destroyed, even one that is merely hidden.
    EXPECT_FALSE(handler_->hint);
}

TEST_F(BoardHandlerTest, FollowersCopyTheirParentUntilTheyLeaveBelowTheLevel) {
    Make({});
    zun::ObjectPtr parent = AddSceneObject("Parent");
    zun::ObjectPtr follower = AddSceneObject("Follower");
    handler_->AttachObjectToCopyparentsPosition(follower, parent);
    // The limit itself is still inside: y 1000 is copied and kept, 1000.5 is past it. The follower
    // is then dropped from the list and switched off.
    parent->SetPosition({10, 1000});
    handler_->Update(0.1);
    EXPECT_EQ(follower->GetPosition(), (zun::Vector{10, 1000}));
    EXPECT_EQ(handler_->attached_to_copy_position.size(), 1u) << "y 1000 stays";
    parent->SetPosition({10, 1000.5});
    handler_->Update(0.1);
    EXPECT_TRUE(handler_->attached_to_copy_position.empty());
    EXPECT_FALSE(follower->RenderSwitch().Get());
}

TEST_F(BoardHandlerTest, TheRandomIdleCycleSkipsBusyAndActivatedObjectsAndEndsForGood) {
    Make({});
    AddSceneObject("Lamp");
    zun::ObjectPtr clock_object = AddSceneObject("Clock");
    int lamp = 0;
    int clock = 0;
    // The states are optional and have to exist before an object is registered.
    handler_->objects_states.emplace();
    // With min and max equal, the random period is exactly 1 s, which makes the steps below
    // predictable.
    handler_->RegisterObjectsIdleStates(IdlePeriod{.min = 1, .max = 1});
    handler_->RegisterObjectIdleState(
        "Lamp", [&](zun::Object&) { ++lamp; }, true);
    handler_->RegisterObjectIdleState(
        "Clock",
        [&](zun::Object& object) {
            ++clock;
            // The key lies at 100 s, far beyond this test, so the clock counts as busy until the
            // changer is removed by hand.
            object.AddComponent<zun::KeyChanger>("Busy")->SetKey({.time = 100, .alpha = 1.0});
        },
        true);
    (*handler_->objects_states)["Lamp"]->action_triggered = true;
    // A changer that has played to its end does not make the clock busy.
    clock_object->AddComponent<zun::KeyChanger>("Done")->SetKey({.time = 0, .alpha = 1.0});
    // Lets the "Done" changer run to its end, since one that has not been updated yet would still
    // count as playing.
    Frames(2);
    // The first round starts at once. The lamp is left out as activated, so the clock is the one
    // object that can be picked.
    handler_->RandomIdleStateStartWithRandomPeriodIteration();
    EXPECT_EQ(clock, 1);
    Step(1.05);
    EXPECT_EQ(clock, 1) << "the clock still runs its animation, and the lamp was activated";
    // The next round, 1 s later, finds no object to start and does not schedule another one.
    EXPECT_TRUE(handler_->timer->GetActions().empty()) << "the cycle ended";
    clock_object->RemoveComponent("Busy");
    // The clock is free again and 3 s would be enough for three rounds, but no timer action is
    // left to start one.
    Step(3);
    EXPECT_EQ(clock, 1) << "for good";
    EXPECT_EQ(lamp, 0);
}

TEST_F(BoardHandlerTest, TheHorizontalOrbSendsTwentyTwoWeavesThatHideAfterFiveSeconds) {
    Make({});
    zun::ObjectPtr orb = zun::Object::Create("Orb");
    orb->AttachTo(*level_object_);
    handler_->OnApplyHLineUnderMouse({512, 300}, orb);
    // The orb is moved by (-3, -1.5) from the point it was given, during the call and not on the
    // next frame.
    EXPECT_EQ(orb->GetPosition(), (zun::Vector{509, 298.5})) << "the first offset shows at once";
    std::vector<zun::ObjectPtr> weaves;
    // The weaves are children of the level, beside the orb, and can be told from the other
    // children by their name alone.
    for (const zun::ObjectPtr& child : level_object_->GetChildren())
        if (child->GetName().find("Weave") != std::string::npos) weaves.push_back(child);
    ASSERT_EQ(weaves.size(), 22u);
    Frames(static_cast<int>(1.0 / kFrame));
    EXPECT_GT(weaves[0]->GetPosition().x, 512 + 300) << "right";
    EXPECT_LT(weaves[6]->GetPosition().x, 512 - 300) << "left, mirrored";
    // The mirroring is on the weave's child, with scale x at -1. The weave's own scale stays
    // positive, so its animated scale is not turned round as well.
    EXPECT_EQ(weaves[6]->GetChildren().front()->GetScale().x, -1);
    EXPECT_GT(weaves[6]->GetScale().x, 0) << "the table's scale offsets keep their direction";
    Step(5.05);
    // Hidden, not removed: after 1 + 5.05 s the weaves are switched off but remain children of the
    // level.
    for (const zun::ObjectPtr& weave : weaves) EXPECT_FALSE(weave->RenderSwitch().Get());

    // An orb handed over loose plays over the level, its weaves beside it.
    zun::ObjectPtr loose = zun::Object::Create("Loose");
    handler_->OnApplyHLineUnderMouse({100, 100}, loose);
    EXPECT_EQ(loose->GetParent(), level_object_.get());
    std::size_t all_weaves = 0;
    for (const zun::ObjectPtr& child : level_object_->GetChildren())
        if (child->GetName().find("Weave") != std::string::npos) ++all_weaves;
    // The 22 hidden weaves of the first orb are still there and are counted with the 22 new ones.
    EXPECT_EQ(all_weaves, 44u);
}

}  // namespace
}  // namespace kits::match3

namespace kits::match3 {
namespace {

// Counts by type, as a changer's name is not known here. The pointer form of the cast gives null
// for other components, which are then passed over.
int CountChangers(const zun::Object& object) {
    int count = 0;
    for (const zun::ComponentPtr& component : object.GetComponents())
        if (dynamic_cast<const zun::KeyChanger*>(component.get())) ++count;
    return count;
}

TEST_F(BoardHandlerTest, ALevelPreviewAsksItsBoardWhoseHandlerAnimatesItAndShowsItsHelp) {
    std::string xml = R"(<Object Script="LevelPreview"><Object Name="Board" Script="PreviewBoard"/>)";
    for (const char* name :
         {"Glow1", "Glow2", "Glow3", "Glow4", "Dust1", "Dust2", "Dust3", "Dust4", "Sparkles1", "Sparkles2"})
        xml += std::string(R"(<Object Name=")") + name + R"("/>)";
    // The four buttons lie under "Anchor", while the glows, dust and sparkles are direct children
    // of the preview.
    xml += R"(<Object Name="Anchor" Position="40 24"><Object Name="Start"/><Object Name="Cancel"/>)";
    xml += R"(<Object Name="Auto"/><Object Name="Help"/></Object></Object>)";
    WriteModel("Test/Preview", xml);
    Make({});
    zun::ObjectPtr preview = zun::CreateObject("Test/Preview");
    preview->AttachTo(Root());
    auto* board = preview->GetChild("Board")->GetScript<PreviewBoard>();
    ASSERT_NE(board, nullptr);
    // The preview finds its board by itself, and both ways must lead to the same script object.
    ASSERT_EQ(preview->GetScript<kits::LevelPreview>()->GetBoard(), board);
    IBoardEH& shown = *board->GetHandler();
    EXPECT_TRUE(shown.is_in_preview_mode);
    zun::Object& glow = *preview->GetChild("Glow1");
    EXPECT_EQ(CountChangers(glow), 1) << "the intro";
    // The board's own update drives the handler's timer.
    Frames(static_cast<int>(2.9 / kFrame));
    // At 2.9 s the intro is still the only changer; at 3.1 s the idle loop has been added next to
    // it.
    EXPECT_EQ(CountChangers(glow), 1);
    Frames(static_cast<int>(0.2 / kFrame));
    EXPECT_EQ(CountChangers(glow), 2) << "the idle loop, 3 s later";

    // 3.1 s + 22 s = 25.1 s, just past the time at which the help appears.
    Frames(static_cast<int>(22 / kFrame));
    ASSERT_TRUE(shown.hint) << "the help bubble, 25 s after the preview was made";
    EXPECT_EQ(shown.hint->GetObject()->GetParent(), preview.get()) << "over the preview, which is the level";
    Frames(static_cast<int>(0.3 / kFrame));
    // A left click anywhere reaches the board's script and hides the bubble.
    board->OnInputEvent({.kind = zun::InputEvent::Kind::MouseDown, .cursor = 0});
    Frames(static_cast<int>(0.4 / kFrame));
    // The bubble is hidden, yet the handler still holds it, so it can be asked here.
    EXPECT_FALSE(shown.hint->IsVisible());

    // A board that no preview shows has no preview to animate.
    EXPECT_THROW(handler_->InitChangers(preview->GetScript<kits::LevelPreview>()->GetButtons()), std::runtime_error);
}

}  // namespace
}  // namespace kits::match3

namespace kits::match3 {
namespace {

// Writes down the callbacks that the stand-in board makes, in order.
class RecordingHandler : public IBoardEH {
public:
    using IBoardEH::IBoardEH;
    // Noted and then passed on, since the caller needs a real answer to go on with the match. The
    // callbacks below that just note their name leave out the base handler's effects.
    bool ProceedMatchRequest(const Match& match) override {
        calls.push_back("ProceedMatchRequest");
        return IBoardEH::ProceedMatchRequest(match);
    }
    void OnCellMatchBefore(CellCoord coord) override {
        calls.push_back("OnCellMatchBefore " + std::to_string(coord.j));
    }
    void OnCellMatch(CellCoord coord) override { calls.push_back("OnCellMatch " + std::to_string(coord.j)); }
    void OnProceedMatch(const Match&, const FallingChips&) override { calls.push_back("OnProceedMatch"); }
    void OnCellNewChip(CellCoord coord) override { calls.push_back("OnCellNewChip " + std::to_string(coord.j)); }
    void OnChipFallDown(CellCoord coord) override { calls.push_back("OnChipFallDown " + std::to_string(coord.j)); }
    void OnLevelResultShown(bool won) override { calls.push_back(won ? "result won" : "result lost"); }
    void OnTimeEnd() override { calls.push_back("OnTimeEnd"); }
    void OnLevelWinConditionFinish(Level& finished, ConditionKind kind, const std::string& first,
                                   const std::string& second) override {
        const auto& conditions = finished.GetWinConditions();
        // Notes whether the condition already carried its finished flag when the call came. The
        // base handler relies on that order. Reads the first condition, so the level must have
        // one.
        calls.push_back(std::string("finished ") + first + (conditions.front()->finished ? " flagged" : ""));
        // Passed on, so the handler's own work at the end of a condition still takes place.
        IBoardEH::OnLevelWinConditionFinish(finished, kind, first, second);
    }
    // One list for all callbacks, so that their order across different kinds can be compared.
    std::vector<std::string> calls;
};

TEST_F(BoardHandlerTest, TheStandInRunsAMatchThroughTheCallbacksAndReportsAConditionOnce) {
    Make({});
    board_->AddCell({0, 0}, "Red");
    board_->AddCell({0, 1}, "Red");
    board_->AddCell({0, 2}, "");
    level_->AddWinCondition({.kind = ConditionKind::CollectChips, .first = "Red", .second = "2"});
    // The runner and the test share this handler, so the test can read the calls after each run.
    auto recording = IBoardEH::Create<RecordingHandler>(IBoardEH::Host{.o = board_, .level = level_});
    BoardRunner runner(board_, level_, recording);
    zun::ObjectPtr panel = zun::Object::Create("ScorePanel");
    zun::ObjectPtr label = zun::Object::Create("PrizeText");
    label->AddComponent<zun::Text>("");
    label->AttachTo(*panel);
    // Hidden before it is attached, so the prize placed inside it is not rendered until the level
    // shows its result.
    panel->SetVisible(false);
    panel->AttachTo(*level_object_);
    recording->SetPrize("Kits/Match3/Items/Ring", "A ring");
    zun::ObjectPtr prize = panel->GetChild("Prize");
    ASSERT_NE(prize, nullptr);
    EXPECT_FALSE(prize->IsRendered()) << "the prize waits for the result";
    EXPECT_EQ(label->GetComponent<zun::Text>()->GetText(), "A ring");
    // Cell (0, 2) has no chip. The match is refused before the first callback, so the list stays
    // empty.
    EXPECT_FALSE(runner.RunMatch(Match{{{0, 1}, {0, 2}}})) << "every matched cell holds a chip";
    EXPECT_TRUE(recording->calls.empty());
    // Two red chips meet the condition's "2" in the first run. The second run matches the same
    // cells again and must bring the callbacks of a match but no second report.
    EXPECT_TRUE(runner.RunMatch(Match{{{0, 0}, {0, 1}}}));
    EXPECT_TRUE(runner.RunMatch(Match{{{0, 0}, {0, 1}}}));
    const std::vector<std::string> one_match = {
        "ProceedMatchRequest", "OnCellMatchBefore 0", "OnCellMatch 0",    "OnCellMatchBefore 1", "OnCellMatch 1",
        "OnProceedMatch",      "OnCellNewChip 0",     "OnChipFallDown 0", "OnCellNewChip 1",     "OnChipFallDown 1"};
    std::vector<std::string> expected = one_match;
    // The last condition finished: the level shows its result once, and the prize with it.
    expected.push_back("finished Red flagged");
    expected.push_back("result won");
    expected.insert(expected.end(), one_match.begin(), one_match.end());
    EXPECT_EQ(recording->calls, expected);
    EXPECT_TRUE(level_->IsResultShown());
    EXPECT_FALSE(level_->IsTimeUpdating()) << "a won level's time stands";
    EXPECT_TRUE(panel->IsRendered());
    EXPECT_TRUE(prize->IsRendered());
    runner.Destroy();
    // An update after Destroy must do no harm.
    runner.Update(1);
}

TEST_F(BoardHandlerTest, TheLevelsTimeCountsDownOnItsDisplayWarnsAndEndsOnce) {
    Make({});
    zun::ObjectPtr display = zun::Object::Create("Timer");
    display->AddComponent<zun::Text>("");
    display->AttachTo(*level_object_);
    auto recording = IBoardEH::Create<RecordingHandler>(IBoardEH::Host{.o = board_, .level = level_});
    BoardRunner runner(board_, level_, recording);
    level_->RestartTime(70.5);
    // The display rounds up: 70.5 s shows as 71 s, or 1:11. After 60 s more, 10.5 s shows as 0:11.
    EXPECT_EQ(display->GetComponent<zun::Text>()->GetText(), "1:11");
    runner.Update(60);
    EXPECT_EQ(display->GetComponent<zun::Text>()->GetText(), "0:11");
    ClearPlayedSounds();
    // Goes from 10.5 to 9.5 s, across the ten-second mark, and the warning has to sound exactly
    // once.
    runner.Update(1);
    EXPECT_EQ(GetPlayedSounds(), std::vector<std::string>{"Level_TimerLow"}) << "at ten seconds left";
    // 30 steps of 0.5 s are 15 s, well past the 9.5 s left. The display must stop at 0:00 and the
    // end be reported once, not on each later update.
    for (int frame = 0; frame < 30; ++frame) runner.Update(0.5);
    EXPECT_EQ(display->GetComponent<zun::Text>()->GetText(), "0:00");
    EXPECT_EQ(std::count(recording->calls.begin(), recording->calls.end(), "OnTimeEnd"), 1);

    // A stopped clock neither counts nor ends.
    level_->RestartTime(1);
    level_->SetTimeUpdating(false);
    runner.Update(5);
    EXPECT_DOUBLE_EQ(level_->GetTimeLeft(), 1);
    // Still 1, from the first run-out: 5 s on a stopped clock with 1 s left add no second end.
    EXPECT_EQ(std::count(recording->calls.begin(), recording->calls.end(), "OnTimeEnd"), 1);
    runner.Destroy();
}

}  // namespace
}  // namespace kits::match3
