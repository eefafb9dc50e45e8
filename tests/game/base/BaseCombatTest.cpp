// Combat on a base: a destroyed unit leaves the aim of every shooter on the base.
#include <gtest/gtest.h>

#include "game/base/BaseFixture.h"
#include "game/units/modules/WeaponModule.h"

namespace game::testing {

// A weapon on the frame that never hits: the test destroys its target by hand.
class Component_BaseTestGun : public WeaponModule {
protected:
    void ShootAt(const UnitObject& /*target*/) override {}
};
ZUN_SCRIPT(Component_BaseTestGun)

namespace {

TEST_F(BaseTest, ADestroyedUnitIsNoLongerTheTargetOfAnyShooter) {
    WriteModel("Units/_Components/Modules/YellowGun",
               R"(<Object Extends="Baked/Units/_Components/Modules/YellowGun" Script="Component_BaseTestGun"/>)");
    Base& made = MakeBase(Records(R"(<Item ModelPath="Units/TerrainObjects/GrassIsland1" I="80" J="80"/>
        <Item PlatformName="HQ" Level="1" I="80" J="80"/>
        <Item PlatformName="Tower" Level="1" I="76" J="86"><Modules><Item MountPointIndex="1" ModuleName="YellowGun"/></Modules></Item>
        <Item PlatformName="Tower" Level="1" I="84" J="86"><Modules><Item MountPointIndex="1" ModuleName="YellowGun"/></Modules></Item>)"),
                          /*home=*/false);
    const std::vector<UnitObject> towers = UnitsNamed("Tower");
    ASSERT_EQ(towers.size(), 2u);
    ASSERT_EQ(made.GetUnits().GetUnitsByService(Service_Shooting::kName).size(), 2u);
    UnitObject hq = UnitsNamed("HQ").at(0);
    for (const UnitObject& tower : towers) GetUnit(tower)->GetService<Service_Shooting>()->SetTargetUnit(hq);
    GetUnit(towers[1])->GetService<Service_Shooting>()->SetTargetUnit(towers[0]);

    made.GetUnits().DestroyUnit(hq);
    EXPECT_EQ(GetUnit(towers[0])->GetService<Service_Shooting>()->GetTargetUnit(), nullptr);
    EXPECT_EQ(GetUnit(towers[1])->GetService<Service_Shooting>()->GetTargetUnit(), towers[0]) << "other aims stay";
}

}  // namespace
}  // namespace game::testing
