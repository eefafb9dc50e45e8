// Repair in battle: each unit gathers frame time in its recovery service, and a complete cycle heals it (up to its
// maximum) with the rising mark over it, in place of that frame's time. Outside a battle nothing gathers.
#include <gtest/gtest.h>

#include "game/systems/System_HPRecovery.h"
#include "game/systems/UtilityFixture.h"
#include "game/units/services/combat/StatusServices.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/BattleEvents.h"

namespace game::testing {
namespace {

class HPRecoveryTest : public UtilityTest {
protected:
    void SetUp() override {
        UtilityTest::SetUp();
        systems.Add(std::make_shared<System_HPRecovery>(System_HPRecovery::Callbacks{
            .GetUnitsByServices =
                [this](const std::vector<std::string>& services) {
                    std::vector<UnitObject> units;
                    for (const UnitObject& unit : UnitsByService(services.front())) {
                        bool all = true;
                        for (const std::string& name : services) all = all && GetUnit(unit)->GetService(name);
                        if (all) units.push_back(unit);
                    }
                    return units;
                },
        }));
    }
    // A troop with 2 s cycles of 30 hit points, at `hp`.
    UnitObject Repairable(double hp) {
        UnitObject unit = PlaceUnit("Tracked", {}, {20, 20}, "Player");
        auto extra = std::make_shared<ServicesComponent>("LocalRepair");
        extra->AddService(std::make_shared<Service_HPRecovery>(2, 30));
        GetUnit(unit)->GetComponents().Add(extra);
        Index(unit);
        GetUnit(unit)->GetService<Service_HP>()->SetHP(hp);
        return unit;
    }
    static double HP(const UnitObject& unit) { return GetUnit(unit)->GetService<Service_HP>()->GetHP(); }
    static int Marks(const UnitObject& unit) {
        int count = 0;
        for (const zun::ObjectPtr& child : unit->GetChildren()) count += child->GetName() == "HPRecovery";
        return count;
    }
};

TEST_F(HPRecoveryTest, FourFramesGatherAndTheFifthHeals) {
    UnitObject unit = Repairable(100);
    Send(BattleStart{});
    std::vector<double> hp;
    for (int frame = 1; frame <= 10; ++frame) {
        UpdateFrames(1, 0.5);
        hp.push_back(HP(unit));
    }
    EXPECT_EQ(hp, (std::vector<double>{100, 100, 100, 100, 130, 130, 130, 130, 130, 160}));
    EXPECT_EQ(Marks(unit), 2);
    // The mark rises and fades in 1.9 s, then goes.
    Frames(120, 1.0 / 60);
    EXPECT_EQ(Marks(unit), 0);
}

TEST_F(HPRecoveryTest, AHealStopsAtTheMaximumAndNothingHealsOutOfBattle) {
    UnitObject unit = Repairable(500);
    UpdateFrames(20, 0.5);
    EXPECT_EQ(HP(unit), 500) << "no battle";
    Send(BattleStart{});
    UpdateFrames(5, 0.5);
    EXPECT_EQ(HP(unit), 520) << "the maximum of a level-1 tracked platform";
    UpdateFrames(5, 0.5);
    EXPECT_EQ(HP(unit), 520);
    EXPECT_EQ(Marks(unit), 2) << "a full unit still shows its repair";
    Send(BattleEnd{});
    GetUnit(unit)->GetService<Service_HP>()->SetHP(100);
    UpdateFrames(20, 0.5);
    EXPECT_EQ(HP(unit), 100);
}

}  // namespace
}  // namespace game::testing
