/*
 * Divides the blue and red liquid costs in a level table and saves the changed model over its XML
 * in the data folder. A console command picks one of two wrappers, which pass a model path, a
 * table name and a name list to a shared walk; the walk sends each cost it finds through
 * RescaleCost and writes once at the end. A false result travels back to the command, which turns
 * it into an exception. Each run divides what the last one wrote, so a blue cost of 100 becomes 20
 * and then 4.
 */
#include "game/shell/CostRescaling.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "game/shell/SerializationManager.h"
#include "toolbox/console/Console.h"
#include "toolbox/console/DeveloperCommands.h"
#include "zun/core/Log.h"
#include "zun/data/Model.h"
#include "zun/scene/Application.h"

namespace game {

namespace {

constexpr double kBlueDivisor = 5;
constexpr double kRedDivisor = 2.5;

// The size is written out, so it must change along with the list: with fewer than 21 names the
// rest would be empty views, and with more the code does not compile.
constexpr std::array<std::string_view, 21> kModuleNames = {"AimedMissileLauncher",
                                                           "DoomLaser",
                                                           "DroneSpawner",
                                                           "ElectromagneticBomb",
                                                           "Flamethrower",
                                                           "Healer",
                                                           "Laser",
                                                           "LocalRepair",
                                                           "MicrowaveEmitter",
                                                           "MiniGun",
                                                           "Mortar",
                                                           "MovementBoost",
                                                           "PowerShield",
                                                           "PurpleGun",
                                                           "Radar",
                                                           "Ray",
                                                           "Stealth",
                                                           "Suicide",
                                                           "TeslaCannon",
                                                           "Tornado",
                                                           "YellowGun"};
constexpr std::array<std::string_view, 21> kPlatformNames = {
    "Defensive", "Engineer", "Factory",    "HQ",           "Heavy",         "HoverTower",     "Hovercraft",
    "Mine",      "Minion",   "PowerPlant", "Quadrocopter", "StorageRed",    "StorageGreen",   "StorageBlue",
    "Tower",     "Tracked",  "Wheeled",    "Workshop",     "ExtractorBlue", "ExtractorGreen", "ExtractorRed"};

// Rounding up keeps a positive cost from dropping to zero: blue 52 gives 10.4 and is stored as 11,
// red 52 gives 20.8 and is stored as 21, and blue 1 still costs 1.
void RescaleCost(const zun::DataPtr& cost) {
    std::vector<zun::DataPtr> records = cost->GetDataArray("Records");
    for (const zun::DataPtr& record : records) {
        std::string resource = record->Get("ResourceName");
        double value = record->GetFloat("Value");
        // Real division, then the whole number above.
        if (resource == "BlueLiquid") record->Set("Value", std::ceil(value / kBlueDivisor));
        if (resource == "RedLiquid") record->Set("Value", std::ceil(value / kRedDivisor));
    }
    // Puts the list back under its key, so the new values reach the cost even if GetDataArray
    // handed out copies.
    cost->SetDataArray("Records", records);
}

bool WriteToOwnPackage(const zun::Model& model) {
    // The extension is added to the model's path as text, so Units/ModuleLevelData becomes
    // Units/ModuleLevelData.xml under the data folder. The stream creates no folders: a missing
    // one makes the open fail, which the check below reports.
    std::filesystem::path file =
        std::filesystem::path(zun::GetApplication().GetModelManager().GetFolders().data) / (model.GetPath() + ".xml");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << model.ToXml();
    if (!out) zun::LogError("Cannot write " + file.string());
    return static_cast<bool>(out);
}

// A designer runs them from the developer console: "RescaleCosts Modules" or "RescaleCosts Platforms".
const bool kCommandRegistered = [] {
    // The constant exists for its initializer, which runs while the program's statics are set up.
    // The registration is handed over as a callback because it needs a DeveloperCommands object to
    // take the console from.
    toolbox::DeveloperCommands::WhenMade([](toolbox::DeveloperCommands& commands) {
        commands.GetConsole().Register("RescaleCosts",
                                       {.usage = "Modules|Platforms",
                                        .min_arguments = 1,
                                        .max_arguments = 1,
                                        .run = [](const toolbox::Console::Arguments& arguments) {
                                            bool done = false;
                                            if (arguments[0] == "Modules") {
                                                done = ProcessModulesConstructionAndUpgradeCosts();
                                            } else if (arguments[0] == "Platforms") {
                                                done = ProcessPlatformsConstructionAndUpgradeCosts();
                                            } else {
                                                throw std::runtime_error("the costs are those of Modules or Platforms");
                                            }
                                            if (!done) throw std::runtime_error("the level table was not rescaled");
                                        }});
    });
    return true;
}();

}  // namespace

bool RescaleConstructionAndUpgradeCosts(std::string_view model_path, std::string_view table,
                                        std::span<const std::string_view> names) {
    zun::ModelPtr model = FindModel(model_path);
    // A missing model and a missing table both end as a null here, so one test covers them and
    // nothing is written.
    zun::DataPtr levels = model ? model->GetData()->GetData(table) : nullptr;
    if (!levels) return false;
    for (std::string_view name : names) {
        zun::Log(std::string(name));
        zun::DataPtr unit = levels->GetData(name);
        if (!unit) continue;
        // Levels have to be numbered without a gap: with Level_1, Level_2 and Level_4 the walk
        // ends at 3 and Level_4 keeps its old costs.
        for (int level = 1;; ++level) {
            zun::DataPtr data = unit->GetData("Level_" + std::to_string(level));
            if (!data) break;
            for (const char* cost_name : {"ConstructionCost", "UpgradeCost"})
                if (zun::DataPtr cost = data->GetData(cost_name)) RescaleCost(cost);
        }
    }
    return WriteToOwnPackage(*model);
}

bool ProcessModulesConstructionAndUpgradeCosts() {
    return RescaleConstructionAndUpgradeCosts("Units/ModuleLevelData", "ModuleLevels", kModuleNames);
}

bool ProcessPlatformsConstructionAndUpgradeCosts() {
    return RescaleConstructionAndUpgradeCosts("Units/PlatformLevelData", "PlatformLevels", kPlatformNames);
}

}  // namespace game
