// The level preview: the screen that shows a match-3 level before it is played, with a start, a cancel, an auto and a
// help button over a picture of the board. It stands in for the native preview as far as the board's handler needs:
// an anchor object that carries the four buttons, ten named decorations ("Glow1" to "Glow4", "Dust1" to "Dust4",
// "Sparkles1", "Sparkles2"), and the board. When made, it asks the board once to turn itself into a preview.
//
// Its model: the script "LevelPreview"; children "Anchor" (with "Start", "Cancel", "Auto" and "Help"), "Board" (whose
// script answers the preview's request, as the match-3 kit's "PreviewBoard" does) and the decorations, each by name.
#pragma once

#include <string_view>

#include "kits/preview/PreviewButtons.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace kits {

class LevelPreview : public zun::Script {
public:
    // The demo preview, which the developer console opens.
    static constexpr const char* kDemoModelPath = "Kits/Preview/Demo";

    void Init(zun::Object& object) override;

    // The preview that shows the board: the nearest of the board's ancestors that is one; nothing when none is.
    static LevelPreview* CastToLevelPreview(const zun::Object& board);

    // The anchor's position, which the buttons' picture points are measured from. Throws when there is no anchor.
    zun::Vector GetAnchorOffset() const;
    // A decoration by name. Throws when the preview has none of that name.
    zun::Object& GetVisualObject(std::string_view name) const;
    const PreviewButtons& GetButtons() const { return buttons_; }
    // The board's script that the preview asked; nothing when the board has none.
    IPreviewBoard* GetBoard() const { return board_; }

private:
    zun::ObjectPtr anchor_;
    PreviewButtons buttons_;
    IPreviewBoard* board_ = nullptr;
};

// Opens the demo preview on `parent`: what the developer console's Load calls. Nothing when the model cannot be made.
zun::ObjectPtr OpenLevelPreviewDemo(zun::Object& parent);

}  // namespace kits
