// Small pieces that the battle screens share: one-shot interface sounds, and pictures made as objects of their own.
#pragma once

#include <string>

#include "zun/math/Vector.h"
#include "zun/scene/Object.h"

namespace game::ui {

// Plays once on the game's root object: an audio component named by its path (with a counter when the name is
// taken) that removes itself when the sound ends.
void PlayUiSound(const std::string& path);

// An object showing the picture of `path` about its centre, scaled so that its longer side fits `size`.
zun::ObjectPtr CreatePictureObject(const std::string& path, zun::Vector size);

}  // namespace game::ui
