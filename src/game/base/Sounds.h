// The one-shot sounds live in the common layer, where the modules reach them too.
#pragma once

#include "game/common/Sounds.h"
