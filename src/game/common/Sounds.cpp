#include "game/common/Sounds.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "zun/scene/Application.h"

namespace game {

namespace {

// The first of `path`, `path` + "1", `path` + "2", ... that no live component of the parent carries. One walk over
// the parent's names that begin with the path: a battle's guns keep hundreds of sounds on one object, and a lookup
// per candidate name made every shot cost the square of that.
std::string FreeSoundName(const zun::Object& parent, const std::string& path) {
    // taken[k]: the name of count k is in use, 0 standing for the path itself.
    std::vector<bool> taken;
    parent.ForEachComponentWithNamePrefix(path, [&](const zun::Component& component) {
        const std::string& name = component.GetName();
        const std::string_view rest = std::string_view(name).substr(path.size());
        std::size_t count = 0;
        if (!rest.empty()) {
            // Counts are written without leading zeros, so each name stands for one count at most.
            if (rest.size() > 9 || rest.front() == '0' ||
                !std::ranges::all_of(rest, [](char c) { return c >= '0' && c <= '9'; }))
                return;
            std::from_chars(rest.data(), rest.data() + rest.size(), count);
        }
        if (count >= taken.size()) taken.resize(count + 1, false);
        taken[count] = true;
    });
    std::size_t count = 0;
    while (count < taken.size() && taken[count]) ++count;
    return count == 0 ? path : path + std::to_string(count);
}

}  // namespace

PlayedSound PlayAudio(const std::string& path, zun::Object& parent, zun::SoundGroup group, bool streaming,
                      std::optional<double> pitch_shift) {
    std::string name = FreeSoundName(parent, path);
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
