/*
 * Shows the level table of one module or platform as text on a sheet that closes by a tap. Both
 * Edit methods lead to ShowLevels, which looks up the model's data by table name and then by item
 * name, and writes one line per level through DescribeLevel. It reads the data and changes nothing
 * in it.
 */
#include "game/ui/unit/ParametersEditor.h"

#include <fmt/core.h>

#include "game/ui/unit/WorldSpaceUI.h"
#include "zun/core/Log.h"
#include "zun/data/DataStorage.h"
#include "zun/data/Model.h"
#include "zun/scene/Application.h"
#include "zun/scene/Button.h"

namespace game::ui {

ZUN_SCRIPT(ParametersEditor)

void ParametersEditor::Init(zun::Object& object) {
    Script::Init(object);
    for (const char* closer : {"CloseButton", "Fade"}) {
        zun::ObjectPtr control = object.GetChild(closer);
        // Either control may be absent from the model. One with a Button component closes on its
        // click, another on a plain release.
        if (!control) continue;
        // The handlers live on the editor's own children.
        if (auto* button = control->GetComponent<zun::Button>()) {
            button->SetOnClick([this] { Close(); });
        } else {
            control->SetOnMouseUp([this](const zun::PointerEvent&) { Close(); });
        }
    }
}

// Pairs are parted by three spaces, as in "Damage 10   Range 5", to stay readable on one line. A
// record without values gives an empty string.
std::string ParametersEditor::DescribeLevel(const zun::DataStorage& level) {
    std::string line;
    for (const std::string& key : level.GetValueKeys()) {
        if (!line.empty()) line += "   ";
        line += key + " " + level.Get(key);
    }
    return line;
}

void ParametersEditor::EditModuleParameters(const std::string& module) {
    ShowLevels(kModuleLevelData, "ModuleLevels", module);
}

void ParametersEditor::EditPlatformParameters(const std::string& platform) {
    ShowLevels(kPlatformLevelData, "PlatformLevels", platform);
}

void ParametersEditor::ShowLevels(const char* model_path, const char* table_name, const std::string& name) {
    SetObjectText(object_->GetChild("TitleText"), Localized(name));
    zun::ModelPtr model = zun::GetApplication().GetModelManager().GetModel(model_path);
    zun::DataPtr levels = model ? model->GetData()->GetData(table_name) : nullptr;
    zun::DataPtr table = levels ? levels->GetData(name) : nullptr;
    std::string text;
    if (!table) {
        text = "No level table for " + name;
    } else {
        // Levels are read from 1 up to the first gap: with Level_1, Level_2 and Level_4 present,
        // the sheet shows two lines.
        for (int level = 1; zun::DataPtr record = table->GetData("Level_" + std::to_string(level)); ++level)
            text += fmt::format("{}Level {}:  {}", level > 1 ? "\n" : "", level, DescribeLevel(*record));
    }
    SetObjectText(object_->GetChild("ValuesText"), text);
    zun::Log("Parameters editor: " + name);
}

void ParametersEditor::Close() {
    object_->Detach();
}

}  // namespace game::ui
