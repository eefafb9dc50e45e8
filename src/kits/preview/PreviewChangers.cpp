/*
 * Turns key tracks into changers and attaches them to their targets. The intro and the idle loop
 * share Lay, which walks the targets and for each makes the track, builds the changer and attaches
 * it to the object that GetTarget finds. They differ in the tracks, in repeating and in the fixed
 * period that only the idle loop sets.
 */
#include "kits/preview/PreviewChangers.h"

#include "kits/preview/LevelPreview.h"
#include "kits/preview/PreviewRows.h"
#include "toolbox/Assertions.h"

namespace kits {

namespace {

zun::Object& GetTarget(const LevelPreview& preview, const PreviewButtons& buttons, PreviewTarget target) {
    // Points at the chosen member, so that one check after the switch covers all four buttons.
    const zun::ObjectPtr* button = nullptr;
    switch (target) {
        case PreviewTarget::Start:
            button = &buttons.start_button;
            break;
        case PreviewTarget::Cancel:
            button = &buttons.cancel_button;
            break;
        case PreviewTarget::Auto:
            button = &buttons.auto_button;
            break;
        case PreviewTarget::Help:
            button = &buttons.help_button;
            break;
        default:
            return preview.GetVisualObject(GetPreviewTargetName(target));
    }
    toolbox::Verify(*button != nullptr, "a level preview without its buttons");
    return **button;
}

void Lay(const LevelPreview& preview, const PreviewButtons& buttons, bool idle) {
    // Read once, so all buttons of one laying are measured from the same point. With the anchor at
    // (100, 50), a button's row at (400, 300) becomes (300, 250); decorations keep their rows as
    // they are.
    const zun::Vector anchor_offset = preview.GetAnchorOffset();
    for (PreviewTarget target : kPreviewTargets) {
        KeyTrack track = idle ? MakeIdleTrack(target) : MakeIntroTrack(target);
        auto changer = MakePreviewChanger(track, IsPreviewButton(target) ? anchor_offset : zun::Vector{}, idle);
        // Every idle channel holds its last row to the end of the pass, so that no target drifts against another.
        if (idle) changer->SetPeriod(kIdlePassLength);
        zun::AddKeyChanger(GetTarget(preview, buttons, target), changer);
    }
}

}  // namespace

std::shared_ptr<zun::KeyChanger> MakePreviewChanger(const KeyTrack& track, zun::Vector offset, bool cyclic) {
    // Made repeating, as every changer that the preview creates is; the intro's are told to play once.
    auto changer = std::make_shared<zun::KeyChanger>(true);
    if (!cyclic) changer->SetCyclicMode(false);
    // Each channel sets keys of its own that name only that channel, and an empty one sets none.
    // Frames become seconds here: the row of frame 30 lands at 1 s.
    for (const KeyRow<zun::Vector>& row : track.position)
        changer->SetKey({.time = GetFrameTime(row.frame), .position = row.value - offset});
    for (const KeyRow<double>& row : track.scale)
        changer->SetKey({.time = GetFrameTime(row.frame), .scale = zun::Scale{row.value, row.value}});
    for (const KeyRow<double>& row : track.rotation)
        changer->SetKey({.time = GetFrameTime(row.frame), .angle = row.value});
    for (const KeyRow<double>& row : track.alpha)
        changer->SetKey({.time = GetFrameTime(row.frame), .alpha = row.value});
    return changer;
}

void LayPreviewIntro(const LevelPreview& preview, const PreviewButtons& buttons) {
    Lay(preview, buttons, false);
}

void LayPreviewIdle(const LevelPreview& preview, const PreviewButtons& buttons) {
    // The last idle row, frame 149, lies at about 4.97 s, just inside the five-second pass.
    Lay(preview, buttons, true);
}

}  // namespace kits
