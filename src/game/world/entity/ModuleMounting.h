// Mounting a whole design onto a unit and taking all its modules off: the platform upgrade, the redesign and the
// construction-cancel actions re-mount modules with these.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/world/entity/IModule.h"
#include "game/world/entity/UnitScheme.h"

namespace game {

class Unit;

// Creates "Units/_Components/Modules/" + name for every entry, in index order, sets its level and mounts it on the
// platform at that index; nothing when the unit's platform has no "ModuleMounting". Each mount point must be free.
void MountModulesOnUnit(
    Unit& unit, const MountedNames& modules, const std::function<int(const std::string& module)>& get_module_level,
    const std::function<void(MountIndex index, const std::shared_ptr<IModule>& module)>& on_mount = {});
// Unmounts every mounted module, from mount point 1 up.
void UnmountModulesFromUnit(Unit& unit);

}  // namespace game
