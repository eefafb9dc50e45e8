/*
 * Keeps one settings object for the whole process, built on first use, and matches the engine's
 * cheat level by equality.
 */
#include "kits/quest/QuestSettings.h"

#include "zun/core/Debug.h"

namespace kits {

QuestSettings& GetQuestSettings() {
    static QuestSettings settings;
    return settings;
}

bool AreQuestCheatsOn() {
    int level = zun::GetCheatLevel();
    return level == static_cast<int>(CheatLevel::Debug) || level == static_cast<int>(CheatLevel::Test);
}

}  // namespace kits
