// The level preview's four buttons, as the preview hands them to the board's handler and the handler hands them on to
// the animations, always in this order.
#pragma once

#include "zun/scene/Object.h"

namespace kits {

struct PreviewButtons {
    zun::ObjectPtr start_button;
    zun::ObjectPtr cancel_button;
    zun::ObjectPtr auto_button;
    zun::ObjectPtr help_button;
};

// What the level preview asks of the handler of the board it shows: to turn that board into a preview. The preview
// calls it once, with its buttons.
class IPreviewBoard {
public:
    virtual ~IPreviewBoard() = default;
    virtual void MakePreview(const PreviewButtons& buttons) = 0;
};

}  // namespace kits
