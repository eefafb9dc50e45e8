/*
 * Drives buttons and windows with pointer events and checks their scale, their alpha and the order
 * of their callbacks. Push only queues an event, which takes effect at the start of the next
 * frame, so a frame has to run before the result is checked. The button tests put the cursor on
 * the button's centre or well off it, and the window test goes through opening and closing in
 * turn.
 */
#include "game/common/ButtonBehaviour.h"

#include "game/common/CommonFixture.h"
#include "game/common/WindowAnimation.h"
#include "zun/scene/Rectangle.h"

namespace game {
namespace {

using Kind = zun::InputEvent::Kind;

class ButtonBehaviourTest : public testing::CommonTest {
protected:
    // A 200 x 100 button centred on (500, 500).
    zun::ObjectPtr MakeButton(zun::Object* parent = nullptr) {
        zun::ObjectPtr button = Attached("Button", parent);
        button->SetPosition({500, 500});
        button->AddComponent<zun::Rectangle>("", zun::Rect{-100, -50, 200, 100});
        return button;
    }
};

TEST_F(ButtonBehaviourTest, PressShrinksReleaseActsBeforeTheButtonComesBack) {
    zun::ObjectPtr button = MakeButton();
    // A start scale other than 1 shows that the press takes a tenth off the present scale: 2 * 0.9
    // = 1.8.
    button->SetScale(2);
    int actions = 0;
    double scale_during_action = 0;
    SetDefaultButtonBehaviour(*button, [&] {
        ++actions;
        // Recorded inside the action: 1.8 here means that it ran before the scale was restored.
        scale_during_action = button->GetScale().x;
    });
    Push(Kind::MouseDown, 0, {500, 500});
    Frames(10);
    EXPECT_DOUBLE_EQ(button->GetScale().x, 1.8);
    Push(Kind::MouseUp, 0, {500, 500});
    Frames(1);
    EXPECT_EQ(actions, 1);
    EXPECT_DOUBLE_EQ(scale_during_action, 1.8);
    EXPECT_DOUBLE_EQ(button->GetScale().x, 2);

    // A release without a press first runs nothing.
    Push(Kind::MouseUp, 0, {500, 500});
    Frames(1);
    EXPECT_EQ(actions, 1);
}

TEST_F(ButtonBehaviourTest, LeavingCancelsThePressAndComingBackDoesNotRestoreIt) {
    zun::ObjectPtr button = MakeButton();
    int actions = 0;
    SetDefaultButtonBehaviour(*button, [&] { ++actions; });
    Push(Kind::MouseDown, 0, {500, 500});
    Frames(2);
    // x = 900 is outside the button's 400 to 600, so this frame ends the press and restores the
    // scale.
    MoveCursor(0, {900, 900});
    EXPECT_DOUBLE_EQ(button->GetScale().x, 1);
    MoveCursor(0, {500, 500});
    Push(Kind::MouseUp, 0, {500, 500});
    Frames(1);
    EXPECT_EQ(actions, 0);
}

TEST_F(ButtonBehaviourTest, ASecondDownRestartsThePressFromTheCurrentScale) {
    zun::ObjectPtr button = MakeButton();
    SetButtonBehaviour(*button, {.animation_down = AddDefaultButtonAnimation});
    Push(Kind::MouseDown, 0, {500, 500});
    Frames(10);
    Push(Kind::MouseDown, 0, {500, 500});
    Frames(10);
    // 0.9 * 0.9: the second press shrinks what the first one left.
    EXPECT_NEAR(button->GetScale().x, 0.81, 1e-12);
}

TEST_F(ButtonBehaviourTest, WithoutAnimationsDownStartsAnEmptyTimelineAndTheRestRestores) {
    zun::ObjectPtr button = MakeButton();
    SetButtonBehaviour(*button, {});
    PlaceCursor(0, {500, 500});  // entering restores too
    // Set after the cursor has entered, or entering would reset both before the press.
    button->SetAngle(1);
    button->SetAlpha(0.5);
    Push(Kind::MouseDown, 0, {500, 500});
    Frames(1);
    EXPECT_DOUBLE_EQ(button->GetAngle(), 1);
    Push(Kind::MouseUp, 0, {500, 500});
    Frames(1);
    EXPECT_DOUBLE_EQ(button->GetAngle(), 0);
    EXPECT_DOUBLE_EQ(button->GetAlpha(), 1);
}

TEST_F(ButtonBehaviourTest, AnActionThatClosesItsWindowEndsCleanly) {
    zun::ObjectPtr window = Attached("Window");
    zun::ObjectPtr button = MakeButton(window.get());
    zun::WeakObject weak = window;
    SetDefaultButtonBehaviour(*button, [weak] {
        if (zun::ObjectPtr held = weak.lock()) held->Detach();
    });
    // With these handles gone the scene holds the window, so the Detach in the action drops it
    // while the button's own handler is still running. The lambda holds the window weakly; a
    // strong handle there would form a cycle and keep it alive.
    window.reset();
    button.reset();
    Click({500, 500});
    Frames(1);
    EXPECT_TRUE(weak.expired());
}

class WindowAnimationTest : public testing::CommonTest {};

TEST_F(WindowAnimationTest, CloseControlsAnswerOnlyOnceOpen) {
    zun::ObjectPtr window = Attached("Window");
    zun::ObjectPtr close_button = Attached("CloseButton", window.get());
    close_button->SetPosition({100, 100});
    close_button->AddComponent<zun::Rectangle>("", zun::Rect{-20, -20, 40, 40});
    std::vector<std::string> calls;
    SetWindowBehaviourAndStartOpenAnimation(*window, {.on_close = [&] { calls.push_back("close"); },
                                                      .on_open_finish = [&] { calls.push_back("opened"); },
                                                      .on_close_finish = [&] { calls.push_back("closed"); }});
    EXPECT_DOUBLE_EQ(window->GetAlpha(), 0);
    EXPECT_DOUBLE_EQ(window->GetScale().x, 0.5);
    // This click falls within the opening, so the close button has to ignore it.
    Click({100, 100});
    EXPECT_TRUE(calls.empty());
    Frames(30);
    EXPECT_EQ(calls, std::vector<std::string>{"opened"});
    EXPECT_DOUBLE_EQ(window->GetScale().x, 1);

    Click({100, 100});
    EXPECT_EQ(calls, (std::vector<std::string>{"opened", "close"}));
    EXPECT_FALSE(window->IsInputEnabled());
    Frames(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"opened", "close", "closed"}));
    EXPECT_DOUBLE_EQ(window->GetAlpha(), 0);
    EXPECT_DOUBLE_EQ(window->GetScale().x, 1);
    // Closing hides the window and leaves its input off but does not detach it; taking it off the
    // scene is left to the callbacks.
    EXPECT_FALSE(window->IsInputEnabled());
    EXPECT_TRUE(window->IsOnScene());
    EXPECT_TRUE(GetWindowClose(*window));
}

}  // namespace
}  // namespace game
