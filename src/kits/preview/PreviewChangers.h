// Lays the level preview's two animations on its fourteen targets, one key changer per target, made, filled and
// attached one after the other so that all of them start together. The intro's changers play once; the idle loop's
// repeat every five seconds. Nothing keeps or removes a changer: each belongs to its target.
#pragma once

#include <memory>

#include "kits/preview/KeyRows.h"
#include "kits/preview/PreviewButtons.h"
#include "zun/animation/KeyChanger.h"

namespace kits {

class LevelPreview;

// The changer of one track, not attached yet. Its position rows have `offset` subtracted.
std::shared_ptr<zun::KeyChanger> MakePreviewChanger(const KeyTrack& track, zun::Vector offset, bool cyclic);

// Both read the anchor's position when called and subtract it from the buttons' rows, since the buttons stand on the
// anchor. A decoration is looked up by name as its changer is attached; a missing one throws, leaving the changers
// attached before it in place.
void LayPreviewIntro(const LevelPreview& preview, const PreviewButtons& buttons);
void LayPreviewIdle(const LevelPreview& preview, const PreviewButtons& buttons);

}  // namespace kits
