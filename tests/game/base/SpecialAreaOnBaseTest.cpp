// The base's no-landing zone, without a unit that is being destroyed (which still stands on the grid while the
// destruction is told), and a factory defender whose drive is stopped.
#include <gtest/gtest.h>

#include "game/base/BaseFixture.h"
#include "game/battle/SpecialArea.h"
#include "game/systems/System_PathMoving.h"
#include "game/units/services/UnitProductionCycles.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitLifeEvents.h"
#include "game/world/grid/Grid.h"

namespace game::testing {
namespace {

// Builds the base's zone whenever a unit is destroyed, as battle mode does while the zone is shown.
class ZoneOnDestruction : public ISystem {
public:
    explicit ZoneOnDestruction(Base& base) : ISystem("ZoneOnDestruction") {
        On<UnitDestroyed>([this, &base](const UnitDestroyed& event) {
            Grid* grid = base.GetGridScript();
            std::shared_ptr<SpecialArea> zone = base.CreateSpecialArea();
            ASSERT_TRUE(event.unit->GetParent()) << "still on the grid";
            covers_destroyed = zone->HasCellIndex(grid->GetUnitCell(*GetUnit(event.unit)));
        });
    }
    std::optional<bool> covers_destroyed;
};

TEST_F(BaseTest, AZoneMadeWhileAUnitIsDestroyedLeavesItOut) {
    Base& made = MakeBase(Records(R"(<Item ModelPath="Units/TerrainObjects/GrassIsland1" I="80" J="80"/>
                                      <Item PlatformName="HQ" Level="1" I="80" J="80"/>
                                      <Item PlatformName="Tower" Level="1" I="70" J="90"/>)"),
                          /*home=*/false);
    UnitObject hq = UnitsNamed("HQ").at(0);
    const CellIndex hq_cell = made.GetGridScript()->GetUnitCell(*GetUnit(hq));
    std::shared_ptr<SpecialArea> before = made.CreateSpecialArea();
    EXPECT_TRUE(before->HasCellIndex(hq_cell));
    EXPECT_EQ(made.GetSpecialArea(), before);
    auto listener = std::make_shared<ZoneOnDestruction>(made);
    made.GetSystems().Add(listener);

    GetUnit(hq)->Destroy();
    ASSERT_TRUE(listener->covers_destroyed.has_value());
    EXPECT_FALSE(*listener->covers_destroyed);
    EXPECT_NE(made.GetSpecialArea(), before) << "recorded as the base's zone";
    made.GetSystems().Remove(listener->GetName());
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// A factory's defender drives to its checkpoint with a forced task; stopping the drive (as a shutdown does) must not
// leave it without tasks for good.
TEST_F(BaseTest, AStoppedDefenderDriveEndsItsForcedTask) {
    Base& made = MakeBase(Records(R"(<Item ModelPath="Units/TerrainObjects/GrassIsland1" I="80" J="80"/>
                                      <Item PlatformName="HQ" Level="1" I="86" J="86"/>
                                      <Item PlatformName="PowerPlant" Level="1" I="74" J="86"/>
                                      <Item PlatformName="Factory" Level="1" I="80" J="80"/>)"),
                          /*home=*/false);
    UnitObject factory = UnitsNamed("Factory").at(0);
    auto production = GetUnit(factory)->GetService<Service_DefensiveUnitProduction>();
    ASSERT_TRUE(production);
    const std::size_t before = made.GetUnits().GetUnitsByService("HP").size();
    production->Start(1, {});
    UnitObject defender;
    for (int second = 0; second < 20 && !defender; ++second) {
        Frames(60);
        for (const UnitObject& unit : made.GetUnits().GetUnitsByService("HP"))
            if (GetUnit(unit)->HasForcedBattleTask().value_or(false)) defender = unit;
    }
    ASSERT_TRUE(defender) << "a defender on its way, of " << before << " units before";
    auto* moving = made.GetSystems().Find<System_PathMoving>();
    ASSERT_TRUE(moving->IsUnitMoving(defender));
    moving->StopUnitMovement(defender);
    EXPECT_FALSE(GetUnit(defender)->HasForcedBattleTask().value_or(false));
}

}  // namespace
}  // namespace game::testing
