// The rows of the level preview's two animations. The intro plays once when the preview opens: the buttons pop up,
// wobble and settle, the glows and puffs run one quick pass. Three seconds later the idle loop takes the same fourteen
// targets through passes of five seconds without end: the start, cancel and auto buttons bob and breathe together,
// the help button shakes near the end of every pass, the glows pulse and the puffs drift.
//
// Button positions are points of the preview picture: whoever attaches them subtracts the anchor's position, since the
// buttons stand on the anchor. The decorations' positions are used as they are.
#pragma once

#include <array>
#include <string_view>

#include "kits/preview/KeyRows.h"

namespace kits {

// The fourteen targets, in the order in which their changers are made and attached.
enum class PreviewTarget {
    Start,
    Cancel,
    Auto,
    Help,
    Glow1,
    Glow2,
    Glow3,
    Glow4,
    Dust1,
    Dust2,
    Dust3,
    Dust4,
    Sparkles1,
    Sparkles2,
};

inline constexpr std::array<PreviewTarget, 14> kPreviewTargets = {
    PreviewTarget::Start,     PreviewTarget::Cancel,   PreviewTarget::Auto,  PreviewTarget::Help,
    PreviewTarget::Glow1,     PreviewTarget::Glow2,    PreviewTarget::Glow3, PreviewTarget::Glow4,
    PreviewTarget::Dust1,     PreviewTarget::Dust2,    PreviewTarget::Dust3, PreviewTarget::Dust4,
    PreviewTarget::Sparkles1, PreviewTarget::Sparkles2};

// The four buttons come first; the rest are decorations, found by their names.
bool IsPreviewButton(PreviewTarget target);
// "Start", "Cancel", "Auto", "Help", "Glow1", ..., "Sparkles2".
std::string_view GetPreviewTargetName(PreviewTarget target);

// When the idle loop follows the intro, and the length of one idle pass: every idle channel holds its last row until
// the pass ends, so that the fourteen targets stay in step however their last rows fall.
inline constexpr double kIdleLoopDelay = 3;
inline constexpr double kIdlePassLength = 5;

KeyTrack MakeIntroTrack(PreviewTarget target);
KeyTrack MakeIdleTrack(PreviewTarget target);

}  // namespace kits
