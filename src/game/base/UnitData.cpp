/*
 * Converts units to saved records and back, and checks such records. CreateUnitData writes one of
 * two shapes, a model path or a platform with level, modules and running processes, and adds
 * mining times and the cell to both. FindRecordProblem tests a record against the same two shapes
 * and returns a text for the first problem, or nothing when there is none. Mounted modules,
 * production designs and previous schemes share one layout, so WriteSchemeRecord and
 * ReadSchemeRecord must agree on its keys.
 */
#include "game/base/UnitData.h"

#include <cmath>

#include "game/units/services/AttackUnitProduction.h"
#include "game/units/services/AttackUnitUpgrading.h"
#include "game/units/services/Mining.h"
#include "game/units/services/UnitProductionCycles.h"
#include "game/world/components/TimedServices.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitSchemes.h"
#include "zun/core/Format.h"
#include "zun/data/Model.h"
#include "zun/scene/Application.h"

namespace game {

namespace {

using namespace unit_data;

// A whole number read from a value that may be text ("3", "3.0"); nothing for anything else.
std::optional<std::int64_t> ReadWhole(const zun::DataStorage& record, std::string_view key) {
    if (!record.HasValue(key)) return std::nullopt;
    std::optional<double> number = record.FindFloat(key);
    // A value such as 3.5 is refused rather than rounded, and infinity needs its own test because
    // it equals its own floor.
    if (!number || !std::isfinite(*number) || std::floor(*number) != *number) return std::nullopt;
    // Past the range of a whole number the conversion is undefined; such a value is no cell, level or index anyway.
    if (*number < -0x1p63 || *number >= 0x1p63) return std::nullopt;
    return static_cast<std::int64_t>(*number);
}

// A path passes only under the unit folder and with a model whose Script is that of Unit. Paths
// with the empty-unit mark are refused, as CreateUnitData writes such units by platform and never
// by path.
bool IsUnitModel(const std::string& path) {
    if (!path.starts_with(kUnitModelsFolder) || !zun::IsSafeResourcePath(path)) return false;
    if (path.find(kEmptyUnitMark) != std::string::npos) return false;
    zun::ModelManager& models = zun::GetApplication().GetModelManager();
    if (!models.HasModel(path)) return false;
    zun::ModelPtr model = models.GetModel(path);
    return model && model->GetData() && model->GetData()->Get("Script") == Unit::kScriptName;
}

// Names become parts of model paths in FindRecordProblem, so a slash, which would reach into
// another folder, is refused.
bool IsName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && zun::IsSafeResourcePath(name);
}

void WriteTime(zun::DataStorage& record, std::string_view key, ProcessTime time) {
    record.Set(key, std::to_string(time));
}

}  // namespace

// Level 3 of a name is the entry "Level_3" under it; null stands for a missing table, name or
// level.
zun::DataPtr FindLevelRecord(const zun::DataPtr& table, const std::string& name, int level) {
    if (!table) return nullptr;
    zun::DataPtr entry = table->GetData(name);
    return entry ? entry->GetData("Level_" + std::to_string(level)) : nullptr;
}

// Only what the scheme has is written: without a platform or modules those keys are absent. The
// level is left out unless asked for.
zun::DataPtr WriteSchemeRecord(const UnitScheme& scheme, bool with_level) {
    zun::DataPtr record = zun::DataStorage::Create();
    if (scheme.platform) record->Set(kPlatformName, *scheme.platform);
    if (with_level) record->Set(kLevel, scheme.level);
    if (!scheme.modules.empty()) {
        std::vector<zun::DataPtr> modules;
        for (const auto& [index, name] : scheme.modules) {
            zun::DataPtr module = zun::DataStorage::Create();
            module->Set(kMountPointIndex, index);
            module->Set(kModuleName, name);
            modules.push_back(std::move(module));
        }
        record->SetDataArray(kModules, modules);
    }
    return record;
}

UnitScheme ReadSchemeRecord(const zun::DataStorage& record, bool with_level) {
    UnitScheme scheme;
    scheme.platform = record.GetString(kPlatformName);
    if (with_level) scheme.level = static_cast<int>(record.GetInt(kLevel, 1));
    for (const zun::DataPtr& module : record.GetDataArray(kModules)) {
        // The index is the key, so a repeated mount point replaces the earlier module;
        // FindRecordProblem refuses such lists for a unit's own modules.
        scheme.modules[static_cast<MountIndex>(module->GetInt(kMountPointIndex))] = module->Get(kModuleName);
    }
    return scheme;
}

namespace {

// Times are whole clock seconds as text; a mining start time may hold a fraction, which the text keeps.
void WriteSeconds(zun::DataStorage& record, std::string_view key, double time) {
    record.Set(key, zun::FormatNumber(time));
}

void WriteMiningTimes(const Unit& unit, zun::DataStorage& record) {
    for (const std::shared_ptr<IComponent>& component :
         unit.GetComponentsWithServices({std::string(Service_Mining::kName)})) {
        auto* mining = component->GetService<Service_Mining>();
        if (!mining) continue;
        if (auto start = mining->GetStartMiningTime()) WriteSeconds(record, kStartMiningTime, *start);
        if (auto finish = mining->GetFinishMiningTime()) WriteSeconds(record, kFinishMiningTime, *finish);
    }
}

void WriteProductionRecords(const Unit& unit, zun::DataStorage& record) {
    if (auto defensive = unit.GetService<Service_DefensiveUnitProduction>()) {
        // A design with no platform is not written; RestoreUnitServices then finds no key and
        // leaves the factory alone.
        if (defensive->GetUnitScheme().platform)
            record.SetData(kDefensiveUnitSheme, WriteSchemeRecord(defensive->GetUnitScheme(), false));
    }
    auto troops = unit.GetService<Service_AttackUnitProduction>();
    if (!troops) return;
    if (auto start = troops->GetProductionStartTime()) {
        WriteSeconds(record, kAttackUnitProductionStartTime, *start);
        // Losses are saved only beside a production start time and when above zero; the current
        // quantity below is written for any unit with this service.
        if (troops->GetUnitsLostQuantity() > 0) record.Set(kUnitsLostQuantity, troops->GetUnitsLostQuantity());
    }
    if (const auto& current = troops->GetCurrentScheme())
        record.SetData(kProductionUnitScheme, WriteSchemeRecord(*current, false));
    if (const auto& previous = troops->GetPreviousScheme())
        record.SetData(kPreviousScheme, WriteSchemeRecord(*previous, false));
    if (troops->IsReinforceEnabled()) record.Set(kReinforceEnabled, true);
    record.Set(kCurrentUnitsQuantity, troops->GetCurrentUnitsQuantity());
}

}  // namespace

zun::DataPtr CreateUnitData(const Unit& unit) {
    zun::DataPtr record = zun::DataStorage::Create();
    WriteMiningTimes(unit, *record);
    const zun::Object* object = unit.GetObject();
    const std::string model_path = object ? object->GetModelPath() : std::string();
    // The mark tells units assembled from a platform and modules from those with a model of their
    // own; for the former the path would fail IsUnitModel.
    if (model_path.find(kEmptyUnitMark) == std::string::npos) {
        record->Set(kModelPath, model_path);
    } else {
        std::shared_ptr<IPlatform> platform = unit.GetPlatform();
        zun::Assert(platform != nullptr, "a unit made from the empty unit has a platform");
        if (platform) {
            record->Set(kPlatformName, platform->GetName());
            MountedNames modules = GetUnitMountedModulesNames(unit);
            if (!modules.empty()) {
                UnitScheme mounted{.modules = modules};
                // A scheme with modules alone is written to a temporary record and just its list
                // is taken, so that the unit's modules have the same layout as a scheme's.
                record->SetDataArray(kModules, WriteSchemeRecord(mounted, false)->GetDataArray(kModules));
            }
            if (auto* construction = platform->GetService<Service_Construction>()) {
                if (auto start = construction->GetStartTime()) WriteTime(*record, kConstructionStartTime, *start);
                if (const auto& previous = construction->GetPreviousScheme()) {
                    record->SetData(kConstructionPreviousScheme, WriteSchemeRecord(*previous, false));
                }
            }
            // Written even at level 1, since FindRecordProblem refuses a platform record without a
            // level.
            record->Set(kLevel, platform->GetLevel());
            if (auto* upgrading = platform->GetService<Service_Upgrading>()) {
                if (auto start = upgrading->GetStartTime()) WriteTime(*record, kUpgradeStartTime, *start);
            }
            if (auto* workshop = platform->GetService<Service_AttackUnitUpgrading>()) {
                if (auto start = workshop->GetUpgradingStartTime()) WriteTime(*record, kUpgradingStartTime, *start);
                if (auto running = workshop->GetPlatform()) record->Set(kUpgradingPlatform, running->kind);
            }
            WriteProductionRecords(unit, *record);
        }
    }
    zun::CellIndex cell = unit.GetCellIndex();
    record->Set(kI, cell.i);
    record->Set(kJ, cell.j);
    return record;
}

std::optional<zun::CellIndex> ReadRecordCell(const zun::DataStorage& record) {
    std::optional<std::int64_t> i = ReadWhole(record, kI);
    std::optional<std::int64_t> j = ReadWhole(record, kJ);
    // Both limits are checked before the narrowing to int: 2147483647 passes, 2147483648 and -1 do
    // not. The grid's own size is not tested here.
    if (!i || !j || *i < 0 || *j < 0 || *i > INT32_MAX || *j > INT32_MAX) return std::nullopt;
    return zun::CellIndex{static_cast<int>(*i), static_cast<int>(*j)};
}

std::optional<std::string> FindRecordProblem(const zun::DataStorage& record, const LevelTables& tables) {
    if (!ReadRecordCell(record)) return "no whole cell of at least (0, 0)";
    // A model path decides the shape: once it passes, a platform, level or modules in the same
    // record are not looked at.
    if (record.HasValue(kModelPath)) {
        std::string path = record.Get(kModelPath);
        if (!IsUnitModel(path)) return "\"" + path + "\" names no unit model";
        return std::nullopt;
    }
    if (!record.HasValue(kPlatformName)) return "neither a model path nor a platform";
    std::string platform = record.Get(kPlatformName);
    std::optional<std::int64_t> level = ReadWhole(record, kLevel);
    // IsName comes first so that a malformed name never reaches the tables or a model path.
    if (!IsName(platform) || !tables.platform_levels || !tables.platform_levels->HasData(platform)) {
        return "unknown platform \"" + platform + "\"";
    }
    // The range tests guard the cast: a level of 4294967297 would otherwise narrow to 1 and could
    // pass as a known level.
    if (!level || *level < 1 || *level > INT32_MAX ||
        !FindLevelRecord(tables.platform_levels, platform, static_cast<int>(*level))) {
        return "unknown level of \"" + platform + "\"";
    }
    if (!zun::GetApplication().GetModelManager().HasModel(std::string(kPlatformModels) + platform + "/" +
                                                          std::to_string(*level))) {
        return "no model for \"" + platform + "\" at level " + std::to_string(*level);
    }
    // An absent key is fine and means no modules; a plain value or anything else that is no list
    // is refused before the loop below reads it.
    if (record.HasValue(kModules) || (record.Has(kModules) && !record.HasArray(kModules))) {
        return "modules that are no list";
    }
    std::vector<MountIndex> seen;
    for (const zun::DataPtr& module : record.GetDataArray(kModules)) {
        std::optional<std::int64_t> index = ReadWhole(*module, kMountPointIndex);
        std::string name = module->Get(kModuleName);
        if (!index || *index < 1 || *index > INT32_MAX) return "a mount point that is no whole number from 1";
        // With points 1, 2, 1 the third entry is refused; ReadSchemeRecord would keep just the
        // last module for point 1.
        if (std::find(seen.begin(), seen.end(), static_cast<MountIndex>(*index)) != seen.end()) {
            return "two modules on mount point " + std::to_string(*index);
        }
        seen.push_back(static_cast<MountIndex>(*index));
        if (!IsName(name) || !tables.module_levels || !tables.module_levels->HasData(name) ||
            !zun::GetApplication().GetModelManager().HasModel(std::string(kModuleModels) + name)) {
            return "unknown module \"" + name + "\"";
        }
    }
    return std::nullopt;
}

}  // namespace game
