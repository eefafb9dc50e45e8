// The power balance of one base. Consumers draw what the plants produce; when they want more than there is, the
// hungriest consumer that is on goes off, one at a time, and when power is left over the most modest consumer that is
// off and fits comes back on. Each switch is announced as a shutdown toggle, which the shutdown system turns into the
// blackout of the unit, and every recount is reported so that the home screen's power indicators follow.
//
// The system keeps no figures: they are summed from the services every time. Ties go to the unit indexed first.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/entity/Entity.h"
#include "game/world/entity/UnitObject.h"

namespace game {

class System_Power : public ISystem {
public:
    static constexpr std::string_view kName = "Power";

    struct Callbacks {
        // The base's units carrying the service, in the order they were indexed.
        std::function<std::vector<UnitObject>(std::string_view service)> GetUnitsByService;
        std::function<void(double produced, double consumed, double required)> OnPowerChanged;
        // Broadcasts "ToggleShutdownEffect".
        std::function<void(const UnitObject& unit, bool active)> OnToggleShutdownEffect;
    };

    explicit System_Power(Callbacks callbacks);

    // The first balance, after the saved base's units are made.
    void Setup() { Rebalance(); }
    // Produced minus consumed.
    double GetAvailablePower() const;
    double GetProducedPower() const;
    double GetConsumedPower() const;
    // Over every consumer, on or off.
    double GetRequiredPower() const;

    // The consumer to shed next: the largest that is on, the earliest of equals; none when none is on.
    UnitObject TryGetHighestEnabledPowerConsumer() const;
    // The consumer to restore next: the smallest that is off and needs at most `available`, the earliest of equals.
    UnitObject TryGetLowestDisabledPowerConsumer(double available) const;

private:
    void Rebalance();
    void RebalanceAfterProduction(const UnitObject& unit, bool enabled);

    Callbacks callbacks_;
};

}  // namespace game
