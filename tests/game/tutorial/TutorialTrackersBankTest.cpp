/*
 * Plays the tutorials that the bank builds against bare objects standing in the lobby tree under
 * the paths the steps look for. A test makes the objects, starts a tracker, lets frames pass for
 * delays and animations, and taps through the gate, which holds the relay of the running tutorial.
 * The steps mark their progress in the fixture's manager, set as the current one, while arrows,
 * texts and input switches are read off the objects. Besides the normal course, the tests cover
 * late targets, early taps and targets that cannot take a tap, where a tutorial must not leave the
 * player locked in.
 */
#include "game/tutorial/TutorialTrackersBank.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/common/InputGate.h"
#include "game/tutorial/ArrowPointer.h"
#include "game/tutorial/TutorialManager.h"
#include "zun/Fixture.h"
#include "zun/scene/Application.h"
#include "zun/scene/Button.h"

namespace game::tutorial {
namespace {

constexpr const char* kProgress = R"(<Model>
  <Tutorials>
    <Item Id="GameStart"><Steps><Item Step="AttackTutorialBase1" IsComplete="false"/></Steps></Item>
    <Item Id="ExtractorConstruction"><Steps><Item Step="ExtractorBuildStarted" IsComplete="false"/></Steps></Item>
    <Item Id="IslandRolling"><Steps><Item Step="IslandRolled" IsComplete="false"/></Steps></Item>
    <Item Id="LabConstruction" TriggerDependent="true"><Steps><Item Step="LabBuilt" IsComplete="false"/></Steps></Item>
    <Item Id="FinalTutorial" TriggerDependent="true"><Steps><Item Step="FinishedGoodbye" IsComplete="false"/></Steps></Item>
  </Tutorials>
</Model>)";

class TutorialTrackersBankTest : public zun::testing::EngineTest {
protected:
    // The handler and the manager are set globally because the trackers' steps reach them that way
    // and not through the bank's arguments. The manager gets no service but get_tracker, so marks
    // stay in its own model.
    void SetUp() override {
        WriteModel(kTutorialProgressModel, kProgress);
        WriteModel("UI/Tutorial/ArrowPointer", R"(<Object Name="ArrowPointer" Script="ArrowPointer"/>)");
        WriteModel("UI/Common/TutorialText", R"(<Object Name="TutorialText"><Text/></Object>)");
        WriteModel("Texts/English", R"(<Model AttackButtonTutorialText="Attack" GoToBuildMenuTutorialText="Build"
            BuildExtractorTutorialText="Extractor" PlaceExtractorTutorialText="Place" TutorialIsFinished="Done"
            BuildBaseText="Base" ResourcesText="Liquids" EnergyText="Power" AttackText="Attack" BattleScoreText="Score"/>)");
        App();
        lobby_ = Attached("Lobby");
        gate_ = std::make_shared<InputHandler>();
        SetInputHandler(gate_);
        manager_ = std::make_shared<TutorialManager>(
            lobby_.get(), TutorialManager::Services{
                              .get_tracker =
                                  [this](const std::string& id, zun::Object* lobby) {
                                      return TutorialTrackersBank(lobby, access_).GetTutorialTrackerFor(id);
                                  },
                          });
        SetTutorialManager(manager_);
    }
    void TearDown() override {
        // The globals are cleared while the engine still stands, since the manager and the relay
        // in the gate refer to the lobby and its objects.
        SetTutorialManager(nullptr);
        SetInputHandler(nullptr);
        EngineTest::TearDown();
    }
    // Makes the objects of a path under the lobby, those on the way included.
    zun::ObjectPtr Path(const std::string& path) {
        // Walks the path name by name, cutting at each "->" and stepping over its two characters.
        // An existing child is reused, so two paths with a common beginning share those objects,
        // and asking for the same path again returns the same object.
        zun::ObjectPtr parent = lobby_;
        std::size_t start = 0;
        while (true) {
            const std::size_t end = path.find("->", start);
            const std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
            zun::ObjectPtr child = parent->GetChild(name);
            if (!child) child = Attached(name, parent.get());
            parent = child;
            if (end == std::string::npos) return parent;
            start = end + 2;
        }
    }
    std::shared_ptr<TutorialTracker> Start(const std::string& id) {
        // Takes the tracker straight from the bank and not through the manager, so its completion
        // is counted here. The bank is given access_, so a test that needs a hook in it sets that
        // hook before calling this.
        auto tracker = TutorialTrackersBank(lobby_.get(), access_).GetTutorialTrackerFor(id);
        tracker->SetOnComplete([this] { ++completions_; });
        tracker->Start();
        return tracker;
    }
    bool Gate(const zun::ObjectPtr& object) { return gate_->AllowsInput(object.get()); }

    static constexpr const char* kSquad =
        "ScreenContainer->EnemyBase->BaseUI->BattlePanel->SquadButtonsContainer->SquadButton";
    static constexpr const char* kBuildButton = "ScreenContainer->HomeBase->HomeControllers->BuildMenuButton";
    static constexpr const char* kCard =
        "ScreenContainer->HomeBase->BaseUI->BuildMenu->ScrollContainer->Container->ExtractorBlue";

    zun::ObjectPtr lobby_;
    std::shared_ptr<InputHandler> gate_;
    std::shared_ptr<TutorialManager> manager_;
    TutorialBaseAccess access_;
    int completions_ = 0;
};

TEST_F(TutorialTrackersBankTest, TheArrowSwingsAlongItsLeanAndOneBounceRunsAtATime) {
    zun::ObjectPtr arrow = zun::CreateObject(ArrowPointer::kModel);
    ASSERT_NE(arrow, nullptr);
    arrow->AttachTo(Root());
    auto* pointer = arrow->GetScript<ArrowPointer>();
    ASSERT_NE(pointer, nullptr);
    pointer->BounceTowards({10, 10}, 100);
    pointer->BounceTowards({0, 0}, 100);
    int bounces = 0;
    // A removed component may still be listed, so those marked as removed are not counted.
    for (const zun::ComponentPtr& component : arrow->GetComponents())
        if (component->GetName() == ArrowPointer::kBounceAnimation && !component->IsRemoved()) ++bounces;
    EXPECT_EQ(bounces, 1);
    // From 100 to 200 away along (sin -35°, cos -35°), up and to the right of the point, 1.3 s a swing.
    double nearest = 1e9, farthest = 0;
    // 78 frames at 60 a second make 1.3 s, one whole swing. The second call's point is the origin,
    // so the position is itself the offset: at distance 100 it is about (57.4, -81.9), and 57.4 /
    // 81.9 is tan 35°. Had the first bounce towards (10, 10) lived on, this ratio would be off.
    for (int frame = 0; frame < 78; ++frame) {
        Frames(1);
        const zun::Vector at = arrow->GetPosition();
        EXPECT_GT(at.x, 0);
        EXPECT_LT(at.y, 0);
        EXPECT_NEAR(at.x / -at.y, std::tan(35 * 3.14159265358979 / 180), 1e-6);
        nearest = std::min(nearest, std::hypot(at.x, at.y));
        farthest = std::max(farthest, std::hypot(at.x, at.y));
        EXPECT_EQ(arrow->GetAngle(), 0);
    }
    // The tolerance of 1 is there because frames sample the swing and may miss its exact ends.
    EXPECT_NEAR(nearest, 100, 1);
    EXPECT_NEAR(farthest, 200, 1);
}

TEST(MoveClearOfTest, ATextLeavesTheArrowsBounceByTheShortestWayThatStaysOnTheScreen) {
    const zun::Rect screen{0, 0, 1000, 800};
    const zun::Rect arrow{400, 300, 100, 200};
    struct Case {
        zun::Rect text;
        zun::Vector move;
    };
    // With the gap of 10 the arrow takes up x 390 to 510 and y 290 to 510. The second text starts
    // at x 480, so 510 - 480 = 30 to the right clears it. The sixth would need 410 - 390 = 20 to
    // the left, but that puts it at x -10, so it goes up by 400 - 290 = 110. The seventh leaves
    // the screen whichever way it goes and takes the least, 510 - 420 = 90.
    const Case cases[] = {
        {{600, 300, 200, 50}, {0, 0}},     // clear already, the gap included
        {{480, 350, 200, 50}, {30, 0}},    // its left end on the arrow: to the right
        {{250, 350, 180, 50}, {-40, 0}},   // its right end on the arrow: to the left
        {{300, 280, 300, 40}, {0, -30}},   // across the arrow's top: up
        {{300, 480, 300, 40}, {0, 30}},    // across its foot: down
        {{10, 300, 400, 100}, {0, -110}},  // the shortest way, left, would leave the screen: up
        {{420, 20, 560, 400}, {90, 0}},    // no way stays on the screen: the shortest
        {{820, 300, 200, 300}, {0, 0}},    // beside it, off the screen's edge: not the arrow's business
    };
    for (const Case& c : cases) {
        const zun::Vector move = MoveClearOf(c.text, arrow, screen, 10);
        EXPECT_DOUBLE_EQ(move.x, c.move.x) << c.text.x << "," << c.text.y;
        EXPECT_DOUBLE_EQ(move.y, c.move.y) << c.text.x << "," << c.text.y;
    }
}

TEST_F(TutorialTrackersBankTest, TheSquadButtonIsLookedForUntilItComesAndAnEarlyPressLeavesNothingBehind) {
    // The battle panel is late: the arrow comes with the button, however long after 1.5 s.
    Start("GameStart");
    // The test keeps no hold on the tracker, and the 2.5 s that pass are well beyond the arrow's
    // delay: the search must go on regardless.
    Frames(150);
    zun::ObjectPtr button = Path(kSquad);
    Frames(2);
    EXPECT_NE(button->GetChild(ArrowPointer::kObjectName), nullptr);
    EXPECT_NE(button->GetChild("TutorialText"), nullptr);

    // Pressed before its arrow came: the step ends at once, and no arrow or text turns up later.
    auto again = Start("GameStart");
    zun::ObjectPtr other = Path("Other");
    EXPECT_FALSE(Gate(other));
    EXPECT_TRUE(Gate(button));
    // Checked before any frame has run: the accepted tap alone has moved the tracker on.
    EXPECT_EQ(again->GetCurrentIndex(), 2u);
    EXPECT_FALSE(button->RenderSwitch().Get());
    // Long enough for a delayed arrow to show up if the tap had failed to cancel it.
    Frames(200);
    int arrows = 0;
    for (const zun::ObjectPtr& child : button->GetChildren())
        if (child->GetName() == ArrowPointer::kObjectName) ++arrows;
    EXPECT_EQ(arrows, 1);  // the first run's only
}

TEST_F(TutorialTrackersBankTest, AStepWhoseTargetCannotTakeTheTapEndsTheTutorialAsItsLastStepWould) {
    struct Case {
        const char* name;
        bool greyed;
    };
    for (const Case& test : {Case{"greyed card", true}, Case{"no select menu", false}}) {
        SCOPED_TRACE(test.name);
        completions_ = 0;
        // Drops the last round's objects, so Path makes new ones without the "NotAvailable" mark
        // or leftover arrows.
        lobby_->DetachChildren();
        zun::ObjectPtr button = Path(kBuildButton);
        zun::ObjectPtr card = Path(kCard);
        // This object under the card is what makes it greyed; it has to be there before the step
        // that points at the card is entered.
        if (test.greyed) Path(std::string(kCard) + "->Card->NotAvailable");
        auto tracker = Start("ExtractorConstruction");
        ASSERT_NE(gate_->GetInputRelay(), nullptr);
        EXPECT_TRUE(Gate(button));
        Frames(1);
        if (!test.greyed) {
            EXPECT_NE(card->GetChild(ArrowPointer::kObjectName), nullptr);
            EXPECT_TRUE(Gate(card));
            // After 1 s the step still waits for the select menu; 1.5 s more and it has given up.
            // The greyed card needs no such wait, as one frame after the button's tap the tutorial
            // is already over.
            Frames(60);
            EXPECT_EQ(completions_, 0);  // the select menu may still come
            Frames(90);
        }
        EXPECT_EQ(completions_, 1);
        EXPECT_TRUE(tracker->IsComplete());
        // Ending early has to do all that the last step would: remove the relay, mark the progress
        // and clear the arrows. A relay left behind would go on refusing the player's input.
        EXPECT_EQ(gate_->GetInputRelay(), nullptr);
        EXPECT_TRUE(manager_->IsTutorialComplete("ExtractorConstruction"));
        EXPECT_EQ(button->GetChild(ArrowPointer::kObjectName), nullptr);
        EXPECT_EQ(card->GetChild(ArrowPointer::kObjectName), nullptr);
        // Takes the mark back, or the next round would find the tutorial complete whether or not
        // it had marked it itself.
        manager_->SetStep("ExtractorConstruction", "ExtractorBuildStarted", false);
    }
}

TEST_F(TutorialTrackersBankTest, TheLabTutorialBegunOverAnOpenBuildMenuLeadsOnFromItsArmyTab) {
    // The button exists beside the open menu, so its lack of an arrow below shows a choice and not
    // just a failed search.
    zun::ObjectPtr button = Path(kBuildButton);
    zun::ObjectPtr army = Path("ScreenContainer->HomeBase->BaseUI->BuildMenu->Army");
    zun::ObjectPtr background = Path("ScreenContainer->HomeBase->BaseUI->BuildMenu->Background");
    auto tracker = Start("LabConstruction");
    Frames(1);
    // The menu covers its button: the arrow is on the army tab, which takes the tap, as the button would.
    EXPECT_EQ(button->GetChild(ArrowPointer::kObjectName), nullptr);
    EXPECT_NE(army->GetChild(ArrowPointer::kObjectName), nullptr);
    EXPECT_FALSE(Gate(background));
    // Steps are compared by identity, so the first is kept to hold against the one current after
    // the tap.
    const auto first = tracker->GetCurrentStep();
    EXPECT_TRUE(Gate(army));
    Frames(1);
    EXPECT_NE(tracker->GetCurrentStep(), first) << "the tap on the tab went on to the next step";
}

TEST_F(TutorialTrackersBankTest, TheIslandButtonsStepHoldsTheFieldFromItsEntryAndTheRollCannotBeLeft) {
    std::vector<bool> field;
    // Records each switch of the field's input, so the order and number of calls can be checked,
    // not just the last state.
    access_.set_base_field_input = [&field](zun::Object&, bool allowed) { field.push_back(allowed); };
    zun::ObjectPtr hq = Path("ScreenContainer->HomeBase->HQ");
    zun::ObjectPtr rolling = Path("ScreenContainer->HomeBase->BaseUI->SelectedUnitInterface->Container->RollingUI");
    zun::ObjectPtr roll = Path("ScreenContainer->HomeBase->BaseUI->IslandRolling->RollButton");
    zun::ObjectPtr close = Path("ScreenContainer->HomeBase->BaseUI->IslandRolling->CloseButton");
    auto tracker = Start("IslandRolling");
    // An object without a unit script is no headquarters.
    EXPECT_FALSE(Gate(hq));
    // The first step accepts only a headquarters, which a bare object cannot be, so the test moves
    // past it by hand. The field is closed as the second step is entered, before a frame has run
    // and before its arrow is due.
    tracker->MoveToNextStep();
    EXPECT_EQ(field, std::vector<bool>{false});
    // The button pressed within the 0.1 s: no arrow comes later, and the field is given back.
    EXPECT_TRUE(Gate(rolling));
    EXPECT_EQ(field, (std::vector<bool>{false, true}));
    // Half a second, well past the 0.1 s delay: the arrow belongs to the roll button now, and the
    // close button is refused so that the roll cannot be left.
    Frames(30);
    EXPECT_EQ(rolling->GetChild(ArrowPointer::kObjectName), nullptr);
    EXPECT_NE(roll->GetChild(ArrowPointer::kObjectName), nullptr);
    EXPECT_FALSE(Gate(close));

    // At the islands' limit the roll ends with a disabled "Add": the tutorial ends, and the screen can be closed.
    zun::ObjectPtr add = Path("ScreenContainer->HomeBase->BaseUI->IslandRolling->AddButton");
    // Disabled and still hidden: while it is hidden the roll counts as running, so 10 frames bring
    // no completion. Once it is visible the step finds that it cannot be tapped and ends the
    // tutorial instead of pointing at it.
    add->AddComponent<zun::Button>("")->SetEnabled(false);
    add->SetVisible(false);
    EXPECT_TRUE(Gate(roll));
    Frames(10);
    EXPECT_EQ(completions_, 0);
    add->SetVisible(true);
    Frames(2);
    EXPECT_EQ(completions_, 1);
    EXPECT_EQ(gate_->GetInputRelay(), nullptr);
    EXPECT_TRUE(manager_->IsTutorialComplete("IslandRolling"));
    EXPECT_EQ(add->GetChild(ArrowPointer::kObjectName), nullptr);
    EXPECT_TRUE(Gate(close));
}

TEST_F(TutorialTrackersBankTest, TheTourTurnsItsPagesOnlyOnceShownAndLeavesEveryControlAsItStood) {
    WriteModel("UI/Common/WorldSpaceUI/Background/Fade",
               R"(<Object><Rectangle Rect="-1024 -768 2048 1536"/></Object>)");
    struct Control {
        const char* path;
        zun::Vector home;
    };
    // The controls the tour takes hold of, each at a place of its own so that a mix-up on the way
    // back would show. The order matters: the pages below refer to index 0 and index 1.
    const std::vector<Control> moved = {
        {"ScreenContainer->HomeBase->HomeControllers->BuildMenuButton", {1500, 1400}},
        {"ScreenContainer->HomeBase->HomeControllers->BattleButton", {1800, 1400}},
        {"HUDContainer->HUD->ResourcesContainer->RedLiquid", {900, 60}},
        {"HUDContainer->HUD->ResourcesContainer->GreenLiquid", {1200, 60}},
        {"HUDContainer->HUD->ResourcesContainer->BlueLiquid", {1500, 60}},
        {"HUDContainer->HUD->ResourcesContainer->Gem", {700, 60}},
        {"HUDContainer->HUD->ResourcesContainer->Power", {1800, 60}},
        {"HUDContainer->HUD->CommonContainer->BattleScore", {300, 120}},
    };
    // Controls the tour does not bring to the middle; they too must end up in place, opaque and
    // taking input.
    const std::vector<Control> kept = {
        {"HUDContainer->HUD->CommonContainer->PlayerName", {300, 60}},
        {"ScreenContainer->HomeBase->HomeControllers->PanToHovercraftButton", {400, 1400}},
    };
    for (const Control& control : moved) Path(control.path)->SetGlobalPosition(control.home);
    for (const Control& control : kept) Path(control.path)->SetGlobalPosition(control.home);
    zun::ObjectPtr container = Path("ScreenContainer->HomeBase->HomeControllers->TutorialFadeContainer");
    int finished = 0;
    manager_->SetOnFinishTutorial([&finished] { ++finished; });

    Start("FinalTutorial");
    zun::ObjectPtr backdrop = container->GetChild("FinalTutorialBG");
    ASSERT_TRUE(backdrop);
    for (const Control& control : moved) EXPECT_FALSE(Path(control.path)->InputSwitch().Get()) << control.path;
    // The build menu button is refused meanwhile: only the backdrop turns pages.
    EXPECT_FALSE(Gate(Path(moved[0].path)));
    const zun::Vector centre = zun::Application::GetScreenOriginalSize() / 2;
    // The place where a page shows its control, 100 below the middle of the screen, as y grows
    // downwards.
    const zun::Vector control_anchor = centre + zun::Vector{0, 100};
    for (int page = 1; page <= 6; ++page) {
        SCOPED_TRACE(page);
        // The page's text still fades in (page 1 waits for the veil first): the backdrop does not listen yet.
        Frames(page == 1 ? 90 : 30);
        EXPECT_FALSE(backdrop->InputSwitch().Get());
        Frames(40);
        EXPECT_TRUE(backdrop->InputSwitch().Get());
        if (page == 2) {
            EXPECT_EQ(Path(moved[0].path)->GetGlobalPosition(), control_anchor);
        }
        if (page == 5) {
            EXPECT_EQ(Path(moved[1].path)->GetGlobalPosition(), control_anchor);
        }
        // The tap turns the page and must switch the backdrop off in the same call, or a quick
        // second tap would skip a page unread. After page 6 there is no next page, so the switch
        // is not checked there.
        EXPECT_TRUE(Gate(backdrop));
        if (page < 6) {
            EXPECT_FALSE(backdrop->InputSwitch().Get());
        }
    }
    // The finish is reported once, at the tap on the last page and before the closing animation
    // has run.
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(manager_->IsTutorialComplete("FinalTutorial"));
    EXPECT_EQ(gate_->GetInputRelay(), nullptr);
    // Gives the backdrop time to go and the controls time to return before they are compared.
    Frames(70);
    EXPECT_FALSE(container->GetChild("FinalTutorialBG"));
    for (const std::vector<Control>* list : {&moved, &kept}) {
        for (const Control& control : *list) {
            zun::ObjectPtr object = Path(control.path);
            // Compared exactly, so a control has to be set back to its stored place; an animation
            // that merely ends close to it would fail.
            EXPECT_EQ(object->GetGlobalPosition(), control.home) << control.path;
            EXPECT_DOUBLE_EQ(object->GetAlpha(), 1) << control.path;
            EXPECT_TRUE(object->InputSwitch().Get()) << control.path;
        }
    }
}

}  // namespace
}  // namespace game::tutorial
