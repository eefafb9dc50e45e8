// The part of the match-3 board's handler that turns its board into a level preview: it marks the handler as being in
// preview mode, asks for the help hint every 25 seconds, plays the preview's intro on the buttons and decorations and,
// three seconds later, lays the idle loop. The handler owns its timer, so that whatever is pending dies with it.
#pragma once

#include <memory>

#include "kits/preview/PreviewButtons.h"
#include "toolbox/Timer.h"
#include "zun/scene/Object.h"

namespace kits {

class LevelPreview;

class PreviewBoardHandler : public IPreviewBoard {
public:
    // How often a preview asks for the help hint.
    static constexpr double kHelpHintPeriod = 25;

    // `board`: the board object that the handler serves; the preview is found above it.
    explicit PreviewBoardHandler(zun::WeakObject board);

    // Called once by the preview. Nothing guards against a second call: it lays a second set of animations.
    void MakePreview(const PreviewButtons& buttons) override;
    // The intro: fourteen changers that play once, then the idle loop scheduled on the timer.
    void InitChangers(const PreviewButtons& buttons);
    // The idle loop: fourteen repeating changers on top of the intro's.
    void InitChangersStatic(const PreviewButtons& buttons);

    bool IsPreviewMode() const { return preview_mode_; }
    const std::shared_ptr<toolbox::Timer>& GetTimer() const { return timer_; }

protected:
    // The match-3 board shows its help here; a bare preview has none.
    virtual void RequestHelpHint() {}

private:
    // The preview that shows the board; throws when the board is gone or shown by no preview.
    const LevelPreview& GetLevelPreview() const;

    zun::WeakObject board_;
    std::shared_ptr<toolbox::Timer> timer_ = std::make_shared<toolbox::Timer>();
    bool preview_mode_ = false;
};

}  // namespace kits
