// The level tables that every base reads (platforms, modules, abilities) and the store link, loaded once per lobby
// from their four models. All four or no start: a missing one is logged by name and gives nothing.
#pragma once

#include <optional>
#include <string>

#include "zun/data/DataStorage.h"

namespace game {

class SerializationManager;

namespace model_paths {
inline constexpr const char* kPlatformLevelData = "Units/PlatformLevelData";
inline constexpr const char* kModuleLevelData = "Units/ModuleLevelData";
inline constexpr const char* kAbilityData = "Units/AbilityData";
inline constexpr const char* kCommonAttributes = "CommonAttributes";
inline constexpr const char* kPlayerAttributes = "PlayerAttributes";
inline constexpr const char* kEnemyAttributes = "EnemyAttributes";
inline constexpr const char* kTutorialProgress = "TutorialProgress";
}  // namespace model_paths

struct CommonGameParameters {
    zun::DataPtr platform_levels;  // "PlatformLevels": one child per platform, in it "Level_1", "Level_2", ...
    zun::DataPtr module_levels;    // "ModuleLevels"
    zun::DataPtr abilities;        // "Abilities"
    std::string play_store_link;   // "PlayStoreLink"
};

std::optional<CommonGameParameters> LoadCommonGameParameters(const SerializationManager& saved_state);

}  // namespace game
