/*
 * Builds a small fixed battle on a grid under the `World` child of its object and then plays timed
 * effects on it. Init sets up the grid and the shutdown system first, because Place and
 * PlaceTerrain put units on `grid_`, and it keeps the placed objects as members. Play then adds
 * delayed actions to the scene's own object, and these read the members when they fire. A
 * placement that fails leaves a null member, which several of the actions test before they act.
 */
#include "game/systems/UtilityDemo.h"

#include "game/systems/System_HPRecovery.h"
#include "game/systems/System_Shutdown.h"
#include "game/units/platforms/BuildingPlatform.h"
#include "game/units/platforms/ShippedLevels.h"
#include "game/units/services/combat/Shooting.h"
#include "game/units/services/combat/StatusServices.h"
#include "game/world/components/ObjectPlatform.h"
#include "game/world/entity/CommonServices.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/ModuleMounting.h"
#include "game/world/grid/Grid.h"
#include "zun/core/Log.h"
#include "zun/data/Model.h"
#include "zun/scene/Application.h"

namespace game {

ZUN_SCRIPT(UtilityDemo)

namespace {

// The island's middle cell; the grid is shifted so that it lies at the world's origin.
constexpr int kMiddle = 80;

}  // namespace

UtilityDemo::UtilityDemo() = default;
UtilityDemo::~UtilityDemo() = default;

// Each missing piece ends the setup early: without `World`, the grid object or its Grid script, no
// unit is placed and no action is scheduled.
void UtilityDemo::Init(zun::Object& object) {
    Script::Init(object);
    object_ = &object;
    zun::ObjectPtr world = object.GetChild("World");
    grid_object_ = world ? zun::CreateObject(Grid::kModelPath) : nullptr;
    if (!grid_object_) return;
    grid_object_->AttachTo(*world);
    grid_ = grid_object_->GetScript<Grid>();
    if (!grid_) return;
    // Moving the grid by minus the position of cell (80, 80) puts that cell on the parent's
    // origin. Place and PlaceTerrain add kMiddle to their offsets, so an offset of (1, -3) means
    // cell (81, 77).
    grid_object_->SetPosition(-grid_->GetPositionByCellIndex(1, {kMiddle, kMiddle}));
    // The system gets an empty unit list for every service; the one shutdown of this scene is
    // requested directly, by unit, in Play.
    shutdown_ = std::make_shared<System_Shutdown>(System_Shutdown::Callbacks{
        .GetUnitsByService = [](std::string_view) { return std::vector<UnitObject>{}; },
    });

    PlaceTerrain("GrassIsland1", 0, 0);
    shielded_ = Place("Tracked", 1, 1, -3, {{1, "PowerShield"}}, "Player");
    ray_ = Place("Wheeled", 1, 4, -6, {{1, "Ray"}, {2, "Radar"}}, "Player");
    stealthy_ = Place("Wheeled", 1, -2, -6, {{1, "Stealth"}, {2, "YellowGun"}}, "Player");
    hidden_enemy_ = Place("Wheeled", 1, -6, 4, {{1, "Stealth"}, {2, "YellowGun"}}, "Enemy");
    tower_ = Place("Tower", 2, 4, 5, {{1, "YellowGun"}}, "Enemy");
    dark_tower_ = Place("Tower", 1, -4, 8, {{1, "YellowGun"}}, "Enemy");
    Play();
    zun::Log("Utility demo started");
}

void UtilityDemo::Play() {
    // The stand-ins for the battle: requests and hits at fixed times, on this scene's own object.
    auto stealth = [](const UnitObject& unit, bool on) {
        if (auto service = unit ? GetUnit(unit)->GetService<Service_Stealth>() : nullptr)
            service->SetStealthed(StealthRequest{.is_stealthed = on});
    };
    object_->AddAction(0.2, [this, stealth] {
        stealth(stealthy_, true);
        stealth(hidden_enemy_, true);
        if (dark_tower_) shutdown_->ToggleShutdownEffect(dark_tower_, true);
    });
    object_->AddAction(0.5, [this] {
        if (auto ray = ray_ ? GetUnit(ray_)->GetService<Service_Ray>() : nullptr) {
            ray->SetEnabled(true);
            ray->LaunchRayFromModules(GetUnit(tower_)->GetPosition(), {});
        }
    });
    // The amounts are passed as negative numbers, -60 here and -200 at 6.0, with the recovery
    // effect between them at 2.0.
    object_->AddAction(1.5, [this] {
        if (shielded_) DealDamage(shielded_, -60);
    });
    object_->AddAction(2.0, [this] {
        if (shielded_) System_HPRecovery::ShowRecoveryEffect(*shielded_);
    });
    object_->AddAction(6.0, [this] {
        if (shielded_) DealDamage(shielded_, -200);
    });
}

UnitOwnerCallbacks UtilityDemo::MakeOwner() {
    UnitMenuHandlers handlers;
    for (const char* name :
         {menu_buttons::kInfoButton, menu_buttons::kUnitRemove, menu_buttons::kRollingUI, menu_buttons::kUpgradeUnitUI,
          menu_buttons::kUnitDesignUI, menu_buttons::kEngineerUI, menu_buttons::kCancelConstruction,
          menu_buttons::kInstantConstruction, menu_buttons::kCancelUpgrade, menu_buttons::kInstantUpgrade}) {
        handlers.Add(name, [](const UnitObject&) {});
    }
    // Starts from the shared owner and replaces two callbacks. GetGrid reads `grid_` through
    // `this` when it is called, while the handlers are copied into their callback because the
    // local set ends with this method.
    UnitOwnerCallbacks owner = ShippedLevelsOwner();
    owner.GetGrid = [this] { return grid_; };
    owner.GetUnitMenuButtonsHandlers = [handlers] { return handlers; };
    return owner;
}

UnitObject UtilityDemo::Place(const std::string& platform, int level, int i, int j, const MountedNames& modules,
                              std::optional<std::string> owner) {
    UnitObject object = zun::CreateObject("Units/EmptyUnit");
    Unit* unit = object ? GetUnit(object) : nullptr;
    if (!unit) return nullptr;
    unit->Bind(MakeOwner());
    auto component = unit->AddPlatformOfLevel(platform, level);
    if (!component) return nullptr;
    // The layer comes from the platform's component, so the platform must be on the unit before
    // the unit goes on the grid. A component that names no layer falls back to kOnGroundBack.
    const std::string layer = component->GetGridLayer().value_or(std::string(layers::kOnGroundBack));
    grid_->AddUnit(*unit, layer, {kMiddle + i, kMiddle + j});
    unit->SetOwner(std::move(owner));
    MountModulesOnUnit(*unit, modules, [](const std::string&) { return 1; });
    return object;
}

// Terrain has no platform: the component found on the model's child of the same name is registered
// with the unit instead, and it is set up after the owner is bound.
void UtilityDemo::PlaceTerrain(const std::string& name, int i, int j) {
    UnitObject object = zun::CreateObject("Units/TerrainObjects/" + name);
    Unit* unit = object ? GetUnit(object) : nullptr;
    zun::ObjectPtr child = object ? object->GetChild(name) : nullptr;
    auto component = child ? GetScriptComponent<IComponent>(*child) : nullptr;
    if (!unit || !component) return;
    unit->GetComponents().Add(component);
    unit->Bind(MakeOwner());
    unit->SetupComponent(component);
    grid_->AddUnit(*unit, layers::kGroundBack, {kMiddle + i, kMiddle + j});
}

}  // namespace game
