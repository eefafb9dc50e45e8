#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/world/entity/Damage.h"
#include "game/world/grid/GridFixture.h"

namespace game::testing {
namespace {

class FreeCellTest : public GridTest {
protected:
    std::optional<CellIndex> Find(CellIndex size, CellIndex start, bool near_last = false) {
        return grid->GetFreeCellIndexForObjectWithSize(size, start, nullptr, near_last);
    }
};

TEST_F(FreeCellTest, TheCentreSnapsToAParityPerAxisSize) {
    grid->SetRangeEnabled({{0, 0}, {30, 30}}, true);
    struct Case {
        CellIndex size;
        CellIndex start;
        CellIndex answer;
    };
    const Case cases[] = {
        {{1, 1}, {5, 5}, {4, 4}},                                  // a 1 x 1 object only ever gets even cells
        {{1, 1}, {4, 4}, {4, 4}},     {{4, 4}, {10, 10}, {9, 9}},  // footprint (8, 8) to (11, 11)
        {{2, 2}, {10, 10}, {10, 10}},                              // footprint (10, 10) to (11, 11)
        {{3, 3}, {10, 10}, {10, 10}},                              // footprint (9, 9) to (11, 11)
        {{3, 2}, {11, 11}, {10, 10}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Find(c.size, c.start), c.answer) << c.size.i << "x" << c.size.j << " from " << c.start.i;
    }
}

TEST_F(FreeCellTest, BlockingStatesAndTheGridsEdgeAreAvoided) {
    grid->SetRangeEnabled({{0, 0}, {30, 30}}, true);
    // "*" (a mine) and "_" never block; "^" does, like "#", "%", "=" and water.
    auto mine = AddElement({10, 10}, {2, 2}, {"*"});
    EXPECT_EQ(Find({2, 2}, {10, 10}), CellIndex(10, 10));
    auto marker = AddElement({10, 10}, {1, 1}, {"_"});
    EXPECT_EQ(Find({2, 2}, {10, 10}), CellIndex(10, 10));
    auto block = AddElement({11, 11}, {1, 1}, {"^"});
    std::optional<CellIndex> moved = Find({2, 2}, {10, 10});
    ASSERT_TRUE(moved);
    EXPECT_NE(*moved, CellIndex(10, 10));
    EXPECT_FALSE(GetRangeByCenterIndexAndSize(*moved, {2, 2}).Contains({11, 11}));

    // Ring 1 around (10, 10) starts at (10, 9): with (10, 10) blocked by the "^" at (11, 11), a 2 x 2 object snaps to
    // (10, 8), whose footprint (10, 8) to (11, 9) is free.
    EXPECT_EQ(*moved, CellIndex(10, 8));

    // At the corner of the grid a footprint that sticks out is never the answer, however free its cells inside.
    grid->SetRangeEnabled({{0, 0}, {30, 30}}, true);
    std::optional<CellIndex> corner = Find({4, 4}, {0, 0});
    ASSERT_TRUE(corner);
    CellsRange footprint = GetRangeByCenterIndexAndSize(*corner, {4, 4});
    EXPECT_GE(footprint.start.i, 0);
    EXPECT_GE(footprint.start.j, 0);
}

TEST_F(FreeCellTest, AnUnwantedCentreGivesWayToTheNextFreeOneAndIsTakenWhenNoneIsLeft) {
    grid->SetRangeEnabled({{0, 0}, {30, 30}}, true);
    std::vector<CellIndex> asked;
    auto behind_row = [&asked](CellIndex centre) {
        asked.push_back(centre);
        return centre.j < 24;
    };
    // The nearest centre, (20, 20), is unwanted: the search goes on to the nearest one that is not.
    std::optional<CellIndex> found =
        grid->GetFreeCellIndexForObjectWithSize({2, 2}, {{20, 20}}, nullptr, false, behind_row);
    ASSERT_TRUE(found);
    EXPECT_GE(found->j, 24);
    EXPECT_LE(std::abs(found->i - 20), 4);
    EXPECT_EQ(asked.front(), CellIndex(20, 20));
    // Every free centre unwanted: the nearest free one stands, as without the test.
    EXPECT_EQ(
        grid->GetFreeCellIndexForObjectWithSize({2, 2}, {{20, 20}}, nullptr, false, [](CellIndex) { return true; }),
        Find({2, 2}, {20, 20}));
}

TEST_F(FreeCellTest, StartsAtTheLastAddedUnitOrTheCentreAndAnswersNothingWithoutRoom) {
    // With the flag and no unit added yet, the given start counts.
    grid->SetRangeEnabled({{0, 0}, {30, 30}}, true);
    EXPECT_EQ(Find({2, 2}, {20, 20}, true), CellIndex(20, 20));
    // Without a start: the cell under the grid's centre, less the camera's offset.
    grid->SetRangeEnabled({{76, 76}, {84, 84}}, true);
    std::optional<CellIndex> central = grid->GetFreeCellIndexForObjectWithSize(
        {2, 2}, std::nullopt,
        [] {
            return zun::Vector{0, 0};
        },
        false);
    EXPECT_EQ(central, CellIndex(80, 80));

    // Land of 3 x 3 cells takes no 4 x 4 object: every ring up to the grid's size is visited and nothing answers.
    grid->SetRangeEnabled({{0, 0}, {159, 159}}, false);
    grid->SetRangeEnabled({{5, 5}, {7, 7}}, true);
    EXPECT_FALSE(Find({4, 4}, {6, 6}));
    EXPECT_EQ(Find({3, 3}, {6, 6}), CellIndex(6, 6));
}

TEST_F(GridTest, WaveConeWidensFromTheTargetTowardsTheSearcher) {
    std::vector<CellIndex> wave = grid->GetCellsThatPassWave({10, 10}, {4, 10}, 1);
    ASSERT_GE(wave.size(), 3u);
    EXPECT_EQ(wave[0], CellIndex(5, 11));
    EXPECT_EQ(wave[1], CellIndex(5, 10));
    EXPECT_EQ(wave[2], CellIndex(5, 9));
    // It stops as soon as a step reaches the searcher, at ring 6 of the wedge, holding neither end.
    for (CellIndex cell : wave) {
        EXPECT_NE(cell, CellIndex(10, 10));
        EXPECT_NE(cell, CellIndex(4, 10));
        EXPECT_LE(cell.i, 10);
        EXPECT_GT(cell.i, 4);
    }

    // A searcher on the target's own cell: the wave runs towards lower j up to the grid's edge.
    std::vector<CellIndex> own = grid->GetCellsThatPassWave({10, 3}, {10, 3}, 1);
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(own.back().j, 0);
    for (CellIndex cell : own) EXPECT_LT(cell.j, 3);
}

// The search for cells to shoot from stops its wave at the searcher's greatest reach: the cells are those of the
// whole wave, in its order, whatever the direction, the resolution and the reach (one with a least range too).
TEST_F(GridTest, CellsToShootFromAreTheSameWithTheWaveCutAtTheReach) {
    grid->SetRangeEnabled({{0, 0}, {159, 159}}, true);
    AddElement({60, 60}, {4, 4}, {"#"});
    struct Case {
        CellIndex from;
        CellIndex to;
        int cell_size;
        double min_range;
        double max_range;
    };
    const Case cases[] = {
        {{100, 70}, {50, 62}, 1, 0, 200}, {{20, 64}, {70, 58}, 1, 0, 350}, {{60, 140}, {64, 58}, 1, 100, 300},
        {{61, 10}, {62, 59}, 1, 0, 120},  {{40, 40}, {40, 40}, 1, 0, 150}, {{70, 20}, {20, 30}, 2, 0, 400},
        {{10, 10}, {12, 11}, 1, 0, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.from.i << "," << c.from.j << " to " << c.to.i << "," << c.to.j
                                          << " at " << c.cell_size << ", reach " << c.max_range);
        PathSearcher search{.costs = {.impassable = states::kTerrain},
                            .can_move = true,
                            .CanShootFrom = [&c](zun::Vector target, zun::Vector from) {
                                return CanReach(target, from, c.min_range, c.max_range);
                            }};
        const std::vector<CellIndex> whole = grid->GetCellsFromWhichShotIsPossible(search, c.from, c.to, c.cell_size);
        search.max_reach = c.max_range;
        EXPECT_EQ(grid->GetCellsFromWhichShotIsPossible(search, c.from, c.to, c.cell_size), whole);
        EXPECT_FALSE(whole.empty());
    }
    // The cut wave itself ends after its steps: three steps from (50, 62) towards higher i reach i = 53.
    const std::vector<CellIndex> cut = grid->GetCellsThatPassWave({100, 62}, {50, 62}, 1, 3);
    EXPECT_EQ(cut.size(), 3u + 5u + 7u);
    for (CellIndex cell : cut) EXPECT_LE(cell.i, 53);
}

TEST_F(GridTest, PathsKeepToLandUnlessTheyFlyAndApproachStopsInFrontOfTheObject) {
    grid->SetRangeEnabled({{0, 0}, {9, 3}}, true);
    grid->SetRangeEnabled({{0, 6}, {9, 9}}, true);
    grid->SetRangeEnabled({{9, 4}, {9, 5}}, true);  // the one way across the water of j 4 and 5
    const CellCosts ground{.impassable = states::kNoLand, .costs = {{'%', 100}, {'#', 100}}};
    zun::GridPath path = grid->GetPathTo(1, {0, 0}, {0, 9}, ground);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), CellIndex(0, 0));
    EXPECT_EQ(path.back(), CellIndex(0, 9));
    for (CellIndex cell : path) EXPECT_FALSE(grid->IsExistStateInCell(cell, states::kNoLand)) << zun::ToString(cell);

    // A flyer's impassable state is none: it crosses the water straight.
    const CellCosts flyer{.impassable = std::nullopt, .costs = {}};
    EXPECT_EQ(grid->GetPathTo(1, {0, 0}, {0, 9}, flyer).size(), 10u);
    // A cell that no ground path reaches gives an empty path.
    EXPECT_TRUE(grid->GetPathTo(1, {0, 0}, {30, 30}, ground).empty());
    zun::GridPath by_condition = grid->GetPathByCondition(1, {0, 0}, [](CellIndex cell) { return cell.j == 7; }, {});
    ASSERT_FALSE(by_condition.empty());
    EXPECT_EQ(by_condition.back().j, 7);

    // An object covering (2, 0) to (5, 5): the path stops before it.
    auto rock = AddElement({3, 2}, {4, 6}, {"#"});
    zun::GridPath approach{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    grid->TrimToApproachPath(1, approach, *rock->GetChildren()[0]);
    EXPECT_EQ(approach, (zun::GridPath{{0, 0}, {1, 0}}));
    zun::GridPath inside{{2, 0}, {3, 0}};
    grid->TrimToApproachPath(1, inside, *rock->GetChildren()[0]);
    EXPECT_EQ(inside, (zun::GridPath{{2, 0}, {3, 0}}));
}

}  // namespace
}  // namespace game::testing
