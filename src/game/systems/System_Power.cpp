/*
 * Keeps a base's consumption within its production by switching consumers off and on one at a
 * time. Construction, upgrade and removal events all end in Rebalance, which sums the figures
 * afresh, reports them, picks one consumer to switch and repeats until there is none to pick.
 * Being enabled is the state that counts: the switch made in one pass changes the sums of the
 * next.
 */
#include "game/systems/System_Power.h"

#include "game/units/services/PowerProduction.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/ConstructionEvents.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitLifeEvents.h"

namespace game {
namespace {

// Null for an empty handle, an object without a unit script or a unit without the service, so the
// sums and the pickers skip such units.
std::shared_ptr<Service_PowerConsumption> ConsumptionOf(const UnitObject& unit) {
    Unit* script = unit ? GetUnit(unit) : nullptr;
    return script ? script->GetService<Service_PowerConsumption>() : nullptr;
}

std::shared_ptr<Service_PowerProduction> ProductionOf(const UnitObject& unit) {
    Unit* script = unit ? GetUnit(unit) : nullptr;
    return script ? script->GetService<Service_PowerProduction>() : nullptr;
}

}  // namespace

System_Power::System_Power(Callbacks callbacks) : ISystem(std::string(kName)), callbacks_(std::move(callbacks)) {
    zun::Assert(static_cast<bool>(callbacks_.GetUnitsByService), "the power system needs the units index");
    On<UnitRemovedFromServicesMap>([this](const UnitRemovedFromServicesMap&) { Rebalance(); });
    // A plant gives nothing while it is being built: its production goes off when construction
    // starts and on when it finishes, each time before the balance is taken.
    On<UnitConstructionStarted>(
        [this](const UnitConstructionStarted& event) { RebalanceAfterProduction(event.unit, false); });
    On<UnitConstructionFinished>(
        [this](const UnitConstructionFinished& event) { RebalanceAfterProduction(event.unit, true); });
    On<UnitUpgradeFinished>([this](const UnitUpgradeFinished&) { Rebalance(); });
}

double System_Power::GetProducedPower() const {
    double sum = 0;
    for (const UnitObject& unit : callbacks_.GetUnitsByService(Service_PowerProduction::kName))
        if (auto service = ProductionOf(unit); service && service->IsEnabled()) sum += service->GetPowerAmount();
    return sum;
}

double System_Power::GetConsumedPower() const {
    double sum = 0;
    for (const UnitObject& unit : callbacks_.GetUnitsByService(Service_PowerConsumption::kName))
        if (auto service = ConsumptionOf(unit); service && service->IsEnabled())
            sum += service->GetConsumedPowerAmount();
    return sum;
}

double System_Power::GetRequiredPower() const {
    double sum = 0;
    // Switched-off consumers count too, so this can exceed the consumed power by what has been
    // shed.
    for (const UnitObject& unit : callbacks_.GetUnitsByService(Service_PowerConsumption::kName))
        if (auto service = ConsumptionOf(unit)) sum += service->GetConsumedPowerAmount();
    return sum;
}

double System_Power::GetAvailablePower() const {
    return GetProducedPower() - GetConsumedPower();
}

UnitObject System_Power::TryGetHighestEnabledPowerConsumer() const {
    UnitObject chosen;
    double chosen_amount = 0;
    for (const UnitObject& unit : callbacks_.GetUnitsByService(Service_PowerConsumption::kName)) {
        auto service = ConsumptionOf(unit);
        if (!service || !service->IsEnabled()) continue;
        const double amount = service->GetConsumedPowerAmount();
        // The first candidate is taken even if it needs 0, and the strict comparison keeps the
        // earlier of two equal ones.
        if (!chosen || amount > chosen_amount) {
            chosen = unit;
            chosen_amount = amount;
        }
    }
    return chosen;
}

UnitObject System_Power::TryGetLowestDisabledPowerConsumer(double available) const {
    UnitObject chosen;
    double chosen_amount = 0;
    for (const UnitObject& unit : callbacks_.GetUnitsByService(Service_PowerConsumption::kName)) {
        auto service = ConsumptionOf(unit);
        if (!service || service->IsEnabled()) continue;
        const double amount = service->GetConsumedPowerAmount();
        // A consumer that needs exactly what is left still fits. The balance is then 0, which is
        // not a shortage, so the next pass does not shed it again.
        if (amount > available) continue;
        if (!chosen || amount < chosen_amount) {
            chosen = unit;
            chosen_amount = amount;
        }
    }
    return chosen;
}

void System_Power::Rebalance() {
    // Each pass switches one consumer; shedding stops once the balance is not negative and a restore needs room, so
    // the passes end.
    for (;;) {
        const double produced = GetProducedPower();
        const double consumed = GetConsumedPower();
        // Reported before each switch and once more in the last pass, so two switches give three
        // reports and the last one shows the final figures.
        if (callbacks_.OnPowerChanged) callbacks_.OnPowerChanged(produced, consumed, GetRequiredPower());
        const double available = produced - consumed;
        const bool short_of_power = available < 0;
        // With 100 produced and consumers of 60, 50 and 30 on, the balance is -40 and the 60 goes
        // off. That leaves 20, too little to restore it, and the loop ends.
        UnitObject unit =
            short_of_power ? TryGetHighestEnabledPowerConsumer() : TryGetLowestDisabledPowerConsumer(available);
        if (!unit) return;
        // Both pickers return only units that have the service, so the pointer is not null here.
        ConsumptionOf(unit)->SetEnabled(!short_of_power);
        if (callbacks_.OnToggleShutdownEffect) callbacks_.OnToggleShutdownEffect(unit, short_of_power);
    }
}

void System_Power::RebalanceAfterProduction(const UnitObject& unit, bool enabled) {
    Unit* script = unit ? GetUnit(unit) : nullptr;
    if (auto platform = script ? script->GetPlatform() : nullptr)
        if (auto* production = platform->GetService<Service_PowerProduction>()) production->SetEnabled(enabled);
    Rebalance();
}

}  // namespace game
