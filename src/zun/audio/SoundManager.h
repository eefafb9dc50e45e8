// The game's sound: clicks, shots and explosions in the group "Sound", the tunes in the group "Music", each group with
// its own volume (the player's settings). Sounds are named by resource path ("Sounds/click.ogg") and may play many at
// once, streamed from the file or decoded whole, looped or not, with a volume, a pitch and a pan of their own.
//
// Time is game time: the host advances the manager by each frame's step, and a voice that is paused (its object does
// not update) does not advance. A one-shot ends when its length has played, measured from the file, so it finishes
// on time also without an audio device: then everything plays silently and only the clock runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zun {

enum class SoundGroup { Sound, Music };

// "Sound" and "Music"; nothing for any other name.
std::optional<SoundGroup> ParseSoundGroup(std::string_view name);
std::string_view SoundGroupName(SoundGroup group);

struct SoundOptions {
    SoundGroup group = SoundGroup::Sound;
    double volume = 1;  // 0 to 1, times the group's volume
    double pitch = 1;   // a speed factor; 2 plays an octave up in half the time
    double pan = 0;     // -1 left, 0 centre, 1 right
    bool cyclic = false;
    bool stream = false;  // read from the file while it plays, for long tunes
    bool paused = false;  // made paused, to be resumed later
};

// A playing sound. 0 is no sound; ids are never reused within a manager.
using SoundId = std::uint64_t;

class SoundManager {
public:
    // Finds the file behind a resource path, or nothing (the host passes ModelManager::FindFile).
    using FileFinder = std::function<std::optional<std::string>(std::string_view resource_path)>;

    // Opens the default audio device when `audio` is true; without one (or with `audio` false) it plays silently.
    SoundManager(FileFinder find_file, bool audio);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    bool HasDevice() const;

    // Starts a sound. Nothing, and an error logged, when the path has no readable sound file.
    std::optional<SoundId> Play(std::string_view path, const SoundOptions& options = {});
    // A finished or stopped id is ignored by every call below.
    void Stop(SoundId id);
    void SetPaused(SoundId id, bool paused);
    void SetVolume(SoundId id, double volume);
    void SetPitch(SoundId id, double pitch);
    void SetPan(SoundId id, double pan);
    // Runs once when a one-shot has played to its end (not when stopped), from Update.
    void SetOnFinish(SoundId id, std::function<void()> handler);
    // Started and not yet finished or stopped; a paused sound is still playing.
    bool IsPlaying(SoundId id) const;
    bool IsPaused(SoundId id) const;
    // Seconds played of the current pass.
    double GetPlayedTime(SoundId id) const;
    std::size_t CountPlaying() const;

    // The length of a sound file in seconds at pitch 1; nothing when unreadable.
    std::optional<double> GetLength(std::string_view path);

    void SetGroupVolume(SoundGroup group, double volume);
    double GetGroupVolume(SoundGroup group) const;

    // Advances every unpaused sound by `dt` seconds of game time, feeds the streams and ends what has played out.
    void Update(double dt);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace zun
