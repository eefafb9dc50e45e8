// Designer tools that rescale the construction and upgrade costs in the level tables: blue liquid costs become the
// ceiling of a fifth, red liquid costs the ceiling of value / 2.5, other resources stay. Each walks a fixed list of
// names and their levels "Level_1", "Level_2", ... up to the first missing one, and writes the model back into its
// own package file, not into the profile. Nothing in the game calls them; the developer console's "RescaleCosts"
// runs them.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace game {

// One model, one table, the names in order. False when the model or table is missing or the file cannot be written.
bool RescaleConstructionAndUpgradeCosts(std::string_view model_path, std::string_view table,
                                        std::span<const std::string_view> names);
bool ProcessModulesConstructionAndUpgradeCosts();
bool ProcessPlatformsConstructionAndUpgradeCosts();

}  // namespace game
