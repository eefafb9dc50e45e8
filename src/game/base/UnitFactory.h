// The unit factory makes every unit that exists on a base, in two ways: from a prebuilt unit model (islands, bridges,
// obstacles, deposits), whose child named like the model carries the unit's component, or from a scheme (an empty unit
// that receives one platform of the scheme's level and the scheme's modules on their mount points). It binds each unit
// to the base's callbacks, lets the grid-element child bind to the unit, hooks the mouse handlers that turn presses
// into base events and reports the creation. It never puts a unit on the grid: menu previews come from here too.
//
// A model or scheme that cannot be assembled (a missing model or child, a mount point that does not exist or is
// taken) throws `UnitAssemblyError` in every build; the loader logs it and skips the record.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitCallbacks.h"
#include "game/world/entity/UnitScheme.h"

namespace game {

class UnitAssemblyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class UnitFactory {
public:
    struct Callbacks {
        // Bound on every unit it makes.
        UnitOwnerCallbacks unit_bind_args;
        std::function<void()> OnUnitMouseUp;
        // With the unit's "DragAndDrop" service.
        std::function<void(IService* drag_and_drop, const UnitObject& unit)> OnUnitMouseDown;
        // With the clicked service: "SelectionByClick" or "Mining".
        std::function<void(IService* service, const UnitObject& unit)> OnClickReaction;
        std::function<void(const UnitObject& unit)> OnUnitCreate;
        // The level at which a module is made.
        std::function<int(const std::string& module)> GetModuleLevel;
    };

    explicit UnitFactory(Callbacks callbacks);

    // A detached unit from a prebuilt model.
    UnitObject Create(const std::string& model_path) const;
    // A detached unit assembled from the scheme; its modules at the levels that `module_levels` gives, else at the
    // factory's own.
    UnitObject CreatePlatformWithModules(const UnitScheme& scheme,
                                         const std::function<int(const std::string& module)>& module_levels = {}) const;

    static bool DoesUnitHaveModuleMounting(const Unit& unit);
    // Per component: "DragAndDrop" (press and release), "SelectionByClick" and "Mining" (release), each only when
    // enabled now. The first two test their service again when called; the mining one reports every release.
    void SetMouseUpAndMouseDownHandlersForUnit(Unit& unit) const;

private:
    // The callbacks reach the factory's state through a shared block, so that units never hold the factory.
    std::shared_ptr<const Callbacks> callbacks_;
};

}  // namespace game
