// The troops a hovercraft carries into battle are made by this service. A batch always fills the free room aboard:
// it counts how many troops of the design fit and makes them one after another over the batch's duration, against
// the wall clock, so a batch goes on while the game is closed and is resumed from the saved start time. A batch ends
// on time, at once for gems (the hovercraft is then full) or by a cancel (what was made stays aboard). Every change is
// reported through the unit's state-change callback, which saves the unit.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/world/components/TimedServices.h"
#include "game/world/entity/UnitScheme.h"

namespace game {

class Service_AttackUnitProduction : public Service_TimeDependent {
public:
    static constexpr std::string_view kName = "AttackUnitProduction";
    // Total made in this batch, newly made since the last report.
    using UnitsProduced = std::function<void(int total, int added)>;
    struct Production {
        std::function<void()> stop;
        // Advances the timer to the clock now.
        std::function<void()> update;
    };
    struct Callbacks {
        // Start time, batch size, batch duration (seconds), the produced report, the natural end.
        std::function<Production(double start_time, int batch_size, double duration, UnitsProduced produced,
                                 std::function<void()> natural_end)>
            StartProduction;
        std::function<int()> GetCapacity;
        std::function<int(const std::string& platform, int level)> GetUnitSize;
        std::function<void()> OnUnitChangeState;
        // Quantity aboard, deck maximum, design.
        std::function<void(int quantity, int maximum, const UnitScheme& scheme)> UpdateUnitsGroupPresentation;
        std::function<void()> ClearUnitsGroupPresentation;
        std::function<double(const UnitScheme& scheme, int quantity)> GetSchemeConstructionDuration;
    };

    explicit Service_AttackUnitProduction(Callbacks hovercraft);

    // Starts a batch of the design (no time: now, saved and notified) or resumes one begun at that clock second.
    void Start(const UnitScheme& scheme, std::optional<double> start_time = std::nullopt);
    // Tops the troops aboard up with the current design.
    void Reinforce();
    // Completes the running batch at once: the hovercraft is full.
    void Finish();
    // Aborts the running batch; what it made stays aboard.
    void Cancel();
    void ForceUpdate();
    // Adds (removes) troops aboard; removals while a batch runs also count as lost.
    void ChangeCurrentUnitsQuantityBy(int value);

    // The battle's loss counter.
    void IncreaseUnitsLosesCounter() { ++units_loses_; }
    int GetUnitsLoses() const { return units_loses_; }
    void ResetUnitsLosesCounter() { units_loses_ = 0; }

    int GetCapacity() const;
    int GetCurrentUnitSize() const;
    // Capacity - (aboard - lost) x unit size; the lost troops have left "aboard" already, so this is more than the
    // room actually free while a batch that suffered losses runs.
    double GetAvailableCapacity() const;
    int GetAvailableForProductionUnitsQuantity() const;
    int GetMaxUnitsQuantityWithCurrentCapacity() const;
    double GetUnitsConstructionDuration() const;

    void SetCurrentScheme(std::optional<UnitScheme> scheme);
    const std::optional<UnitScheme>& GetCurrentScheme() const { return current_scheme_; }
    void SetPreviousScheme(std::optional<UnitScheme> scheme) { previous_scheme_ = std::move(scheme); }
    const std::optional<UnitScheme>& GetPreviousScheme() const { return previous_scheme_; }
    void SetCurrentUnitsQuantity(int quantity);
    int GetCurrentUnitsQuantity() const { return current_units_quantity_; }
    void SetUnitsLostQuantity(int quantity);
    int GetUnitsLostQuantity() const { return units_lost_quantity_; }
    void SetProductionStartTime(std::optional<double> time) { start_time_ = time; }
    std::optional<double> GetProductionStartTime() const { return start_time_; }
    void SetReinforceEnabled(bool enabled) { reinforce_enabled_ = enabled; }
    bool IsReinforceEnabled() const { return reinforce_enabled_; }
    const std::optional<std::string>& GetNotificationId() const { return notification_.GetId(); }
    // For a hovercraft outside a base: designs and quantities are kept, nothing is drawn, timed or saved.
    void SetEnabledSave(bool enabled) { save_enabled_ = enabled; }

private:
    void UpdatePresentation();
    void OnUnitsProduced(int added);
    void OnNaturalEnd();
    void Changed();

    Callbacks hovercraft_;
    std::optional<UnitScheme> current_scheme_;
    std::optional<UnitScheme> previous_scheme_;
    int current_units_quantity_ = 0;
    int units_lost_quantity_ = 0;
    int units_loses_ = 0;
    std::optional<double> start_time_;
    bool reinforce_enabled_ = false;
    ProcessNotification notification_;
    std::function<void()> stop_production_;
    std::function<void()> update_production_;
    bool save_enabled_ = true;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
