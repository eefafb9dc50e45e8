/*
 * Plays the small quest through clicks and direct calls, and checks what the scene, the inventory
 * and the saved record hold afterwards. A typical test calls Start, registers triggers, close-ups
 * or tools on the scene script, clicks objects by path and runs frames until delayed effects are
 * over. Save locks run through many of the tests: while one is held, saving, scene moves and the
 * closing of a close-up wait, so an empty lock list at the end shows that an action has fully
 * finished. Global settings and the cheat level are set before the quest is started.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuestFixture.h"
#include "kits/quest/QuestSettings.h"
#include "toolbox/VisibilityPolicies.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Rectangle.h"

namespace kits::testing {
namespace {

// Needs a started quest whose inventory script implements IInventory, since the cast result is
// dereferenced unchecked.
IInventory& Inventory(IQuest& quest) {
    return *dynamic_cast<IInventory*>(quest.GetInventory()->GetScript());
}

TEST_F(QuestTest, SaveLocksHoldSavingAndAWaitingMoveUntilTheLastIsReleased) {
    Start();
    IQuest& quest = Quest();
    zun::DataStorage& record = *quest.GetObjectRef().GetModel()->GetData();
    EXPECT_EQ(record.Get("CurrentScene"), "S/A");
    EXPECT_FALSE(record.Has("PreviousScene"));

    // Two locks are taken so that the test can tell "a lock was released" from "no lock is left".
    // The save request and the move below are both made while the two are held.
    SaveLock first = quest.DelaySaving();
    SaveLock second = quest.DelaySaving();
    EXPECT_NE(first, second);
    record.Set("Marker", "kept");
    quest.SaveRequest();
    QuestScene::MoveToScene("S/B");
    // Saved flushes the profile before reading, so a missing Marker means the quest held the save
    // back, not that the profile had yet to write it.
    EXPECT_EQ(Saved("Quest/Quest").find("Marker"), std::string::npos);
    EXPECT_EQ(quest.GetScene()->GetModelPath(), "S/A");

    // In the other order than taken: the first release saves nothing and moves nowhere.
    first.Release();
    EXPECT_EQ(Saved("Quest/Quest").find("Marker"), std::string::npos);
    EXPECT_EQ(quest.GetScene()->GetModelPath(), "S/A");
    second.Release();
    // Releasing the same lock twice must do no harm; the checks below expect one move, from S/A to
    // S/B, and no lock left.
    second.Release();
    EXPECT_NE(Saved("Quest/Quest").find("Marker"), std::string::npos);
    EXPECT_EQ(quest.GetScene()->GetModelPath(), "S/B");
    EXPECT_EQ(record.Get("PreviousScene"), "S/A");
    EXPECT_EQ(record.Get("CurrentScene"), "S/B");
    EXPECT_TRUE(quest.GetSaveLocks().empty());
}

TEST_F(QuestTest, WithSavesOnlyOnTransitionsAPlainRequestSavesNothing) {
    // Set before Start, so the quest runs under this setting from its first frame.
    GetQuestSettings().save_only_on_scene_transition = true;
    Start();
    IQuest& quest = Quest();
    EXPECT_FALSE(quest.IsSavingAllowed());
    quest.GetObjectRef().GetModel()->GetData()->Set("Marker", "kept");
    quest.SaveRequest();
    EXPECT_EQ(Saved("Quest/Quest").find("Marker"), std::string::npos);
    // The move saves the whole record, so the Marker that the plain request left unsaved now
    // reaches the profile. Saving is disallowed again once the move is over.
    quest.MoveToScene("S/B");
    EXPECT_NE(Saved("Quest/Quest").find("Marker"), std::string::npos);
    EXPECT_FALSE(quest.IsSavingAllowed());
}

TEST_F(QuestTest, AFoundAndAppliedToolAndAClosedUpChestStayDoneOverARestart) {
    Start();
    PlainQuestScene& scene = SceneScript();
    zun::ObjectPtr key = Child("Key");
    // The action captures the pointer by value, so the key object outlives its own detaching and
    // can still be asked whether it is on the scene.
    scene.SetToolFinding("Key", *key, [key] { key->Detach(); });
    zun::ObjectPtr zoom = Child("Zoom");
    scene.SetZoom("Box", zoom.get(), Child("Opener").get());
    scene.SetToolApplying("Key", {Child("Zoom->Lock").get()}, [](zun::Object& lock) { lock.Detach(); });
    zun::Object& fade = *QuestScene::GetFade();

    Click("Key");
    EXPECT_TRUE(Quest().HasTool("Key"));
    EXPECT_FALSE(key->IsOnScene());
    Click("Opener");
    EXPECT_TRUE(scene.IsZoomVisible("Box"));
    EXPECT_TRUE(fade.IsRendered());
    EXPECT_TRUE(zoom->GetModel()->GetData()->GetBool("Visited"));
    // The tool has to be picked first: a click on a target without it applies nothing.
    Inventory(Quest()).PickToolRequest("Key");
    Click("Zoom->Lock");
    // The last trigger inside went: the close-up closed, left the scene with its opener, and took the fade along.
    EXPECT_FALSE(scene.IsZoomVisible("Box"));
    EXPECT_FALSE(zoom->IsOnScene());
    EXPECT_FALSE(Child("Opener"));
    EXPECT_FALSE(fade.IsRendered());
    // Applying a tool doesn't take it away at once. It is still held right after the click and
    // gone within the next eight frames, and the locks have gone with it.
    EXPECT_TRUE(Quest().HasTool("Key"));
    Frames(8);
    EXPECT_FALSE(Quest().HasTool("Key"));
    EXPECT_TRUE(Quest().GetSaveLocks().empty());

    // From here on key, zoom, scene and fade belong to the application that ended, so everything
    // below is looked up anew through Quest and Child.
    Restart();
    EXPECT_EQ(Quest().GetScene()->GetModelPath(), "S/A");
    EXPECT_FALSE(Child("Key"));
    EXPECT_FALSE(Child("Zoom"));
    EXPECT_FALSE(Child("Opener"));
    // Opener2 was never used, so its presence shows that the restart removes only what was done,
    // not every box of the scene.
    EXPECT_TRUE(Child("Opener2"));
    zun::DataPtr applied = Quest().GetObjectRef().GetModel()->GetData()->GetData("AppliedTools");
    ASSERT_TRUE(applied);
    EXPECT_TRUE(applied->HasData("Key"));
}

TEST_F(QuestTest, AFadeClickClosesTheCloseUpOpenedLastOfThoseStillOpen) {
    Start();
    PlainQuestScene& scene = SceneScript();
    scene.SetZoom("One", Child("Zoom").get(), Child("Opener").get());
    scene.SetZoom("Two", Child("Zoom2").get(), Child("Opener2").get());
    zun::Object& fade = *QuestScene::GetFade();
    // This is 492 left of and 364 above the centre. The leftmost box ends 320 left of it, so the
    // click can meet only the fade.
    const zun::Vector on_fade{20, 20};

    // After One opens, Two opens and Two closes, the last opened of those still open is One. The
    // fade must stay for it and a click on the fade must close it, though Two was opened later.
    scene.SetZoomVisible("One", true);
    scene.SetZoomVisible("Two", true);
    scene.SetZoomVisible("Two", false);
    EXPECT_TRUE(fade.IsRendered());
    // While a save lock is held the fade takes no such click.
    SaveLock held = Quest().DelaySaving();
    ClickAt(on_fade);
    EXPECT_TRUE(scene.IsZoomVisible("One"));
    held.Release();
    ClickAt(on_fade);
    EXPECT_FALSE(scene.IsZoomVisible("One"));
    EXPECT_FALSE(fade.IsRendered());

    int finished = 0;
    // Hiding a close-up that is already hidden still calls the finishing function, and does so at
    // once: no frame runs before the count is checked.
    scene.SetZoomVisible("One", false, [&] { ++finished; });
    EXPECT_EQ(finished, 1);
}

TEST_F(QuestTest, AReversedFadeOfACloseUpLetsGoOfItsLocks) {
    Start();
    PlainQuestScene& scene = SceneScript();
    // A gradual change leaves time to ask for closing while the opening is still under way, which
    // an instant one would not.
    scene.SetZoomVisibilityChangePolicy(std::make_shared<toolbox::VisibilityChangePolicies::ChangeAlpha>(0, 1, 0.5));
    scene.SetZoom("One", Child("Zoom").get(), nullptr);
    scene.SetZoomVisible("One", true);
    // While the fade runs it holds one save lock and the quest takes no input.
    EXPECT_EQ(Quest().GetSaveLocks().size(), 1U);
    EXPECT_FALSE(Quest().GetObjectRef().IsInputEnabled());
    // Six frames leave the opening unfinished, so the next call reverses it. The sixty after that
    // are enough for the reversed fade to end, and then neither direction may leave a lock or
    // disabled input behind.
    Frames(6);
    scene.SetZoomVisible("One", false);
    Frames(60);
    EXPECT_TRUE(Quest().GetSaveLocks().empty());
    EXPECT_TRUE(Quest().GetObjectRef().IsInputEnabled());
    EXPECT_EQ(Child("Zoom")->GetAlpha(), 0);
}

TEST_F(QuestTest, ACloseUpClosesItselfOnlyWhenItsLastTriggerWentAndItsModelAllows) {
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        // The second case needs a fresh profile: in the first the close-up left the scene, and on
        // the same profile it would be missing after the reload, so the assertion on zoom would
        // fail.
        if (quest_)
            StartOver();
        else
            Start();
        PlainQuestScene& scene = SceneScript();
        zun::ObjectPtr zoom = Child("Zoom");
        ASSERT_TRUE(zoom);
        zoom->GetModel()->GetData()->Set("AutomaticDetachingAllowed", allowed);
        scene.SetZoom("Box", zoom.get(), Child("Opener").get());
        // A bare true leaves the trigger counted: the close-up stays open.
        scene.SetTrigger(*Child("Zoom->Latch"), [](zun::Object&) { return true; });
        // Unlike the action on Latch, this one removes its own trigger before it returns true.
        // That leaves nothing more to do inside, and the close-up decides during this very click
        // whether to close.
        scene.SetTrigger(*Child("Zoom->Lock"), [&scene](zun::Object& lock) {
            scene.SetTrigger(lock, {});
            return true;
        });
        Click("Opener");
        Click("Zoom->Latch");
        EXPECT_TRUE(scene.IsZoomVisible("Box"));
        Click("Zoom->Lock");
        // With closing allowed the close-up is hidden and off the scene; with it forbidden it
        // stays visible and in place. It remains registered either way, so the number of roots is
        // 1 in both cases.
        EXPECT_EQ(scene.IsZoomVisible("Box"), !allowed);
        EXPECT_EQ(zoom->IsOnScene(), !allowed);
        EXPECT_EQ(scene.GetZoomRoots().size(), 1U);
        EXPECT_TRUE(Quest().GetSaveLocks().empty());
    }
}

TEST_F(QuestTest, ACloseUpWaitsForTheLockOfItsLastActionAndADetacherCountsDown) {
    Start();
    PlainQuestScene& scene = SceneScript();
    scene.SetZoom("One", Child("Zoom").get(), Child("Opener").get());
    // The action keeps a lock of its own, as a found tool's information window does.
    SaveLock window;
    // The lock is stored in a variable of the test, which outlives the action, so the wait ends
    // when the test releases it and not when the click is over.
    scene.SetTrigger(*Child("Zoom->Lock"), [&](zun::Object& lock) {
        window = QuestScene::DelaySaving();
        scene.SetTrigger(lock, {});
        return true;
    });
    Click("Opener");
    Click("Zoom->Lock");
    // Its opener goes at once; the closing waits.
    EXPECT_TRUE(scene.IsZoomVisible("One"));
    EXPECT_FALSE(Child("Opener"));
    // The release itself closes the close-up and takes it off the scene; no frame is run before
    // the checks.
    window.Release();
    EXPECT_FALSE(scene.IsZoomVisible("One"));
    EXPECT_FALSE(Child("Zoom"));
    EXPECT_TRUE(Quest().GetSaveLocks().empty());

    scene.SetZoom("Two", Child("Zoom2").get(), Child("Opener2").get());
    scene.SetZoomVisible("Two", true);
    // The detacher is made for two calls: the first leaves the close-up open and the second closes
    // and detaches it, without any click or used-up trigger.
    std::shared_ptr<toolbox::DelayedFunction> detacher = scene.GetZoomDetacher("Two", 2);
    detacher->CallRequest();
    EXPECT_TRUE(scene.IsZoomVisible("Two"));
    detacher->CallRequest();
    EXPECT_FALSE(Child("Zoom2"));
    EXPECT_FALSE(QuestScene::GetFade()->IsRendered());
    EXPECT_EQ(scene.GetZoomRoots().size(), 1U);  // "One" stays registered after closing itself
    // Here the opener stays on the scene and only stops being a trigger, whereas the opener of
    // "One" left the scene altogether.
    EXPECT_FALSE(scene.IsTrigger(*Child("Opener2")));
}

TEST_F(QuestTest, ToolsLastTheirApplicationsAndRecordTheirTargets) {
    Start();
    PlainQuestScene& scene = SceneScript();
    zun::DataStorage& inventory = *App().GetModelManager().GetModel("Inventory")->GetData();
    zun::DataStorage& record = *Quest().GetObjectRef().GetModel()->GetData();

    // A saw of three applications on its only target: two left, and it stays.
    Quest().AddTool("Saw");
    scene.SetToolApplying("Saw", {Child("Key").get()});
    Inventory(Quest()).PickToolRequest("Saw");
    Click("Key");
    Frames(8);
    // The saw's model gives it three applications and one was spent, so the inventory's record
    // holds 3 - 1 = 2.
    EXPECT_EQ(inventory.GetInt("Saw_applies_left"), 2);
    EXPECT_TRUE(Quest().HasTool("Saw"));
    // The target list is written only for a tool with several targets; a single one leaves the
    // tool's entry without it.
    EXPECT_FALSE(record.GetData("AppliedTools")->GetData("Saw")->Has("Targets"));

    // A key of one application on two targets goes 0.1 s after the second, with both targets recorded.
    Quest().AddTool("Key");
    std::vector<std::string> clicked;
    // A null target is skipped, so the key has two targets here. The empty function is the action
    // for a proper application; the last one hears of clicks on a target while no tool is picked.
    scene.SetToolApplying("Key", {Child("Apple").get(), nullptr, Child("Basket").get()}, {},
                          [&](zun::Object& target) { clicked.push_back(target.GetName()); });
    Click("Apple");
    EXPECT_EQ(clicked, std::vector<std::string>{});  // another tool is picked: nothing
    // The saw is still picked from the first part. Once it is put away, the same click on Apple
    // reaches the function, and Apple stays a trigger because nothing was applied.
    Inventory(Quest()).DropTool(false);
    Click("Apple");
    EXPECT_EQ(clicked, std::vector<std::string>{"Apple"});
    EXPECT_TRUE(scene.IsTrigger(*Child("Apple")));
    Inventory(Quest()).PickToolRequest("Key");
    Click("Apple");
    // One target of two is done. The eight frames are the same wait that removes a used-up tool,
    // so still having the key here shows that it waits for Basket.
    Frames(8);
    EXPECT_TRUE(Quest().HasTool("Key"));
    Click("Basket");
    EXPECT_TRUE(Quest().HasTool("Key"));
    Frames(8);
    EXPECT_FALSE(Quest().HasTool("Key"));
    EXPECT_EQ(record.GetData("AppliedTools")->GetData("Key")->GetValueArray("Targets"),
              (std::vector<std::string>{"Apple", "Basket"}));
    EXPECT_TRUE(scene.GetToolTargets().empty());
}

TEST_F(QuestTest, ADraggedObjectFliesBackAndTakesNoPickUntilItHasLanded) {
    Start();
    PlainQuestScene& scene = SceneScript();
    zun::ObjectPtr apple = Child("Apple");
    // Home is kept as a local position and compared with GetPosition, while clicks and the cursor
    // are checked against global positions.
    const zun::Vector home = apple->GetPosition();
    std::vector<std::string> calls;
    scene.SetObjectDragging(
        *apple, *Child("Basket"), [&] { calls.push_back("pick"); }, [&] { calls.push_back("proper"); },
        [&] { calls.push_back("wrong"); }, [&] { calls.push_back("landed"); });

    zun::InputSystem& input = App().GetInputSystem();
    auto move_to = [&](zun::Vector point) {
        input.Push({.kind = zun::InputEvent::Kind::MouseMove, .position = point});
        Frames(1);
    };
    // A drag goes from click to click, not by holding the button: this click's release has already
    // been sent, and the apple is still being dragged.
    Click("Apple");
    EXPECT_TRUE(scene.IsDragging());
    move_to(kCentre + zun::Vector(0, 300));
    const zun::Vector beside = kCentre + zun::Vector{0, 300};
    // The apple was picked at its middle, so its position equals the cursor's: (512, 384) plus (0,
    // 300) gives (512, 684).
    EXPECT_EQ(apple->GetGlobalPosition(), beside);
    ClickAt(beside);
    EXPECT_FALSE(scene.IsDragging());
    // Three frames put the apple on its way but not yet home, and the next click aims at wherever
    // it is by then.
    Frames(3);
    // Picked again on its way back: ignored, so that it still lands at home.
    ClickAt(apple->GetGlobalPosition());
    EXPECT_FALSE(scene.IsDragging());
    Frames(30);
    EXPECT_EQ(apple->GetPosition(), home);
    // One "pick" in the list shows that the click in mid-flight started no second drag.
    EXPECT_EQ(calls, (std::vector<std::string>{"pick", "wrong", "landed"}));

    Click("Apple");
    move_to(Child("Basket")->GetGlobalPosition());
    Click("Basket");
    // A proper drop ends the dragging for good before the flight home is over: the trigger and the
    // list entry go at once, while "landed" still comes only on arrival.
    EXPECT_FALSE(scene.IsTrigger(*apple));
    EXPECT_TRUE(scene.GetObjectsToDrag().empty());
    EXPECT_NE(apple->GetPosition(), home);
    Frames(30);
    EXPECT_EQ(apple->GetPosition(), home);
    EXPECT_EQ(calls, (std::vector<std::string>{"pick", "wrong", "landed", "pick", "proper", "landed"}));
    EXPECT_TRUE(apple->IsInputEnabled());
}

TEST_F(QuestTest, TriggersTakeTheLeftButtonOnlyWhenAvailableAndOutsideTheClickPeriod) {
    GetQuestSettings().minimum_click_period = 0.5;
    Start();
    PlainQuestScene& scene = SceneScript();
    zun::InputSystem& input = App().GetInputSystem();
    int runs = 0;
    // The action returns false for its first three runs, which keeps the trigger, and true on the
    // fourth, which removes it.
    scene.SetTrigger(
        *Child("Key"), [&](zun::Object&) { return ++runs == 4; }, "Trigger");
    const zun::Vector key = Child("Key")->GetGlobalPosition();

    input.Push({.kind = zun::InputEvent::Kind::MouseMove, .position = key});
    Frames(1);
    EXPECT_EQ(input.GetCursor(), "Trigger");
    // A touch and the mouse's right button run nothing and lock nothing.
    Click("Key", 1);
    Click("Key", 0, 3);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(SceneObject().IsInputEnabled());
    Click("Key");
    EXPECT_EQ(runs, 1);
    // The second click comes 13 frames after the first and is refused. The third comes 38 frames
    // after the first but only 25 after the refused one, and runs.
    Frames(12);
    Click("Key");
    EXPECT_EQ(runs, 1);
    Frames(24);
    Click("Key");
    EXPECT_EQ(runs, 2);
    Frames(36);

    // The long wait above has used up the click period, so the two clicks below are refused only
    // by the block and then by the focus on another object.
    scene.SetTriggersBlocked(true);
    Click("Key");
    scene.SetTriggersBlocked(false);
    scene.SetFocusedTrigger(Child("Opener").get());
    Click("Key");
    EXPECT_EQ(runs, 2);
    scene.SetFocusedTrigger(nullptr);
    // This click runs though two refused ones came just before it, so a refused click starts no
    // new period. Together with the last one it brings the count from 2 to 4.
    Click("Key");
    Frames(36);
    Click("Key");
    EXPECT_EQ(runs, 4);
    EXPECT_FALSE(scene.IsTrigger(*Child("Key")));
    // The mouse never left the key, so the cursor has to change when the trigger goes, without
    // waiting for a move.
    EXPECT_EQ(input.GetCursor(), "Default");
}

TEST_F(QuestTest, ALinkLeavesItsSceneFromInsideItsOwnClickAndTheSceneDies) {
    Start();
    PlainQuestScene& scene = SceneScript();
    scene.SetSceneLink("S/B", Child("Link").get());
    // Only a weak pointer is kept, since a strong one would itself keep the scene alive. The scene
    // reference above must not be used once the link has been clicked.
    zun::WeakObject old = Quest().GetScene()->GetPtr();
    Click("Link");
    EXPECT_EQ(Quest().GetScene()->GetModelPath(), "S/B");
    EXPECT_EQ(Quest().GetObjectRef().GetModel()->GetData()->Get("PreviousScene"), "S/A");
    EXPECT_TRUE(App().GetModelManager().GetModel("S/B")->GetData()->GetBool("Visited"));
    // The old scene may outlive the click that is still running inside it, but not the two frames
    // after it.
    Frames(2);
    EXPECT_TRUE(old.expired());
    EXPECT_TRUE(Quest().GetSaveLocks().empty());
}

TEST_F(QuestTest, AClickBesideEveryTriggerStopsAtTheSceneAndNeverReachesWhatLiesBeneath) {
    // Something of the game's under the quest, taking presses all over the screen.
    zun::ObjectPtr beneath = zun::Object::Create("Beneath");
    // The rectangle reaches 4096 each way from its object's position, far more than the picture's
    // size, so any press the scene lets through would land on it.
    beneath->AddComponent<zun::Rectangle>("", zun::Rect{-4096, -4096, 8192, 8192});
    int pressed = 0;
    beneath->SetOnMouseDown([&](const zun::PointerEvent&) { ++pressed; });
    // Attached before Start, so the quest is loaded over an object that is already there.
    beneath->AttachTo(App().GetGame());
    Start();
    int runs = 0;
    SceneScript().SetTrigger(*Child("Key"), [&](zun::Object&) {
        ++runs;
        return false;
    });
    // Two points lie near opposite corners and the third is 300 below the centre, while the lowest
    // boxes end at 220. Each must find the scene object itself, not nothing.
    for (zun::Vector empty : {zun::Vector{10, 10}, zun::Vector{1014, 758}, kCentre + zun::Vector{0, 300}}) {
        ClickAt(empty);
        EXPECT_EQ(App().GetInputSystem().GetObjectAt(empty).get(), &SceneObject());
    }
    Click("Key");
    EXPECT_EQ(runs, 1);
    // Neither the three empty clicks nor the one on a trigger may get through.
    EXPECT_EQ(pressed, 0);
}

TEST_F(QuestTest, TheDeveloperShortcutsWorkOnlyAtTheDebugAndTestCheatLevels) {
    struct Case {
        CheatLevel level;
        bool works;
    };
    // At None the shortcuts must change nothing, which shows that the results at the other two
    // levels come from the shortcuts. Each later case starts over, so no progress or tool is
    // carried into it.
    for (Case one : {Case{CheatLevel::None, false}, Case{CheatLevel::Test, true}, Case{CheatLevel::Debug, true}}) {
        SCOPED_TRACE(static_cast<int>(one.level));
        zun::SetCheatLevel(static_cast<int>(one.level));
        if (quest_)
            StartOver();
        else
            Start();
        // H fills the hint and skip buttons.
        Quest().SetHintProgress(-0.2);
        Quest().SetSkipProgress(0.4);
        App().GetInputSystem().Push({.kind = zun::InputEvent::Kind::KeyDown, .key = "H"});
        Frames(1);
        // Without the shortcut the hint progress of -0.2 reads as 0, since it can't go below zero,
        // and the skip progress keeps its 0.4. With it both become 1.
        EXPECT_EQ(Quest().GetHintProgress(), one.works ? 1 : 0);
        EXPECT_EQ(Quest().GetSkipProgress(), one.works ? 1 : 0.4);
        // A Control click on a target hands the tool over, as many copies as it counts, and applies it.
        PlainQuestScene& scene = SceneScript();
        scene.SetToolApplying("Saw", {Child("Key").get()});
        zun::InputEvent control_click{.kind = zun::InputEvent::Kind::MouseDown, .modifiers = {.control = true}};
        // The events that Click pushes carry no modifiers, so the held Control key is given to the
        // scene as its last input event, and this has to happen before the click.
        scene.RecordInput(control_click);
        Click("Key");
        // Where the shortcut works, the target is used up but the saw is still held, because one
        // application doesn't exhaust it. At None the tool was never handed over and the target
        // stays a trigger.
        EXPECT_EQ(Quest().HasTool("Saw"), one.works);
        EXPECT_EQ(scene.IsTrigger(*Child("Key")), !one.works);
    }
    // The cheat level is global and TearDown doesn't reset it, so it is put back here for the
    // tests that follow.
    zun::SetCheatLevel(0);
}

}  // namespace
}  // namespace kits::testing
