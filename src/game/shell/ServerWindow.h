// A one-button modal window of the shell: a title, a message and a button that cannot be dismissed any other way.
// The no-connection and the version window are made from it. It hangs on the engine's root, above everything, so that
// stopping the environment leaves it open. It starts invisible and without input; the show animation fades it in over
// half a second and only then takes input.
//
// The script of the model "UI/Shell/ServerWindow", whose children are "Icon", "TitleText", "MessageText" and "OkButton"
// (a button whose caption is its child "Caption").
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "zun/scene/Script.h"

namespace game {

class ServerWindow : public zun::Script {
public:
    static constexpr const char* kModelPath = "UI/Shell/ServerWindow";
    static constexpr double kFadeSeconds = 0.5;

    void Init(zun::Object& object) override;

    // The texts, and the button's action on release (pressing does not close the window).
    void Setup(const std::string& title_text, const std::string& message_text, std::function<void()> on_accept_press,
               const std::optional<std::string>& accept_button_text = std::nullopt);
    void SetOkButtonText(const std::string& text);
    // The picture above the title.
    void SetIcon(const std::string& picture);
    void SetButtonEnabled(bool enabled);
    bool IsButtonEnabled() const;

    // Timeline "WindowShowAnimation": rendering on, alpha 0 to 1, then input on and on_finish.
    void StartWindowShowAnimation(std::function<void()> on_finish = {});
    // Timeline "WindowDestroyAnimation": input off, alpha 1 to 0, then on_finish and the window detached.
    void HideAndDetachWindow(std::function<void()> on_finish = {});

    // Presses the button as a release on it does (the tests and the test driver use it).
    void PressButton();

private:
    void SetText(const char* child, const std::string& text);

    std::function<void()> on_accept_press_;
};

}  // namespace game
