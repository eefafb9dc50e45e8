// The four shared dialogs, each the script of its own model under "UI/Common/":
// - `ConfirmWindow`: a title, a message and one button whose click calls the opener (the connection-lost notice
//   disables the button while it reconnects);
// - `YesNoWindow`: a question whose accept calls the opener and whose refuse closes the window;
// - `ConfirmGemSpendWindow`: the price in gems of an instant action or of the missing resources; paying closes it;
// - `NotEnoughGemsWindow`: the notice that gems are short.
// `Setup` fills the texts and wires the controls; a second `Setup` replaces the first one's callbacks. The texts are
// shown as given: the caller localises them.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/ui/kit/BasicModalWindow.h"
#include "game/ui/kit/PriceList.h"

namespace game::ui {

inline constexpr const char* kConfirmWindowModel = "UI/Common/ConfirmWindow";
inline constexpr const char* kYesNoWindowModel = "UI/Common/YesNoWindow";
inline constexpr const char* kConfirmGemSpendWindowModel = "UI/Common/ConfirmGemSpendWindow";
inline constexpr const char* kNotEnoughGemsWindowModel = "UI/Common/NotEnoughGemsWindow";

class ConfirmWindow : public BasicModalWindow {
public:
    // "OkButton" calls `on_accept` and nothing else; without `accept_button_text` its caption stays the model's.
    void Setup(const std::string& title_text, const std::string& message_text, std::function<void()> on_accept,
               std::optional<std::string> accept_button_text = std::nullopt);
    void SetOkButtonText(const std::string& text);
    // A disabled "OkButton" ignores clicks.
    void SetButtonEnabled(bool enabled);
};

class YesNoWindow : public BasicModalWindow {
public:
    // "AcceptButton" calls `on_accept` and leaves the window open; "RefuseButton" closes it and calls `on_refuse_press`
    // when the fade-out ends.
    void Setup(const std::string& title_text, const std::string& message_text, std::function<void()> on_accept,
               std::function<void()> on_refuse_press = {}, std::optional<std::string> accept_button_text = std::nullopt,
               std::optional<std::string> refuse_button_text = std::nullopt);
};

// "Hovercraft: 120 Blue Liquid and 30 Red Liquid missing"; the item alone without a shortage; nothing without an item.
std::string DescribeGemPurchase(const GemPurchase& purchase);

class ConfirmGemSpendWindow : public BasicModalWindow {
public:
    // Says under the description what the gems buy ("Purchase"); without it the line stays empty.
    void SetPurchase(const GemPurchase& purchase);
    // Shows `gem_value` and the text of the key `spend_type` + "_Description" ("GemSpend", "NotEnoughResources",
    // "ProcessRunning"). "GemsButton" starts the close and calls `on_resources_buy` at once; the backdrop "Fade" and
    // "CloseButton" start the close and call `on_dismiss`, for an opener that must undo a charge made beforehand.
    void Setup(const std::string& spend_type, double gem_value, std::function<void()> on_resources_buy = {},
               std::function<void()> on_dismiss = {});
};

class NotEnoughGemsWindow : public BasicModalWindow {
public:
    // "Button" reads "Ok", starts the close and calls `open_shop_window` at once; "Fade" and "CloseButton" only close.
    void Setup(std::function<void()> open_shop_window = {});
};

}  // namespace game::ui
