// Power production and consumption: the amounts at a rate, the switches the base's power system relies on, and a
// balance over real buildings that blacks a consumer out when power runs short and lifts it when a plant is done.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/units/BuildingFixture.h"
#include "game/units/platforms/PowerPlantPlatform.h"
#include "game/units/services/PowerProduction.h"
#include "game/world/components/PlatformLook.h"
#include "game/world/components/TimedServices.h"

namespace game::testing {
namespace {

TEST(PowerServicesTest, AmountsAreTheLevelValueAtTheRateRoundedUp) {
    struct Case {
        double value;
        double rate;
        double amount;
    };
    for (const Case& test : {Case{7, 1, 7}, Case{7, 0.5, 4}, Case{7, 0, 0}, Case{3, 0.4, 2}}) {
        SCOPED_TRACE(test.rate);
        double value = test.value;
        Service_PowerProduction production([&] { return value; });
        Service_PowerConsumption consumption([&] { return value; }, {});
        production.SetOutputRate(test.rate);
        consumption.SetInputRate(test.rate);
        EXPECT_EQ(production.GetPowerAmount(), test.amount);
        EXPECT_EQ(consumption.GetConsumedPowerAmount(), test.amount);
    }
}

class PowerTest : public BuildingTest {};

TEST_F(PowerTest, SwitchesKeepTheirOwnFlagAndOnlyAConsumerRefusesItsOwnState) {
    double value = 5;
    Service_PowerProduction production([&] { return value; });
    Service_PowerConsumption consumption([&] { return value; }, {});
    EXPECT_TRUE(production.IsEnabled());
    EXPECT_TRUE(consumption.IsEnabled());
    production.SetEnabled(true);  // accepted
    production.SetEnabled(false);
    EXPECT_FALSE(production.IsEnabled());
    EXPECT_EQ(production.GetPowerAmount(), 5);  // the power system, not the service, leaves an off producer out
    consumption.SetEnabled(false);
    EXPECT_FALSE(consumption.IsEnabled());
    EXPECT_THROW(consumption.SetEnabled(false), std::exception);
    EXPECT_THROW(consumption.SetInputRate(1.5), std::exception);
    EXPECT_THROW(production.SetOutputRate(-0.1), std::exception);
    EXPECT_EQ(production.GetOutputRate(), 1);
}

std::shared_ptr<ObjectPlatform> PlatformOfUnit(const UnitObject& unit) {
    return std::dynamic_pointer_cast<ObjectPlatform>(GetUnit(unit)->GetPlatform());
}

// The base's balance as the power system keeps it: producers that are on against consumers that are on; while short,
// the highest consumer goes off (the first of equals), else the lowest that fits comes back on, one at a time.
struct Balance {
    std::vector<UnitObject> units;

    double Produced() const {
        double sum = 0;
        for (const UnitObject& unit : units)
            if (auto service = GetUnit(unit)->GetService<Service_PowerProduction>(); service && service->IsEnabled())
                sum += service->GetPowerAmount();
        return sum;
    }
    double Consumed() const {
        double sum = 0;
        for (const UnitObject& unit : units)
            if (auto service = GetUnit(unit)->GetService<Service_PowerConsumption>(); service && service->IsEnabled())
                sum += service->GetConsumedPowerAmount();
        return sum;
    }
    void Recompute() {
        for (;;) {
            const double available = Produced() - Consumed();
            UnitObject chosen;
            double chosen_amount = 0;
            for (const UnitObject& unit : units) {
                auto service = GetUnit(unit)->GetService<Service_PowerConsumption>();
                if (!service || service->IsEnabled() == (available >= 0)) continue;
                const double amount = service->GetConsumedPowerAmount();
                const bool better =
                    available < 0 ? amount > chosen_amount : amount <= available && (!chosen || amount < chosen_amount);
                if (better) {
                    chosen = unit;
                    chosen_amount = amount;
                }
            }
            if (!chosen) return;
            const bool off = available < 0;
            GetUnit(chosen)->GetService<Service_PowerConsumption>()->SetEnabled(!off);
            PlatformOfUnit(chosen)->ShowBlackoutEffect(off);
        }
    }
};

bool IsDark(const UnitObject& unit) {
    zun::ObjectPtr state = PlatformOfUnit(unit)->GetObject()->GetChild("Visual->States->0");
    return state->GetColor() == kBlackoutTint;
}

TEST_F(PowerTest, AShortageBlacksTheBiggestConsumerOutUntilANewPlantIsBuilt) {
    Balance balance;
    const double hq_power = LevelRecord("PlatformLevels", "HQ", 1)->GetFloat("ProducedPower");
    const double tower_load = LevelRecord("PlatformLevels", "Tower", 1)->GetFloat("ConsumedPower");
    const double hover_load = LevelRecord("PlatformLevels", "HoverTower", 1)->GetFloat("ConsumedPower");
    ASSERT_GT(hover_load, tower_load);
    balance.units.push_back(MakeBuilding("HQ", 1));
    UnitObject hover = MakeBuilding("HoverTower", 1);
    balance.units.push_back(hover);
    const int towers = static_cast<int>((hq_power - hover_load) / tower_load);
    for (int n = 0; n < towers; ++n) balance.units.push_back(MakeBuilding("Tower", 1));
    balance.Recompute();
    ASSERT_LE(balance.Consumed(), balance.Produced());
    EXPECT_FALSE(IsDark(hover));

    // One more tower than fits: the hover tower, the biggest consumer, goes dark, and the new tower stays on.
    UnitObject extra = MakeBuilding("Tower", 1);
    balance.units.push_back(extra);
    balance.Recompute();
    EXPECT_FALSE(GetUnit(hover)->GetService<Service_PowerConsumption>()->IsEnabled());
    EXPECT_TRUE(IsDark(hover));
    EXPECT_FALSE(IsDark(extra));
    EXPECT_LE(balance.Consumed(), balance.Produced());

    // A plant counts nothing while it is built: the power system switches its production off at the start.
    UnitObject plant = MakeBuilding("PowerPlant", 1);
    balance.units.push_back(plant);
    auto* construction = PlatformOf(plant)->GetService<Service_Construction>();
    construction->Start();
    GetUnit(plant)->GetService<Service_PowerProduction>()->SetEnabled(false);
    balance.Recompute();
    EXPECT_TRUE(IsDark(hover));
    EXPECT_EQ(Menu(plant), (std::vector<std::string>{"CancelConstruction", "InstantConstruction"}));
    EXPECT_TRUE(PlatformOf(plant)->GetObject()->GetChild("ProgressBar"));

    construction->Finish();
    GetUnit(plant)->GetService<Service_PowerProduction>()->SetEnabled(true);
    balance.Recompute();
    EXPECT_EQ(balance.Produced(), hq_power + LevelRecord("PlatformLevels", "PowerPlant", 1)->GetFloat("ProducedPower"));
    EXPECT_TRUE(GetUnit(hover)->GetService<Service_PowerConsumption>()->IsEnabled());
    EXPECT_FALSE(IsDark(hover));
    Frames(1);
}

}  // namespace
}  // namespace game::testing
