// The settings that a game using the quest kit gives it, and the few facts of the application that the kit reads: the
// size of the picture that quest scenes are drawn for and the developer cheat level that unlocks the debug shortcuts.
#pragma once

#include "zun/core/Debug.h"
#include "zun/math/Vector.h"

namespace kits {

struct QuestSettings {
    // After every accepted trigger click a scene takes no input for this long, in seconds; 0 or less means no period.
    double minimum_click_period = 0;
    // When true the quest saves only while it moves from one scene to another.
    bool save_only_on_scene_transition = false;
};

// The settings in force; a game (or a test) changes them in place.
QuestSettings& GetQuestSettings();

// Quest scenes are laid out for this picture; the quest object scales it to the screen.
inline constexpr zun::Vector kQuestScreenSize{1024, 768};

// The developer cheat levels that the kit tells apart (the engine's whole-number level).
enum class CheatLevel { None = 0, Test = 1, Debug = zun::kDebugCheatLevel };
// True at the Debug and Test levels: the hint key and the tool shortcut work there.
bool AreQuestCheatsOn();

}  // namespace kits
