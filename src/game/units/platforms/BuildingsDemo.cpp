/*
 * Builds a fixed scene of buildings and terrain under the "World" child and puts three of the
 * buildings into special states: under construction, damaged and blacked out. Init places
 * everything through PlaceBuilding and PlaceTerrain, which convert cells to positions and bind
 * each unit to an owner from MakeOwner. That owner takes its data from the shipped levels and
 * answers menu buttons with a log line.
 */
#include "game/units/platforms/BuildingsDemo.h"

#include "game/units/platforms/BuildingPlatform.h"
#include "game/units/platforms/ShippedLevels.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/components/TimedServices.h"
#include "game/world/entity/CommonServices.h"
#include "game/world/entity/ModuleMounting.h"
#include "zun/core/Log.h"
#include "zun/data/Model.h"
#include "zun/scene/Application.h"

namespace game {

ZUN_SCRIPT(BuildingsDemo)

namespace {}  // namespace

void BuildingsDemo::Init(zun::Object& object) {
    Script::Init(object);
    world_ = object.GetChild("World");
    // Both placing methods dereference world_ without a check, so nothing may be placed before
    // this test.
    if (!world_) return;
    // The island's picture is centred on its position; the buildings stand around its middle.
    PlaceTerrain("GrassIsland1", 0, 0);
    PlaceBuilding("HQ", 3, 0, 0);
    PlaceBuilding("StorageRed", 2, -5, 1);
    PlaceBuilding("StorageGreen", 2, -5, 4);
    PlaceBuilding("StorageBlue", 4, -2, 6);
    PlaceBuilding("Engineer", 2, 5, -4);
    UnitObject plant = PlaceBuilding("PowerPlant", 1, 4, 4);
    UnitObject hover = PlaceBuilding("HoverTower", 2, -3, -9, {{1, "YellowGun"}});
    PlaceBuilding("Tower", 3, 8, 2, {{1, "YellowGun"}});
    UnitObject dark = PlaceBuilding("Tower", 1, 2, 10, {{1, "YellowGun"}});
    PlaceTerrain("Pillars", -6, -6);
    if (plant)
        if (auto* construction = GetUnit(plant)->GetPlatform()->GetService<Service_Construction>())
            construction->Start();
    // Takes off 60% of the maximum, so a tower with 100 of 100 HP is left with 40.
    if (hover)
        if (auto* hp = GetUnit(hover)->GetPlatform()->GetService<Service_HP>()) hp->SetHPBy(-hp->GetMaxHP() * 0.6);
    if (dark)
        if (auto platform = std::dynamic_pointer_cast<ObjectPlatform>(GetUnit(dark)->GetPlatform()))
            platform->ShowBlackoutEffect(true);
    zun::Log("Buildings demo started");
}

zun::Vector BuildingsDemo::CellPosition(int i, int j) {
    // One step in i goes 30 left and 18 along y, one step in j 30 right and 18 along y, which
    // gives a diamond-shaped grid. Cell (-5, 1) lands at (150 + 30, -90 + 18) = (180, -72).
    return zun::Vector{-30, 18} * i + zun::Vector{30, 18} * j;
}

UnitOwnerCallbacks BuildingsDemo::MakeOwner() const {
    UnitMenuHandlers handlers;
    for (const char* name :
         {menu_buttons::kInfoButton, menu_buttons::kUnitRemove, menu_buttons::kRollingUI, menu_buttons::kUpgradeUnitUI,
          menu_buttons::kUnitDesignUI, menu_buttons::kEngineerUI, menu_buttons::kCancelConstruction,
          menu_buttons::kInstantConstruction, menu_buttons::kCancelUpgrade, menu_buttons::kInstantUpgrade}) {
        handlers.Add(name, [name](const UnitObject&) { zun::Log(std::string("Buildings demo: ") + name); });
    }
    UnitOwnerCallbacks owner = ShippedLevelsOwner();
    owner.GetUnitMenuButtonsHandlers = [handlers] { return handlers; };
    // The duration grows with the quantity: a record of 30 gives 60 for two units. A scheme
    // without a platform, or a level without a record, takes 0.
    owner.GetSchemeConstructionDuration = [](const UnitScheme& scheme, int quantity) {
        zun::DataPtr record = scheme.platform ? ShippedPlatformLevel(*scheme.platform, scheme.level) : nullptr;
        return record ? record->GetFloat("ConstructionDuration") * quantity : 0.0;
    };
    return owner;
}

// Returns null when the unit or its platform level cannot be made, so callers must test the result
// before using it. The unit is bound to its owner before the platform is added, and the modules
// are mounted last, on the finished platform.
UnitObject BuildingsDemo::PlaceBuilding(const std::string& platform, int level, int i, int j,
                                        const MountedNames& modules) {
    UnitObject object = zun::CreateObject("Units/EmptyUnit");
    Unit* unit = object ? GetUnit(object) : nullptr;
    if (!unit) return nullptr;
    object->AttachTo(*world_);
    object->SetPosition(CellPosition(i, j));
    unit->Bind(MakeOwner());
    auto component = unit->AddPlatformOfLevel(platform, level);
    if (!component) {
        // The unit is already in the world here, so a failed one has to be taken out again.
        object->Detach();
        return nullptr;
    }
    MountModulesOnUnit(*unit, modules, [](const std::string&) { return 1; });
    return object;
}

// Unlike a building, a terrain model brings its component ready-made on a child that has the same
// name as the model. It is therefore registered and set up by hand, and everything is checked
// before the object is attached.
UnitObject BuildingsDemo::PlaceTerrain(const std::string& name, int i, int j) {
    UnitObject object = zun::CreateObject("Units/TerrainObjects/" + name);
    Unit* unit = object ? GetUnit(object) : nullptr;
    zun::ObjectPtr child = object ? object->GetChild(name) : nullptr;
    auto component = child ? GetScriptComponent<IComponent>(*child) : nullptr;
    if (!unit || !component) return nullptr;
    object->AttachTo(*world_);
    object->SetPosition(CellPosition(i, j));
    unit->GetComponents().Add(component);
    unit->Bind(MakeOwner());
    unit->SetupComponent(component);
    return object;
}

}  // namespace game
