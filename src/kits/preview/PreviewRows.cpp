/*
 * Tells the buttons from the decorations and gives each target its name.
 */
#include "kits/preview/PreviewRows.h"

namespace kits {

bool IsPreviewButton(PreviewTarget target) {
    return target == PreviewTarget::Start || target == PreviewTarget::Cancel || target == PreviewTarget::Auto ||
           target == PreviewTarget::Help;
}

std::string_view GetPreviewTargetName(PreviewTarget target) {
    // Follows the enum's order, since the value is the index: Glow1 is 4 and reads names[4].
    constexpr std::array<std::string_view, kPreviewTargets.size()> names = {
        "Start", "Cancel", "Auto",  "Help",  "Glow1", "Glow2",     "Glow3",
        "Glow4", "Dust1",  "Dust2", "Dust3", "Dust4", "Sparkles1", "Sparkles2"};
    return names[static_cast<std::size_t>(target)];
}

}  // namespace kits
