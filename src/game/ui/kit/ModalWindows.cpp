/*
 * Fills the texts of the shared dialogs and wires their buttons to callbacks. Handlers that close
 * a window reach it through a weak reference and look its script up at click time. The gem dialogs
 * start the fade-out and run their action at once, while the refusal of a yes/no question hands
 * its callback to the close, to run when the fade-out ends. The accept buttons of the confirm and
 * yes/no dialogs only call the opener.
 */
#include "game/ui/kit/ModalWindows.h"

#include <fmt/core.h>

#include <cmath>
#include <vector>

#include "toolbox/Assertions.h"
#include "toolbox/Helpers.h"
#include "toolbox/TextFunctions.h"
#include "zun/core/Format.h"
#include "zun/core/Log.h"
#include "zun/scene/Button.h"

namespace game::ui {

ZUN_SCRIPT(ConfirmWindow)
ZUN_SCRIPT(YesNoWindow)
ZUN_SCRIPT(ConfirmGemSpendWindow)
ZUN_SCRIPT(NotEnoughGemsWindow)

namespace {

// Yields null with a log entry both for a missing child and for a child without a button
// component, so callers skip their change instead of failing.
zun::Button* FindButton(const zun::Object& window, std::string_view name) {
    zun::ObjectPtr control = window.GetChild(name);
    zun::Button* button = control ? control->GetComponent<zun::Button>() : nullptr;
    if (!button) zun::LogError(fmt::format("{}: no button {}", window.GetModelPath(), name));
    return button;
}

void SetCaption(const zun::Object& window, std::string_view name, const std::string& text) {
    if (zun::Button* button = FindButton(window, name)) button->SetCaption(text);
}

// A control that closes its window and does nothing else.
std::function<void()> CloseOnly(zun::WeakObject window) {
    return [window] {
        zun::ObjectPtr object = window.lock();
        if (auto* script = object ? object->GetScript<BasicModalWindow>() : nullptr) script->HideAndDetachWindow();
    };
}

// A control that starts the close and calls `action` at once, while the window fades out.
std::function<void()> CloseThen(zun::WeakObject window, std::function<void()> action) {
    return [window, action = std::move(action)] {
        // The close comes first, so the action already finds the window closing. The action does
        // not depend on the window: with the object gone the close does nothing and the action
        // still runs.
        CloseOnly(window)();
        if (action) action();
    };
}

}  // namespace

void ConfirmWindow::Setup(const std::string& title_text, const std::string& message_text,
                          std::function<void()> on_accept, std::optional<std::string> accept_button_text) {
    toolbox::Assert(static_cast<bool>(on_accept), "ConfirmWindow needs its accept callback");
    SetChildText("TitleText", title_text);
    SetChildText("MessageText", message_text);
    SetOnChildClick("OkButton", [on_accept = std::move(on_accept)] {
        // Calling an empty std::function throws, hence the test beside the assertion above.
        if (on_accept) on_accept();
    });
    if (accept_button_text) SetOkButtonText(*accept_button_text);
}

void ConfirmWindow::SetOkButtonText(const std::string& text) {
    SetCaption(*object_, "OkButton", text);
}

void ConfirmWindow::SetButtonEnabled(bool enabled) {
    if (zun::Button* button = FindButton(*object_, "OkButton")) button->SetEnabled(enabled);
}

void YesNoWindow::Setup(const std::string& title_text, const std::string& message_text, std::function<void()> on_accept,
                        std::function<void()> on_refuse_press, std::optional<std::string> accept_button_text,
                        std::optional<std::string> refuse_button_text) {
    toolbox::Assert(static_cast<bool>(on_accept), "YesNoWindow needs its accept callback");
    SetChildText("TitleText", title_text);
    SetChildText("MessageText", message_text);
    SetOnChildClick("AcceptButton", [on_accept = std::move(on_accept)] {
        if (on_accept) on_accept();
    });
    SetOnChildClick("RefuseButton", [window = GetWeakObject(), on_refuse_press = std::move(on_refuse_press)] {
        // The callback travels with the close: if the window is gone, or a close is already
        // running, it is not called.
        if (auto* script = Find<YesNoWindow>(window)) script->HideAndDetachWindow(on_refuse_press);
    });
    if (accept_button_text) SetCaption(*object_, "AcceptButton", *accept_button_text);
    if (refuse_button_text) SetCaption(*object_, "RefuseButton", *refuse_button_text);
}

void ConfirmGemSpendWindow::Setup(const std::string& spend_type, double gem_value,
                                  std::function<void()> on_resources_buy, std::function<void()> on_dismiss) {
    SetChildText("GemsButton->TextObject->Count", zun::FormatNumber(gem_value));
    SetChildText("Description", toolbox::L(spend_type + "_Description"));
    SetOnChildClick("GemsButton", CloseThen(GetWeakObject(), std::move(on_resources_buy)));
    // Copied here because the next line moves it; in the other order the backdrop could be left
    // with an empty callback.
    SetOnChildClick("Fade", CloseThen(GetWeakObject(), on_dismiss));
    SetOnChildClick("CloseButton", CloseThen(GetWeakObject(), std::move(on_dismiss)));
}

std::string DescribeGemPurchase(const GemPurchase& purchase) {
    if (purchase.item.empty()) return "";
    std::string item = toolbox::L(purchase.item);
    // The level is worked into the item's text first, so it also appears inside the sentence about
    // missing amounts.
    if (purchase.level)
        item = toolbox::GetTextWithSubstitutedValues(toolbox::L("GemPurchase_Level"), {item, *purchase.level});
    std::vector<std::string> amounts;
    for (const BuildCost& cost : purchase.missing) {
        // Amounts of zero or less are no shortage and leave no entry, so a list holding only such
        // amounts reads like an empty one: the item alone.
        if (cost.value <= 0) continue;
        // Rounded up so that the text does not understate the shortage: 119.2 missing is shown as
        // 120.
        amounts.push_back(fmt::format("{} {}", zun::FormatNumber(std::ceil(cost.value)), toolbox::L(cost.resource)));
    }
    if (amounts.empty()) return item;
    return toolbox::GetTextWithSubstitutedValues(toolbox::L("GemPurchase_Missing"),
                                                 {item, toolbox::JoinAsList(amounts)});
}

void ConfirmGemSpendWindow::SetPurchase(const GemPurchase& purchase) {
    SetChildText("Purchase", DescribeGemPurchase(purchase));
}

void NotEnoughGemsWindow::Setup(std::function<void()> open_shop_window) {
    SetCaption(*object_, "Button", "Ok");
    SetOnChildClick("Button", CloseThen(GetWeakObject(), std::move(open_shop_window)));
    SetOnChildClick("Fade", CloseOnly(GetWeakObject()));
    SetOnChildClick("CloseButton", CloseOnly(GetWeakObject()));
}

}  // namespace game::ui
