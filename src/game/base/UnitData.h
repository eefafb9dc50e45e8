// The saved record of one unit (`UnitData`), an entry of the base model's "Units" array, which the home base sends to
// the server whole on every change. This file names its keys, writes a unit's record from its live state, reads and
// writes the scheme records inside it, and checks a record before the base builds a unit from it.
//
// Records come from the server, and an enemy base's from another player's upload, so every build checks them: a model
// path inside the game's unit models, known platforms, levels and modules, whole cells that are not negative. What can
// only be known from the made unit (mount points, the footprint on the grid) the loader checks after making it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitScheme.h"
#include "zun/data/DataStorage.h"

namespace game {

namespace unit_data {
inline constexpr std::string_view kStartMiningTime = "StartMiningTime";
inline constexpr std::string_view kFinishMiningTime = "FinishMiningTime";
inline constexpr std::string_view kModelPath = "ModelPath";
inline constexpr std::string_view kPlatformName = "PlatformName";
inline constexpr std::string_view kModules = "Modules";
inline constexpr std::string_view kMountPointIndex = "MountPointIndex";
inline constexpr std::string_view kModuleName = "ModuleName";
inline constexpr std::string_view kConstructionStartTime = "ConstructionStartTime";
inline constexpr std::string_view kConstructionPreviousScheme = "ConstructionPreviousScheme";
inline constexpr std::string_view kLevel = "Level";
inline constexpr std::string_view kUpgradeStartTime = "UpgradeStartTime";
// A key of its own, not a spelling of the one above: the workshop's upgrade of an attack platform.
inline constexpr std::string_view kUpgradingStartTime = "UpgradingStartTime";
inline constexpr std::string_view kUpgradingPlatform = "UpgradingPlatform";
inline constexpr std::string_view kDefensiveUnitSheme = "DefensiveUnitSheme";
inline constexpr std::string_view kAttackUnitProductionStartTime = "AttackUnitProductionStartTime";
inline constexpr std::string_view kUnitsLostQuantity = "UnitsLostQuantity";
inline constexpr std::string_view kProductionUnitScheme = "ProductionUnitScheme";
inline constexpr std::string_view kPreviousScheme = "PreviousScheme";
inline constexpr std::string_view kReinforceEnabled = "ReinforceEnabled";
inline constexpr std::string_view kCurrentUnitsQuantity = "CurrentUnitsQuantity";
inline constexpr std::string_view kResourceName = "ResourceName";
inline constexpr std::string_view kI = "I";
inline constexpr std::string_view kJ = "J";

// Units made from this model receive a platform; no other unit model path may contain it.
inline constexpr std::string_view kEmptyUnitPath = "Units/EmptyUnit";
inline constexpr std::string_view kEmptyUnitMark = "EmptyUnit";
inline constexpr std::string_view kUnitModelsFolder = "Units/";
inline constexpr std::string_view kPlatformModels = "Units/_Components/Platforms/";
inline constexpr std::string_view kModuleModels = "Units/_Components/Modules/";
}  // namespace unit_data

// The level tables a record is checked against.
struct LevelTables {
    zun::DataPtr platform_levels;  // "PlatformLevels"
    zun::DataPtr module_levels;    // "ModuleLevels"
};

// A scheme record: "PlatformName" (when the scheme names one), "Level" only when asked, and "Modules" in mount-point
// order when there are any.
zun::DataPtr WriteSchemeRecord(const UnitScheme& scheme, bool with_level);
UnitScheme ReadSchemeRecord(const zun::DataStorage& record, bool with_level);

// The record of the unit as it stands, keys in their fixed order.
zun::DataPtr CreateUnitData(const Unit& unit);

// The cell of a record, when it has whole, non-negative "I" and "J".
std::optional<zun::CellIndex> ReadRecordCell(const zun::DataStorage& record);
// What is wrong with a record before a unit is made from it; nothing when it may be used.
std::optional<std::string> FindRecordProblem(const zun::DataStorage& record, const LevelTables& tables);
// The level record "Level_<n>" of a name in a table; nothing when either is absent.
zun::DataPtr FindLevelRecord(const zun::DataPtr& table, const std::string& name, int level);

}  // namespace game
