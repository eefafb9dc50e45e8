/*
 * Produces defensive units and sends them out of the factory on a lift. The production service
 * calls back into the platform to run its cycle, to show the chosen design on the lift and to
 * create units. A created unit appears on the lift, rises with it, is moved to the grid by SendOut
 * and drives to a free neighbouring cell. The lift returns to its rest position some seconds
 * later, and an upgrade carries the chosen scheme over.
 */
#include "game/units/platforms/FactoryPlatform.h"

#include <cmath>
#include <numbers>

#include "game/world/entity/Rotation.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitAnimations.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Debug.h"

namespace game {

ZUN_SCRIPT(Component_FactoryPlatform)

namespace {

constexpr const char* kCycleName = "ProductionCycle";
// 152 degrees in radians, about 2.65; the displayed design and the produced units share it, so
// they face the same way.
constexpr double kDesignAngle = 152 * std::numbers::pi / 180;
constexpr zun::Vector kOnLift{-15, 0};
constexpr zun::Vector kLiftRise{0, -55};
constexpr double kLiftSeconds = 2;
constexpr double kLiftReturnDelay = 3;

void SetPlatformAngle(const UnitObject& unit, double angle) {
    if (auto platform = GetUnit(unit)->GetPlatform())
        if (auto* rotation = platform->GetService<Service_Rotation>()) rotation->SetAngle(angle);
}

void MoveLift(zun::Object& lift, zun::Vector to) {
    // Starting from the current position avoids a jump if the lift is moved while it is still
    // travelling.
    const zun::Vector from = lift.GetPosition();
    auto timeline = lift.AddComponent<zun::Timeline>("LiftMove");
    // The timeline is a component of the lift itself, so the bare pointer is used while the lift
    // exists.
    zun::Object* target = &lift;
    timeline->BindSetter([target](std::span<const double> v) {
                target->SetPosition({v[0], v[1]});
            })
        .Tween(0, {from.x, from.y})
        .Tween(kLiftSeconds, {to.x, to.y}, zun::Easing::QuadOut)
        .SetRemoveOnFinish(true);
}

}  // namespace

// Finds a way from the cell under start to one of its four direct neighbours. Returns nothing when
// all four are closed or the path has no second cell to drive to.
std::optional<std::vector<zun::Vector>> GetPathToCheckPoint(int cell_size, zun::Vector start, const Grid& grid,
                                                            const CellCosts& costs) {
    const CellIndex from = grid.GetCellIndexByPosition(cell_size, start);
    std::vector<CellIndex> open;
    for (CellIndex cell : {CellIndex{from.i + 1, from.j}, CellIndex{from.i - 1, from.j}, CellIndex{from.i, from.j + 1},
                           CellIndex{from.i, from.j - 1}}) {
        if (!grid.IsCellExists(cell_size, cell) || !grid.IsCellEnabled(cell_size, cell)) continue;
        // A cell with this state is ruled out entirely, while '%' below merely makes a cell less
        // preferred.
        if (grid.IsExistStateInCell(cell, '#', cell_size)) continue;
        open.push_back(cell);
    }
    if (open.empty()) return std::nullopt;
    // The first open cell is the fallback when each of them has '%'. From (5, 5), if (6, 5) has
    // '%' and (5, 6) does not, the exit is (5, 6); if both have it and no others are open, it is
    // (6, 5).
    CellIndex exit = open.front();
    for (CellIndex cell : open) {
        if (!grid.IsExistStateInCell(cell, '%', cell_size)) {
            exit = cell;
            break;
        }
    }
    zun::GridPath path = grid.GetPathTo(cell_size, from, exit, costs);
    if (path.size() <= 1) return std::nullopt;
    return grid.GetPositionsByIndexes(cell_size, path);
}

void Component_FactoryPlatform::Init(zun::Object& object) {
    BuildingPlatform::Init(object);
    // Recorded before any animation moves the lift, since each departure and return is measured
    // from this position.
    if (zun::ObjectPtr lift = object.GetChild(kLift)) lift_rest_ = lift->GetPosition();
}

std::vector<std::string_view> Component_FactoryPlatform::GetMenuButtons() const {
    using namespace menu_buttons;
    return {kInfoButton, kDefensiveUnitScheme, kUnitRemove, kUpgradeUnitUI};
}

void Component_FactoryPlatform::AddBuildingServices() {
    const zun::DataPtr& record = GetLevelData();
    // A level without a record or without this value produces one unit per cycle.
    const int per_cycle = record ? static_cast<int>(record->GetInt("UnitsPerProductionCycle", 1)) : 1;
    AddService(std::make_shared<Service_DefensiveUnitProduction>(
        per_cycle, Service_DefensiveUnitProduction::Callbacks{
                       .cycle =
                           {
                               .CreateUnit = [this](const UnitScheme& scheme) { CreateUnit(scheme); },
                               .SetupUpdate =
                                   [this](double interval, std::function<void()> cycle) {
                                       return SetupUpdate(interval, std::move(cycle));
                                   },
                               .OnProductionStart = [] {},
                               .OnProductionFinish = [] {},
                           },
                       .GetLevel = [this] { return GetLevel(); },
                       .OnSetUnitScheme = [this](const UnitScheme& scheme) { DisplayUnitPrototype(scheme); },
                   }));
}

// Runs the cycle at the given interval and returns a function that stops it. There is one update
// per factory, found by name, so a new setup replaces the previous one.
std::function<void()> Component_FactoryPlatform::SetupUpdate(double interval, std::function<void()> cycle) {
    zun::Object* object = GetObject();
    if (!object) return [] {};
    if (zun::Component* old = object->GetComponentByName(kCycleName)) old->Remove();
    // A copy per call: the cycle may remove its own update.
    auto update = object->AddComponent<zun::CustomUpdate>(kCycleName, [cycle = std::move(cycle)](double) {
        std::function<void()> call = cycle;
        call();
    });
    update->SetUpdatePeriod(interval);
    // Held weakly, so a stop function kept from an earlier setup does nothing to the update that
    // replaced it.
    std::weak_ptr<zun::Component> weak = update;
    return [weak] {
        if (auto held = weak.lock()) held->Remove();
    };
}

// Shows the chosen scheme as a model on the lift. The model is for display: it gets no movement
// and no task.
void Component_FactoryPlatform::DisplayUnitPrototype(const UnitScheme& scheme) {
    zun::Object* object = GetObject();
    zun::ObjectPtr lift = object ? object->GetChild(kLift) : nullptr;
    auto create = GetUnitCallbacks().CreatePlatformWithModules;
    if (!lift || !create) return;
    // The old design goes first, so at most one stands on the lift. If the new one cannot be
    // created, the lift stays empty.
    if (zun::ObjectPtr old = lift->GetChild(kDesignName)) old->Detach();
    UnitObject model = create(scheme);
    if (!model) return;
    model->SetName(kDesignName);
    SetPlatformAngle(model, kDesignAngle);
    model->AttachTo(*lift);
    model->SetPosition(kOnLift);
    // The model must not catch taps meant for the factory.
    model->InputSwitch().Set(false);
}

// Puts a new unit on the lift and chains the steps of its departure: the spawn animation, then the
// rise, then SendOut. Nothing happens without a lift or a creating callback.
void Component_FactoryPlatform::CreateUnit(const UnitScheme& scheme) {
    zun::Object* object = GetObject();
    zun::ObjectPtr lift = object ? object->GetChild(kLift) : nullptr;
    auto create = GetUnitCallbacks().CreatePlatformWithModules;
    if (!lift || !create) return;
    UnitObject unit = create(scheme);
    if (!unit) return;
    SetPlatformAngle(unit, kDesignAngle);
    unit->AttachTo(*lift);
    unit->SetPosition(kOnLift);
    unit->SetAlpha(0);
    // The steps that follow run later, when the unit or the lift may be gone. Weak references turn
    // those steps into nothing instead of keeping the objects alive.
    const zun::WeakObject weak_unit = unit;
    const zun::WeakObject weak_lift = lift;
    StartSpawnAnimation(*unit, [this, weak_unit, weak_lift] {
        zun::ObjectPtr held_lift = weak_lift.lock();
        if (!held_lift) return;
        auto send_out = [this, weak_unit] {
            if (UnitObject held = weak_unit.lock()) SendOut(held);
        };
        // Several units of one cycle share the lift: the first rise carries all of them.
        if (held_lift->GetComponentByName(animation_names::kDeparture)) {
            // The wait counts from the end of this unit's own spawn animation: if that comes 0.5 s
            // after the rise began, the unit leaves 2.5 s after that beginning.
            held_lift->AddAction(kLiftSeconds, send_out);
            return;
        }
        StartDepartureAnimation(*held_lift, lift_rest_, lift_rest_ + kLiftRise, kLiftSeconds, send_out);
    });
}

// Moves a unit from the lift to the grid at the factory's position, makes it an "Enemy" troop and
// orders it to drive out. The position is read first and set again after attaching, because until
// then the unit still holds its offset on the lift.
void Component_FactoryPlatform::SendOut(const UnitObject& unit) {
    const zun::Vector position = GetUnitPosition();
    unit->Detach();
    if (auto attach = GetUnitCallbacks().AttachUnitToGrid) attach(unit, position);
    unit->SetPosition(position);
    Unit* troop = game::GetUnit(unit);
    troop->SetOwner("Enemy");
    Grid* grid = GetGrid();
    auto troop_platform = troop->GetPlatform();
    auto* platform = dynamic_cast<ObjectPlatform*>(troop_platform.get());
    // A unit that reports no resolution is routed on cells of size 1. Likewise, a platform that is
    // not an ObjectPlatform gets the ground costs.
    const int cell_size = troop->GetGridResolution().value_or(1);
    std::optional<std::vector<zun::Vector>> path;
    if (grid)
        path = GetPathToCheckPoint(cell_size, position, *grid,
                                   platform ? platform->GetPlatformCellCosts() : GetGroundCellCosts());
    // Set before the order is given, so the unit counts as busy from the start of the drive.
    troop->SetHasForcedBattleTask(true);
    auto move = GetUnitCallbacks().StartUnitMovement;
    if (path && move) {
        const zun::WeakObject weak = unit;
        // The forced task ends with the drive, however it ends: a shutdown or a new order must not leave the
        // defender without tasks for good.
        auto release = [weak] {
            Unit* held = game::GetUnit(weak.lock());
            // The flag is cleared just when it is still set, so a second call, or one after the
            // unit has gone, changes nothing.
            if (held && held->HasForcedBattleTask().value_or(false)) held->SetHasForcedBattleTask(false);
        };
        MovementEnd ends(release);
        // The same function serves the normal end and the abandoned drive.
        ends.on_abandon = release;
        move(unit, *path, std::move(ends));
    } else {
        // No way out: the unit stays at the factory and takes its tasks like any defender.
        troop->SetHasForcedBattleTask(false);
    }
    if (zun::Object* object = GetObject()) {
        zun::ObjectPtr lift = object->GetChild(kLift);
        const zun::WeakObject weak_lift = lift;
        // The lift goes back 3 s after a unit leaves. With several units in one cycle each
        // schedules its own return, and a return that finds the lift at rest moves it nowhere.
        object->AddAction(kLiftReturnDelay, [this, weak_lift] {
            if (zun::ObjectPtr held = weak_lift.lock()) MoveLift(*held, lift_rest_);
        });
    }
}

// Hands the scheme chosen before the upgrade to the new production service. The number of units
// per cycle is not copied, as it comes from the new level's record.
void Component_FactoryPlatform::ReinitializeServicesOnUpgradeComplete(
    const std::vector<std::shared_ptr<IService>>& old) {
    auto* production = GetService<Service_DefensiveUnitProduction>();
    if (!production) return;
    for (const std::shared_ptr<IService>& service : old)
        if (auto* previous = dynamic_cast<Service_DefensiveUnitProduction*>(service.get()))
            production->SetUnitScheme(previous->GetUnitScheme());
}

}  // namespace game
