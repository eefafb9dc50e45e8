/*
 * Converts units and saved records to schemes and back, and compares schemes. A live unit is read
 * through its platform, whose mount points give the modules and then their names; a saved record
 * is read by key instead. Missing platforms, models or records mostly end in an empty result
 * rather than an assertion, so callers test what they get. The functions keep no state between
 * calls.
 */
#include "game/world/entity/UnitSchemes.h"

#include <cmath>

#include "zun/core/Debug.h"
#include "zun/data/Model.h"
#include "zun/scene/Application.h"

namespace game {

namespace {
// A redesign is priced over the first four mount points only.
constexpr MountIndex kPricedMountPoints = 4;
}  // namespace

zun::DataPtr CreateUnitDataByScheme(const UnitScheme& scheme) {
    zun::Assert(scheme.cell_index.has_value(), "a saved record needs the unit's cell");
    zun::DataPtr record = zun::DataStorage::Create();
    // Where the assertion does not stop the program, a scheme without a cell is written with a
    // default index instead of reading an empty optional.
    const zun::CellIndex cell = scheme.cell_index.value_or(zun::CellIndex{});
    record->Set("I", cell.i);
    record->Set("J", cell.j);
    if (scheme.platform) record->Set("PlatformName", *scheme.platform);
    record->Set("Level", scheme.level);
    // The key is left out for a scheme without modules; otherwise the map's order writes the mount
    // points ascending.
    if (!scheme.modules.empty()) {
        std::vector<zun::DataPtr> modules;
        for (const auto& [index, name] : scheme.modules) {
            zun::DataPtr module = zun::DataStorage::Create();
            module->Set("MountPointIndex", index);
            module->Set("ModuleName", name);
            modules.push_back(std::move(module));
        }
        record->SetDataArray("Modules", modules);
    }
    return record;
}

// The record's "Level" is not read, so the scheme keeps its default level 1 whatever was saved. If
// two entries name the same mount point, the later one wins.
UnitScheme ReadSavedDesign(const zun::DataStorage& saved) {
    UnitScheme scheme;
    scheme.platform = saved.GetString("PlatformName");
    for (const zun::DataPtr& module : saved.GetDataArray("Modules"))
        scheme.modules[static_cast<MountIndex>(module->GetInt("MountPointIndex"))] = module->Get("ModuleName");
    return scheme;
}

std::optional<UnitScheme> GetUnitScheme(const Unit& unit) {
    std::shared_ptr<IPlatform> platform = unit.GetPlatform();
    if (!platform) return std::nullopt;
    UnitScheme scheme;
    scheme.platform = platform->GetName();
    scheme.level = platform->GetLevel();
    scheme.modules = GetUnitMountedModulesNames(unit);
    return scheme;
}

// The maps compare index and name together: the same module on point 1 and on point 2 makes two
// different designs, while level 1 and level 3 of one design are equal.
bool IsSchemesEquals(const UnitScheme& first, const UnitScheme& second) {
    return first.platform == second.platform && first.modules == second.modules;
}

// Designed {1:A, 2:B, 5:C} against predefined {1:A, 2:D, 3:E} gives {2:B}: point 1 is unchanged,
// and point 5 lies past the priced ones.
UnitScheme GetSchemeDifference(const UnitScheme& designed, const UnitScheme& predefined) {
    UnitScheme difference;
    difference.level = designed.level;
    if (designed.platform != predefined.platform) difference.platform = designed.platform;
    for (MountIndex index = 1; index <= kPricedMountPoints; ++index) {
        auto wanted = designed.modules.find(index);
        // A point that the design leaves empty is skipped, so taking a module off does not show in
        // the difference.
        if (wanted == designed.modules.end()) continue;
        auto present = predefined.modules.find(index);
        if (present == predefined.modules.end() || present->second != wanted->second)
            difference.modules[index] = wanted->second;
    }
    return difference;
}

std::vector<std::string> GetModulesArray() {
    zun::ModelPtr model = zun::Application::Get().GetModelManager().GetModel("PlayerAttributes");
    // Model and data are tested in turn before the record is asked for, and a null at any step
    // ends in an empty list.
    zun::DataPtr modules = model && model->GetData() ? model->GetData()->GetData("Modules") : nullptr;
    return modules ? modules->GetDataKeys() : std::vector<std::string>{};
}

// Reads the size from the model's data, under the component's type name, without creating an
// object.
std::optional<GridSize> GetUnitSize(const std::string& model_path) {
    zun::ModelPtr model = zun::Application::Get().GetModelManager().GetModel(model_path);
    zun::DataPtr components = model && model->GetData() ? model->GetData()->GetData("Components") : nullptr;
    zun::DataPtr element = components ? components->GetData("Zun::Components::SpatialGridElement") : nullptr;
    if (!element) return std::nullopt;
    return GridSize{static_cast<int>(element->GetInt("SizeI")), static_cast<int>(element->GetInt("SizeJ"))};
}

UnitObject FindOwnerUnit(const zun::Object& object, const zun::Object& root) {
    for (zun::Object* parent = object.GetParent(); parent != nullptr; parent = parent->GetParent()) {
        // The root is tested before the unit check, so a root that is itself a unit is not
        // returned. If the root is no ancestor, the walk runs up to the topmost parent.
        if (parent == &root) return nullptr;
        if (GetUnit(*parent)) return parent->GetPtr();
    }
    return nullptr;
}

std::map<MountIndex, std::shared_ptr<IModule>> GetUnitMountedModules(const Unit& unit) {
    std::map<MountIndex, std::shared_ptr<IModule>> modules;
    std::shared_ptr<IPlatform> platform = unit.GetPlatform();
    if (!platform) return modules;
    // Mount points count from 1, hence the inclusive bound; an empty point gets no entry, so keys
    // may have gaps.
    for (MountIndex index = 1; index <= platform->GetMountPointsCount(); ++index)
        if (const auto& module = platform->GetMountPoint(index).GetModule()) modules[index] = module;
    return modules;
}

MountedNames GetUnitMountedModulesNames(const Unit& unit) {
    MountedNames names;
    for (const auto& [index, module] : GetUnitMountedModules(unit)) names[index] = module->GetName();
    return names;
}

int GetSameModulesOnUnit(const Unit& unit, const std::string& name) {
    int count = 0;
    // Counts over the component list, not the mount points, so a component of any kind with that
    // exact name is included.
    unit.GetComponents().ForEach([&](IComponent& component) {
        if (component.GetName() == name) ++count;
    });
    return count;
}

std::string GetUnitCompositionAsString(const UnitObject& object) {
    if (!object) return "Object is nil\n";
    std::string text = "Object:\t\t\t" + object->GetName() + "\n";
    const Unit* unit = GetUnit(object);
    if (!unit) return text + "\tObject is missing Unit component\n";
    bool any = false;
    unit->GetComponents().ForEach([&](IComponent& component) {
        any = true;
        text += "\n\tComponent:\t" + component.GetName() + "\n";
        // Storage components have no object of their own.
        const zun::Object* component_object = component.GetObject();
        text += "\tPath:\t" + (component_object ? component_object->GetModelPath() : std::string("none")) + "\n";
        text += "\t\tServices:\n";
        component.GetServices().ForEach([&](IService& service) { text += "\t\t\t" + service.GetName() + "\n"; });
    });
    if (!any) text += "Components: none\n";
    return text;
}

int UnitsPerHovercraft(const std::function<double()>& capacity, int size) {
    // The size is tested before the division. The result is rounded down: capacity 10 and size 4
    // give 2, but capacity 3 and size 4 give 0, so a caller must not divide by it unchecked.
    if (!capacity || size <= 0) return 1;
    return static_cast<int>(std::floor(capacity() / size));
}

}  // namespace game
