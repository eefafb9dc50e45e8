/*
 * Opens the modal windows from their models and checks when their buttons answer, which of them
 * close the window and when it leaves the scene. Open attaches a window that starts fading in; a
 * test then sets it up, steps time, taps a control and looks at counters raised by the callbacks.
 * Closing is a second fade that ends with the window detached, so the checks sit at chosen moments
 * before and after the end of a fade.
 */
#include "game/ui/kit/ModalWindows.h"

#include "game/ui/UiFixture.h"
#include "toolbox/Helpers.h"
#include "zun/scene/Button.h"

namespace game::ui {
namespace {

class ModalWindowsTest : public testing::UiTest {
protected:
    // Opens the window as the lobby's handler does: made, attached, fading in.
    template <class Window>
    Window* Open(const char* model) {
        ModalWindowHandle handle = CreateModalWindow(model, Root());
        object_ = handle.object;
        return handle.As<Window>();
    }
    zun::Object& Control(const char* name) { return *object_->GetChild(name); }

    zun::ObjectPtr object_;
};

TEST_F(ModalWindowsTest, AWindowIsDeafUntilItHasFadedInAndAConfirmLeavesItOpen) {
    // Made without CreateModalWindow, so this shows the model's own state: neither drawn nor
    // taking input until something opens it.
    zun::ObjectPtr made = zun::CreateObject(kConfirmWindowModel);
    ASSERT_TRUE(made && made->GetScript<ConfirmWindow>());
    EXPECT_FALSE(made->RenderSwitch().GetSetValue());
    EXPECT_FALSE(made->InputSwitch().GetSetValue());

    int accepted = 0;
    ConfirmWindow* window = Open<ConfirmWindow>(kConfirmWindowModel);
    ASSERT_TRUE(window);
    window->Setup("Title", "Message", [&] { ++accepted; });
    EXPECT_EQ(TextOf(*object_, "TitleText"), "Title");
    EXPECT_EQ(TextOf(*object_, "OkButton->Caption"), "OK");  // the model's caption stays
    // Ten frames and the two of the tap make 0.2 s, still within the fade in.
    Frames(10);
    Tap(Control("OkButton"));
    EXPECT_EQ(accepted, 0);
    EXPECT_LT(object_->GetAlpha(), 1);
    Wait(0.5);
    EXPECT_DOUBLE_EQ(object_->GetAlpha(), 1);
    Tap(Control("OkButton"));
    Tap(Control("OkButton"));
    EXPECT_EQ(accepted, 2);
    EXPECT_TRUE(object_->IsOnScene());

    window->SetButtonEnabled(false);
    Tap(Control("OkButton"));
    EXPECT_EQ(accepted, 2);
    window->SetButtonEnabled(true);
    window->SetOkButtonText("Retry");
    Tap(Control("OkButton"));
    EXPECT_EQ(accepted, 3);
    EXPECT_EQ(TextOf(*object_, "OkButton->Caption"), "Retry");
}

TEST_F(ModalWindowsTest, RefusingClosesTheQuestionAndAnswersWhenTheFadeEnds) {
    for (bool with_callback : {true, false}) {
        int accepted = 0, refused = 0;
        YesNoWindow* window = Open<YesNoWindow>(kYesNoWindowModel);
        ASSERT_TRUE(window);
        // The refusal is spelt as std::function because a lambda and nullptr have no common type
        // for the conditional. The nullopt for the second caption leaves the model's "No" in
        // place.
        window->Setup(
            "Remove?", "Really", [&] { ++accepted; },
            with_callback ? std::function<void()>([&] { ++refused; }) : nullptr, "Sure", std::nullopt);
        EXPECT_EQ(TextOf(*object_, "AcceptButton->Caption"), "Sure");
        EXPECT_EQ(TextOf(*object_, "RefuseButton->Caption"), "No");
        Wait(0.6);
        Tap(Control("AcceptButton"));
        EXPECT_EQ(accepted, 1);
        Tap(Control("RefuseButton"));
        EXPECT_FALSE(object_->InputSwitch().GetSetValue());
        // Input goes off with the tap, but the window stays and the callback waits for the end of
        // the fade, which falls between 0.4 s and 0.6 s later.
        Wait(0.4);
        EXPECT_EQ(refused, 0);
        EXPECT_TRUE(object_->IsOnScene());
        Wait(0.2);
        EXPECT_EQ(refused, with_callback ? 1 : 0);
        EXPECT_FALSE(object_->IsOnScene());
        EXPECT_EQ(accepted, 1);
    }
}

TEST_F(ModalWindowsTest, PayingInGemsAnswersAtOnceWhileTheCancelsOnlyClose) {
    struct Case {
        const char* control;
        int bought;
    };
    for (const Case& c : {Case{"GemsButton", 1}, Case{"Fade", 0}, Case{"CloseButton", 0}}) {
        int bought = 0;
        ConfirmGemSpendWindow* window = Open<ConfirmGemSpendWindow>(kConfirmGemSpendWindowModel);
        ASSERT_TRUE(window);
        window->Setup("NotEnoughResources", 12, [&] { ++bought; });
        EXPECT_EQ(TextOf(*object_, "GemsButton->TextObject->Count"), "12");
        EXPECT_EQ(TextOf(*object_, "Description"), toolbox::L("NotEnoughResources_Description"));
        Wait(0.6);
        // Fade gets an explicit point, as Tap would aim at the middle of the object's box.
        if (std::string(c.control) == "Fade")
            TapAt({60, 1480});
        else
            Tap(Control(c.control));
        EXPECT_EQ(bought, c.bought) << c.control;
        EXPECT_TRUE(object_->IsOnScene()) << c.control;  // fading out
        Wait(0.6);
        EXPECT_FALSE(object_->IsOnScene()) << c.control;
    }
}

TEST_F(ModalWindowsTest, TheGemsShortageNoticeReadsOkAndOpensTheShopAsItCloses) {
    int shop = 0;
    NotEnoughGemsWindow* window = Open<NotEnoughGemsWindow>(kNotEnoughGemsWindowModel);
    ASSERT_TRUE(window);
    window->Setup([&] { ++shop; });
    EXPECT_EQ(TextOf(*object_, "Button->Caption"), "Ok");
    Wait(0.6);
    Tap(Control("Button"));
    // The callback runs with the tap itself; the window needs the wait below to leave.
    EXPECT_EQ(shop, 1);
    Wait(0.6);
    EXPECT_FALSE(object_->IsOnScene());
}

TEST_F(ModalWindowsTest, AWindowClosedWhileItFadesInNeverTakesInputAgain) {
    int closed = 0;
    ConfirmWindow* window = Open<ConfirmWindow>(kConfirmWindowModel);
    ASSERT_TRUE(window);
    window->Setup("T", "M", [] {});
    Wait(0.2);
    window->HideAndDetachWindow([&] { ++closed; });
    window->HideAndDetachWindow([&] { ++closed; });  // a second close changes nothing
    Wait(0.4);
    // By now 0.6 s have passed since the opening, enough in the other tests for a window to take
    // taps, so the close must have overruled the end of the fade in.
    EXPECT_FALSE(object_->InputSwitch().GetSetValue());
    Wait(0.2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(object_->IsOnScene());
}

}  // namespace
}  // namespace game::ui
