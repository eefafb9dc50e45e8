// The operations on unit schemes and on the saved unit record: a scheme becomes a saved record and a record a scheme
// again; a unit's scheme is read back from its platform and mount points; two designs are compared and the difference
// of a redesign priced. With them, the small lookups that placement and screens need: the player's modules, the
// footprint of a platform model, the unit that owns a scene object, the modules on a unit, and a debug text of what a
// unit is made of.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/world/entity/IModule.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitScheme.h"
#include "zun/data/DataStorage.h"
#include "zun/scene/Object.h"

namespace game {

// A new saved record: "I", "J", "PlatformName", "Level" and, when the scheme names a module, "Modules" (each with
// "MountPointIndex" and "ModuleName"). The scheme must have its cell.
zun::DataPtr CreateUnitDataByScheme(const UnitScheme& scheme);
// The platform (if named) and the modules of a saved design, with no level and no cell: the designs that services
// keep inside a unit's record (a previous scheme, a troop or defender design).
UnitScheme ReadSavedDesign(const zun::DataStorage& saved);
// Platform, level and mounted modules of the unit; no cell. Nothing for a unit without a platform.
std::optional<UnitScheme> GetUnitScheme(const Unit& unit);
// Same platform (both absent counts) and the same module at every index; levels and cells are not compared.
bool IsSchemesEquals(const UnitScheme& first, const UnitScheme& second);
// What a design changes against the predefined scheme: its level always, its platform when it differs, and its
// modules at mount points 1 to 4 where the predefined one has another module or none.
UnitScheme GetSchemeDifference(const UnitScheme& designed, const UnitScheme& predefined);
// The names of the player's modules ("PlayerAttributes", record "Modules").
std::vector<std::string> GetModulesArray();
// The footprint that a platform model's grid element gives; nothing when the model has none.
std::optional<GridSize> GetUnitSize(const std::string& model_path);
// How many units of `size` cells one hovercraft of `capacity` carries; 1 where either is unknown.
int UnitsPerHovercraft(const std::function<double()>& capacity, int size);
// The nearest ancestor of `object` below `root` that is a unit; never the object itself.
UnitObject FindOwnerUnit(const zun::Object& object, const zun::Object& root);
std::map<MountIndex, std::shared_ptr<IModule>> GetUnitMountedModules(const Unit& unit);
MountedNames GetUnitMountedModulesNames(const Unit& unit);
// The number of the unit's components of that name.
int GetSameModulesOnUnit(const Unit& unit, const std::string& name);
// A debug text of the unit's object, components and services.
std::string GetUnitCompositionAsString(const UnitObject& object);

}  // namespace game
