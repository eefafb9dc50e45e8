// The callbacks that tie a unit to its owner and a component to its unit. The owner (a base, or a screen that shows a
// preview) fills `UnitOwnerCallbacks` once per unit; the unit hands narrower sets, bound to itself, to its platform,
// to each mounted module and to its other components. A receiver uses what it needs and leaves the rest alone, so
// every member may be empty where a receiver never calls it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "game/world/entity/UnitCategory.h"
#include "game/world/entity/UnitObject.h"
#include "game/world/entity/UnitScheme.h"
#include "toolbox/Map.h"
#include "zun/data/DataStorage.h"
#include "zun/grid/SpatialGrid.h"
#include "zun/math/Vector.h"

namespace game {

class Grid;
class IComponent;
class IModule;
class PlayerAttackPlatform;

// Context-menu button name to its handler, which takes the selected unit.
using UnitMenuHandlers = toolbox::Map<std::function<void(const UnitObject& unit)>>;
using UnitMovementPoints = std::vector<zun::Vector>;

// How a movement ends for its caller: `on_finish` once the unit has reached the last point, `on_abandon` when the
// movement is refused, stopped or replaced by another. A plain callable is the finish alone.
struct MovementEnd {
    MovementEnd() = default;
    template <class F>
    requires std::is_constructible_v<std::function<void()>, F> MovementEnd(F finish)
        : on_finish(std::move(finish)) {}  // NOLINT(google-explicit-constructor)
    std::function<void()> on_finish;
    std::function<void()> on_abandon;
};

// What a unit asks of its owner.
struct UnitOwnerCallbacks {
    std::function<UnitObject(const UnitScheme& scheme)> CreatePlatformWithModules;
    std::function<void(const UnitObject& unit, zun::Vector position)> AttachUnitToGrid;
    std::function<void(const UnitObject& unit)> DestroyUnit;
    std::function<Grid*()> GetGrid;
    std::function<zun::GridPath(const UnitObject& unit, zun::CellIndex target)> GetPathToImpl;
    // The unit's saved state must be written again.
    std::function<void(const UnitObject& unit)> OnUnitChangeState;
    // Read by the damage rules, not by the unit; the base's does nothing.
    std::function<void(zun::Vector global_position, double signed_damage)> CreateDamagePopUpAnimation;
    // The level record (of "PlatformLevels"), or nothing.
    std::function<zun::DataPtr(const std::string& platform, int level)> GetPlatformLevelData;
    // The owner's level of that module kind.
    std::function<int(const std::string& module)> GetModuleLevel;
    std::function<zun::DataPtr(const std::string& module, int level)> GetModuleLevelData;
    // Binds the unit's (new) grid element to the owner's grid.
    std::function<void(const UnitObject& unit)> SetUnitSpatialGridElement;
    std::function<UnitMenuHandlers()> GetUnitMenuButtonsHandlers;
    std::function<PlayerAttackPlatform*()> GetPlayerAttackPlatforms;
    std::function<void(const UnitObject& unit, UnitMovementPoints points, MovementEnd ends)> StartUnitMovement;
    // Read by modules, not by the unit; the base broadcasts ApplyShutdownEffect.
    std::function<void(const UnitObject& target, double strength)> OnApplyShutdownEffect;
    // Seconds.
    std::function<double(const UnitScheme& scheme, int quantity)> GetSchemeConstructionDuration;
};

// What a platform gets from its unit when the unit takes it.
struct PlatformCallbacks {
    // The platform reports a module seated on (taken off) mount point `index`.
    std::function<void(MountIndex index, const std::shared_ptr<IModule>& module)> MountModule;
    std::function<void(MountIndex index, const std::shared_ptr<IModule>& module)> UnmountModule;
    std::function<UnitObject(const UnitScheme& scheme)> CreatePlatformWithModules;
    std::function<void(const UnitObject& unit, zun::Vector position)> AttachUnitToGrid;
    std::function<void()> DestroyUnit;
    std::function<zun::Vector()> GetUnitPosition;
    std::function<Grid*()> GetGrid;
    std::function<zun::GridPath(zun::CellIndex target)> GetPathTo;
    std::function<UnitObject()> GetUnit;
    std::function<void()> OnUnitChangeState;
    std::function<zun::DataPtr(const std::string& platform, int level)> GetPlatformLevelData;
    // Rebuilds the unit around the platform of that level; the calling platform leaves the unit during the call but
    // stays alive until the call returns.
    std::function<void(int level)> UpgradePlatformLevel;
    // Indent in cells, 0 when none is given.
    std::function<void(bool enabled, std::optional<int> indent)> SetSpecialAreaEnabled;
    std::function<UnitMenuHandlers()> GetUnitMenuButtonsHandlers;
    std::function<PlayerAttackPlatform*()> GetPlayerAttackPlatforms;
    std::function<void(const UnitObject& unit, UnitMovementPoints points, MovementEnd ends)> StartUnitMovement;
    std::function<void(UnitCategory category)> SetCategory;
    std::function<double(const UnitScheme& scheme, int quantity)> GetSchemeConstructionDuration;
    // Adds a component without an object of its own (the headquarters' storages).
    std::function<void(std::shared_ptr<IComponent> component)> AddComponent;
};

// What a module gets from its unit when it is mounted.
struct ModuleCallbacks {
    std::function<zun::DataPtr(const std::string& module, int level)> GetModuleLevelData;
    std::function<Grid*()> GetGrid;
    std::function<zun::Vector()> GetUnitPosition;
    std::function<UnitObject()> GetUnit;
    std::function<void()> OnUnitChangeState;
    std::function<UnitObject(const UnitScheme& scheme)> CreatePlatformWithModules;
    std::function<void(const UnitObject& unit, zun::Vector position)> AttachUnitToGrid;
    std::function<zun::DataPtr(const std::string& platform, int level)> GetPlatformLevelData;
};

// What the other components (terrain objects, deposits) get from their unit.
struct ComponentCallbacks {
    std::function<void()> OnUnitChangeState;
    std::function<void(bool enabled, std::optional<int> indent)> SetSpecialAreaEnabled;
    std::function<void(UnitCategory category)> SetCategory;
    std::function<UnitObject()> GetUnit;
    std::function<UnitMenuHandlers()> GetUnitMenuButtonsHandlers;
};

}  // namespace game
