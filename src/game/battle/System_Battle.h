// The referee and field commander of one battle on an enemy base ("Battle"). It exists only on a base in battle mode,
// which makes it after the movement and target systems, and the battle mode drives it. It counts the battle time and
// ends the battle when the time is out; keeps one squad per landed hovercraft with its flare task and highlight;
// keeps every unit with hit points busy on a 3-second cycle spread evenly over the cycle (follow the squad's flare, or
// drive towards the nearest reachable enemy and aim each weapon at the nearest target its filter accepts); counts the
// player's losses per hovercraft and writes them to the home hovercraft at the end; decides victory (a unit whose
// platform is "HQ" falls) and defeat (every hovercraft has landed and every squad is empty); then freezes every unit
// and hands the outcome to the battle mode, once.
//
// Target searches and path trimming are asked for through the three request events, which the target acquiring system
// answers before the broadcast returns. Movement goes to the path moving system. Weapons are reached through
// `GetWeapons`, one entry per component that carries a "Shooting" service.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle/Squad.h"
#include "game/world/entity/BattleEvents.h"
#include "game/world/entity/Entity.h"
#include "game/world/entity/TargetingEvents.h"
#include "zun/grid/SpatialGrid.h"
#include "zun/math/Vector.h"

namespace game {

class Grid;

// One weapon of a unit, as the battle system aims it.
struct BattleWeapon {
    // The component's "TargetFilter"; absent when it has none (such a weapon gets no target from the searches).
    TargetPredicate filter;
    std::function<UnitObject()> GetTarget;
    // Nothing clears the target.
    std::function<void(const UnitObject& target)> SetTarget;
    // What a component does besides when its target is lost (the drone spawner); may be empty.
    std::function<void()> ResetTarget;
};

// The outcome of a battle: the one live record of the system, rewritten by every later destruction.
struct BattleEndData {
    bool is_victory = false;
    zun::WeakObject last_killed_unit;
    // Where the last destroyed unit stood on the grid when it fell, in the grid's space: the unit is detached 0.5 s
    // after its death and may be gone when the end is shown.
    std::optional<zun::Vector> last_killed_position;
};

class System_Battle : public ISystem {
public:
    static constexpr std::string_view kName = "Battle";
    static constexpr double kTaskUpdateTimer = 3;
    static constexpr const char* kVictoryPlatform = "HQ";
    // Cells of the unit's own resolution within which a unit has reached its flare.
    static constexpr double kFlareArrivalTolerance = 2;

    enum class State { NotStarted, Running, Finished };

    struct Callbacks {
        // The base's current units carrying a service of that name, in the base's order.
        std::function<std::vector<UnitObject>(std::string_view service)> GetUnitsByService;
        std::function<Grid*()> GetGridScript;
        std::function<std::function<void()>(const UnitObject& unit)> HighlightUnit;
        std::function<void()> TryUpdateSpecialArea;
        std::function<void()> OnBattleStart;
        // Silences the battle music and broadcasts "BattleEnd".
        std::function<void()> OnBattleEnd;
        std::function<void(const UnitObject& unit, decltype(LookingForNearestTarget::on_target_found) on_target_found)>
            OnLookingForNearestTarget;
        std::function<void(zun::GridPath path, const UnitObject& unit, zun::Vector position,
                           decltype(PathNeedsTrimming::on_path_trimmed) on_path_trimmed)>
            OnPathNeedsTrimming;
        std::function<void(const UnitObject& unit, TargetPredicate filter,
                           decltype(LookingForFilterCheckedTarget::answer) answer)>
            OnLookingForFilterCheckedTarget;
        std::function<bool(const UnitObject& searcher, const UnitObject& target)> CanUnitReachTarget;
        // The path moving system: positions in the grid's space, without a finish callback; and a stop.
        std::function<void(const UnitObject& unit, std::vector<zun::Vector> points)> StartUnitMovement;
        std::function<void(const UnitObject& unit)> StopUnitMovement;
        // The weapons of a unit: its components with a "Shooting" service.
        std::function<std::vector<BattleWeapon>(const UnitObject& unit)> GetWeapons;
        // Set by the benchmark: losing every unit never ends its battle.
        std::function<bool()> IsBenchmarkEnabled;
    };
    using OnBattleFinish = std::function<void(const BattleEndData& end)>;

    explicit System_Battle(Callbacks base);

    // Once; the count of the player's hovercraft that carry units, not negative.
    void Start(double level_duration, int player_hovercrafts_quantity);
    bool IsBattleStarted() const { return state_ == State::Running; }
    State GetState() const { return state_; }
    // Ends the battle: losses settled, units frozen, "BattleEnd", then the outcome. Once: a later call does nothing,
    // except that the headquarters falling after the end still reports a victory to the battle mode, which decides
    // whether it may still replace a defeat that it has not shown yet.
    void Finish();
    void SetOnBattleFinish(OnBattleFinish on_battle_finish) { on_battle_finish_ = std::move(on_battle_finish); }
    struct LevelTime {
        double passed = 0;
        std::optional<double> total;
    };
    LevelTime GetLevelTime() const { return {level_time_, level_duration_}; }
    const BattleEndData& GetBattleEndData() const { return battle_end_data_; }

    // ---- Squads
    bool HasSquad(std::string_view name) const;
    Squad* GetSquad(std::string_view name) const;
    // Deselects the selected squad first (even the same one), then rings every unit of the named one.
    void SelectSquad(std::string_view name);
    void DeselectSelectedSquad();
    bool HasSelectedSquad() const { return selected_squad_ != nullptr; }
    std::string GetSelectedSquadName() const;
    // A task whose marked building has fallen while the flare flew becomes a flare on the ground.
    void SetSquadTask(std::string_view squad_name, SquadTaskPtr task);
    // At the flare's time-out: clears the task unless some unit of the squad can reach the building it marks.
    void ResetSquadTask(std::string_view squad_name);

    // Every unit with a "Shooting" service whose every weapon has no target gets a task now. Nothing calls it in play.
    void SetTasksForIdleUnits();

private:
    void UpdateFrame(double dt);
    void UpdateUnitTask(const UnitObject& unit);
    void TryToMoveUnitToNearestTarget(const UnitObject& unit);
    void AssignTargetsToSuitableComponentsOfUnit(const UnitObject& unit);
    void ProcessFlareTask(const UnitObject& unit, const SquadTaskPtr& task);
    void UpdateUnitMovement(const UnitObject& unit, int cell_size, const zun::GridPath& path,
                            const std::function<void()>& on_stop);
    // The object whose grid element gives the cell (cell size 1) its "#", if any.
    zun::Object* FindObstacleInCell(zun::CellIndex cell) const;
    std::shared_ptr<Squad> GetUnitsSquad(const UnitObject& unit) const;
    bool CanSquadReachTarget(const Squad& squad, const UnitObject& target) const;
    void OnUnitsDeployed(const UnitsDeployed& event);
    void OnUnitDestroyed(const UnitObject& unit);
    // A member lost: out of its squad and counted on the squad's hovercraft.
    void CountLoss(Squad& squad, const UnitObject& unit);
    void RecordDestruction(const UnitObject& unit);
    void CheckDefeat();
    void CheckVictory(const UnitObject& unit);
    std::vector<std::shared_ptr<Squad>> SquadsSnapshot() const;

    Callbacks base_;
    HardnamedMap<Squad> squads_;
    std::vector<zun::WeakObject> units_to_force_task_update_;
    BattleEndData battle_end_data_;
    double level_time_ = 0;
    std::optional<double> level_duration_;
    State state_ = State::NotStarted;
    std::optional<double> tasks_update_delay_;
    int hovercrafts_quantity_ = 0;
    std::shared_ptr<Squad> selected_squad_;
    OnBattleFinish on_battle_finish_;
    // Delayed task updates run on the units' objects and may outlive this system.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
