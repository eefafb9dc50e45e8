/*
 * Looks up level records in the shipped tables through the application's model manager. The
 * platform and module lookups share one walk and differ only in the table they name. The owner
 * built last hands both to its units as callbacks.
 */
#include "game/units/platforms/ShippedLevels.h"

#include "zun/data/Model.h"
#include "zun/scene/Application.h"

namespace game {

// For the platform "Mine" at level 3 the walk goes "PlatformLevels", "Mine", "Level_3". The level
// is not range-checked: a number without a record gives null, like an unknown name.
zun::DataPtr ShippedLevelRecord(const char* table_model, const char* table, const std::string& name, int level) {
    zun::ModelPtr model = zun::GetApplication().GetModelManager().GetModel(table_model);
    zun::DataPtr levels = model ? model->GetData()->GetData(table) : nullptr;
    zun::DataPtr entry = levels ? levels->GetData(name) : nullptr;
    return entry ? entry->GetData("Level_" + std::to_string(level)) : nullptr;
}

zun::DataPtr ShippedPlatformLevel(const std::string& platform, int level) {
    return ShippedLevelRecord("Units/PlatformLevelData", "PlatformLevels", platform, level);
}

zun::DataPtr ShippedModuleLevel(const std::string& module, int level) {
    return ShippedLevelRecord("Units/ModuleLevelData", "ModuleLevels", module, level);
}

UnitOwnerCallbacks ShippedLevelsOwner() {
    return UnitOwnerCallbacks{
        .DestroyUnit = [](const UnitObject& unit) { unit->Detach(); },
        .OnUnitChangeState = [](const UnitObject&) {},
        .GetPlatformLevelData = [](const std::string& platform,
                                   int level) { return ShippedPlatformLevel(platform, level); },
        .GetModuleLevel = [](const std::string&) { return 1; },
        .GetModuleLevelData = [](const std::string& module, int level) { return ShippedModuleLevel(module, level); },
    };
}

}  // namespace game
