/*
 * Checks what the grid shows for debugging: the debug mode's objects, the text about a cell and
 * the coloured tiles. The tests start from GridTest's fresh grid and judge it from outside, by
 * counting a layer's children, finding objects by path and comparing text and colours. Steps
 * within a test build on one another, so a later count depends on what earlier calls left behind.
 */
#include <gtest/gtest.h>

#include "game/world/grid/GridFixture.h"

namespace game::testing {
namespace {

int ChildCount(Grid& grid, std::string_view path) {
    return static_cast<int>(grid.GetChild(path)->GetChildCount());
}

TEST_F(GridTest, DebugModeBuildsOneSetOfObjectsAndTearsItDown) {
    grid->SetDebugModeEnabled(true);
    // The repeated call must add nothing: one object in front of the ground and two in front of
    // the air.
    grid->SetDebugModeEnabled(true);
    EXPECT_TRUE(grid->IsDebugModeEnabled());
    EXPECT_EQ(ChildCount(*grid, layers::kGroundFront), 1);
    EXPECT_EQ(ChildCount(*grid, layers::kAirFront), 2);
    EXPECT_TRUE(grid->GetChild("Air->Front->DebugModeText"));
    EXPECT_TRUE(grid->GetChild("Air->Front->CellTextBackground"));
    Frames(2);  // the text follows the pointer and tells its cell
    grid->SetDebugModeEnabled(false);
    grid->SetDebugModeEnabled(false);
    EXPECT_FALSE(grid->IsDebugModeEnabled());
    EXPECT_EQ(ChildCount(*grid, layers::kGroundFront), 0);
    EXPECT_EQ(ChildCount(*grid, layers::kAirFront), 0);

    // The player's build never shows it.
    grid->SetDebugModeSuppressed(true);
    grid->SetDebugModeEnabled(true);
    EXPECT_FALSE(grid->IsDebugModeEnabled());
    EXPECT_EQ(ChildCount(*grid, layers::kAirFront), 0);

    EXPECT_EQ(grid->GetDebugModeResolution(), 1);
    grid->SetDebugModeResolution(2);
    EXPECT_EQ(grid->GetDebugModeResolution(), 2);
    // Zero is refused by an assertion and the value set before, 2, stays.
    EXPECT_THROW(grid->SetDebugModeResolution(0), zun::AssertionError);
    EXPECT_EQ(grid->GetDebugModeResolution(), 2);
}

TEST_F(GridTest, CellTextTellsTheIndexStatesAndObjects) {
    // Index j = 200 is past the last one, 159, so the text ends after the index, which gets its
    // own colour.
    EXPECT_EQ(grid->GetCellInfoText(1, {7, 200}),
              "[custom color=0xFFDDDDDD]Index:[/custom] [custom color=0xFFFF4444]7:200[/custom]");

    // Two elements will share this cell: the land mask gives " " and the tower "%", so each state
    // counts x1.
    grid->SetRangeEnabled({{7, 9}, {7, 9}}, true);
    auto building = AddElement({7, 9}, {1, 1}, {"%"}, layers::kOnGroundBack, "Tower");
    EXPECT_EQ(grid->GetCellInfoText(1, {7, 9}),
              "[custom color=0xFFDDDDDD]Index:[/custom] 7:9\n"
              "[custom color=0xFFDDDDDD]States:[/custom]"
              " \"[custom color=0xFFFFFF00] [/custom]\"[custom color=0xFFDDDDDD]x1[/custom]"
              " \"[custom color=0xFFFFFF00]%[/custom]\"[custom color=0xFFDDDDDD]x1[/custom]\n"
              "[custom color=0xFFDDDDDD]Objects:[/custom] \n"
              "- [custom color=0xFFCCCCFF]EnabledCellsMap[/custom]\n"
              "- [custom color=0xFFCCCCFF]Tower[/custom]");
}

TEST_F(GridTest, TilesAreMadeOncePerCellAndRecolouredInPlace) {
    zun::Color free = *grid->GetTileColor(Grid::kFreeColor);
    zun::Color collision = *grid->GetTileColor(Grid::kCollisionColor);
    // Both ends belong to the range: i 3 to 4 by j 3 to 5 makes 2 x 3 = 6 tiles.
    grid->AddCellTilesInRange({{3, 3}, {4, 5}}, free);
    EXPECT_EQ(ChildCount(*grid, Grid::kCellsTiles), 6);
    zun::ObjectPtr tile = grid->GetChild("CellsTiles->CellTile_4_5");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->GetColor(), free);
    EXPECT_DOUBLE_EQ(tile->GetAlpha(), 0.5);
    EXPECT_EQ(tile->GetPosition(), grid->GetPositionByCellIndex(1, {4, 5}));

    grid->AddCellTile({4, 5}, collision);
    EXPECT_EQ(ChildCount(*grid, Grid::kCellsTiles), 6);
    EXPECT_EQ(tile->GetColor(), collision);
    grid->AddCellTile({0, 0});
    EXPECT_EQ(grid->GetChild("CellsTiles->CellTile_0_0")->GetColor(), zun::Color(1, 1, 0, 0));

    // Troops' cells, one tile each.
    auto troop = AddElement({20, 20}, {2, 2}, {"="});
    // Clears the seven tiles made above, so that the 4 counted next are the troop's: (20, 20) to
    // (21, 21).
    grid->RemoveCellsTiles();
    grid->DisplayAllOccupiedCells();
    EXPECT_EQ(ChildCount(*grid, Grid::kCellsTiles), 4);
    EXPECT_TRUE(grid->GetChild("CellsTiles->CellTile_21_21"));

    grid->RemoveCellsTiles();
    // The troop's cells were never enabled, so they add nothing to these 2 x 2 tiles.
    grid->SetRangeEnabled({{1, 1}, {2, 2}}, true);
    grid->DisplayEnabledCells();
    EXPECT_EQ(ChildCount(*grid, Grid::kCellsTiles), 4);
}

}  // namespace
}  // namespace game::testing
