#include "zun/scene/Audio.h"

#include "zun/core/Log.h"
#include "zun/data/DataStorage.h"
#include "zun/scene/Application.h"
#include "zun/scene/Object.h"

namespace zun {

namespace {

SoundManager* FindManager() {
    return Application::Exists() ? Application::Get().FindSoundManager() : nullptr;
}

}  // namespace

ZUN_COMPONENT(Audio, Audio::kTypeName)

Audio::Audio(std::string path, SoundOptions options) : path_(std::move(path)), options_(options) {}

Audio::~Audio() = default;

std::shared_ptr<Audio> Audio::FromData(Object& /*object*/, const DataStorage& data) {
    SoundOptions options;
    options.volume = data.GetFloat("Volume", 1);
    options.pitch = data.GetFloat("Pitch", 1);
    options.pan = data.GetFloat("Pan", 0);
    options.cyclic = data.GetBool("Cyclic", false);
    options.stream = data.GetBool("Stream", false);
    std::string group = data.Get("Group", "Sound");
    if (auto parsed = ParseSoundGroup(group))
        options.group = *parsed;
    else
        LogError(fmt::format("Unknown sound group \"{}\" (Sound or Music)", group));
    return std::make_shared<Audio>(data.Get("Path"), options);
}

void Audio::SetVolume(double volume) {
    options_.volume = volume;
    if (SoundManager* sounds = FindManager(); sounds && sound_) sounds->SetVolume(*sound_, volume);
}

void Audio::SetPitch(double pitch) {
    options_.pitch = pitch;
    if (SoundManager* sounds = FindManager(); sounds && sound_) sounds->SetPitch(*sound_, pitch);
}

void Audio::SetPan(double pan) {
    options_.pan = pan;
    if (SoundManager* sounds = FindManager(); sounds && sound_) sounds->SetPan(*sound_, pan);
}

void Audio::Play() {
    Release();
    pending_start_ = true;
    if (IsObjectActive()) Start();
}

void Audio::Stop() {
    Release();
    pending_start_ = false;
}

bool Audio::IsPlaying() const {
    SoundManager* sounds = FindManager();
    return sounds && sound_ && sounds->IsPlaying(*sound_);
}

void Audio::OnAdded() {
    if (pending_start_ && IsObjectActive()) Start();
}

void Audio::OnRemoved() {
    Release();
    pending_start_ = false;
}

void Audio::OnActiveChanged(bool active) {
    if (!sound_) {
        if (active && pending_start_) Start();
        return;
    }
    if (SoundManager* sounds = FindManager()) sounds->SetPaused(*sound_, !active);
}

void Audio::Update(double /*dt*/) {
    if (finished_) {
        Finish();
        return;
    }
    if (!sound_) {
        if (pending_start_) Start();
        return;
    }
    // Updating means the object is active, whatever order the switch changes arrived in.
    if (SoundManager* sounds = FindManager(); sounds && sounds->IsPaused(*sound_)) sounds->SetPaused(*sound_, false);
}

bool Audio::IsObjectActive() const {
    Object* object = GetObject();
    return object && !IsRemoved() && object->IsOnScene() && object->IsUpdated();
}

void Audio::Start() {
    pending_start_ = false;
    finished_ = false;
    SoundManager* sounds = FindManager();
    if (sounds && !path_.empty()) {
        SoundOptions options = options_;
        options.paused = !IsObjectActive();
        sound_ = sounds->Play(path_, options);
    }
    if (!sound_) {
        // A one-shot that cannot play (no sound manager, no file) is over at once: it finishes in its next update,
        // so that whoever waits for its end, or removes it then, is not kept waiting for good.
        finished_ = !options_.cyclic;
        return;
    }
    // The manager ends sounds between frames; the handler runs in this component's next update, in the frame's order.
    std::weak_ptr<Component> weak = weak_from_this();
    sounds->SetOnFinish(*sound_, [weak] {
        if (auto self = weak.lock()) static_cast<Audio&>(*self).finished_ = true;
    });
}

void Audio::Finish() {
    finished_ = false;
    sound_.reset();
    if (!on_finish_) return;
    auto self = shared_from_this();
    auto handler = on_finish_;
    Guarded("audio finish handler", handler);
}

void Audio::Release() {
    finished_ = false;
    if (!sound_) return;
    if (SoundManager* sounds = FindManager()) sounds->Stop(*sound_);
    sound_.reset();
}

}  // namespace zun
