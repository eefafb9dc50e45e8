#include "kits/quest/Zoom.h"

namespace kits {
ZUN_SCRIPT(Zoom)
}  // namespace kits
