// The context menu of a selected unit: a row of buttons, one per entry of its "SelectionByClick" service, built when
// the unit is selected and shown by the base under its screen layer. A menu shows the entries as they were at its
// building; each button keeps its own copy of its entry's action, since an action may empty the list it came from.
//
// A menu or window can outlive the process it was opened for (a construction ends while the player hesitates).
// `WhileProcessRuns` guards such an action: at the press and again at the confirmation it looks the service up
// afresh, and when that process no longer runs it only closes.
#pragma once

#include <functional>

#include "game/world/components/PlatformServices.h"
#include "game/world/entity/CommonServices.h"
#include "zun/scene/Object.h"

namespace game {

inline constexpr const char* kContextMenuModel = "Units/_Components/Common/SelectedUnitInterface";
inline constexpr const char* kContextMenuContainer = "Container";
inline constexpr double kContextMenuButtonStep = 200;
inline constexpr double kContextMenuRise = 20;

// Builds the menu object of the service's buttons; the caller attaches, shows and later hides it.
zun::ObjectPtr CreateInterfaceMenu(const Service_SelectionByClick& service);

// The x of the i-th button (counted from 1) in the container, before the container is centred.
constexpr double ContextMenuButtonX(int i) {
    return kContextMenuButtonStep * i;
}

// The timed service that an action concerns, looked up on the unit's platform at the moment of the call; nothing once
// the platform or the service is gone.
using ProcessLookup = std::function<Service_TimeDependent*()>;

// Runs `action` only while the looked-up process runs; otherwise runs `close` (when given) and nothing else.
// Answers whether the action ran.
bool RunWhileProcessRuns(const ProcessLookup& lookup, const std::function<void()>& action,
                         const std::function<void()>& close = {});
// The same, as a step to call later (a window's confirmation).
std::function<void()> WhileProcessRuns(ProcessLookup lookup, std::function<void()> action,
                                       std::function<void()> close = {});

}  // namespace game
