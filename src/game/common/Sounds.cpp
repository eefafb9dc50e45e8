#include "game/common/Sounds.h"

#include "zun/scene/Application.h"

namespace game {

PlayedSound PlayAudio(const std::string& path, zun::Object& parent, zun::SoundGroup group, bool streaming,
                      std::optional<double> pitch_shift) {
    std::string name = path;
    for (int count = 1; parent.GetComponentByName(name); ++count) name = path + std::to_string(count);
    zun::SoundOptions options;
    options.group = group;
    options.stream = streaming;
    options.cyclic = false;
    options.pan = 0;
    if (pitch_shift) options.pitch = *pitch_shift;
    auto audio = parent.AddComponent<zun::Audio>(name, path, options);
    // The handler lives on the component it removes.
    zun::Audio* self = audio.get();
    audio->SetOnFinish([self] { self->Remove(); });
    return {audio, name};
}

PlayedSound PlayAudio(const std::string& path) {
    return PlayAudio(path, zun::GetApplication().GetGame());
}

}  // namespace game
