// The small pieces that the match-3 board handler leans on besides the board: the two random draws, the level
// editor's flag, the developer cheat level that opens the handler's cheat keys, and named sounds that can be played
// at once or bound to a scene object. Sounds are named bare ("Level_Hint"); the kit finds them among the baked sounds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zun/scene/Object.h"

namespace kits::match3 {

// True with the given probability; without one, an even chance. Draws from the application's random source.
bool random_bool(std::optional<double> probability = std::nullopt);
// A real number drawn uniformly between the two bounds.
double random(double a, double b);

// Set by the host while the board runs inside the level editor; unset counts as false.
bool IsInEditorMode();
void SetEditorMode(bool on);

// The developer cheat levels; the handler's cheat keys work at every level but None.
enum class CheatLevel { None = 0, Debug = 1 };
// The cheat level of this kit, fixed when it is built: always Debug.
inline constexpr CheatLevel DEBUG_LEVEL = CheatLevel::Debug;

// A named sound: played at once, or bound to an object so that it follows the object and dies with it.
class Sound {
public:
    explicit Sound(std::string name) : name_(std::move(name)) {}
    const std::string& GetName() const { return name_; }
    Sound& SetPan(double pan);
    Sound& BindTo(const zun::ObjectPtr& object);
    void Play();
    // Stops the last unbound playing of this name, wherever it was started.
    void Stop();

private:
    std::string name_;
    double pan_ = 0;
    zun::WeakObject bound_;
};

Sound GetSound(std::string_view name);
// The resources of bare names: a sound, a sprite's picture ("HandRelaxing"), a particle system's model ("HOHint").
std::string SoundPath(std::string_view name);
std::string SpritePicture(std::string_view name);
std::string ParticleModel(std::string_view name);

// The names of the sounds played since the last clearing, for the developer console and the tests.
const std::vector<std::string>& GetPlayedSounds();
void ClearPlayedSounds();

}  // namespace kits::match3
