#include "kits/match3/KitSupplements.h"

#include <map>

#include "zun/audio/SoundManager.h"
#include "zun/core/Random.h"
#include "zun/scene/Application.h"
#include "zun/scene/Audio.h"

namespace kits::match3 {

namespace {

bool editor_mode = false;

std::vector<std::string>& PlayedSounds() {
    static std::vector<std::string> played;
    return played;
}

// Enough to tell a scenario what was heard, without growing all through a long game.
constexpr std::size_t kPlayedSoundsKept = 200;

void Remember(const std::string& name) {
    auto& played = PlayedSounds();
    if (played.size() >= kPlayedSoundsKept) played.erase(played.begin());
    played.push_back(name);
}

// The last unbound playing of each name, so that a sound can be stopped by its name alone.
std::map<std::string, zun::SoundId>& LastPlayed() {
    static std::map<std::string, zun::SoundId> last;
    return last;
}

}  // namespace

bool random_bool(std::optional<double> probability) {
    zun::Random& source = zun::GetApplication().GetRandom();
    // Without a probability it is the engine's even coin.
    if (!probability) return source.Bool();
    return source.Real(0, 1) < *probability;
}

double random(double a, double b) {
    return zun::GetApplication().GetRandom().Real(a, b);
}

bool IsInEditorMode() {
    return editor_mode;
}

void SetEditorMode(bool on) {
    editor_mode = on;
}

std::string SoundPath(std::string_view name) {
    return "Sounds/" + std::string(name) + ".ogg";
}

std::string SpritePicture(std::string_view name) {
    return "Kits/Match3/Sprites/" + std::string(name);
}

std::string ParticleModel(std::string_view name) {
    return "Kits/Match3/Particles/" + std::string(name);
}

Sound GetSound(std::string_view name) {
    return Sound(std::string(name));
}

Sound& Sound::SetPan(double pan) {
    pan_ = pan;
    return *this;
}

Sound& Sound::BindTo(const zun::ObjectPtr& object) {
    bound_ = object;
    return *this;
}

void Sound::Play() {
    Remember(name_);
    if (zun::ObjectPtr object = bound_.lock()) {
        zun::SoundOptions options;
        options.pan = pan_;
        // One sound component per bound sound, so that several can play on one object.
        object->AddComponent<zun::Audio>("", SoundPath(name_), options)->Play();
        return;
    }
    zun::SoundManager* sounds = zun::GetApplication().FindSoundManager();
    if (!sounds) return;
    zun::SoundOptions options;
    options.pan = pan_;
    if (auto id = sounds->Play(SoundPath(name_), options)) LastPlayed()[name_] = *id;
}

void Sound::Stop() {
    zun::SoundManager* sounds = zun::GetApplication().FindSoundManager();
    auto found = LastPlayed().find(name_);
    if (found == LastPlayed().end()) return;
    if (sounds) sounds->Stop(found->second);
    LastPlayed().erase(found);
}

const std::vector<std::string>& GetPlayedSounds() {
    return PlayedSounds();
}

void ClearPlayedSounds() {
    PlayedSounds().clear();
}

}  // namespace kits::match3
