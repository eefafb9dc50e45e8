// The units of one base: how they come onto it, how the base finds them again and how they leave it. Units are placed
// on the base's grid, then indexed by the names of the services they carry, then announced ("UnitCreated"). The index
// answers the systems' queries; removal takes a unit out of every list of the index, whatever it carries by then.
//
// Loading rebuilds a base from its saved records in two passes: every unit is made first, and on the home base held by
// the saved-state manager, before any unit's services start or resume, so that a save caused by a starting service
// always sends the whole base. Each record is checked first; a bad one is logged and skipped, and on the home base it
// is kept as it came, so that no save erases it. An enemy base's units are made with saving off and keep their
// services as the platform made them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/base/BaseSystems.h"
#include "game/base/UnitData.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Cells.h"

namespace game {

class Camera;
class Grid;
class SavedStateManager;
class UnitFactory;

class BaseUnits {
public:
    struct Callbacks {
        std::function<Grid*()> GetGrid;
        std::function<UnitFactory*()> GetUnitFactory;
        std::function<SavedStateManager*()> GetSavedStateManager;
        std::function<Camera*()> GetCamera;
        std::function<LevelTables()> GetLevelTables;
        // Resumes a unit's services from its record (hovercraft, factory, workshop, mining); filled as they land.
        std::function<void(const UnitObject& unit, const zun::DataStorage& record)> InitUnitComponentsServices;
        // Clears every shooter's target that is this unit.
        std::function<void(const UnitObject& unit)> DisableUnitAsTarget;
        // Brings a hovercraft's production up to date and tells whether it carries units.
        std::function<bool(const UnitObject& hovercraft)> IsHovercraftLoaded;
    };

    // Camera shakes of a destroyed unit.
    struct Shake {
        int intensity;
        int strength;
        double duration;
    };
    static constexpr Shake kHeadquartersShake{60, 40, 2.0};
    static constexpr Shake kUnitShake{20, 40, 1.1};
    static constexpr const char* kHeadquarters = "HQ";

    BaseUnits(BaseSystems& systems, Callbacks callbacks);

    // ---- Placing
    UnitObject CreateUnitInCellIndex(const std::string& model_path, CellIndex cell);
    // The modules at the levels that `module_levels` gives, else at the factory's.
    UnitObject CreatePlatformWithModulesInCellIndex(
        const UnitScheme& scheme, CellIndex cell,
        const std::function<int(const std::string& module)>& module_levels = {});
    void AddUnit(const UnitObject& unit, CellIndex cell, std::string_view layer);
    void SetSpatialGridForElement(const UnitObject& unit);

    // ---- The services index
    void AddUnitIntoUnitsByServicesMap(const UnitObject& unit);
    // Out of every list; "UnitRemovedFromServicesMap" once when it stood in any.
    void RemoveUnitFromUnitsByServicesMap(const UnitObject& unit);
    // The index's own list, in the order of adding (empty for a name nobody carries). It changes with the index: a
    // walk that may add or remove units walks a copy (the systems' callbacks hand out copies), and walkers skip a
    // unit that has left it meanwhile.
    const std::vector<UnitObject>& GetUnitsByService(std::string_view service) const;
    // Whether the unit stands in the list now.
    bool IsListedUnder(std::string_view service, const UnitObject& unit) const;
    // The units of the first name's list that stand in every other; empty for no names.
    std::vector<UnitObject> GetUnitsByServices(const std::vector<std::string>& services) const;
    // The same list, shared: it stays as it was when asked, a later change of the index making a new one.
    std::shared_ptr<const std::vector<UnitObject>> GetSharedUnitsByServices(
        const std::vector<std::string>& services) const;
    std::vector<UnitObject> GetUnitsByCategory(UnitCategory category) const;

    // ---- Walking and picking
    // A snapshot of the grid's units, layer by layer; units added or removed by the action do not change the walk.
    void ForEachUnit(const std::function<void(const UnitObject& unit)>& action) const;
    static bool IsUnit(const zun::Object& object);
    // The unit that owns the object under the mouse, when that lies below the grid.
    UnitObject GetUnitUnderMouse() const;
    std::vector<UnitObject> GetHovercrafts() const;

    // ---- Leaving
    // Out of the index, the grid-element child detached, the unit detached; then one save for all.
    void RemoveUnitsFromBase(const std::vector<UnitObject>& units);
    // In battle: broadcast, out of the index and of every shooter's aim, a shake, then the destroy animation.
    void DestroyUnit(const UnitObject& unit);

    // ---- Loading
    void CreateUnitsByDataArray(const std::vector<zun::DataPtr>& records, bool saving_enabled);
    // Nothing (logged) for a record that cannot be used.
    UnitObject CreateUnitByData(const zun::DataPtr& record, std::optional<CellIndex> cell = std::nullopt);

private:
    using Index = std::map<std::string, std::vector<UnitObject>, std::less<>>;
    void ResumeTimedProcesses(const UnitObject& unit, const zun::DataStorage& record);
    void RestoreFactoryDesign(const UnitObject& unit, const zun::DataStorage& record);
    void EnableLand(const Unit& unit);
    // A dying unit's construction and production bars go back to their pool.
    static void ReturnProgressBars(Unit& unit);
    Grid& GetGrid() const;

    BaseSystems& systems_;
    Callbacks callbacks_;
    Index index_;
    // The answers of GetUnitsByServices for several names, kept until the index next changes: every target search
    // asks the same question, many times a frame.
    mutable std::map<std::vector<std::string>, std::shared_ptr<const std::vector<UnitObject>>> joined_;
    // Finish callbacks handed to units test it: a unit's timer may outlast the base's walk of its systems.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
