// Stealth by team, and the two modules that work on its flag: the stealth ability's request hides every stealth
// carrier of the player, the time runs out after the module's "Duration", landing squads bring the enemy's hidden
// units out, factories' stealthy defenders start hidden in battle, and only a radar's acquirer sees a hidden unit.
#include <gtest/gtest.h>

#include "game/systems/System_Stealth.h"
#include "game/systems/UtilityFixture.h"
#include "game/units/modules/Component_Stealth.h"
#include "game/units/services/combat/StatusServices.h"
#include "game/world/entity/BaseEvents.h"
#include "game/world/entity/BattleEvents.h"
#include "game/world/entity/Flagger.h"
#include "game/world/entity/FrameEvents.h"
#include "game/world/entity/UnitLifeEvents.h"
#include "zun/scene/Sprite.h"

namespace game::testing {
namespace {

class StealthTest : public UtilityTest {
protected:
    void SetUp() override {
        UtilityTest::SetUp();
        systems.Add(std::make_shared<System_Stealth>(System_Stealth::Callbacks{
            .GetUnitsByService = [this](std::string_view service) { return UnitsByService(service); },
        }));
    }
    UnitObject Carrier(std::optional<std::string> unit_owner, CellIndex cell, bool radar = false) {
        MountedNames modules{{1, "Stealth"}};
        if (radar) modules[2] = "Radar";
        return PlaceUnit("Wheeled", modules, cell, std::move(unit_owner));
    }
    static bool IsHidden(const UnitObject& unit) {
        return GetUnit(unit)->GetService<Service_Targetable>()->HasFlag(Component_Stealth::kStealthFlag);
    }
    static std::string StatePicture(const UnitObject& unit) {
        zun::ObjectPtr states = ModuleOf(unit, 1)->GetObject()->GetChild("States");
        return states->GetChildren().front()->GetComponent<zun::Sprite>()->GetPath();
    }
};

TEST_F(StealthTest, TheTeamRequestHidesThePlayersCarriersForTheirDuration) {
    UnitObject mine = Carrier("Player", {20, 20}, true);
    UnitObject theirs = Carrier("Enemy", {30, 30});
    Send(ActivateStealthForTeam{.owner = "Player"});
    EXPECT_TRUE(IsHidden(mine));
    EXPECT_FALSE(IsHidden(theirs));
    // Its own radar goes off with the rest: a hidden unit picks no targets.
    for (const auto& acquirer : GetUnit(mine)->GetServices<Service_TargetAcquirer>())
        EXPECT_FALSE(acquirer->IsEnabled());

    UpdateFrames(8, 0.1);
    EXPECT_EQ(StatePicture(mine), "Units/_Components/Modules/Stealth/States/Active");
    EXPECT_NEAR(mine->GetAlpha(), Component_Stealth::kPlayerStealthAlpha, 1e-9) << "the player's units stay in sight";

    // A second request changes nothing and does not renew the time: level 1 lasts 6 s.
    Send(ActivateStealthForTeam{.owner = "Player"});
    UpdateFrames(51, 0.1);
    EXPECT_TRUE(IsHidden(mine));
    UpdateFrames(2, 0.1);
    EXPECT_FALSE(IsHidden(mine));
    for (const auto& acquirer : GetUnit(mine)->GetServices<Service_TargetAcquirer>())
        EXPECT_TRUE(acquirer->IsEnabled());
    UpdateFrames(8, 0.1);
    EXPECT_EQ(StatePicture(mine), "Units/_Components/Modules/Stealth/States/Inactive");
    EXPECT_NEAR(mine->GetAlpha(), 1, 1e-9);
}

TEST_F(StealthTest, AReadyBaseHidesTheEnemyAndALandingBringsItOut) {
    UnitObject theirs = Carrier("Enemy", {20, 20});
    UnitObject unowned = Carrier(std::nullopt, {30, 30});
    Send(OnBaseReady{});
    EXPECT_TRUE(IsHidden(theirs));
    EXPECT_FALSE(IsHidden(unowned)) << "an owner set later is not looked at again";
    UpdateFrames(8, 0.1);
    EXPECT_NEAR(theirs->GetAlpha(), 0, 1e-9) << "the enemy vanishes for the player";

    // Outside a battle a landing means nothing; in one it brings every hidden enemy out.
    Send(UnitsDeployed{});
    EXPECT_TRUE(IsHidden(theirs));
    Send(BattleStart{});
    Send(UnitsDeployed{});
    EXPECT_FALSE(IsHidden(theirs));
}

TEST_F(StealthTest, OnlyStealthyDefendersMadeInBattleStartHidden) {
    UnitObject defender = PlaceUnit("Defensive", {{1, "Stealth"}}, {20, 20}, "Enemy");
    UnitObject troop = Carrier("Enemy", {30, 30});
    Send(UnitCreated{.unit = defender});
    EXPECT_FALSE(IsHidden(defender)) << "no battle yet";
    Send(BattleStart{});
    Send(UnitCreated{.unit = troop});
    Send(UnitCreated{.unit = defender});
    EXPECT_FALSE(IsHidden(troop));
    EXPECT_TRUE(IsHidden(defender));
    // A frame much longer than the time left ends it at once.
    Send(Update{.dt = 100});
    EXPECT_FALSE(IsHidden(defender));
    Send(BattleEnd{});
    Send(UnitCreated{.unit = defender});
    EXPECT_FALSE(IsHidden(defender));
}

TEST_F(StealthTest, OnlyARadarSeesAHiddenUnit) {
    UnitObject hidden = Carrier("Enemy", {20, 20});
    UnitObject radar = PlaceUnit("Wheeled", {{1, "Radar"}}, {30, 30}, "Player");
    Send(ActivateStealthForTeam{.owner = "Enemy"});
    const auto& targetable = *GetUnit(hidden)->GetService<Service_Targetable>();
    auto radar_acquirer = GetUnit(radar)->GetService<Service_TargetAcquirer>();
    ASSERT_TRUE(radar_acquirer);
    EXPECT_TRUE(radar_acquirer->Equals(targetable));
    EXPECT_FALSE(Service_TargetAcquirer(std::make_shared<Flagger>()).Equals(targetable));

    // Unmounted, the radar takes its acquirer away.
    PlatformOf(radar)->UnmountModule(1);
    EXPECT_FALSE(GetUnit(radar)->GetService<Service_TargetAcquirer>());
}

TEST_F(StealthTest, ATeamNameOtherThanThePlayersOrTheEnemysIsRefused) {
    try {
        Send(ActivateStealthForTeam{.owner = "Neutral"});
        ADD_FAILURE() << "no contract check";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("OWNER_NAME_ERROR:Neutral"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace game::testing
