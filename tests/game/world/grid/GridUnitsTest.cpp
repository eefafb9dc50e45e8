#include <gtest/gtest.h>

#include "game/world/grid/IslandFixture.h"

namespace game::testing {
namespace {

using GridUnitsTest = IslandTest;

std::vector<std::string> Names(const std::vector<Unit*>& units) {
    std::vector<std::string> names;
    for (Unit* unit : units) names.push_back(unit->GetNameToDisplay());
    return names;
}

TEST_F(GridUnitsTest, UnitsAreListedByLayerAndFoundByRangeCellAndRadius) {
    // Created first, as islands always are, and on the first layer.
    UnitObject island = Create("Units/TerrainObjects/GrassIsland1", {50, 50});
    UnitObject tower = Build("Tower", {52, 50});
    UnitObject deposit = Create("Units/Resources/BlueResource", {45, 45});
    UnitObject pillars = Create("Units/TerrainObjects/Pillars", {40, 58});
    EXPECT_EQ(Names(grid->GetAllUnitsInGrid()),
              (std::vector<std::string>{"GrassIsland1", "Tower", "BlueResource", "Pillars"}));

    // On a base the island is among the units of its cells.
    EXPECT_EQ(Names(grid->GetUnitsInRange({{52, 50}, {53, 51}})), (std::vector<std::string>{"GrassIsland1", "Tower"}));
    EXPECT_EQ(Names(grid->GetCellUnits(1, {53, 51})), (std::vector<std::string>{"GrassIsland1", "Tower"}));
    std::vector<zun::Object*> objects = grid->GetObjectsWithSpatialGridElementComponentInRange({{52, 50}, {52, 50}});
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]->GetName(), Grid::kEnabledCellsMap);
    EXPECT_EQ(objects[1]->GetName(), "GrassIsland1");
    EXPECT_EQ(objects[2], GetUnit(tower)->GetPlatform()->GetObject());
    // Bare land, enabled without an island, holds no unit.
    grid->SetRangeEnabled({{5, 5}, {5, 5}}, true);
    EXPECT_TRUE(grid->GetCellUnits(1, {5, 5}).empty());
    EXPECT_TRUE(grid->GetUnitsInRange({{5, 5}, {5, 5}}).empty());

    // By the unit's own cell: radius 0 at the tower's cell leaves out the island that covers it.
    EXPECT_EQ(Names(grid->GetUnitsInRadius({52, 50}, 0)), (std::vector<std::string>{"Tower"}));
    EXPECT_EQ(Names(grid->GetUnitsInRadius({52, 50}, 2)), (std::vector<std::string>{"GrassIsland1", "Tower"}));
    // Only platforms count for the area triggers.
    std::vector<zun::Object*> platforms = grid->GetObjectsWithSpatialGridElementComponentInRadius({51, 50}, 1);
    ASSERT_EQ(platforms.size(), 1u);
    EXPECT_EQ(platforms[0], GetUnit(tower)->GetPlatform()->GetObject());
    EXPECT_THROW(grid->GetObjectsWithSpatialGridElementComponentInRange({{158, 158}, {160, 160}}), zun::AssertionError);
    (void)island;
}

TEST_F(GridUnitsTest, OverlapAndWaterUnderAUnitShowAndPlacementRemembersTheLastCell) {
    Create("Units/TerrainObjects/GrassIsland1", {50, 50});
    UnitObject tower = Build("Tower", {50, 50});
    EXPECT_EQ(grid->GetLastAddedUnitCellIndex(), CellIndex(50, 50));
    EXPECT_FALSE(grid->HasIntersectionWithUnit(*GetUnit(tower)));
    EXPECT_FALSE(grid->HasIntersectionWithDisabledCells(*GetUnit(tower)));
    // Placing does not test room: the overlap shows afterwards.
    UnitObject second = Build("Tower", {51, 51});
    EXPECT_TRUE(grid->HasIntersectionWithUnit(*GetUnit(second)));
    EXPECT_TRUE(grid->HasIntersectionWithUnit(*GetUnit(tower)));
    // The island covers 39 to 62: at (62, 50) the tower reaches the water.
    UnitObject shore = Build("Tower", {62, 40});
    EXPECT_TRUE(grid->HasIntersectionWithDisabledCells(*GetUnit(shore)));
    // The search prefers the last added unit's cell when asked to.
    std::optional<CellIndex> near = grid->GetFreeCellIndexForObjectWithSize({2, 2}, CellIndex{40, 40}, nullptr, true);
    ASSERT_TRUE(near);
    EXPECT_LE(GetDistanceBetweenCells(*near, {62, 40}), 3);
}

TEST_F(GridUnitsTest, AUnitDraggedOverTheEdgeSlidesAlongIt) {
    UnitObject tower = Build("Tower", {10, 10});
    UnitObject deposit = Create("Units/Resources/BlueResource", {20, 20});
    struct Case {
        UnitObject unit;
        CellIndex cell;
        CellFit fit;
        CellIndex inside;
    };
    const Case cases[] = {
        {tower, {0, 5}, {true, true, true}, {0, 5}},           {tower, {159, 5}, {false, false, true}, {158, 5}},
        {deposit, {0, 5}, {false, false, true}, {1, 5}},       {deposit, {159, 5}, {false, false, true}, {158, 5}},
        {deposit, {80, 160}, {false, true, false}, {80, 158}}, {deposit, {-4, -4}, {false, false, false}, {1, 1}},
    };
    for (const Case& c : cases) {
        CellFit fit = grid->CheckIfPossibleToSetUnitToCell(*GetUnit(c.unit), c.cell);
        SCOPED_TRACE(zun::ToString(c.cell));
        EXPECT_EQ(fit.exists, c.fit.exists);
        EXPECT_EQ(fit.fits_i, c.fit.fits_i);
        EXPECT_EQ(fit.fits_j, c.fit.fits_j);
        EXPECT_EQ(grid->GetNearestCellIndexForObjectInsideGrid(*GetUnit(c.unit), c.cell), c.inside);
    }
    EXPECT_THROW(grid->AddUnit(*GetUnit(tower), layers::kOnGroundBack, {159, 159}), zun::AssertionError);
}

TEST_F(GridUnitsTest, NearestTargetByPathAndTargetsStandingWhereTheSearcherCannotGo) {
    // A strip of land along j; the searcher is a tower, whose resolution is its larger side, 2.
    grid->SetRangeEnabled({{8, 8}, {13, 45}}, true);
    UnitObject searcher = Build("Tower", {10, 10});
    UnitObject near = Build("Tower", {10, 24});
    UnitObject far = Build("Tower", {10, 36});
    ASSERT_EQ(GetUnit(searcher)->GetGridResolution(), 2);
    PathSearcher ground{.costs = {.impassable = states::kNoLand, .costs = {{'%', 5}, {'#', 5}}}};
    std::vector<Unit*> targets{GetUnit(far), GetUnit(near)};
    std::optional<UnitByPath> found = grid->GetNearestUnitByPath(targets, *GetUnit(searcher), ground);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->unit, GetUnit(near));
    EXPECT_EQ(found->path.front(), CellIndex(5, 5));
    EXPECT_TRUE(grid->GetUnitRange(*GetUnit(near), 2)->Contains(found->path.back()));
    EXPECT_EQ(grid->GetNearestUnitByDistance(targets, *GetUnit(searcher)), GetUnit(near));
    EXPECT_EQ(grid->GetNearestUnitByDistance({}, *GetUnit(searcher)), nullptr);

    // A target out in the water: a building that cannot move answers nothing; a mover is sent to the cells of the
    // wave from which it can shoot.
    UnitObject stranded = Build("Tower", {30, 24});
    std::vector<Unit*> only{GetUnit(stranded)};
    EXPECT_FALSE(grid->GetNearestUnitByPath(only, *GetUnit(searcher), ground));
    PathSearcher mover = ground;
    mover.can_move = true;
    mover.CanShootFrom = [](zun::Vector target, zun::Vector from) { return target.DistanceTo(from) <= 700; };
    std::optional<UnitByPath> approach = grid->GetNearestUnitByPath(only, *GetUnit(searcher), mover);
    ASSERT_TRUE(approach);
    EXPECT_EQ(approach->unit, GetUnit(stranded));
    CellIndex goal = approach->path.back();
    EXPECT_TRUE(grid->IsCellEnabled(2, goal));
    EXPECT_LE(grid->GetPositionByCellIndex(2, goal).DistanceTo(GetUnit(stranded)->GetPosition()), 700 + 80);
}

}  // namespace
}  // namespace game::testing
