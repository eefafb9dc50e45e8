// The script of a close-up object: a picture that opens over the scene's fade when its trigger is clicked. It does
// nothing itself; a close-up that wants to hear of its opening and closing derives from it.
#pragma once

#include "zun/scene/Script.h"

namespace kits {

class Zoom : public zun::Script {
public:
    virtual void OnVisibilityChange(bool /*visible*/) {}
};

}  // namespace kits
