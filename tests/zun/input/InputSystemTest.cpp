/*
 * Drives the input system through a small scene and checks who is told of each event, and in what
 * order. Scripts and mouse handlers append a line to one shared list; a test pushes events, runs a
 * frame and compares the list with the exact sequence it expects. Because whole lists are
 * compared, an extra call fails a test just as a missing one does. The later tests look at hit
 * testing, state per cursor and target fallbacks by asking the input system directly.
 */
#include <gtest/gtest.h>

#include "zun/Fixture.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Object.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Scene.h"
#include "zun/scene/Script.h"

namespace zun {
namespace {

using testing::EngineTest;

using Calls = std::vector<std::string>;

// Holds the list by reference, so that calls to several scripts land in one sequence and their
// order can be compared. The list must outlive the recorder.
class Recorder : public Script {
public:
    Recorder(Calls& calls, std::string name) : calls_(calls), name_(std::move(name)) {}
    bool use_up = false;
    // These hooks run after the call is recorded, in the middle of the event's delivery, which
    // lets a test switch off or remove objects at that point.
    std::function<void(Object& target)> on_child_down;
    std::function<void(Object& target)> on_child_up;

    bool OnInputEvent(const InputEvent& event) override {
        // Only key events carry a suffix: Escape gives "tower input Escape", a press just "tower
        // input".
        calls_.push_back(name_ + " input" + (event.IsPointer() ? "" : " " + event.key));
        return use_up;
    }
    void OnChildMouseDown(Object& target, const PointerEvent&) override {
        calls_.push_back(name_ + " child-down " + target.GetName());
        if (on_child_down) on_child_down(target);
    }
    void OnChildMouseUp(Object& target, const PointerEvent&) override {
        calls_.push_back(name_ + " child-up " + target.GetName());
        if (on_child_up) on_child_up(target);
    }

private:
    Calls& calls_;
    std::string name_;
};

// A base with a tower on it, the tower with a turret (a hit area with no handler of its own, so the tower stands for
// it), and a watcher elsewhere whose script sees every event.
class InputTest : public EngineTest {
protected:
    void SetUp() override {
        base = Attached("base");
        base->AddComponent<Rectangle>("", Rect{0, 0, 2048, 1536});
        base_script = Script(*base, "base");
        tower = Attached("tower", base.get());
        tower_script = Script(*tower, "tower");
        turret = Attached("turret", tower.get());
        turret->SetPosition({100, 100});
        turret->AddComponent<Rectangle>("", Rect{0, 0, 50, 50});
        watcher = Attached("watcher");
        watcher_script = Script(*watcher, "watcher");
        // No expected list names this object: a "deaf input" line would mean that a script was
        // called although its object's input is off.
        ObjectPtr deaf = Attached("deaf");
        Script(*deaf, "deaf");
        deaf->InputSwitch().Set(false);
        for (const char* kind : {"down", "up", "enter", "leave"}) Handler(*tower, kind);
        Handler(*base, "up");
    }

    // The returned pointer owns nothing. It is good only while the object keeps its script, so
    // tower_script must not be used once the tower is freed.
    Recorder* Script(Object& object, std::string name) {
        auto script = std::make_shared<Recorder>(calls, std::move(name));
        object.SetScript(script);
        return script.get();
    }
    void Handler(Object& object, std::string kind) {
        // The name is built now and captured by value, so the handler does not need the object
        // when it runs.
        auto record = [this, name = object.GetName() + " " + kind](const PointerEvent&) { calls.push_back(name); };
        if (kind == "down") object.SetOnMouseDown(record);
        if (kind == "up") object.SetOnMouseUp(record);
        if (kind == "enter") object.SetOnMouseEnter(record);
        if (kind == "leave") object.SetOnMouseLeave(record);
    }
    void Push(InputEvent::Kind kind, Vector position, int cursor = 0) {
        App().GetInputSystem().Push({.kind = kind, .cursor = cursor, .position = position, .synthetic = true});
    }
    Calls Take() {
        // The frame has to run before the list is read. The exchange leaves the list empty, so the
        // next Take shows only what came after this one.
        Frames(1);
        return std::exchange(calls, {});
    }

    Calls calls;
    ObjectPtr base, tower, turret, watcher;
    Recorder* base_script = nullptr;
    Recorder* tower_script = nullptr;
    Recorder* watcher_script = nullptr;
};

TEST_F(InputTest, APressGoesToScriptsThenAncestorsNearestFirstThenTheStandInHandler) {
    // The turret covers 100 to 150 on both axes, so this point hits it. The tower gets the enter
    // and the press in its place, and the enter comes even though no move went before.
    Push(InputEvent::Kind::MouseDown, {110, 110});
    EXPECT_EQ(Take(), (Calls{"base input", "tower input", "watcher input", "tower enter", "tower child-down turret",
                             "base child-down turret", "tower down"}));
    Push(InputEvent::Kind::MouseMove, {500, 500});
    EXPECT_EQ(Take(), (Calls{"base input", "tower input", "watcher input", "tower leave"}));
    // A click is a release and needs no press; the base has an up handler of its own.
    Push(InputEvent::Kind::MouseUp, {600, 600});
    EXPECT_EQ(Take(), (Calls{"base input", "tower input", "watcher input", "base up"}));
}

TEST_F(InputTest, AScriptThatUsesTheEventUpEndsIt) {
    tower_script->use_up = true;
    Push(InputEvent::Kind::MouseDown, {110, 110});
    App().GetInputSystem().Push({.kind = InputEvent::Kind::KeyDown, .key = "Escape"});
    // The watcher and the child-down calls are missing because the tower's script ended the press.
    // The enter is still sent, and the key below still counts as down.
    EXPECT_EQ(Take(), (Calls{"base input", "tower input", "tower enter", "base input Escape", "tower input Escape"}));
    EXPECT_TRUE(App().GetInputSystem().IsKeyDown("Escape"));
}

TEST_F(InputTest, TheTargetIsFixedBeforeAnyHandlerAndStillGetsItsEventWhenSwitchedOffOrRemoved) {
    std::weak_ptr<Object> weak_tower = tower;
    // This runs after the tower's own child-down call and before its handler, so the target is
    // switched off while its press is still on the way.
    base_script->on_child_down = [&](Object& target) { target.InputSwitch().Set(false); };
    base_script->on_child_up = [&](Object&) {
        // Detaching and dropping the fixture's pointers leaves the delivery itself to keep the
        // tower alive until "tower up" has run.
        tower->Detach();
        tower.reset();
        turret.reset();
    };
    Push(InputEvent::Kind::MouseDown, {110, 110});
    Calls pressed = Take();
    EXPECT_EQ(pressed.back(), "tower down");
    // Without this the release would hit the base instead of the turret, and the removal hook
    // would not run.
    turret->InputSwitch().Set(true);

    Push(InputEvent::Kind::MouseUp, {110, 110});
    Calls released = Take();
    ASSERT_FALSE(released.empty());
    EXPECT_EQ(released.back(), "tower up");
    EXPECT_TRUE(weak_tower.expired());  // freed when that frame ended

    // Now the base is what lies there.
    Push(InputEvent::Kind::MouseUp, {110, 110});
    // The base is now the target itself and gets no child-up call. That matters, as the hook is
    // still set and would call Detach through the emptied tower pointer.
    EXPECT_EQ(Take(), (Calls{"base input", "watcher input", "base up"}));
}

TEST_F(InputTest, HitsNeedRenderAndInputThroughEveryAncestorAndTwoCursorsKeepTheirOwnState) {
    InputSystem& input = App().GetInputSystem();
    EXPECT_EQ(input.GetObjectAt({110, 110}), turret);
    // The switch is set on the parent, not on the turret, to show that a hit needs the whole chain
    // of ancestors switched on.
    tower->RenderSwitch().Set(false);
    EXPECT_EQ(input.GetObjectAt({110, 110}), base);
    tower->RenderSwitch().Set(true);
    tower->InputSwitch().Set(false);
    EXPECT_EQ(input.GetObjectAt({110, 110}), base);
    tower->InputSwitch().Set(true);

    // Cursor 1 presses on the turret while cursor 0 only moves over the base, so state shared
    // between them would show up in the checks below.
    Push(InputEvent::Kind::MouseDown, {110, 110}, 1);
    Push(InputEvent::Kind::MouseMove, {700, 10}, 0);
    Frames(1);
    EXPECT_TRUE(input.IsPressed(1));
    EXPECT_FALSE(input.IsPressed(0));
    EXPECT_EQ(input.GetPressedCursors(), (std::vector<int>{1}));
    EXPECT_EQ(input.GetPosition(1), Vector(110, 110));
    EXPECT_EQ(input.GetObjectUnderPointer(1), turret);
    EXPECT_EQ(input.GetObjectUnderPointer(0), base);
    input.SetCursor("Trigger");
    EXPECT_EQ(input.GetCursor(), "Trigger");
}

TEST_F(InputTest, ATargetFallbackRedirectsMissesWhileItsOwnerLives) {
    InputSystem& input = App().GetInputSystem();
    ObjectPtr owner = Attached("owner");
    // Presses on the base within 100 of the turret mean the turret.
    input.AddTargetFallback(owner, [this](Vector point, const ObjectPtr& hit) -> ObjectPtr {
        // The turret's 100 to 150 widened by 100 on each side gives 0 to 250. So (200, 200) misses
        // the turret but is redirected to it, while (600, 600) returns null and keeps the base as
        // its hit.
        bool near = point.x >= 0 && point.x < 250 && point.y >= 0 && point.y < 250;
        return hit == base && near ? turret : nullptr;
    });
    EXPECT_EQ(input.GetObjectAt({200, 200}), turret);
    EXPECT_EQ(input.GetObjectAt({110, 110}), turret) << "a real hit stays";
    EXPECT_EQ(input.GetObjectAt({600, 600}), base);
    Push(InputEvent::Kind::MouseDown, {200, 200});
    Calls pressed = Take();
    ASSERT_FALSE(pressed.empty());
    EXPECT_EQ(pressed.back(), "tower down") << "the turret's stand-in gets the press";
    // Both the scene's hold and the test's own pointer must go for the owner to die; the frame
    // then runs before the check.
    owner->Detach();
    owner.reset();
    Frames(1);
    EXPECT_EQ(input.GetObjectAt({200, 200}), base) << "gone with its owner";
}

}  // namespace
}  // namespace zun
