#pragma once
// Bakes a .shape source: for every variant and level, the pictures of each direction (or the one fixed view), the
// large menu picture, and a model under Models/Baked/ that gives the state children, their anchors and the mount and
// effect points of every direction in screen pixels relative to the pivot, so that nothing is placed by eye.
//
// Picture paths: <path>[/<variant>][/<level> when there are several]; below that /0 ... /15 per direction when the
// shape turns, and /Menu for the menu picture.

#include <string>

#include "bake/Baked.h"
#include "bake/ThreadPool.h"

namespace bake {

Baked BakeShape(const std::string& text, const std::string& path, ThreadPool& pool);

// The preset angle of direction 0 to 15, in whole degrees as the game's tables list them: 0, 22, 45, 67, ...
int PresetDegrees(int direction);

}  // namespace bake
