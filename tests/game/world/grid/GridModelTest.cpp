/*
 * Checks the grid's model from plain cell arithmetic up to its land and state queries. The first
 * test needs no grid; the others start from GridTest's fresh one, which is water throughout.
 * SetRangeEnabled turns cells into land through the mask element, AddElement puts further states
 * on top, and the queries then read both, at base or coarser resolution. The counts in a test add
 * up from call to call, so the order of its steps matters.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/world/grid/Grid.h"
#include "game/world/grid/GridFixture.h"

namespace game::testing {
namespace {

TEST(CellsTest, FootprintsCentresTextAndCheckedConstructors) {
    struct Case {
        CellIndex centre;
        CellIndex size;
        CellsRange range;
    };
    // A footprint starts (size - 1) / 2 cells before its centre, rounded down, so an even size
    // reaches one cell further towards higher indices: size 4 at 10 gives 9 to 12, size 3 gives 9
    // to 11. The last case shows that the range is not cut at the grid's edge.
    const Case cases[] = {
        {{10, 10}, {4, 3}, {{9, 9}, {12, 11}}},
        {{10, 10}, {1, 1}, {{10, 10}, {10, 10}}},
        {{10, 10}, {2, 2}, {{10, 10}, {11, 11}}},
        {{0, 5}, {4, 2}, {{-1, 5}, {2, 6}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetRangeByCenterIndexAndSize(c.centre, c.size), c.range) << c.size.i << "x" << c.size.j;
        // The centre of a footprint is the cell it was made from.
        EXPECT_EQ(GetCentralIndex(c.range), c.centre);
    }
    // Four cells have no middle one, and the lower of the two candidates is taken.
    EXPECT_EQ(GetCentralIndex({{0, 0}, {3, 3}}), CellIndex(1, 1));
    EXPECT_EQ(GetCentralIndex({{0, 0}, {4, 4}}), CellIndex(2, 2));
    EXPECT_EQ(zun::ToString(CellIndex(12, 0)), "[12,0]");
    EXPECT_DOUBLE_EQ(GetDistanceBetweenCells({0, 0}, {3, 4}), 5);

    // This test has no fixture to turn debug mode on, so it does so itself and turns it off again,
    // as the setting outlives the test.
    zun::SetDebugMode(true);
    EXPECT_THROW(CreateCellIndex(-1, 0), zun::AssertionError);
    EXPECT_THROW(CreateRange({5, 5}, {4, 9}), zun::AssertionError);
    zun::SetDebugMode(false);
}

TEST_F(GridTest, StartsAsWaterWithItsLayersAndTileColours) {
    EXPECT_EQ(grid->GetSize(), CellIndex(160, 160));
    EXPECT_EQ(grid->GetGridRange(), CellsRange({0, 0}, {159, 159}));
    for (CellIndex cell : {CellIndex{0, 0}, CellIndex{159, 159}, CellIndex{80, 3}}) {
        EXPECT_TRUE(grid->IsExistStateInCell(cell, states::kNoLand));
        // The land mask enters every cell first.
        ASSERT_EQ(grid->GetCellObjects(1, cell).size(), 1u);
        EXPECT_EQ(grid->GetCellObjects(1, cell)[0]->GetName(), Grid::kEnabledCellsMap);
    }
    for (std::string_view layer : layers::kAll) EXPECT_TRUE(grid->GetChild(layer)) << layer;
    EXPECT_TRUE(grid->GetChild(Grid::kCellsTiles));
    EXPECT_TRUE(grid->GetChild(Grid::kSpecialArea));
    for (std::string_view name : {Grid::kFreeColor, Grid::kCollisionColor, Grid::kDefaultColor}) {
        EXPECT_TRUE(grid->GetTileColor(name)) << name;
    }
    // Asking for land before any was set is a contract fault.
    EXPECT_THROW(grid->IsCellEnabled(1, {0, 0}), zun::AssertionError);
}

TEST_F(GridTest, LandMaskKeepsItsCacheAndCountsWhatIsEnabled) {
    // 5 x 5 cells enabled less the 2 x 2 disabled next leaves 25 - 4 = 21.
    grid->SetRangeEnabled({{10, 10}, {14, 14}}, true);
    grid->SetRangeEnabled({{11, 11}, {12, 12}}, false);
    EXPECT_EQ(grid->GetEnabledCellsQuantity(), 21);
    EXPECT_EQ(States({10, 10}), " ");
    EXPECT_EQ(States({11, 11}), "x");
    EXPECT_TRUE(grid->IsCellEnabled(1, {14, 14}));
    EXPECT_FALSE(grid->IsCellEnabled(1, {12, 12}));
    EXPECT_FALSE(grid->IsCellEnabled(1, {15, 14}));
    EXPECT_FALSE(grid->IsCellEnabled(1, {-1, 3}));
    EXPECT_FALSE(grid->IsCellEnabled(1, {160, 3}));

    // At resolution 2, cell (3, 4) is base cells (6, 8) to (7, 9).
    grid->SetRangeEnabled({{6, 8}, {7, 9}}, true);
    // A coarse cell is land only when all its base cells are, so losing (7, 9) alone is enough to
    // turn the answer below.
    EXPECT_TRUE(grid->IsCellEnabled(2, {3, 4}));
    grid->SetRangeEnabled({{7, 9}, {7, 9}}, false);
    EXPECT_FALSE(grid->IsCellEnabled(2, {3, 4}));

    // Enabling twice counts once.
    grid->SetRangeEnabled({{10, 10}, {10, 10}}, true);
    EXPECT_EQ(grid->GetEnabledCellsQuantity(), 21 + 3);

    // Another element's "x" already makes the cell water: the mask is left alone, the cache still says no land.
    grid->SetRangeEnabled({{40, 40}, {40, 40}}, true);
    auto rock = AddElement({40, 40}, {1, 1}, {"x"});
    grid->SetRangeEnabled({{40, 40}, {40, 40}}, false);
    EXPECT_EQ(States({40, 40}), " x");
    EXPECT_FALSE(grid->IsCellEnabled(1, {40, 40}));

    // Changing land is strict about the edge: index 160 is one too far, and the whole call is
    // refused.
    EXPECT_THROW(grid->SetRangeEnabled({{150, 150}, {160, 160}}, true), zun::AssertionError);
}

TEST_F(GridTest, StateQueriesReachPastTheEdgeWithoutFindingAnything) {
    grid->SetRangeEnabled({{0, 0}, {9, 9}}, true);
    auto rock = AddElement({1, 1}, {2, 2}, {"#"});
    // The rock covers (1, 1) to (2, 2). This range touches it at its last cell, while the next one
    // ends one cell short, at (0, 0).
    EXPECT_TRUE(grid->IsExistStateInRange({{-3, -3}, {1, 1}}, states::kTerrain));
    EXPECT_FALSE(grid->IsExistStateInRange({{-5, -5}, {0, 0}}, states::kTerrain));
    EXPECT_FALSE(grid->IsExistStateInRange({{158, 158}, {170, 170}}, states::kTerrain));
    // One matching character is enough: the cell has "#" but no "%".
    EXPECT_TRUE(grid->IsExistStatesInCell(1, {2, 2}, "%#"));
    EXPECT_FALSE(grid->IsExistStatesInCell(1, {3, 3}, "%#"));

    std::vector<CellIndex> cells = grid->GetCellsByStateInRange(states::kTerrain, {{0, 0}, {5, 5}});
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(cells, (std::vector<CellIndex>{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
    // At resolution 2 the coarse cell gives the states of its four base cells.
    std::string coarse = States({0, 0}, 2);
    // All four base cells carry the mask's " ", but of (0, 0) to (1, 1) the rock covers just (1,
    // 1).
    EXPECT_EQ(std::count(coarse.begin(), coarse.end(), ' '), 4);
    EXPECT_EQ(std::count(coarse.begin(), coarse.end(), '#'), 1);
}

}  // namespace
}  // namespace game::testing
