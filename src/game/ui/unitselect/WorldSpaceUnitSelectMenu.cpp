/*
 * Places a button over each offered unit and passes the unit of a pressed button to the owner's
 * callback. Setup stores the callback before it makes the buttons, which read it at each press. A
 * choice does not close the menu: the owner ends it through Destroy.
 */
#include "game/ui/unitselect/WorldSpaceUnitSelectMenu.h"

#include "game/common/InputGate.h"
#include "toolbox/Assertions.h"
#include "zun/core/Log.h"
#include "zun/scene/Button.h"

namespace game::ui {

ZUN_SCRIPT(WorldSpaceUnitSelectMenu)

void WorldSpaceUnitSelectMenu::Setup(const std::vector<zun::ObjectPtr>& units_to_select,
                                     std::function<void(const zun::ObjectPtr& unit)> unit_select_callback) {
    toolbox::Assert(!units_to_select.empty(), "Selection targets list must have at least 1 entry");
    toolbox::Assert(static_cast<bool>(unit_select_callback), "You must provide UnitSelectCallback implementation.");
    unit_select_callback_ = std::move(unit_select_callback);
    zun::ObjectPtr container = object_->GetChild("ContainerButtons");
    if (!container) {
        zun::LogError("The unit select menu has no ContainerButtons");
        return;
    }
    for (const zun::ObjectPtr& unit : units_to_select) {
        zun::ObjectPtr button = zun::CreateObject(kButtonModel);
        if (!button || !unit) continue;
        button->SetName("ButtonSelect");
        button->AttachTo(*container);
        // Set after the attachment, so the global position is resolved against the container's
        // place. Up is negative: a unit at y 500 gets its button at y 300.
        button->SetGlobalPosition(unit->GetGlobalPosition() + zun::Vector{0, -kButtonRise});
        if (auto* face = button->GetComponent<zun::Button>()) face->SetCaption("Select");
        zun::Object* raw = button.get();
        // Held weakly, so an open menu does not keep a unit alive; a press for a unit that is gone
        // does nothing.
        zun::WeakObject weak_unit = unit;
        auto choose = [this, raw, weak_unit] {
            if (!AllowsInput(raw)) return;
            zun::ObjectPtr held = weak_unit.lock();
            // A copy: the owner destroys the menu from inside the callback.
            std::function<void(const zun::ObjectPtr&)> callback = unit_select_callback_;
            if (held && callback) callback(held);
        };
        // A model without a button component still works through a plain mouse-up handler with the
        // same action.
        if (auto* face = button->GetComponent<zun::Button>()) {
            face->SetOnClick(std::move(choose));
        } else {
            button->SetOnMouseUp([choose = std::move(choose)](const zun::PointerEvent&) { choose(); });
        }
        select_buttons_.push_back(button);
    }
}

void WorldSpaceUnitSelectMenu::Destroy() {
    // The buttons are held weakly too, and those already gone are skipped.
    for (const zun::WeakObject& weak : select_buttons_)
        if (zun::ObjectPtr button = weak.lock()) button->Detach();
    select_buttons_.clear();
    object_->Detach();
}

}  // namespace game::ui
