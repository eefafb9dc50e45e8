/*
 * Runs the preview's schedule: MakePreview sets the mode, starts the repeating hint and calls
 * InitChangers, which lays the intro at once and queues the idle loop on the same timer. Each
 * laying looks the preview up afresh through the weak board reference, so it throws if the board
 * has gone by then.
 */
#include "kits/preview/PreviewBoardHandler.h"

#include <stdexcept>

#include "kits/preview/LevelPreview.h"
#include "kits/preview/PreviewChangers.h"
#include "kits/preview/PreviewRows.h"
#include "toolbox/Assertions.h"
#include "toolbox/Bind.h"

namespace kits {

PreviewBoardHandler::PreviewBoardHandler(zun::WeakObject board) : board_(std::move(board)) {}

void PreviewBoardHandler::MakePreview(const PreviewButtons& buttons) {
    preview_mode_ = true;
    // The timer is this handler's own, so its entries may hold plain `this`.
    timer_->Add(toolbox::Timer::Action(toolbox::bind(&PreviewBoardHandler::RequestHelpHint, this)), kHelpHintPeriod,
                true);
    // Comes last, so when the intro throws, the preview mode and the hint's timer entry are
    // already in place.
    InitChangers(buttons);
}

void PreviewBoardHandler::InitChangers(const PreviewButtons& buttons) {
    // All four are checked before the first changer is attached.
    toolbox::AssertPresent(buttons.start_button, "the preview's start button is missing");
    toolbox::AssertPresent(buttons.cancel_button, "the preview's cancel button is missing");
    toolbox::AssertPresent(buttons.auto_button, "the preview's auto button is missing");
    toolbox::AssertPresent(buttons.help_button, "the preview's help button is missing");
    LayPreviewIntro(GetLevelPreview(), buttons);
    // Last, so that a failed intro schedules no idle loop. The bound call logs whatever fails inside it.
    timer_->Add(toolbox::Timer::Action(toolbox::bind(&PreviewBoardHandler::InitChangersStatic, this, buttons)),
                kIdleLoopDelay);
}

void PreviewBoardHandler::InitChangersStatic(const PreviewButtons& buttons) {
    LayPreviewIdle(GetLevelPreview(), buttons);
}

const LevelPreview& PreviewBoardHandler::GetLevelPreview() const {
    // The lock holds the board only during this search; callers use the returned reference at once
    // and do not store it.
    zun::ObjectPtr board = board_.lock();
    const LevelPreview* preview = board ? LevelPreview::CastToLevelPreview(*board) : nullptr;
    if (!preview) throw std::runtime_error("the board is shown by no level preview");
    return *preview;
}

}  // namespace kits
