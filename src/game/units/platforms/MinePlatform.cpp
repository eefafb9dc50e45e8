#include "game/units/platforms/MinePlatform.h"

#include <vector>

#include "game/common/ProgressBar.h"
#include "game/common/ReusablesMap.h"
#include "game/units/platforms/BuildingPlatform.h"
#include "game/units/services/combat/StatusServices.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/Flagger.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitAnimations.h"
#include "game/world/entity/UnitSchemes.h"
#include "game/world/grid/Grid.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/animation/FrameAnimation.h"
#include "zun/core/Debug.h"

namespace game {

ZUN_SCRIPT(Component_MinePlatform)

namespace {

constexpr std::string_view kMinePlatformName = "Mine";

// Takes an object of the pool, switches its update on, attaches it under the layer at the position and gives it back
// when its animation ends. It goes back still attached, as pools take objects: the crater stays on the ground until
// the pool hands it out again, and the spent explosion shows nothing. The handler reaches only the pool.
void PlayPooled(std::string_view pool_name, Grid& grid, std::string_view layer, zun::Vector global_position) {
    ReusablesPool* pool = FindReusablesPool(pool_name);
    if (!pool) return;
    zun::ObjectPtr object = pool->Get();
    if (!object) return;
    object->UpdateSwitch().Set(true);
    grid.AttachToLayer(*object, layer);
    zun::Object* parent = object->GetParent();
    object->SetPosition(parent ? parent->GlobalToLocal(global_position) : global_position);
    std::weak_ptr<ReusablesPool> weak_pool =
        GetReusablesMap().Get(pool_name) ? *GetReusablesMap().Get(pool_name) : std::shared_ptr<ReusablesPool>();
    zun::Object* raw = object.get();  // the handler is a component of this object
    for (const zun::ComponentPtr& component : object->GetComponents()) {
        auto* animation = dynamic_cast<zun::FrameAnimation*>(component.get());
        if (!animation) continue;
        animation->SetOnFinish([weak_pool, raw] {
            if (auto held = weak_pool.lock()) held->Reuse(raw->GetPtr());
        });
        break;
    }
}

}  // namespace

void Component_MinePlatform::Bind(const PlatformCallbacks& unit) {
    ObjectPlatform::Bind(unit);

    auto* hp = GetService<Service_HP>();
    zun::Assert(hp != nullptr, "a mine's level record without \"HP\" and \"MaxHP\"");
    if (hp && GetObject()) AddHealthBar(*GetObject(), false, hp->GetMaxHP());
    AddService(std::make_shared<Service_SelectionByClick>(
        [this] {
            if (zun::Object* object = GetObject()) StartSelectAnimation(*object);
        },
        [] {}));
    auto detecting = std::make_shared<Service_EnemyDetecting>();
    detecting->SetEnabled(false);
    AddService(detecting);
    AddEnemiesInRadiusSearch();
    if (auto* targetable = GetService<Service_Targetable>()) targetable->IncreaseFlagCounter(std::string(kMineFlag));
    SetContextMenu();
    if (unit.SetCategory) unit.SetCategory(UnitCategory::Building);
    // No indent: only the mine's own cell joins the area where no enemy may land.
    if (unit.SetSpecialAreaEnabled) unit.SetSpecialAreaEnabled(true, std::nullopt);
}

void Component_MinePlatform::SetContextMenu() {
    ResetContextMenu();
    AddContextMenuButton(menu_buttons::kInfoButton);
    AddContextMenuButton(menu_buttons::kUnitRemove);
}

void Component_MinePlatform::AddEnemiesInRadiusSearch() {
    const zun::DataPtr& record = GetLevelData();
    damage_ = record ? record->GetFloat("Damage") : 0.0;
    damage_radius_ = record ? record->GetFloat("DamageRadius") : 0.0;
    zun::Object* object = GetObject();
    if (!object) return;
    // A component of the mine's own object: it runs while the object lives, the fade-out of a destroyed mine too.
    auto observer =
        object->AddComponent<zun::CustomUpdate>(std::string(kRadiusObserver), [this](double) { DetectEnemies(); });
    observer->SetFPS(kDetectionsPerSecond);
}

void Component_MinePlatform::DetectEnemies() {
    auto* detecting = GetService<Service_EnemyDetecting>();
    if (!detecting || !detecting->IsEnabled()) return;
    UnitObject mine = GetUnit();
    Unit* mine_unit = game::GetUnit(mine);
    Grid* grid = GetGrid();
    if (!mine_unit || !grid) return;
    const CellIndex cell = grid->GetCellIndexByPosition(1, mine_unit->GetPosition());
    if (!grid->IsCellExists(1, cell)) return;

    // Held first: a blast may destroy any of them, the mine too, and the later ones still count.
    struct Candidate {
        zun::ObjectPtr platform;
        UnitObject unit;
    };
    std::vector<Candidate> found;
    for (zun::Object* object : grid->GetObjectsWithSpatialGridElementComponentInRadius(cell, kDetectionRadius)) {
        UnitObject owner = grid->GetObject() ? FindOwnerUnit(*object, *grid->GetObject()) : nullptr;
        if (owner) found.push_back({object->GetPtr(), std::move(owner)});
    }
    const std::optional<std::string> own_owner = mine_unit->GetOwner();
    for (const Candidate& candidate : found) {
        auto platform = GetScriptComponent<IComponent>(*candidate.platform);
        if (!platform || platform->GetName() == kMinePlatformName) continue;
        if (platform->GetGridLayer() != kTriggeringLayer) continue;
        Unit* unit = game::GetUnit(candidate.unit);
        if (!unit || unit->GetOwner() == own_owner) continue;
        HandleExplosion();
    }
}

void Component_MinePlatform::HandleExplosion() {
    std::shared_ptr<IComponent> self = shared_from_this();
    UnitObject mine = GetUnit();
    Unit* mine_unit = game::GetUnit(mine);
    Grid* grid = GetGrid();
    if (!mine_unit || !grid) return;
    const CellIndex cell = grid->GetCellIndexByPosition(1, mine_unit->GetPosition());
    std::vector<UnitObject> hit;
    for (Unit* unit : grid->GetUnitsInRadius(cell, damage_radius_))
        if (unit) hit.push_back(unit->GetUnitObject());
    for (const UnitObject& unit : hit) DealDamage(unit, -damage_);
    AddExplosionAnimation();
}

void Component_MinePlatform::AddExplosionAnimation() {
    Grid* grid = GetGrid();
    zun::Object* object = GetObject();
    if (!grid || !object || !grid->GetObject()) return;
    const zun::Vector position = object->GetGlobalPosition();
    PlayPooled(pools::kExplosionAnimation, *grid, layers::kAirBack, position);
    PlayPooled(pools::kHoleAnimation, *grid, layers::kGroundFront, position);
}

}  // namespace game
