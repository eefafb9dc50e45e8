/*
 * Checks the zone of cells that a group of units covers: its ranges and cell count, the outline
 * and tiles it draws, and the return of those pieces to their pools. A test enables land, places
 * plants and builds a zone from them; Show fills the zone's container and Remove takes it down.
 * The fixture creates the pools after the base set-up and releases them before the base tear-down,
 * so they last as long as a test runs.
 */
#include <gtest/gtest.h>

#include "game/battle/SpecialArea.h"
#include "game/common/ReusablesMap.h"
#include "game/systems/SystemsFixture.h"
#include "zun/animation/Timeline.h"

namespace game::testing {
namespace {

// Power plants (3 x 3, a margin of 3) on a base whose land is the range given to each test.
class SpecialAreaTest : public SystemsTest {
protected:
    void SetUp() override {
        SystemsTest::SetUp();
        CreateReusablePools();
    }
    void TearDown() override {
        ReleaseReusablePools();
        SystemsTest::TearDown();
    }
    SpecialArea Zone(const std::vector<UnitObject>& units) {
        // The grid is read from the fixture each time the zone calls this, so a zone must not
        // outlive its test.
        return SpecialArea(units, [this] { return grid; });
    }
    UnitObject Plant(CellIndex cell) { return Place("PowerPlant", 1, cell); }
    static int Count(const SpecialArea& zone) {
        int cells = 0;
        zone.ForEachCell([&](CellIndex) { ++cells; });
        return cells;
    }
    // Counts the outline's pieces by leaving out the child that holds the tiles, so the result is
    // the same with tiles and without.
    static std::size_t Segments(const SpecialArea& zone) {
        std::size_t lines = 0;
        for (const zun::ObjectPtr& child : zone.GetContainer()->GetChildren())
            if (child->GetName() != SpecialArea::kTilesContainerName) ++lines;
        return lines;
    }
};

TEST_F(SpecialAreaTest, AMarginWidensTheRangeAndTheGridEdgeCutsIt) {
    grid->SetRangeEnabled(CreateRange({0, 0}, {39, 39}), true);
    SpecialArea zone = Zone({Plant({20, 20}), Plant({1, 1})});
    ASSERT_EQ(zone.GetRanges().size(), 2u);
    EXPECT_EQ(zone.GetRanges()[0], CreateRange({16, 16}, {24, 24})) << "3 x 3 and 3 on every side: 9 x 9";
    // The plant covers 0 to 2 and its margin would reach from -3 to 5; cut at 0 that leaves 6 x 6,
    // or 36 cells.
    EXPECT_EQ(zone.GetRanges()[1], CreateRange({0, 0}, {5, 5}));
    EXPECT_EQ(Count(zone), 81 + 36);
    EXPECT_EQ(zone.GetSpecialAreaCellIndexesAmount(), 81 + 36);
    EXPECT_TRUE(zone.HasCellIndex({16, 24}));
    EXPECT_FALSE(zone.HasCellIndex({15, 20}));
    EXPECT_TRUE(zone.HasFreeCells());

    zone.Show(true, zun::Color{1, 0.5, 0, 0}, true);
    EXPECT_EQ(Segments(zone), 8u) << "two squares";
    zun::ObjectPtr tiles = zone.GetContainer()->GetChild(SpecialArea::kTilesContainerName);
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->GetChildCount(), 117u);
    EXPECT_EQ(tiles->GetChildren().front()->GetColor(), (zun::Color{1, 0.5, 0, 0}));
}

TEST_F(SpecialAreaTest, NeighboursMergeAndAHoleWithoutLandIsInsideButNoCell) {
    grid->SetRangeEnabled(CreateRange({0, 0}, {39, 39}), true);
    // 5 cells apart: the widened ranges overlap into one 9 x 14 block, drawn as one outline of four runs.
    SpecialArea merged = Zone({Plant({20, 10}), Plant({20, 15})});
    // The second index runs from 6 to 14 and from 11 to 19. The four shared values count once: 81
    // + 81 - 4 * 9 = 126.
    EXPECT_EQ(Count(merged), 9 * 14);
    merged.Show(true, std::nullopt, false);
    EXPECT_EQ(Segments(merged), 4u);
    EXPECT_EQ(merged.GetContainer()->GetChild(SpecialArea::kTilesContainerName), nullptr);
    merged.Remove();

    grid->SetRangeEnabled(CreateRange({20, 12}, {20, 12}), false);
    SpecialArea holed = Zone({Plant({20, 10}), Plant({20, 15})});
    EXPECT_EQ(Count(holed), 9 * 14 - 1);
    // Membership goes by the ranges and the count goes by land, so the disabled cell is still a
    // member though ForEachCell passes over it.
    EXPECT_TRUE(holed.HasCellIndex({20, 12}));
    holed.Show(true, std::nullopt, true);
    // Four single edges more, round the hole.
    EXPECT_EQ(Segments(holed), 4u + 4u);
    EXPECT_EQ(holed.GetContainer()->GetChild(SpecialArea::kTilesContainerName)->GetChildCount(), 9u * 14 - 1);
}

TEST_F(SpecialAreaTest, NoFreeCellsWhenTheZoneCoversTheLandAndAnEmptyZoneCoversNothing) {
    grid->SetRangeEnabled(CreateRange({10, 10}, {16, 16}), true);
    SpecialArea full = Zone({Plant({13, 13})});
    // The widened range, 9 to 17 both ways, takes in the whole land of 10 to 16.
    EXPECT_FALSE(full.HasFreeCells());

    SpecialArea empty = Zone({});
    EXPECT_EQ(Count(empty), 0);
    EXPECT_FALSE(empty.HasCellIndex({13, 13}));
    EXPECT_TRUE(empty.HasFreeCells());
}

TEST_F(SpecialAreaTest, OnePulseDetachesItselfAndThePiecesGoBackToTheirPools) {
    grid->SetRangeEnabled(CreateRange({0, 0}, {39, 39}), true);
    SpecialArea zone = Zone({Plant({20, 20})});
    ReusablesPool* tiles = FindReusablesPool(pools::kSpecialAreaTiles);
    ReusablesPool* lines = FindReusablesPool(pools::kObjectWithSprite);
    const std::size_t idle_tiles = tiles->GetCount();
    const std::size_t idle_lines = lines->GetCount();
    zone.Show(false, zun::Color::White(), true);
    EXPECT_EQ(tiles->GetCount(), idle_tiles - 81);
    // Taken while shown, so that the check after Remove assumes nothing about how many of the four
    // lines came from idle ones.
    const std::size_t lines_while_shown = lines->GetCount();
    zun::ObjectPtr container = zone.GetContainer();
    EXPECT_NEAR(container->GetAlpha(), 0.25, 1e-9);
    Frames(60);
    EXPECT_NEAR(container->GetAlpha(), 0.75, 0.02) << "at its height after 1 s";
    Frames(63);
    EXPECT_EQ(container->GetParent(), nullptr) << "detached after 2 s";
    zone.Remove();
    EXPECT_FALSE(zone.IsShown());
    EXPECT_EQ(tiles->GetCount(), idle_tiles);
    EXPECT_EQ(lines->GetCount(), lines_while_shown + 4);
    EXPECT_GE(lines->GetCount(), idle_lines);

    // Shown again, a cyclic pulse keeps going until removed.
    zone.Show(true, std::nullopt, false);
    // About 5 s, well past the 2 s after which a single pulse detaches itself.
    Frames(300);
    EXPECT_NE(zone.GetContainer()->GetParent(), nullptr);
    EXPECT_NE(zone.GetContainer()->GetComponentByName(SpecialArea::kAnimationName), nullptr);
    zone.Remove();
}

}  // namespace
}  // namespace game::testing
