/*
 * Plays sounds through OpenAL, with a clock of its own beside it. Play makes a Voice, gives it an
 * OpenAL source when it can, and files it under an id; the other calls look it up by that id.
 * Update advances each unpaused voice's clock, and that clock, not the state of the source,
 * decides when a voice ends, so sounds last equally long and finish handlers run even without a
 * device. Whole sounds share decoded buffers cached by path, while a stream owns its file and a
 * small queue of buffers that Update must keep refilling.
 */
#include "zun/audio/SoundManager.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "zun/audio/SoundFile.h"
#include "zun/core/Log.h"

namespace zun {

namespace {

// A stream keeps this many buffers of this length queued: enough to ride out a slow frame of 0.1 s.
constexpr int kStreamBuffers = 4;
constexpr double kStreamBufferSeconds = 0.25;
// A pitch above zero keeps a voice's clock moving, so a sound that isn't cyclic does come to its
// end.
constexpr double kMinPitch = 0.01;

ALenum FormatOf(int channels) {
    return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// Sends the standard error to /dev/null while it lives.
class QuietStandardError {
public:
    QuietStandardError() {
        // Text buffered before this point is written out first, so that it still reaches the real
        // standard error.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY);
        // The redirection happens only when the old descriptor was saved; otherwise there would be
        // no way back.
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        // Whatever was buffered in the meantime has to go to /dev/null before the real descriptor
        // returns.
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

// An entry can hold a length alone: GetLength makes it without decoding, and a later Play adds the
// buffer.
struct Clip {
    double length = 0;
    ALuint buffer = 0;  // 0 without a device
};

// Destroying a Voice doesn't free its OpenAL objects, so ReleaseSource has to run before a voice
// is erased.
struct Voice {
    SoundId id = 0;
    SoundOptions options;
    double length = 0;
    // Seconds of the sound's own length, so they advance faster or slower with the pitch.
    double played = 0;
    std::function<void()> on_finish;
    ALuint source = 0;  // 0: playing silently (no device, or no source left)
    std::unique_ptr<SoundFile> stream;
    // These belong to this voice alone and go with its source, unlike the buffer of a Clip, which
    // several voices may share.
    std::vector<ALuint> stream_buffers;
    bool stream_ended = false;
};

}  // namespace

std::optional<SoundGroup> ParseSoundGroup(std::string_view name) {
    if (name == "Sound") return SoundGroup::Sound;
    if (name == "Music") return SoundGroup::Music;
    return std::nullopt;
}

std::string_view SoundGroupName(SoundGroup group) {
    return group == SoundGroup::Music ? "Music" : "Sound";
}

struct SoundManager::Impl {
    FileFinder find_file;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool spatialize = false;
    std::map<std::string, Clip, std::less<>> clips;
    std::map<SoundId, Voice> voices;
    SoundId next_id = 1;
    double group_volume[2] = {1, 1};
    // Scratch space shared by the streams; alBufferData copies the samples, so it is free again
    // after each fill.
    std::vector<std::int16_t> samples;

    // The order matters: OpenAL refuses to delete a buffer that a source still uses, deleting
    // either needs the current context, and a device can be closed only once its contexts are
    // gone.
    ~Impl() {
        for (auto& [id, voice] : voices) ReleaseSource(voice);
        voices.clear();
        if (context) {
            for (auto& [path, clip] : clips)
                if (clip.buffer) alDeleteBuffers(1, &clip.buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    void OpenDevice() {
        // OpenAL Soft and the sound libraries below it report every backend that they fail to open, on the standard
        // error; one line of our own says it better.
        setenv("ALSOFT_LOGLEVEL", "0", 0);
        {
            QuietStandardError quiet;
            device = alcOpenDevice(nullptr);
        }
        if (!device) {
            Log("No audio device: sound plays silently");
            return;
        }
        // Effects are levelled well above the music, so a burst of many sums past full scale: the device's output
        // limiter brings such a sum down smoothly instead of letting it clip.
        const ALCint limited[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
        bool limiter = alcIsExtensionPresent(device, "ALC_SOFT_output_limiter");
        context = alcCreateContext(device, limiter ? limited : nullptr);
        // Any failure here undoes both steps and leaves the pointers null, so HasDevice turns
        // false and the manager runs on its clock alone.
        if (!context || !alcMakeContextCurrent(context)) {
            Log("The audio device gave no context: sound plays silently");
            if (context) alcDestroyContext(context);
            context = nullptr;
            alcCloseDevice(device);
            device = nullptr;
            return;
        }
        // This asks the current context, so it has to come after alcMakeContextCurrent.
        spatialize = alIsExtensionPresent("AL_SOFT_source_spatialize");
    }

    bool HasDevice() const { return context != nullptr; }

    double GroupVolume(SoundGroup group) const { return group_volume[group == SoundGroup::Music ? 1 : 0]; }

    // The clip of a whole-decoded sound, read once per path. Nothing when the file is missing or unreadable.
    const Clip* GetClip(std::string_view path, bool decode) {
        auto found = clips.find(path);
        // A cached entry serves unless samples are wanted, a device exists and the entry has no
        // buffer yet. After GetLength, for example, the first Play opens the file again and fills
        // in the same entry.
        if (found != clips.end() && (found->second.buffer || !decode || !HasDevice())) return &found->second;
        auto sound = OpenFile(path);
        // A failure isn't cached, so the next request looks for the file again.
        if (!sound) return nullptr;
        Clip& clip = clips[std::string(path)];
        clip.length = sound->GetLength();
        if (decode && HasDevice()) {
            std::vector<std::int16_t> all = sound->ReadAll();
            alGenBuffers(1, &clip.buffer);
            alBufferData(clip.buffer, FormatOf(sound->GetChannels()), all.data(),
                         static_cast<ALsizei>(all.size() * sizeof(std::int16_t)), sound->GetSampleRate());
            // If OpenAL rejects the data, the clip keeps its length with buffer 0: the voice stays
            // silent for its proper time, and a later Play tries to decode again.
            if (alGetError() != AL_NO_ERROR) {
                alDeleteBuffers(1, &clip.buffer);
                clip.buffer = 0;
            }
        }
        return &clip;
    }

    std::unique_ptr<SoundFile> OpenFile(std::string_view path) {
        std::optional<std::string> file = find_file ? find_file(path) : std::nullopt;
        if (!file) {
            LogError(fmt::format("Missing sound: {}", path));
            return nullptr;
        }
        std::string error;
        auto sound = SoundFile::Open(*file, &error);
        if (!sound) LogError(fmt::format("Unreadable sound {}: {}", path, error));
        return sound;
    }

    void ApplyGain(const Voice& voice) {
        if (!voice.source) return;
        // A negative volume counts as 0. A volume of 0.5 in a group at 0.4 gives a gain of 0.2.
        double gain = std::max(0.0, voice.options.volume) * GroupVolume(voice.options.group);
        alSourcef(voice.source, AL_GAIN, static_cast<ALfloat>(gain));
    }

    void ApplyPitch(const Voice& voice) {
        if (voice.source) alSourcef(voice.source, AL_PITCH, static_cast<ALfloat>(voice.options.pitch));
    }

    void ApplyPan(const Voice& voice) {
        if (!voice.source) return;
        // A point on a half circle in front of the listener: -1 hard left, 1 hard right, the same loudness throughout.
        double pan = std::clamp(voice.options.pan, -1.0, 1.0);
        // The depth is chosen so that the point stays at distance 1: pan 0.6 gives (0.6, 0, -0.8).
        alSource3f(voice.source, AL_POSITION, static_cast<ALfloat>(pan), 0,
                   static_cast<ALfloat>(-std::sqrt(1 - pan * pan)));
    }

    bool MakeSource(Voice& voice) {
        // Clears an older error, so that the check below speaks only for alGenSources.
        alGetError();
        alGenSources(1, &voice.source);
        if (alGetError() != AL_NO_ERROR) {
            voice.source = 0;
            return false;
        }
        // The position counts from the listener, and with no rolloff the distance doesn't change
        // the loudness, so the position serves panning alone.
        alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(voice.source, AL_ROLLOFF_FACTOR, 0);
        // Stereo files are panned too, where the library can place them.
        if (spatialize) alSourcei(voice.source, AL_SOURCE_SPATIALIZE_SOFT, AL_TRUE);
        ApplyGain(voice);
        ApplyPitch(voice);
        ApplyPan(voice);
        return true;
    }

    void ReleaseSource(Voice& voice) {
        if (!voice.source) return;
        // The source is stopped and its buffer set to 0 first, which empties a stream's queue;
        // buffers still queued could not be deleted.
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        alDeleteSources(1, &voice.source);
        voice.source = 0;
        if (!voice.stream_buffers.empty())
            alDeleteBuffers(static_cast<ALsizei>(voice.stream_buffers.size()), voice.stream_buffers.data());
        voice.stream_buffers.clear();
    }

    // Fills a stream buffer from the file, going round to the start for a cyclic sound. False at the end.
    bool FillStreamBuffer(Voice& voice, ALuint buffer) {
        SoundFile& sound = *voice.stream;
        // At 44100 Hz this is 11025 frames.
        auto wanted = static_cast<std::size_t>(kStreamBufferSeconds * sound.GetSampleRate());
        std::size_t got = sound.Read(samples, wanted);
        // Only one rewind is tried, so a cyclic file without any frames ends the stream instead of
        // looping here for ever.
        if (got == 0 && voice.options.cyclic) {
            sound.Rewind();
            got = sound.Read(samples, wanted);
        }
        if (got == 0) return false;
        alBufferData(buffer, FormatOf(sound.GetChannels()), samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), sound.GetSampleRate());
        return true;
    }

    void StartStream(Voice& voice) {
        voice.stream_buffers.resize(kStreamBuffers);
        alGenBuffers(kStreamBuffers, voice.stream_buffers.data());
        for (ALuint buffer : voice.stream_buffers) {
            // A short file may fill fewer than all the buffers. The unused ones stay in
            // stream_buffers, so ReleaseSource still deletes them.
            if (!FillStreamBuffer(voice, buffer)) {
                voice.stream_ended = true;
                break;
            }
            alSourceQueueBuffers(voice.source, 1, &buffer);
        }
    }

    void FeedStream(Voice& voice) {
        ALint processed = 0;
        alGetSourcei(voice.source, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(voice.source, 1, &buffer);
            // After the end, played buffers are taken off the queue and not refilled, so the queue
            // runs dry while the voice's clock plays out the rest.
            if (voice.stream_ended || !FillStreamBuffer(voice, buffer)) {
                voice.stream_ended = true;
                continue;
            }
            alSourceQueueBuffers(voice.source, 1, &buffer);
        }
        // A frame long enough to drain the queue stops the source; it goes on where the data is.
        ALint state = 0;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        ALint queued = 0;
        alGetSourcei(voice.source, AL_BUFFERS_QUEUED, &queued);
        if (state == AL_STOPPED && queued > 0) alSourcePlay(voice.source);
    }

    Voice* Find(SoundId id) {
        auto found = voices.find(id);
        return found == voices.end() ? nullptr : &found->second;
    }
    const Voice* Find(SoundId id) const {
        auto found = voices.find(id);
        return found == voices.end() ? nullptr : &found->second;
    }
};

SoundManager::SoundManager(FileFinder find_file, bool audio) : impl_(std::make_unique<Impl>()) {
    impl_->find_file = std::move(find_file);
    if (audio)
        impl_->OpenDevice();
    else
        Log("Audio is off: sound plays silently");
}

SoundManager::~SoundManager() = default;

bool SoundManager::HasDevice() const {
    return impl_->HasDevice();
}

// Gives nullopt only when the file is missing or unreadable. Without a device, or with no source
// to be had, the caller still gets an id, and the voice runs silently.
std::optional<SoundId> SoundManager::Play(std::string_view path, const SoundOptions& options) {
    Voice voice;
    voice.options = options;
    voice.options.pitch = std::max(kMinPitch, options.pitch);
    if (options.stream) {
        voice.stream = impl_->OpenFile(path);
        if (!voice.stream) return std::nullopt;
        voice.length = voice.stream->GetLength();
        // Without a device the file was needed only for its length, so it is closed at once.
        if (!impl_->HasDevice()) voice.stream.reset();
    } else {
        const Clip* clip = impl_->GetClip(path, true);
        if (!clip) return std::nullopt;
        voice.length = clip->length;
    }
    voice.id = impl_->next_id++;

    if (impl_->HasDevice() && impl_->MakeSource(voice)) {
        if (voice.stream) {
            impl_->StartStream(voice);
        } else {
            // GetClip has just made or found this entry, so the lookup can't miss. OpenAL repeats
            // a whole buffer by itself; a stream is repeated by FillStreamBuffer, which is why
            // AL_LOOPING is set only here.
            alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(impl_->clips.find(path)->second.buffer));
            alSourcei(voice.source, AL_LOOPING, options.cyclic ? AL_TRUE : AL_FALSE);
        }
        if (!options.paused) alSourcePlay(voice.source);
    }
    SoundId id = voice.id;
    impl_->voices.emplace(id, std::move(voice));
    return id;
}

// The finish handler isn't called: it is kept for sounds that reach their end in Update.
void SoundManager::Stop(SoundId id) {
    Voice* voice = impl_->Find(id);
    if (!voice) return;
    impl_->ReleaseSource(*voice);
    impl_->voices.erase(id);
}

void SoundManager::SetPaused(SoundId id, bool paused) {
    Voice* voice = impl_->Find(id);
    // The early return also matters for sound: alSourcePlay on a source that is already playing
    // would start it again from the beginning.
    if (!voice || voice->options.paused == paused) return;
    voice->options.paused = paused;
    // A silent voice pauses through its option alone, which Update checks before it moves the
    // clock.
    if (!voice->source) return;
    if (paused)
        alSourcePause(voice->source);
    else
        alSourcePlay(voice->source);
}

void SoundManager::SetVolume(SoundId id, double volume) {
    if (Voice* voice = impl_->Find(id)) {
        voice->options.volume = volume;
        impl_->ApplyGain(*voice);
    }
}

void SoundManager::SetPitch(SoundId id, double pitch) {
    if (Voice* voice = impl_->Find(id)) {
        voice->options.pitch = std::max(kMinPitch, pitch);
        impl_->ApplyPitch(*voice);
    }
}

void SoundManager::SetPan(SoundId id, double pan) {
    if (Voice* voice = impl_->Find(id)) {
        voice->options.pan = pan;
        impl_->ApplyPan(*voice);
    }
}

void SoundManager::SetOnFinish(SoundId id, std::function<void()> handler) {
    if (Voice* voice = impl_->Find(id)) voice->on_finish = std::move(handler);
}

bool SoundManager::IsPlaying(SoundId id) const {
    // A paused voice still counts as playing, since it stays in the map until it ends or is
    // stopped.
    return impl_->Find(id) != nullptr;
}

bool SoundManager::IsPaused(SoundId id) const {
    const Voice* voice = impl_->Find(id);
    return voice && voice->options.paused;
}

double SoundManager::GetPlayedTime(SoundId id) const {
    const Voice* voice = impl_->Find(id);
    // For a cyclic sound this is the position within the current round, because Update wraps it.
    return voice ? voice->played : 0;
}

std::size_t SoundManager::CountPlaying() const {
    return impl_->voices.size();
}

std::optional<double> SoundManager::GetLength(std::string_view path) {
    // Without decoding, only the length is read, and it stays cached for the next call.
    const Clip* clip = impl_->GetClip(path, false);
    if (!clip) return std::nullopt;
    return clip->length;
}

void SoundManager::SetGroupVolume(SoundGroup group, double volume) {
    impl_->group_volume[group == SoundGroup::Music ? 1 : 0] = std::clamp(volume, 0.0, 1.0);
    // Voices already playing need their gain set again; later ones pick up the group's volume in
    // MakeSource.
    for (auto& [id, voice] : impl_->voices)
        if (voice.options.group == group) impl_->ApplyGain(voice);
}

double SoundManager::GetGroupVolume(SoundGroup group) const {
    return impl_->GroupVolume(group);
}

void SoundManager::Update(double dt) {
    std::vector<std::function<void()>> finished;
    for (auto it = impl_->voices.begin(); it != impl_->voices.end();) {
        Voice& voice = it->second;
        if (voice.options.paused) {
            ++it;
            continue;
        }
        // A 2 s sound at pitch 0.5 gains 0.05 s in a frame of 0.1 s, and so ends after 4 s.
        voice.played += dt * voice.options.pitch;
        if (voice.options.cyclic) {
            // The test keeps a zero length out of fmod, which would give NaN.
            if (voice.length > 0) voice.played = std::fmod(voice.played, voice.length);
        } else if (voice.played >= voice.length) {
            // The handler is moved out because the voice is erased just below, before the handlers
            // run.
            if (voice.on_finish) finished.push_back(std::move(voice.on_finish));
            impl_->ReleaseSource(voice);
            it = impl_->voices.erase(it);
            continue;
        }
        // Only voices that go on get here, so a stream that has just ended isn't refilled.
        if (voice.source && voice.stream) impl_->FeedStream(voice);
        ++it;
    }
    // After the walk: a handler may start or stop sounds.
    for (const auto& handler : finished) Guarded("sound finish handler", handler);
}

}  // namespace zun
