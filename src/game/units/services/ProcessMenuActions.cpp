/*
 * Builds both button actions from nested steps, each tied to the process lookup rather than to a
 * service pointer, because a pointer taken at the press could be stale by the time the window
 * answers.
 */
#include "game/units/services/ProcessMenuActions.h"

#include "game/units/services/ContextMenu.h"

namespace game {

bool IsProcessRunning(const std::function<Service_TimeDependent*()>& find) {
    Service_TimeDependent* service = find ? find() : nullptr;
    return service && service->IsInProgress();
}

void FinishProcessForGems(const ProcessMenuCallbacks& callbacks) {
    RunWhileProcessRuns(callbacks.FindService, [&callbacks] {
        if (!callbacks.ShowConfirmGemSpendWindow) return;
        // Copied because the window keeps these functions after this call, when the callbacks
        // record may be gone.
        auto find = callbacks.FindService;
        callbacks.ShowConfirmGemSpendWindow([find] { return IsProcessRunning(find); },
                                            WhileProcessRuns(find, callbacks.Apply));
    });
}

void CancelProcessWithRefund(const ProcessMenuCallbacks& callbacks) {
    RunWhileProcessRuns(callbacks.FindService, [&callbacks] {
        if (!callbacks.ShowConfirmWindow) return;
        callbacks.ShowConfirmWindow([find = callbacks.FindService, refund = callbacks.RefundHalf,
                                     apply = callbacks.Apply,
                                     after = callbacks.AfterClose](const std::function<void()>& close) {
            // On acceptance the refund comes before the cancellation, and the follow-up runs last,
            // after the window was told to close. Each of the four functions may be absent.
            RunWhileProcessRuns(
                find,
                [&] {
                    if (refund) refund();
                    if (apply) apply();
                    if (close) close();
                    if (after) after();
                },
                close);
        });
    });
}

}  // namespace game
