/*
 * Checks a button by the events it gets: which look it shows, when it counts a click, and what
 * reaches the object beneath it. The fixture lays down a large rectangle first and counts the
 * releases that reach it; the tests put a smaller button over it. Events are pushed into the
 * application's input system and a frame is run before looks and counts are read.
 */
#include <gtest/gtest.h>

#include "zun/Fixture.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Button.h"
#include "zun/scene/Object.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Text.h"

namespace zun {
namespace {

class ButtonTest : public testing::EngineTest {
protected:
    void SetUp() override {
        below = Attached("below");
        below->AddComponent<Rectangle>("", Rect{0, 0, 400, 400});
        below->SetOnMouseUp([this](const PointerEvent&) { ++below_clicks; });
    }
    std::shared_ptr<Button> MakeButton(ObjectPtr& object) {
        object = Attached("button");
        object->AddComponent<Rectangle>("", Rect{0, 0, 100, 100});
        auto button = object->AddComponent<Button>("");
        button->SetOnClick([this] { ++clicks; });
        return button;
    }
    // Sends one event of the given kind, not a whole click, at a point inside both the button's
    // 100 x 100 and the 400 x 400 rectangle below, then runs a frame so that it takes effect.
    void Tap(InputEvent::Kind kind) {
        App().GetInputSystem().Push({.kind = kind, .position = {50, 50}});
        Frames(1);
    }

    ObjectPtr below;
    int clicks = 0;
    int below_clicks = 0;
};

TEST_F(ButtonTest, LooksFollowPressAndEnabledAndAClickIsAReleaseOverAnEnabledButton) {
    ObjectPtr object = Attached("button");
    object->AddComponent<Rectangle>("", Rect{0, 0, 100, 100});
    ObjectPtr normal = Attached("default", object.get());
    ObjectPtr pressed = Attached("pressed", object.get());
    ObjectPtr disabled = Attached("disabled", object.get());
    ObjectPtr caption = Attached("Caption", object.get());
    auto text = caption->AddComponent<Text>("");
    auto button = object->AddComponent<Button>("");
    button->SetOnClick([this] { ++clicks; });
    // Reads the three children afresh on each call, in the order default, pressed, disabled;
    // exactly one is expected to be true.
    auto shown = [&] { return std::vector<bool>{normal->IsShown(), pressed->IsShown(), disabled->IsShown()}; };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));

    Tap(InputEvent::Kind::MouseDown);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    Tap(InputEvent::Kind::MouseUp);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    Tap(InputEvent::Kind::MouseUp);  // no press needed
    EXPECT_EQ(clicks, 2);

    button->SetCaption("Go");
    EXPECT_EQ(text->GetText(), "Go");

    button->SetEnabled(false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    Tap(InputEvent::Kind::MouseDown);
    Tap(InputEvent::Kind::MouseUp);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(below_clicks, 0);  // a disabled button still covers what is below
}

// MakeButton adds no children for the looks, so the button has to show its state on the object
// itself: by colour when pressed, by a shader when disabled.
TEST_F(ButtonTest, WithoutLooksAPressedButtonDarkensAndADisabledOneTurnsGrey) {
    ObjectPtr object;
    auto button = MakeButton(object);
    // A mid grey leaves room to get darker; on black the check for a smaller red could not pass.
    object->SetColor(Color::FromArgb(0xFF808080));
    Color before = object->GetColor();

    Tap(InputEvent::Kind::MouseDown);
    EXPECT_LT(object->GetColor().r, before.r);
    EXPECT_EQ(object->GetColor().a, before.a);
    Tap(InputEvent::Kind::MouseUp);
    EXPECT_NEAR(object->GetColor().r, before.r, 1e-12);
    EXPECT_EQ(clicks, 1);

    // The shader appears with the first disabling; enabling again switches it off but leaves it on
    // the object.
    EXPECT_EQ(object->GetComponent<Shader>(), nullptr);
    button->SetEnabled(false);
    ASSERT_NE(object->GetComponent<Shader>(), nullptr);
    EXPECT_TRUE(object->GetComponent<Shader>()->IsEnabled());
    button->SetEnabled(true);
    EXPECT_FALSE(object->GetComponent<Shader>()->IsEnabled());
}

}  // namespace
}  // namespace zun
