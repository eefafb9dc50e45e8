// Two productions that run only in battle, on a fixed period: a factory makes defensive units of the player's design
// every ten seconds while its base is attacked, and a drone spawner module makes drones every five. Each cycle makes
// its units and counts them; once a limit is reached, the next cycle ends production instead. A shut-down producer
// lets its cycles pass without making or counting anything. Neither keeps anything in the saved record, apart from
// the factory's design, which the factory writes.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/world/components/TimedServices.h"
#include "game/world/entity/UnitScheme.h"

namespace game {

// What both productions are given by their owner.
struct ProductionCycleCallbacks {
    std::function<void(const UnitScheme& scheme)> CreateUnit;
    // Replaces the owner's running cycle by one that calls the function every interval seconds, the first time one
    // interval from now; returns its remover.
    std::function<std::function<void()>(double interval, std::function<void()> cycle)> SetupUpdate;
    std::function<void()> OnProductionStart;
    std::function<void()> OnProductionFinish;
};

class Service_DefensiveUnitProduction : public Service_TimeDependent {
public:
    static constexpr std::string_view kName = "DefensiveUnitProduction";
    static constexpr double kProductionDuration = 10;
    // The design of a factory whose player has chosen none: one of these at mount point 1.
    static constexpr std::array<const char*, 4> kRandomModules{"Laser", "AimedMissileLauncher", "Mortar", "YellowGun"};

    struct Callbacks {
        ProductionCycleCallbacks cycle;
        std::function<int()> GetLevel;
        // Shows the design on the lift.
        std::function<void(const UnitScheme& scheme)> OnSetUnitScheme;
    };

    // The first design is a "Defensive" at the factory's level with a random module; it is not shown.
    Service_DefensiveUnitProduction(int units_per_production_cycle, Callbacks factory);

    // Starts the cycle; a limit, once given, stays for later starts. `on_unit_spawn` runs after every unit made.
    void Start(std::optional<int> limit, std::function<void()> on_unit_spawn);
    void Finish();
    // A design with a platform; shown at once.
    void SetUnitScheme(const UnitScheme& scheme);
    const UnitScheme& GetUnitScheme() const { return unit_scheme_; }
    double GetProductionDuration() const { return kProductionDuration; }
    void SetUnitsPerProductionCycle(int count) { units_per_production_cycle_ = count; }
    int GetUnitsPerProductionCycle() const { return units_per_production_cycle_; }
    int GetProducedUnitsCount() const { return produced_units_count_; }

private:
    void Cycle();

    int units_per_production_cycle_;
    Callbacks factory_;
    UnitScheme unit_scheme_;
    std::optional<int> production_limit_;
    int produced_units_count_ = 0;
    std::function<void()> on_unit_spawn_;
    std::function<void()> remove_production_cycle_;
};

// Restores a loaded factory's design from "DefensiveUnitSheme"; the factory always produces its own level.
void InitDefensiveUnitProductionService(Service_DefensiveUnitProduction& service, const zun::DataStorage& record,
                                        int factory_level);

class Service_DroneProduction : public IService {
public:
    static constexpr std::string_view kName = "DroneProduction";

    // A "Drone" at that level with a "MiniGun" at mount point 1.
    Service_DroneProduction(int units_per_production_cycle, double spawn_duration, int drone_level,
                            ProductionCycleCallbacks spawner);

    // Sets the limit (none removes it) and starts the cycle anew, replacing a running one.
    void Start(std::optional<int> limit);
    void Finish();
    double GetProductionDuration() const { return spawn_duration_; }
    // From the next Start on.
    void SetProductionDuration(double seconds) { spawn_duration_ = seconds; }
    void SetUnitsPerProductionCycle(int count) { units_per_production_cycle_ = count; }
    int GetUnitsPerProductionCycle() const { return units_per_production_cycle_; }
    void SetUnitScheme(const UnitScheme& scheme);
    const UnitScheme& GetUnitScheme() const { return unit_scheme_; }
    int GetProducedUnitsCount() const { return produced_units_count_; }

private:
    void Cycle();

    int units_per_production_cycle_;
    double spawn_duration_;
    ProductionCycleCallbacks spawner_;
    UnitScheme unit_scheme_;
    std::optional<int> production_limit_;
    int produced_units_count_ = 0;
    std::function<void()> remove_production_cycle_;
};

}  // namespace game
