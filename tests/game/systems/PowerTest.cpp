// The power balance: the hungriest consumers go off first while power is short, the most modest come back first
// while they fit, every recount is reported, and a plant under construction produces nothing until it stands.
#include <gtest/gtest.h>

#include <tuple>

#include "game/systems/System_Power.h"
#include "game/systems/SystemsFixture.h"
#include "game/units/services/PowerProduction.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/ConstructionEvents.h"
#include "game/world/entity/UnitLifeEvents.h"

namespace game::testing {
namespace {

using Report = std::tuple<double, double, double>;

// Runs the power system against recorded callbacks. Setup and Receive recount at once, so the
// tests read `reports` and `toggles` straight after the call without running frames.
class PowerBalanceTest : public SystemsTest {
protected:
    System_Power& MakeSystem() {
        system = std::make_unique<System_Power>(System_Power::Callbacks{
            .GetUnitsByService = [this](std::string_view service) { return UnitsByService(service); },
            .OnPowerChanged = [this](double produced, double consumed,
                                     double required) { reports.emplace_back(produced, consumed, required); },
            .OnToggleShutdownEffect = [this](const UnitObject& unit,
                                             bool active) { toggles.emplace_back(unit, active); },
        });
        return *system;
    }
    UnitObject MakeProducer(double power) {
        // The amount is captured by value, because the service asks for it long after this
        // function has returned.
        return MakeWithServices("Plant", {std::make_shared<Service_PowerProduction>([power] { return power; })});
    }
    static bool IsOn(const UnitObject& unit) {
        return GetUnit(unit)->GetService<Service_PowerConsumption>()->IsEnabled();
    }

    std::unique_ptr<System_Power> system;
    // Produced, consumed, required, in this order. Consumed adds up the consumers that are
    // switched on, required counts those switched off as well.
    std::vector<Report> reports;
    // The flag tells whether the shutdown effect is on, so true means that the consumer has just
    // lost its power and false that it got it back.
    std::vector<std::pair<UnitObject, bool>> toggles;
};

TEST_F(PowerBalanceTest, ABalanceShedsTheLargestAndRestoresTheSmallestThatFits) {
    struct Consumer {
        double power;
        bool on;
    };
    struct Toggle {
        // Index into the case's own `consumers`, in the order they are made.
        int consumer;
        bool active;
    };
    struct Case {
        const char* name;
        double produced;
        std::vector<Consumer> consumers;
        std::vector<Toggle> toggles;
        std::vector<Report> reports;
    };
    // A recount reports the state it finds and then once more after each toggle, so a case has one
    // report more than toggles. In the last case 10 are free: a 3 comes back (3 used), then the
    // other 3 (6 used), and the 5 stays off because only 4 remain.
    const std::vector<Case> cases{
        {"nothing on the base", 0, {}, {}, {{0, 0, 0}}},
        // The 9 stays off although 8 are free afterwards: nothing is re-packed.
        {"the 9 goes", 10, {{9, true}, {2, true}}, {{0, true}}, {{10, 11, 11}, {10, 2, 11}}},
        {"the first of equals goes", 10, {{6, true}, {6, true}, {1, true}}, {{0, true}}, {{10, 13, 13}, {10, 7, 13}}},
        {"an equal amount fits", 10, {{6, true}, {4, false}}, {{1, false}}, {{10, 6, 10}, {10, 10, 10}}},
        {"nothing is always room", 0, {{0, false}}, {{0, false}}, {{0, 0, 0}, {0, 0, 0}}},
        {"the smallest comes back first, the earlier of equals",
         10,
         {{5, false}, {3, false}, {3, false}},
         {{1, false}, {2, false}},
         {{10, 0, 11}, {10, 3, 11}, {10, 6, 11}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The cases share one fixture, so units and records of the previous case have to go before
        // the next one is built.
        index.clear();
        reports.clear();
        toggles.clear();
        if (test.produced > 0) MakeProducer(test.produced);
        std::vector<UnitObject> consumers;
        for (const Consumer& consumer : test.consumers) {
            consumers.push_back(MakeConsumer(consumer.power));
            // Switched off before Setup, so the first recount already counts this consumer as
            // required but not as consumed.
            if (!consumer.on) GetUnit(consumers.back())->GetService<Service_PowerConsumption>()->SetEnabled(false);
        }
        MakeSystem().Setup();
        EXPECT_EQ(reports, test.reports);
        // Fatal on a mismatch, because the loop below indexes both lists by the same counter.
        ASSERT_EQ(toggles.size(), test.toggles.size());
        for (std::size_t i = 0; i < toggles.size(); ++i) {
            EXPECT_EQ(toggles[i].first, consumers[test.toggles[i].consumer]) << i;
            EXPECT_EQ(toggles[i].second, test.toggles[i].active) << i;
        }
        EXPECT_GE(system->GetAvailablePower(), 0);
    }
}

TEST_F(PowerBalanceTest, APlantUnderConstructionBlacksOutTheHungriestAndItsEndBringsThemBack) {
    MakeProducer(10);
    UnitObject plant = MakeBuilding("PowerPlant", 1);
    Index(plant);
    // The reports below rest on this 15: together with the producer's 10 it gives 25, against 4 +
    // 9 + 6 + 4 = 23 required.
    ASSERT_EQ(GetUnit(plant)->GetService<Service_PowerProduction>()->GetPowerAmount(), 15);
    std::vector<UnitObject> consumers{MakeConsumer(4), MakeConsumer(9), MakeConsumer(6), MakeConsumer(4)};
    System_Power& power = MakeSystem();
    power.Setup();
    EXPECT_TRUE(toggles.empty());
    EXPECT_EQ(reports, (std::vector<Report>{{25, 23, 23}}));

    reports.clear();
    system->Receive(UnitConstructionStarted{plant});
    EXPECT_FALSE(GetUnit(plant)->GetService<Service_PowerProduction>()->IsEnabled());
    // Short by 13: the 9 goes, then the 6; the two 4s stay on.
    ASSERT_EQ(toggles.size(), 2u);
    EXPECT_EQ(toggles[0], std::make_pair(consumers[1], true));
    EXPECT_EQ(toggles[1], std::make_pair(consumers[2], true));
    // Consumption falls from 23 to 14 when the 9 goes and to 8 when the 6 goes, which fits into
    // the remaining 10 and leaves 2 free.
    EXPECT_EQ(reports, (std::vector<Report>{{10, 23, 23}, {10, 14, 23}, {10, 8, 23}}));
    EXPECT_TRUE(IsOn(consumers[0]) && IsOn(consumers[3]));
    EXPECT_EQ(power.GetAvailablePower(), 2);

    toggles.clear();
    reports.clear();
    system->Receive(UnitConstructionFinished{plant});
    ASSERT_EQ(toggles.size(), 2u);
    // With 25 - 8 = 17 free the order turns round: the 6 comes back first, and the 9 still fits
    // into the 11 left after it.
    EXPECT_EQ(toggles[0], std::make_pair(consumers[2], false));
    EXPECT_EQ(toggles[1], std::make_pair(consumers[1], false));
    EXPECT_EQ(reports, (std::vector<Report>{{25, 8, 23}, {25, 14, 23}, {25, 23, 23}}));

    // A plant that leaves the base takes its power with it.
    toggles.clear();
    // Taken out of the index before the event, because the recount asks for units by service and
    // would otherwise count the plant again.
    Unindex(plant);
    system->Receive(UnitRemovedFromServicesMap{plant});
    ASSERT_EQ(toggles.size(), 2u);
    EXPECT_EQ(toggles[0].first, consumers[1]);
    EXPECT_EQ(toggles[1].first, consumers[2]);
}

}  // namespace
}  // namespace game::testing
