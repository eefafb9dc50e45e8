// The developer's parameters sheet ("UI/ParametersEditor"), opened by a module card's or a build card's edit button in
// the developer environments: the module's or the platform's level table, one line a level, over a fade. A tap on the
// fade or the close button takes it away. It shows the table that the game plays with; changing the numbers is done in
// the level data.
#pragma once

#include <string>

#include "zun/data/DataStorage.h"
#include "zun/scene/Script.h"

namespace game::ui {

class ParametersEditor : public zun::Script {
public:
    static constexpr const char* kModelPath = "UI/ParametersEditor";
    static constexpr const char* kModuleLevelData = "Units/ModuleLevelData";
    static constexpr const char* kPlatformLevelData = "Units/PlatformLevelData";

    void Init(zun::Object& object) override;
    // Fills the sheet with the levels of `module` in "ModuleLevels"; a module without a table says so.
    void EditModuleParameters(const std::string& module);
    // The same for the levels of `platform` in "PlatformLevels".
    void EditPlatformParameters(const std::string& platform);
    void Close();

    // One line of a level record: its plain values as "Name value", in the record's order.
    static std::string DescribeLevel(const zun::DataStorage& level);

private:
    void ShowLevels(const char* model_path, const char* table_name, const std::string& name);
};

}  // namespace game::ui
