/*
 * Keeps the count of troops aboard a hovercraft and runs the batches that fill its free room.
 * Start records the time and design, works out batch size and duration, and passes them to the
 * StartProduction callback, which reports back through OnUnitsProduced and OnNaturalEnd. A set
 * start_time_ marks a running batch; the natural end, Finish and Cancel all clear it, along with
 * the lost count and the reinforce flag. Size and duration are derived from the current design and
 * the troops aboard, so those must be set before either is computed.
 */
#include "game/units/services/AttackUnitProduction.h"

#include <cmath>

#include "toolbox/TextFunctions.h"
#include "zun/core/Debug.h"
#include "zun/core/Log.h"

namespace game {

Service_AttackUnitProduction::Service_AttackUnitProduction(Callbacks hovercraft)
    : Service_TimeDependent(std::string(kName)),
      hovercraft_(std::move(hovercraft)),
      notification_("TroopsConstructedHeader", "TroopsConstructedDescription") {}

// ---- Quantities

int Service_AttackUnitProduction::GetCapacity() const {
    return hovercraft_.GetCapacity ? hovercraft_.GetCapacity() : 0;
}

// Callers divide by this or multiply with it, so a missing design, platform or callback yields 1
// instead of 0.
int Service_AttackUnitProduction::GetCurrentUnitSize() const {
    zun::Assert(current_scheme_.has_value(), "a troop size without a design");
    if (!current_scheme_ || !current_scheme_->platform || !hovercraft_.GetUnitSize) return 1;
    return hovercraft_.GetUnitSize(*current_scheme_->platform, current_scheme_->level);
}

double Service_AttackUnitProduction::GetAvailableCapacity() const {
    const double size = current_scheme_ ? GetCurrentUnitSize() : 1;
    return GetCapacity() - static_cast<double>(current_units_quantity_ - units_lost_quantity_) * size;
}

int Service_AttackUnitProduction::GetAvailableForProductionUnitsQuantity() const {
    const int size = GetCurrentUnitSize();
    if (size <= 0) return 0;
    // A true floor: the room goes negative when a restored design's troops have grown.
    return static_cast<int>(std::floor(GetAvailableCapacity() / size));
}

int Service_AttackUnitProduction::GetMaxUnitsQuantityWithCurrentCapacity() const {
    const int size = GetCurrentUnitSize();
    if (size <= 0) return 0;
    // Troops aboard are left out on purpose of the sum: capacity 20 and size 3 give 6, however
    // many are there now.
    return static_cast<int>(std::floor(static_cast<double>(GetCapacity()) / size));
}

double Service_AttackUnitProduction::GetUnitsConstructionDuration() const {
    if (!current_scheme_ || !hovercraft_.GetSchemeConstructionDuration) return 0;
    return hovercraft_.GetSchemeConstructionDuration(*current_scheme_, GetAvailableForProductionUnitsQuantity());
}

// ---- Accessors that redraw the deck

void Service_AttackUnitProduction::UpdatePresentation() {
    if (!save_enabled_ || !current_scheme_ || !hovercraft_.UpdateUnitsGroupPresentation) return;
    // The deck maximum is what is aboard plus what still fits. With capacity 20, size 2, 4 aboard
    // and none lost, the room is 12, so 6 more fit and the maximum is 10.
    hovercraft_.UpdateUnitsGroupPresentation(
        current_units_quantity_, current_units_quantity_ + GetAvailableForProductionUnitsQuantity(), *current_scheme_);
}

void Service_AttackUnitProduction::SetCurrentScheme(std::optional<UnitScheme> scheme) {
    current_scheme_ = std::move(scheme);
    if (!save_enabled_) return;
    // The old design's troops are cleared before the redraw. Setting no design therefore leaves
    // the deck empty, as UpdatePresentation then returns early.
    if (hovercraft_.ClearUnitsGroupPresentation) hovercraft_.ClearUnitsGroupPresentation();
    UpdatePresentation();
}

// Redraws but does not report the change; callers that need the unit saved follow it with
// Changed().
void Service_AttackUnitProduction::SetCurrentUnitsQuantity(int quantity) {
    zun::Assert(quantity >= 0 && quantity <= GetCapacity(), "troops aboard outside 0 to the capacity");
    current_units_quantity_ = quantity;
    UpdatePresentation();
}

void Service_AttackUnitProduction::SetUnitsLostQuantity(int quantity) {
    zun::Assert(quantity >= 0, "a negative lost count");
    units_lost_quantity_ = std::max(0, quantity);
}

void Service_AttackUnitProduction::Changed() {
    // Called through a local copy, which stays valid even if the callback leads to this service
    // being destroyed.
    if (auto changed = hovercraft_.OnUnitChangeState) changed();
}

void Service_AttackUnitProduction::ChangeCurrentUnitsQuantityBy(int value) {
    if (!save_enabled_) return;
    // Removing 2 of 5 during a batch leaves 3 aboard and adds 2 to the lost count; with no batch
    // running only the 3 is recorded.
    if (value < 0 && start_time_) units_lost_quantity_ += -value;
    SetCurrentUnitsQuantity(current_units_quantity_ + value);
    Changed();
}

// ---- The batch

void Service_AttackUnitProduction::Start(const UnitScheme& scheme, std::optional<double> start_time) {
    Service_TimeDependent::Start();
    const bool fresh = !start_time;
    // A fresh batch replaces what is aboard, so the hold is emptied first. Reinforce sets the flag
    // to keep those troops, and a resumed batch keeps them as well.
    if (fresh && current_units_quantity_ > 0 && !reinforce_enabled_) SetCurrentUnitsQuantity(0);
    if (!save_enabled_) return;
    // Time and design are both set before Changed(), so the state it reports already describes the
    // running batch.
    start_time_ = fresh ? static_cast<double>(toolbox::GetTimeInSeconds()) : *start_time;
    SetCurrentScheme(scheme);
    Changed();
    // Both values are taken before production starts, because each troop made reduces the free
    // room they are computed from.
    const int batch = GetAvailableForProductionUnitsQuantity();
    const double duration = GetUnitsConstructionDuration();
    if (auto start_production = hovercraft_.StartProduction) {
        // The production callbacks may outlive the service. alive_ is destroyed with it, so a
        // failed lock means that `this` must not be touched.
        std::weak_ptr<bool> alive = alive_;
        Production production = start_production(
            *start_time_, batch, duration,
            [this, alive](int /*total*/, int added) {
                if (alive.lock()) OnUnitsProduced(added);
            },
            [this, alive] {
                if (alive.lock()) OnNaturalEnd();
            });
        // A batch that ended inside the call has nothing left to stop or advance.
        if (start_time_) {
            stop_production_ = std::move(production.stop);
            update_production_ = std::move(production.update);
        }
    }
    if (fresh) notification_.Schedule(duration);
}

void Service_AttackUnitProduction::OnUnitsProduced(int added) {
    ChangeCurrentUnitsQuantityBy(added);
    UpdatePresentation();
}

// The batch ran out by itself, so the stop is dropped without being called. The finished design
// becomes the previous one, which Cancel does not do. Clearing start_time_ also tells Start, if it
// is still on the stack, not to store the handles of a batch that is over.
void Service_AttackUnitProduction::OnNaturalEnd() {
    Service_TimeDependent::Finish();
    start_time_.reset();
    previous_scheme_ = current_scheme_;
    reinforce_enabled_ = false;
    update_production_ = nullptr;
    stop_production_ = nullptr;
    units_lost_quantity_ = 0;
    Changed();
}

void Service_AttackUnitProduction::Reinforce() {
    zun::Assert(current_scheme_.has_value(), "reinforcing without a design");
    if (!current_scheme_) return;
    reinforce_enabled_ = true;
    // Start takes the design by reference and reassigns current_scheme_, so it is given a copy and
    // not a reference into that member.
    const UnitScheme scheme = *current_scheme_;
    Start(scheme);
}

void Service_AttackUnitProduction::Finish() {
    // The scheme menu's instant option calls this right after Start; a batch of no duration has ended inside it,
    // and the hovercraft is full already.
    if (!start_time_) return;
    Service_TimeDependent::Finish();
    notification_.Cancel();
    // The stop is moved out of the member before it runs, so a nested call cannot run it twice.
    // Production halts before the count is set to full, so no later report adds to it.
    if (auto stop = std::exchange(stop_production_, nullptr)) stop();
    update_production_ = nullptr;
    start_time_.reset();
    previous_scheme_ = current_scheme_;
    reinforce_enabled_ = false;
    SetCurrentUnitsQuantity(GetMaxUnitsQuantityWithCurrentCapacity());
    units_lost_quantity_ = 0;
    Changed();
}

// The count aboard and the previous design are left as they are; only the state of the batch is
// cleared.
void Service_AttackUnitProduction::Cancel() {
    Service_TimeDependent::Finish();
    notification_.Cancel();
    if (auto stop = std::exchange(stop_production_, nullptr)) stop();
    update_production_ = nullptr;
    start_time_.reset();
    reinforce_enabled_ = false;
    units_lost_quantity_ = 0;
    Changed();
}

void Service_AttackUnitProduction::ForceUpdate() {
    zun::Assert(start_time_.has_value(), "advancing production with no batch");
    // The update can reach the natural end, which empties update_production_; the copy keeps the
    // running function alive.
    if (auto update = update_production_) update();
}

}  // namespace game
