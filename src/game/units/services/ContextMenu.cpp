/*
 * Builds the button row of a selected unit and guards actions that are tied to a timed process.
 * CreateInterfaceMenu makes one button per service entry, places them in a row and then centres
 * the container. RunWhileProcessRuns checks the process at the moment of the call, and
 * WhileProcessRuns wraps that check for later use.
 */
#include "game/units/services/ContextMenu.h"

#include <string>

#include "game/common/InputGate.h"

namespace game {

zun::ObjectPtr CreateInterfaceMenu(const Service_SelectionByClick& service) {
    zun::ObjectPtr menu = zun::CreateObject(kContextMenuModel);
    if (!menu) return nullptr;
    zun::ObjectPtr container = menu->GetChild(kContextMenuContainer);
    if (!container) return menu;
    int i = 0;
    for (const Service_SelectionByClick::Button& entry : service.GetInterfaceButton()) {
        // Counted before the model is created, so a missing button leaves a gap: if the second
        // fails, the others stay at x 200 and 600.
        ++i;
        zun::ObjectPtr button = zun::CreateObject(std::string(kContextMenuModel) + "/Buttons/" + entry.name);
        if (!button) continue;
        button->AttachTo(*container);
        button->SetPosition({ContextMenuButtonX(i), 0});
        // A disabled button takes no input.
        button->InputSwitch().Set(entry.enabled);
        // A raw pointer, because an owning one stored in the button's own handler would keep the
        // button alive for good.
        zun::Object* raw = button.get();
        // A copy: the action may reset the list that the entry lives in.
        button->SetOnMouseUp([raw, action = entry.on_mouse_up](const zun::PointerEvent&) {
            if (!AllowsInput(raw) || !action) return;
            // A second copy, on the stack: the action may destroy this button, and the handler's
            // captures with it.
            std::function<void()> running = action;
            running();
        });
    }
    // Measured once all the buttons are attached; a width of 600 moves the container to x = -300.
    double width = 0;
    if (std::optional<zun::Rect> bounds = container->GetBoundsWithChildren()) width = bounds->w;
    container->SetPosition({-width / 2, kContextMenuRise});
    return menu;
}

bool RunWhileProcessRuns(const ProcessLookup& lookup, const std::function<void()>& action,
                         const std::function<void()>& close) {
    // An empty lookup counts as a process that no longer runs, so only the close step follows.
    Service_TimeDependent* service = lookup ? lookup() : nullptr;
    if (!service || !service->IsInProgress()) {
        if (close) close();
        return false;
    }
    if (action) action();
    return true;
}

std::function<void()> WhileProcessRuns(ProcessLookup lookup, std::function<void()> action,
                                       std::function<void()> close) {
    return [lookup = std::move(lookup), action = std::move(action), close = std::move(close)] {
        RunWhileProcessRuns(lookup, action, close);
    };
}

}  // namespace game
