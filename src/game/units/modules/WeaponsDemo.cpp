/*
 * Builds a developer scene in which a line of armed units fires at targets that are healed
 * continually. Init prepares the pools, the grid and the terrain, then places a shooter and its
 * targets for each table row and aims the one at the other. Place and PlaceTerrain both need the
 * grid to exist and give each unit the callbacks from MakeOwner. Targets are remembered as they
 * are placed, so that MendTargets can restore them at every update.
 */
#include "game/units/modules/WeaponsDemo.h"

#include "game/common/ReusablesMap.h"
#include "game/units/modules/WeaponModule.h"
#include "game/units/platforms/ShippedLevels.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/CommonServices.h"
#include "game/world/entity/ModuleMounting.h"
#include "game/world/grid/Cells.h"
#include "game/world/grid/Grid.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/core/Log.h"
#include "zun/data/Model.h"
#include "zun/grid/SpatialGrid.h"
#include "zun/scene/Application.h"

namespace game {

ZUN_SCRIPT(WeaponsDemo)

namespace {

// The island's middle cell, which the scene puts at the world's origin.
constexpr int kMiddle = 79;

}  // namespace

void WeaponsDemo::Init(zun::Object& object) {
    Script::Init(object);
    zun::ObjectPtr world = object.GetChild("World");
    if (!world) return;
    // A developer scene starts without the game's start-up, which fills the pools.
    if (GetReusablesMap().IsEmpty()) CreateReusablePools();
    grid_object_ = zun::CreateObject(std::string(Grid::kModelPath));
    if (!grid_object_) return;
    grid_object_->AttachTo(*world);
    grid_ = grid_object_->GetScript<Grid>();
    if (!grid_) return;
    // Shifts the grid by the negated position of its middle cell, which brings that cell to the
    // world's origin.
    grid_object_->SetPosition(-grid_->GetPositionByCellIndex(1, {kMiddle, kMiddle}));
    PlaceTerrain("GrassIsland1", kMiddle, kMiddle);

    // The number of targets also selects their kind: one means a Tracked platform, more than one
    // means a group of three Minions for weapons that leap between units.
    struct Row {
        const char* platform;
        MountedNames modules;
        int targets;
        bool burning = false;
    };
    const std::vector<Row> rows{
        {"Tracked", {{1, "YellowGun"}}, 1},
        {"Drone", {{1, "MiniGun"}}, 1},
        {"Wheeled", {{1, "PurpleGun"}}, 1},
        {"Tracked", {{1, "Laser"}}, 1},
        {"Heavy", {{1, "TeslaCannon"}}, 3},
        {"Heavy", {{1, "MicrowaveEmitter"}, {2, "TeslaCannon"}}, 3},
        {"Tracked", {{1, "AimedMissileLauncher"}}, 1},
        {"Tracked", {{1, "AimedMissileLauncher"}}, 1, true},
    };
    // Columns run from 69 in steps of 3, so the eight rows stand at 69 to 90. Shooters are in row
    // 75 and their main targets in row 82, seven cells away.
    int i = kMiddle - 10;
    for (const Row& row : rows) {
        UnitObject shooter = Place(row.platform, row.modules, "Player", i, kMiddle - 4);
        if (row.burning) GetUnit(shooter)->AddTag("Fire");
        // Single targets are tough enough that a leap of the chain next door cannot set them smoking.
        UnitObject target = Place(row.targets > 1 ? "Minion" : "Tracked", {}, "Enemy", i, kMiddle + 3);
        if (row.targets > 1) {
            // The two extra Minions stand diagonally behind the first, one column to either side,
            // which gives a chain somewhere to go.
            Place("Minion", {}, "Enemy", i - 1, kMiddle + 4);
            Place("Minion", {}, "Enemy", i + 1, kMiddle + 5);
        }
        Aim(shooter, target);
        i += 3;
    }
    object.AddComponent<zun::CustomUpdate>("MendTargets", [this](double) { MendTargets(); });
    zun::Log("Weapons demo started");
}

// Starts from the shipped-levels callbacks and replaces those that must refer to this scene. The
// closures capture this script, so it has to outlive the units bound to them.
UnitOwnerCallbacks WeaponsDemo::MakeOwner() {
    UnitOwnerCallbacks owner = ShippedLevelsOwner();
    owner.GetGrid = [this] { return grid_; };
    owner.SetUnitSpatialGridElement = [this](const UnitObject& unit) {
        zun::ObjectPtr child = GetUnit(unit)->GetChildWithGridElementComponent();
        if (auto* element = child ? child->GetComponent<zun::SpatialGridElement>() : nullptr)
            if (grid_) element->SetGrid(&grid_->GetSpatialGridComponent());
    };
    // An empty function leaves the shutdown effect out of the demo.
    owner.OnApplyShutdownEffect = [](const UnitObject&, double) {};
    return owner;
}

// The order matters: the owner callbacks are bound before the platform is added, and the shooting
// manager is set up after the modules are mounted, since it hands the queue callback to the
// weapons it finds. Gives null when the unit, the grid or the platform is missing.
UnitObject WeaponsDemo::Place(const std::string& platform, const MountedNames& modules, const std::string& owner, int i,
                              int j) {
    UnitObject object = zun::CreateObject("Units/EmptyUnit");
    Unit* unit = object ? GetUnit(object) : nullptr;
    if (!unit || !grid_) return nullptr;
    object->AttachTo(*grid_object_);
    unit->Bind(MakeOwner());
    auto component = unit->AddPlatformOfLevel(platform, 1);
    if (!component) {
        // The object already hangs on the grid at this point, so a failed platform has to be taken
        // off again.
        object->Detach();
        return nullptr;
    }
    MountModulesOnUnit(*unit, modules, [](const std::string&) { return 1; });
    grid_->AddUnit(*unit, component->GetGridLayer().value_or(std::string(layers::kOnGroundBack)), {i, j});
    unit->SetOwner(owner);
    unit->SetupShootingManager();
    // The owner's name decides who is mended; shooters are placed as Player and stay out of the
    // list.
    if (owner == "Enemy") targets_.push_back(object);
    return object;
}

// Terrain has no platform to add: its component comes from the child that bears the same name as
// the model, and is registered and set up by hand.
UnitObject WeaponsDemo::PlaceTerrain(const std::string& name, int i, int j) {
    UnitObject object = zun::CreateObject("Units/TerrainObjects/" + name);
    Unit* unit = object ? GetUnit(object) : nullptr;
    zun::ObjectPtr child = object ? object->GetChild(name) : nullptr;
    auto component = child ? GetScriptComponent<IComponent>(*child) : nullptr;
    if (!unit || !component || !grid_) return nullptr;
    object->AttachTo(*grid_object_);
    unit->GetComponents().Add(component);
    unit->Bind(MakeOwner());
    unit->SetupComponent(component);
    grid_->AddUnit(*unit, layers::kGroundBack, {i, j});
    return object;
}

void WeaponsDemo::Aim(const UnitObject& shooter, const UnitObject& target) {
    Unit* unit = shooter ? GetUnit(shooter) : nullptr;
    if (!unit || !target) return;
    // Goes through each component with a shooting service, so the Heavy unit carrying both
    // MicrowaveEmitter and TeslaCannon gets its target on both weapons.
    for (const auto& component : unit->GetComponentsWithServices({std::string(Service_Shooting::kName)}))
        if (auto* shooting = component->GetService<Service_Shooting>()) shooting->SetTargetUnit(target);
}

// Refills hit points to the maximum, skipping targets that have lost their unit, platform or
// health service.
void WeaponsDemo::MendTargets() {
    for (const UnitObject& target : targets_) {
        Unit* unit = GetUnit(target);
        auto platform = unit ? unit->GetPlatform() : nullptr;
        if (auto* hp = platform ? platform->GetService<Service_HP>() : nullptr) hp->SetHP(hp->GetMaxHP());
    }
}

}  // namespace game
