/*
 * Runs a battle from start to end: it sends units after targets or flares, keeps the squads,
 * counts losses and decides the outcome. Events bring in new units, deployed squads and deaths,
 * while a per-frame update keeps the time and spreads the task checks over it. A unit whose squad
 * has a task follows that task; the others look for targets themselves. Time running out, the loss
 * of all squads and the fall of the victory platform lead to Finish, whose state_ check lets the
 * settling happen once.
 */
#include "game/battle/System_Battle.h"

#include "game/battle/BattleOwners.h"

#include <cmath>
#include <utility>

#include "game/units/services/AttackUnitProduction.h"
#include "game/world/components/ObjectPlatform.h"
#include "game/world/entity/Flagger.h"
#include "game/world/entity/FrameEvents.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitLifeEvents.h"
#include "game/world/grid/Cells.h"
#include "game/world/grid/Grid.h"
#include "toolbox/Profiler.h"
#include "zun/core/Debug.h"

namespace game {

namespace {

constexpr std::string_view kHP = "HP";
constexpr std::string_view kShooting = "Shooting";
constexpr std::string_view kPathMoving = "PathMoving";
constexpr char kObstacleState = '#';

// A cell at cell size 1 seen at `cell_size`: the fraction is dropped, towards minus infinity.
int FloorDivide(int value, int divisor) {
    // Integer division drops the fraction towards zero, so a negative result with a remainder
    // comes out one too high: -3 / 4 gives 0 with remainder -3, and the correction makes it -1.
    // For 7 / 4 the signs agree and 1 stays.
    int quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --quotient;
    return quotient;
}

zun::CellIndex ToResolution(zun::CellIndex cell, int cell_size) {
    return {FloorDivide(cell.i, cell_size), FloorDivide(cell.j, cell_size)};
}

// At least 1, as this is the divisor in ToResolution: a unit with no resolution, or with 0, is
// treated as one of cell size 1.
int ResolutionOf(const Unit& unit) {
    return std::max(1, unit.GetGridResolution().value_or(1));
}

bool IsAlive(const UnitObject& unit) {
    Unit* held = unit ? GetUnit(unit) : nullptr;
    return held != nullptr && !held->IsDestroyed();
}

}  // namespace

// Subscribes to the events that drive the battle. New units get no task inside the creation event
// but are queued for the next frame; units of the player are left out and wait for the regular
// round.
System_Battle::System_Battle(Callbacks base) : ISystem(std::string(kName)), base_(std::move(base)) {
    On<UnitCreated>([this](const UnitCreated& event) {
        if (state_ != State::Running || !event.unit) return;
        // Landed units, defenders and drones have no owner yet when they are made: they are queued too.
        const Unit* unit = GetUnit(event.unit);
        if (unit && unit->GetOwner() != std::optional<std::string>(battle_owners::kPlayer)) {
            units_to_force_task_update_.push_back(event.unit);
        }
    });
    On<UnitDestroyed>([this](const UnitDestroyed& event) {
        if (event.unit) OnUnitDestroyed(event.unit);
    });
    On<Update>([this](const Update& event) { UpdateFrame(event.dt); });
    On<UnitsDeployed>([this](const UnitsDeployed& event) { OnUnitsDeployed(event); });
}

// ---- Course of the battle

void System_Battle::Start(double level_duration, int player_hovercrafts_quantity) {
    // Called before the state changes to Running, so units made by this callback are not queued by
    // the creation event.
    if (base_.OnBattleStart) base_.OnBattleStart();
    zun::Assert(!level_duration_.has_value(), "a battle starts once");
    zun::Assert(player_hovercrafts_quantity >= 0, "a hovercraft count is never negative");
    toolbox::profiler::AddEvent("System_Battle Battle Started");
    level_duration_ = level_duration;
    state_ = State::Running;
    hovercrafts_quantity_ = std::max(0, player_hovercrafts_quantity);
}

// Settles the battle once: losses are written to the hovercrafts, units stop updating, the
// selection is cleared, and then the end is reported. A later call does no more than pass on a
// victory that came after the end, for instance when the time was already up.
void System_Battle::Finish() {
    if (state_ == State::Finished) {
        // The headquarters fell after the end (a shell still in flight): the battle mode may still take it.
        if (battle_end_data_.is_victory && on_battle_finish_) {
            // Called through a copy, so the callback may replace or clear the stored one while it
            // runs.
            OnBattleFinish report = on_battle_finish_;
            report(battle_end_data_);
        }
        return;
    }
    // Finished before anything else: whatever the settling and the reports set off, no second end follows.
    state_ = State::Finished;
    for (const std::shared_ptr<Squad>& squad : SquadsSnapshot()) {
        Unit* hovercraft = GetUnit(squad->GetHovercraft());
        auto production = hovercraft ? hovercraft->GetService<Service_AttackUnitProduction>() : nullptr;
        if (!production) continue;
        // During the battle losses are merely counted, and here they are taken off the stock: 10
        // units with 3 losses leave 7. The counter is reset so that the same losses are not
        // subtracted again.
        if (const int losses = production->GetUnitsLoses(); losses > 0) {
            production->ChangeCurrentUnitsQuantityBy(-losses);
            production->ResetUnitsLosesCounter();
        }
    }
    if (base_.GetUnitsByService) {
        for (const UnitObject& unit : base_.GetUnitsByService(kHP)) unit->UpdateSwitch().Set(false);
    }
    if (selected_squad_) DeselectSelectedSquad();
    if (base_.OnBattleEnd) base_.OnBattleEnd();
    if (on_battle_finish_) {
        OnBattleFinish report = on_battle_finish_;
        report(battle_end_data_);
    }
    toolbox::profiler::AddEvent("System_Battle:SetEnabled Battle Finished");
}

void System_Battle::UpdateFrame(double dt) {
    if (state_ != State::Running) return;
    toolbox::ProfileBlock profile("System_Battle:_Update");
    // Taken out of the member first: units created while these are updated go into a fresh queue
    // for the next frame and do not disturb the loop.
    std::vector<zun::WeakObject> queued = std::move(units_to_force_task_update_);
    units_to_force_task_update_.clear();
    for (const zun::WeakObject& weak : queued) {
        if (state_ != State::Running) return;
        if (UnitObject unit = weak.lock()) UpdateUnitTask(unit);
    }

    level_time_ += dt;
    if (level_duration_ && level_time_ >= *level_duration_) Finish();
    if (state_ != State::Running) return;

    if (!tasks_update_delay_) tasks_update_delay_ = kTaskUpdateTimer;
    *tasks_update_delay_ -= dt;
    if (*tasks_update_delay_ > 0) return;
    tasks_update_delay_ = kTaskUpdateTimer;
    const std::vector<UnitObject> units =
        base_.GetUnitsByService ? base_.GetUnitsByService(kHP) : std::vector<UnitObject>{};
    // Spreads one round over the whole delay instead of updating all units in one frame: with 4
    // units the updates come after 0, 1/4, 1/2 and 3/4 of kTaskUpdateTimer. With no units the loop
    // does not run, so the zero is not used as a divisor.
    const double n = static_cast<double>(units.size());
    std::weak_ptr<bool> alive = alive_;
    for (std::size_t k = 0; k < units.size(); ++k) {
        zun::WeakObject weak_unit = units[k];
        // On the unit's own object: the update dies with the unit.
        units[k]->AddAction(static_cast<double>(k) * kTaskUpdateTimer / n, [this, alive, weak_unit] {
            if (alive.expired() || state_ != State::Running) return;
            if (UnitObject unit = weak_unit.lock()) UpdateUnitTask(unit);
        });
    }
}

// ---- Tasks

void System_Battle::UpdateUnitTask(const UnitObject& unit) {
    // A queued or delayed update may meet a unit that has died since.
    if (!IsAlive(unit)) return;
    toolbox::ProfileBlock profile("System_Battle:_UpdateUnitTask");
    Unit& held = *GetUnit(unit);
    // The order of the checks sets what wins: a pushed unit is left alone, a squad's task comes
    // next, and then a forced battle task blocks the search. What remains, such as a squad unit
    // without a task, seeks the nearest target if it can move and has its weapons aimed.
    if (held.IsPushed() == std::optional<bool>(true)) return;
    if (std::shared_ptr<Squad> squad = GetUnitsSquad(unit)) {
        // Held for the call: the flare step may clear the squad's task while it runs.
        if (SquadTaskPtr task = squad->GetTask()) {
            if (task->name == SquadTask::kFlare) ProcessFlareTask(unit, task);
            return;
        }
    }
    if (held.HasForcedBattleTask() == std::optional<bool>(true)) return;
    if (held.GetService(kPathMoving)) TryToMoveUnitToNearestTarget(unit);
    AssignTargetsToSuitableComponentsOfUnit(unit);
}

// The answer may come later, so the unit is held weakly and checked again. With no target found it
// keeps its current movement.
void System_Battle::TryToMoveUnitToNearestTarget(const UnitObject& unit) {
    if (!base_.OnLookingForNearestTarget) return;
    zun::WeakObject weak_unit = unit;
    base_.OnLookingForNearestTarget(unit, [this, weak_unit](UnitObject target, std::optional<zun::GridPath> path) {
        UnitObject held = weak_unit.lock();
        if (!held || !target) return;
        // A target within reach comes without a path: the unit stops.
        UpdateUnitMovement(held, ResolutionOf(*GetUnit(held)), path.value_or(zun::GridPath{}), {});
    });
}

void System_Battle::AssignTargetsToSuitableComponentsOfUnit(const UnitObject& unit) {
    if (!base_.GetWeapons || !base_.OnLookingForFilterCheckedTarget) return;
    for (const BattleWeapon& weapon : base_.GetWeapons(unit)) {
        if (!weapon.filter || !weapon.SetTarget) continue;
        auto set_target = weapon.SetTarget;
        base_.OnLookingForFilterCheckedTarget(unit, weapon.filter, [set_target](UnitObject target) {
            // Nothing found: the weapon keeps its previous target.
            if (target) set_target(target);
        });
    }
}

// Handles one unit of the squad. One that has reached the flare fights on its own from there; one
// that can shoot, with a living marked target, aims and follows a trimmed path; the others walk to
// the marked cell. Arrivals are recorded in the task itself, so a new flare starts with none.
void System_Battle::ProcessFlareTask(const UnitObject& unit, const SquadTaskPtr& task) {
    if (!task->units_achieved_flare) task->units_achieved_flare.emplace();
    if (task->units_achieved_flare->Has(*unit)) {
        if (GetUnit(unit)->GetService(kPathMoving)) TryToMoveUnitToNearestTarget(unit);
        AssignTargetsToSuitableComponentsOfUnit(unit);
        return;
    }
    Grid* grid = base_.GetGridScript ? base_.GetGridScript() : nullptr;
    if (!grid) return;
    Unit& held = *GetUnit(unit);
    const int cell_size = ResolutionOf(held);
    const zun::CellIndex from = ToResolution(held.GetCellIndex(), cell_size);
    zun::CellIndex to = ToResolution(task->target_cell_index, cell_size);
    if (!grid->IsCellEnabled(cell_size, to)) {
        // The first enabled side neighbour; cells off the grid (negative ones too) are passed over.
        const zun::CellIndex sides[] = {{to.i - 1, to.j}, {to.i, to.j + 1}, {to.i, to.j - 1}, {to.i + 1, to.j}};
        for (const zun::CellIndex& side : sides) {
            if (grid->IsCellExists(cell_size, side) && grid->IsCellEnabled(cell_size, side)) {
                to = side;
                break;
            }
        }
    }
    CellCosts costs = GetGroundCellCosts();
    if (auto platform = std::dynamic_pointer_cast<ObjectPlatform>(held.GetPlatform())) {
        costs = platform->GetPlatformCellCosts();
    }
    zun::GridPath path = grid->GetPathTo(cell_size, from, to, costs);

    UnitObject target = task->target_unit.lock();
    // A dead target counts as none, and the unit goes for the cell instead.
    if (target && !IsAlive(target)) target = nullptr;
    const bool can_shoot = held.GetService(kShooting) != nullptr;
    if (target && can_shoot) {
        auto targetable = GetUnit(target)->GetService<Service_Targetable>();
        if (targetable && !targetable->GetFlags().empty()) {
            // Hidden, or a mine: no squad goes after it.
            if (std::shared_ptr<Squad> squad = GetUnitsSquad(unit)) squad->SetTask(nullptr);
            return;
        }
        if (base_.GetWeapons) {
            for (const BattleWeapon& weapon : base_.GetWeapons(unit)) {
                // Weapons whose filter refuses the target keep what they had, so one unit can aim
                // at the marked building with some weapons and elsewhere with others.
                if (weapon.filter && weapon.SetTarget && weapon.filter(target)) weapon.SetTarget(target);
            }
        }
        if (!base_.OnPathNeedsTrimming) return;
        zun::WeakObject weak_unit = unit;
        base_.OnPathNeedsTrimming(path, unit, GetUnit(target)->GetPosition(),
                                  [this, weak_unit, cell_size](zun::GridPath trimmed) {
                                      if (UnitObject held_unit = weak_unit.lock())
                                          UpdateUnitMovement(held_unit, cell_size, trimmed, {});
                                  });
        return;
    }

    if (grid->IsExistStateInCell(task->target_cell_index, kObstacleState)) {
        // Islands carry grid elements too: the obstacle is the object whose element marks the cell "#".
        if (zun::Object* obstacle = FindObstacleInCell(task->target_cell_index))
            grid->TrimToApproachPath(cell_size, path, *obstacle);
    }
    if (path.empty()) {
        // No way there: the unit stops where it is.
        UpdateUnitMovement(unit, cell_size, path, {});
        return;
    }
    // Measured in cells of the unit's own size up to the end of the path, which the trimming above
    // may have moved off the target: from 2, 3 to 5, 7 is hypot(3, 4) = 5. Within the tolerance
    // the unit counts as arrived and picks its own targets from the next update.
    const zun::CellIndex last = path.back();
    const double distance = std::hypot(static_cast<double>(last.i - from.i), static_cast<double>(last.j - from.j));
    if (distance <= kFlareArrivalTolerance) {
        // Arrived: its current movement runs out.
        task->units_achieved_flare->Add(unit);
        return;
    }
    UpdateUnitMovement(unit, cell_size, path, [] {});
}

// The first cell of a path is taken as the one the unit stands on and skipped: three cells give
// two points to walk to. A path of one cell or none means stop, and so does a missing grid, since
// cells cannot then be turned into positions.
void System_Battle::UpdateUnitMovement(const UnitObject& unit, int cell_size, const zun::GridPath& path,
                                       const std::function<void()>& on_stop) {
    Grid* grid = base_.GetGridScript ? base_.GetGridScript() : nullptr;
    if (path.size() > 1 && grid) {
        std::vector<zun::Vector> points;
        points.reserve(path.size() - 1);
        for (std::size_t k = 1; k < path.size(); ++k)
            points.push_back(grid->GetPositionByCellIndex(cell_size, path[k]));
        if (base_.StartUnitMovement) base_.StartUnitMovement(unit, std::move(points));
        return;
    }
    if (on_stop) on_stop();
    if (base_.StopUnitMovement) base_.StopUnitMovement(unit);
}

// Several elements may cover one cell, so each is asked for its own state there. The cell is first
// made relative to the element's origin: cell 5, 7 with origin 4, 6 is local 1, 1, which lies
// inside a 2 by 2 element and outside a 1 by 1 one.
zun::Object* System_Battle::FindObstacleInCell(zun::CellIndex cell) const {
    Grid* grid = base_.GetGridScript ? base_.GetGridScript() : nullptr;
    if (!grid || !grid->IsCellExists(1, cell)) return nullptr;
    for (zun::SpatialGridElement* element : grid->GetSpatialGridComponent().GetCellElements(1, cell)) {
        std::optional<zun::CellIndex> origin = element ? element->GetCell() : std::nullopt;
        if (!origin) continue;
        const zun::CellIndex local{cell.i - origin->i, cell.j - origin->j};
        const zun::CellIndex size = element->GetSize();
        if (local.i < 0 || local.j < 0 || local.i >= size.i || local.j >= size.j) continue;
        if (element->GetCellState(local) == kObstacleState) return element->GetObject();
    }
    return nullptr;
}

// A unit is idle when none of its weapons reports a target; one aimed weapon is enough to leave it
// alone. Without GetWeapons all shooting units count as idle.
void System_Battle::SetTasksForIdleUnits() {
    if (!base_.GetUnitsByService) return;
    for (const UnitObject& unit : base_.GetUnitsByService(kShooting)) {
        bool idle = true;
        if (base_.GetWeapons) {
            for (const BattleWeapon& weapon : base_.GetWeapons(unit)) {
                if (weapon.GetTarget && weapon.GetTarget()) idle = false;
            }
        }
        if (idle) UpdateUnitTask(unit);
    }
}

// ---- Squads

std::vector<std::shared_ptr<Squad>> System_Battle::SquadsSnapshot() const {
    // Owning copies, so callers can run code that changes the collection or drops a squad while
    // they loop.
    std::vector<std::shared_ptr<Squad>> squads;
    squads_.ForEach([this, &squads](Squad& squad) { squads.push_back(squads_.GetPtr(squad.GetName())); });
    return squads;
}

bool System_Battle::HasSquad(std::string_view name) const {
    return squads_.Has(name);
}

Squad* System_Battle::GetSquad(std::string_view name) const {
    return squads_.Get(name);
}

std::shared_ptr<Squad> System_Battle::GetUnitsSquad(const UnitObject& unit) const {
    for (const std::shared_ptr<Squad>& squad : SquadsSnapshot()) {
        if (squad->Has(unit)) return squad;
    }
    return nullptr;
}

// The earlier selection is dropped before the lookup, so an unknown name leaves no squad selected.
// Selecting the same squad again removes its highlight and adds it anew.
void System_Battle::SelectSquad(std::string_view name) {
    zun::Assert(!name.empty(), "a squad is selected by name");
    if (selected_squad_) DeselectSelectedSquad();
    std::shared_ptr<Squad> squad = squads_.GetPtr(name);
    zun::Assert(squad != nullptr, "no squad " + std::string(name));
    if (!squad) return;
    selected_squad_ = squad;
    squad->AddHighlight();
}

void System_Battle::DeselectSelectedSquad() {
    zun::Assert(selected_squad_ != nullptr, "no squad is selected");
    if (!selected_squad_) return;
    // The member is emptied before the highlight goes, so code reached from there sees no
    // selection.
    std::shared_ptr<Squad> squad = std::move(selected_squad_);
    selected_squad_ = nullptr;
    squad->RemoveHighlight();
}

std::string System_Battle::GetSelectedSquadName() const {
    zun::Assert(selected_squad_ != nullptr, "no squad is selected");
    return selected_squad_ ? selected_squad_->GetName() : std::string();
}

void System_Battle::SetSquadTask(std::string_view squad_name, SquadTaskPtr task) {
    zun::Assert(task != nullptr, "a squad is given a task");
    Squad* squad = squads_.Get(squad_name);
    zun::Assert(squad != nullptr, "no squad " + std::string(squad_name));
    if (!task || !squad) return;
    // The marked building fell while the flare flew: no later destruction would clear a task on it.
    if (!task->target_unit.expired() && !IsAlive(task->target_unit.lock())) task->target_unit.reset();
    squad->SetTask(std::move(task));
}

// Ends a flare's hold on the squad. A task on the ground is cleared; one on a living target stays
// if at least one unit can reach it now, so the attack goes on after the flare, and
// OnUnitDestroyed clears the task when the target falls.
void System_Battle::ResetSquadTask(std::string_view squad_name) {
    Squad* squad = squads_.Get(squad_name);
    zun::Assert(squad != nullptr, "no squad " + std::string(squad_name));
    if (!squad) return;
    const SquadTaskPtr& task = squad->GetTask();
    if (!task) return;
    UnitObject target = task->target_unit.lock();
    if (target && IsAlive(target) && CanSquadReachTarget(*squad, target)) return;
    squad->SetTask(nullptr);
}

// Without the callback, or with an empty squad, the answer is no, and ResetSquadTask then drops
// the task.
bool System_Battle::CanSquadReachTarget(const Squad& squad, const UnitObject& target) const {
    if (!base_.CanUnitReachTarget) return false;
    for (const UnitObject& unit : squad.GetUnits()) {
        if (base_.CanUnitReachTarget(unit, target)) return true;
    }
    return false;
}

void System_Battle::OnUnitsDeployed(const UnitsDeployed& event) {
    auto squad = std::make_shared<Squad>(
        event.units, event.hovercraft_index, event.hovercraft,
        event.on_quantity_change ? event.on_quantity_change : [](int, int) {},
        base_.HighlightUnit ? base_.HighlightUnit : [](const UnitObject&) { return std::function<void()>(); });
    // Added before CheckDefeat, which compares the number of squads with the number of
    // hovercrafts: a last squad that landed without survivors can end the battle right here.
    squads_.Add(squad);
    // A unit can die between its own touch-down and the last one: it leaves the squad it has just joined.
    if (state_ == State::Running) {
        // Walks the event's list and not the squad's, because CountLoss removes units from the
        // squad.
        for (const UnitObject& unit : event.units) {
            if (unit && !IsAlive(unit) && squad->Has(unit)) CountLoss(*squad, unit);
        }
    }
    CheckDefeat();
}

// ---- Losses and the end

void System_Battle::CountLoss(Squad& squad, const UnitObject& unit) {
    // The loss goes to a counter and leaves the hovercraft's quantity as it is; Finish subtracts
    // it at the end.
    squad.Remove(unit);
    Unit* hovercraft = GetUnit(squad.GetHovercraft());
    if (auto production = hovercraft ? hovercraft->GetService<Service_AttackUnitProduction>() : nullptr) {
        production->IncreaseUnitsLosesCounter();
    }
}

// The order matters. Squads are updated first, as CheckDefeat counts their units; the destruction
// is recorded next, as Finish reports it; victory is checked last, because RecordDestruction sets
// is_victory to false. The weapons are cleared even when the battle is over, so that they let go
// of the destroyed unit.
void System_Battle::OnUnitDestroyed(const UnitObject& unit) {
    if (base_.TryUpdateSpecialArea) base_.TryUpdateSpecialArea();
    if (state_ == State::Running) {
        for (const std::shared_ptr<Squad>& squad : SquadsSnapshot()) {
            if (squad->Has(unit)) {
                CountLoss(*squad, unit);
            } else if (const SquadTaskPtr& task = squad->GetTask()) {
                if (task->target_unit.lock() == unit) squad->SetTask(nullptr);
            }
        }
    }
    RecordDestruction(unit);
    CheckDefeat();
    CheckVictory(unit);
    if (!base_.GetUnitsByService || !base_.GetWeapons) return;
    for (const UnitObject& shooter : base_.GetUnitsByService(kShooting)) {
        for (const BattleWeapon& weapon : base_.GetWeapons(shooter)) {
            if (!weapon.GetTarget || weapon.GetTarget() != unit) continue;
            if (weapon.SetTarget) weapon.SetTarget(nullptr);
            if (weapon.ResetTarget) weapon.ResetTarget();
        }
    }
}

void System_Battle::RecordDestruction(const UnitObject& unit) {
    battle_end_data_.is_victory = false;
    battle_end_data_.last_killed_unit = unit;
    battle_end_data_.last_killed_position = GetUnit(unit) ? std::optional(GetUnit(unit)->GetPosition()) : std::nullopt;
}

// Defeat needs all hovercrafts landed and all their squads empty. With 3 hovercrafts and 2 squads
// wiped out the battle goes on, since the third can still land. With 0 hovercrafts, or in a
// benchmark, there is no defeat this way.
void System_Battle::CheckDefeat() {
    if (base_.IsBenchmarkEnabled && base_.IsBenchmarkEnabled()) return;
    if (hovercrafts_quantity_ <= 0 || static_cast<int>(squads_.Size()) != hovercrafts_quantity_) return;
    for (const std::shared_ptr<Squad>& squad : SquadsSnapshot()) {
        if (squad->GetCount() > 0) return;
    }
    Finish();
}

// Judged by the platform's name alone. The flag is set before Finish, which reads it for the
// report and, when the battle is already over, to let a late victory through.
void System_Battle::CheckVictory(const UnitObject& unit) {
    Unit* held = GetUnit(unit);
    std::shared_ptr<IPlatform> platform = held ? held->GetPlatform() : nullptr;
    if (!platform || platform->GetName() != kVictoryPlatform) return;
    battle_end_data_.is_victory = true;
    Finish();
}

}  // namespace game
