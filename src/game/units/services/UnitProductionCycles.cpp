/*
 * Runs two battle productions with the same cycle: Start hands the owner a periodic call and keeps
 * the remover it gets back, each call makes a batch, and Finish uses the remover. The limit is
 * tested at the start of a cycle and never inside a batch. The produced count is not reset by
 * Start, so a limit covers the units of earlier starts too. The periodic call holds a plain
 * pointer to its service, so the owner must not let it run after the service is gone.
 */
#include "game/units/services/UnitProductionCycles.h"

#include "game/world/entity/UnitSchemes.h"

#include "zun/core/Debug.h"
#include "zun/core/Log.h"
#include "zun/core/Random.h"
#include "zun/scene/Application.h"

namespace game {

namespace {

UnitScheme RandomDefensiveScheme(int level) {
    const auto& modules = Service_DefensiveUnitProduction::kRandomModules;
    // The bounds follow the array's size: with four modules they are 0 and 3, the first and last
    // index.
    const auto pick = static_cast<std::size_t>(
        zun::GetApplication().GetRandom().Int(0, static_cast<std::int64_t>(modules.size()) - 1));
    return UnitScheme{.platform = "Defensive", .level = level, .modules = {{1, modules[pick]}}};
}

}  // namespace

// ---- Defensive units

Service_DefensiveUnitProduction::Service_DefensiveUnitProduction(int units_per_production_cycle, Callbacks factory)
    : Service_TimeDependent(std::string(kName)),
      units_per_production_cycle_(units_per_production_cycle),
      factory_(std::move(factory)),
      unit_scheme_(RandomDefensiveScheme(factory_.GetLevel ? factory_.GetLevel() : 1)) {}

void Service_DefensiveUnitProduction::SetUnitScheme(const UnitScheme& scheme) {
    zun::Assert(scheme.platform.has_value(), "a defensive design without a platform");
    // A design without a platform leaves the current one in place, so the platform asserted in
    // Start stays set.
    if (!scheme.platform) return;
    unit_scheme_ = scheme;
    if (auto show = factory_.OnSetUnitScheme) show(unit_scheme_);
}

void Service_DefensiveUnitProduction::Start(std::optional<int> limit, std::function<void()> on_unit_spawn) {
    Service_TimeDependent::Start();
    // Starting without a limit keeps the earlier one; the drone production clears it instead.
    if (limit) production_limit_ = limit;
    zun::Assert(unit_scheme_.platform.has_value(), "a defensive design without a platform");
    on_unit_spawn_ = std::move(on_unit_spawn);
    if (auto setup = factory_.cycle.SetupUpdate)
        remove_production_cycle_ = setup(GetProductionDuration(), [this] { Cycle(); });
    if (auto started = factory_.cycle.OnProductionStart) started();
}

void Service_DefensiveUnitProduction::Cycle() {
    if (!IsEnabled()) return;
    // With a limit of 5 and 2 units per cycle the count goes 2, 4, 6; the third cycle still starts
    // at 4 and completes its batch, and the fourth finds 6 and finishes.
    if (production_limit_ && produced_units_count_ >= *production_limit_) {
        Finish();
        return;
    }
    // Copies: a unit made may reach back into this service.
    const UnitScheme scheme = unit_scheme_;
    auto create = factory_.cycle.CreateUnit;
    auto spawned = on_unit_spawn_;
    for (int n = 0; n < units_per_production_cycle_; ++n) {
        if (create) create(scheme);
        if (spawned) spawned();
    }
    // Counts the whole batch at its end, so a callback that reads the count during the batch sees
    // the value from before it.
    produced_units_count_ += units_per_production_cycle_;
}

void Service_DefensiveUnitProduction::Finish() {
    Service_TimeDependent::Finish();
    // The remover is taken out of the member before it is called, so a repeated Finish cannot run
    // it twice. The finish callback runs even when no cycle was active.
    if (auto remove = std::exchange(remove_production_cycle_, nullptr)) remove();
    if (auto finished = factory_.cycle.OnProductionFinish) finished();
}

void InitDefensiveUnitProductionService(Service_DefensiveUnitProduction& service, const zun::DataStorage& record,
                                        int factory_level) {
    zun::DataPtr saved = record.GetData("DefensiveUnitSheme");
    // Without a saved design the factory keeps the random one chosen at construction.
    if (!saved) return;
    UnitScheme scheme = ReadSavedDesign(*saved);
    // Overwrites the saved level, so a design stored at level 2 is produced at level 3 once the
    // factory has reached level 3.
    scheme.level = factory_level;
    if (!scheme.platform) {
        zun::LogError("Factory: a saved design without a platform is ignored");
        return;
    }
    service.SetUnitScheme(scheme);
}

// ---- Drones

Service_DroneProduction::Service_DroneProduction(int units_per_production_cycle, double spawn_duration, int drone_level,
                                                 ProductionCycleCallbacks spawner)
    : IService(std::string(kName)),
      units_per_production_cycle_(units_per_production_cycle),
      spawn_duration_(spawn_duration),
      spawner_(std::move(spawner)),
      unit_scheme_{.platform = "Drone", .level = drone_level, .modules = {{1, "MiniGun"}}} {}

void Service_DroneProduction::SetUnitScheme(const UnitScheme& scheme) {
    zun::Assert(scheme.platform.has_value(), "a drone design without a platform");
    if (scheme.platform) unit_scheme_ = scheme;
}

void Service_DroneProduction::Start(std::optional<int> limit) {
    production_limit_ = limit;
    zun::Assert(unit_scheme_.platform.has_value(), "a drone design without a platform");
    // The period is handed over here, which is why a changed duration has to wait for the next
    // Start.
    if (auto setup = spawner_.SetupUpdate) remove_production_cycle_ = setup(spawn_duration_, [this] { Cycle(); });
    if (auto started = spawner_.OnProductionStart) started();
}

void Service_DroneProduction::Cycle() {
    // A disabled spawner skips the limit test as well, so it does not finish until a cycle runs
    // while it is enabled.
    if (!IsEnabled()) return;
    if (production_limit_ && produced_units_count_ >= *production_limit_) {
        Finish();
        return;
    }
    // The design and the creating function are copied so that the batch stays uniform even if
    // making a unit changes them.
    const UnitScheme scheme = unit_scheme_;
    auto create = spawner_.CreateUnit;
    for (int n = 0; n < units_per_production_cycle_; ++n)
        if (create) create(scheme);
    produced_units_count_ += units_per_production_cycle_;
}

void Service_DroneProduction::Finish() {
    if (auto remove = std::exchange(remove_production_cycle_, nullptr)) remove();
    if (auto finished = spawner_.OnProductionFinish) finished();
}

}  // namespace game
