// The utility systems, wired to a real base: every base holds the blackout, stealth and repair systems, the power
// balance darkens a building through the blackout and lights it again, and a base set up for battle makes the
// abilities that a landing squad brings and hands their buttons to the battle panel.
#include <gtest/gtest.h>

#include "game/base/BaseFixture.h"
#include "game/systems/System_AbilityUI.h"
#include "game/systems/System_HPRecovery.h"
#include "game/world/components/NotificationsContainer.h"
#include "game/world/entity/BattleEvents.h"
#include "game/world/entity/ConstructionEvents.h"

namespace game::testing {
namespace {

class UtilitySystemsTest : public BaseTest {
protected:
    std::vector<zun::DataPtr> TemplateWithStorage() {
        zun::ModelPtr model = app_->GetModelManager().GetModel(Base::kTemplateModel);
        std::vector<zun::DataPtr> records;
        for (const zun::DataPtr& record : model->GetData()->GetDataArray(Base::kUnitsElement))
            records.push_back(record->Clone());
        records.push_back(Records(R"(<Item PlatformName="StorageBlue" Level="1" I="50" J="52"/>)").at(0));
        return records;
    }
    static bool IsBlackedOut(const UnitObject& unit) {
        zun::ObjectPtr container =
            GetUnit(unit)->GetPlatform()->GetObject()->GetChild("Visual->States->NotificationsContainer");
        auto* script = container ? container->GetScript<NotificationsContainer>() : nullptr;
        return script && script->Has("Blackout");
    }
};

TEST_F(UtilitySystemsTest, EveryBaseBlacksOutABuildingThatThePowerBalanceSwitchesOff) {
    Base& made = MakeBase(TemplateWithStorage(), /*home=*/false);
    for (const char* name : {"Shutdown", "Stealth", "HPRecovery"}) EXPECT_TRUE(made.GetSystems().Has(name)) << name;
    UnitObject hq = UnitsNamed("HQ").at(0);
    UnitObject storage = UnitsNamed("StorageBlue").at(0);
    EXPECT_FALSE(IsBlackedOut(storage));
    made.GetSystems().Broadcast(UnitConstructionStarted{.unit = hq});
    EXPECT_TRUE(IsBlackedOut(storage)) << "the only plant is being rebuilt";
    made.GetSystems().Broadcast(UnitConstructionFinished{.unit = hq});
    EXPECT_FALSE(IsBlackedOut(storage));
}

TEST_F(UtilitySystemsTest, ABattleBaseMakesTheAbilitiesOfALandingSquadAndShowsTheirButtons) {
    Base& made = MakeBase(TemplateWithStorage(), /*home=*/false);
    std::vector<AbilityButtonData> shown;
    ISystem* home_repair = made.GetSystems().Get(System_HPRecovery::kName);
    made.GetSlots().GetAbilityPanel = [&shown] {
        return AbilityPanel{.TryAddAbilityButton = [&shown](AbilityButtonData data, auto, auto, auto) {
            shown.push_back(std::move(data));
        }};
    };
    // What battle mode's set-up calls.
    ASSERT_TRUE(made.GetSlots().AddBattleOnlySystems);
    made.GetSlots().AddBattleOnlySystems(made);
    for (const char* name : {"AbilityManager", "AbilityUI", "HPRecovery"})
        EXPECT_TRUE(made.GetSystems().Has(name)) << name;
    EXPECT_NE(made.GetSystems().Get(System_HPRecovery::kName), home_repair) << "a fresh repair system";

    UnitObject squad = made.GetUnitFactory()->CreatePlatformWithModules(
        UnitScheme{.platform = "Wheeled", .level = 1, .modules = {{1, "Ray"}, {2, "Stealth"}}});
    made.GetSystems().Broadcast(BattleStart{});
    made.GetSystems().Broadcast(UnitsDeployed{.units = {squad}});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(made.GetSystems().Has("RayAbility"));
    EXPECT_TRUE(made.GetSystems().Has("StealthAbility"));
    // The shipped parameters: the ray has 30 s and two charges.
    for (const AbilityButtonData& data : shown) {
        if (data.name != "RayAbility") continue;
        EXPECT_EQ(data.cooldown, 30);
        EXPECT_EQ(data.charges, 2);
        EXPECT_TRUE(data.icon);
    }
}

}  // namespace
}  // namespace game::testing
