// The actions behind the context-menu buttons of a running construction or upgrade: finish it at once for gems, or
// cancel it against half its price. The base prices the step at the press and asks through its windows; a window
// answers later, when the process may have ended already. So the action looks the service up afresh at the press and
// again at the confirmation, before anything is paid, refunded or removed; when the process no longer runs it only
// closes its window.
#pragma once

#include <functional>

#include "game/world/entity/CommonServices.h"

namespace game {

struct ProcessMenuCallbacks {
    // The service of the action's process on the unit's platform now; nothing once either is gone.
    std::function<Service_TimeDependent*()> FindService;
    // The gem window priced at the press: `still_wanted` is asked before the gems are tested and spent; `on_paid`
    // runs after they were spent.
    std::function<void(std::function<bool()> still_wanted, std::function<void()> on_paid)> ShowConfirmGemSpendWindow;
    // The yes/no window: `on_accept` gets the window's close.
    std::function<void(std::function<void(const std::function<void()>& close)> on_accept)> ShowConfirmWindow;
    // Half of the price read at the press.
    std::function<void()> RefundHalf;
    // The service's own step once confirmed: `Finish` or `Cancel` (and what the base adds after it).
    std::function<void()> Apply;
    // What follows a confirmed cancellation once its window has begun to close.
    std::function<void()> AfterClose;
};

// Asks for the gems of the process's whole duration and finishes it.
void FinishProcessForGems(const ProcessMenuCallbacks& callbacks);
// Asks for confirmation, refunds half the price and cancels the process.
void CancelProcessWithRefund(const ProcessMenuCallbacks& callbacks);

// Whether the process of the lookup runs now.
bool IsProcessRunning(const std::function<Service_TimeDependent*()>& find);

}  // namespace game
