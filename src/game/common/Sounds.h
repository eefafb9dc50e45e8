// One-shot sounds, used all over the game. A sound is an audio component on its parent,
// named by its path (with a counter when the name is taken), that removes itself when it ends.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "zun/scene/Audio.h"
#include "zun/scene/Object.h"

namespace game {

struct PlayedSound {
    std::shared_ptr<zun::Audio> audio;
    std::string name;
};

// Plays once, centred, on the "Sound" group unless told otherwise.
PlayedSound PlayAudio(const std::string& path, zun::Object& parent, zun::SoundGroup group = zun::SoundGroup::Sound,
                      bool streaming = false, std::optional<double> pitch_shift = std::nullopt);
// On the game's root object.
PlayedSound PlayAudio(const std::string& path);

}  // namespace game
