/*
 * Builds modules by name and hands them to the unit's platform, or takes them off it again. Both
 * functions change modules through the platform's own mount calls and not through the unit's
 * component list, and both do nothing for a unit without a platform.
 */
#include "game/world/entity/ModuleMounting.h"

#include "game/world/entity/CommonServices.h"
#include "game/world/entity/Unit.h"
#include "zun/core/Debug.h"

namespace game {

namespace {
constexpr std::string_view kModulesPath = "Units/_Components/Modules/";
}  // namespace

void MountModulesOnUnit(Unit& unit, const MountedNames& modules,
                        const std::function<int(const std::string&)>& get_module_level,
                        const std::function<void(MountIndex, const std::shared_ptr<IModule>&)>& on_mount) {
    std::shared_ptr<IPlatform> platform = unit.GetPlatform();
    if (!platform || !platform->GetServices().Has(Service_ModuleMounting::kName)) return;
    for (const auto& [index, name] : modules) {
        if (name.empty()) continue;
        zun::ObjectPtr object = zun::CreateObject(std::string(kModulesPath) + name);
        std::shared_ptr<IModule> module = object ? GetScriptComponent<IModule>(*object) : nullptr;
        zun::Assert(module != nullptr, "no module model of this name");
        if (!module) continue;
        // The level goes in before MountModule, so whatever runs while mounting already sees it.
        // It is looked up by the module's own GetName(), not by the entry's name.
        if (get_module_level) module->SetLevel(get_module_level(module->GetName()));
        platform->MountModule(index, module);
        if (on_mount) on_mount(index, module);
    }
}

void UnmountModulesFromUnit(Unit& unit) {
    std::shared_ptr<IPlatform> platform = unit.GetPlatform();
    if (!platform) return;
    for (MountIndex index = 1; index <= platform->GetMountPointsCount(); ++index)
        if (platform->GetMountPoint(index).GetModule()) platform->UnmountModule(index);
}

}  // namespace game
