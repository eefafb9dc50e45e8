/*
 * Exercises how the island manager adds, replaces and refuses islands, mostly by making a change
 * and then checking the whole grid. MakeHome builds a small base through the manager, a test
 * changes it, and ExpectSoundLayout walks the land, the buildings, the overlaps and the parked
 * hovercraft to see that the base still hangs together. Where places are drawn at random, the
 * tests set the application's seed first, so that a failing layout can be built again. The grid,
 * the manager, the parking and the save counter come from the fixture and are shared by all steps
 * of a test, so tests that build several bases call ResetBase before each. The last tests look at
 * bridge windows and hovercraft slots with cells worked out by hand.
 */
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <tuple>

#include "game/world/components/ObjectPlatform.h"
#include "game/world/entity/BaseEvents.h"
#include "game/world/grid/IslandFixture.h"
#include "zun/core/Random.h"
#include "zun/data/Model.h"

namespace game::testing {
namespace {

// Names without the "Islands/" folder that the model manager wants. The tests step through them by
// remainder: seed 1 starts at index 1, "Island2", then takes "Island3" and "Island1".
const std::vector<std::string> kSettings = {"Island1", "Island2", "Island3"};

// Both ends of a range belong to it, so ranges that share one row overlap and ranges that merely
// touch do not. A bridge over j 63 to 68 and a building over j 61 to 62 give 63 <= 62, which is
// false, hence no overlap.
bool Overlap(const CellsRange& a, const CellsRange& b) {
    return a.start.i <= b.finish.i && b.start.i <= a.finish.i && a.start.j <= b.finish.j && b.start.j <= a.finish.j;
}

class IslandLayoutTest : public IslandTest {
protected:
    // A home base as a new player's: one island at (50, 50), buildings on it, an extractor on its deposit and two
    // hovercraft parked.
    void MakeHome() {
        std::vector<zun::DataPtr> records =
            zun::GetApplication().GetModelManager().GetModel("Islands/Island1")->GetData()->GetDataArray("Units");
        // The manager gets the unit records of the setting and the cell for the island. The
        // returned object is kept, so that a test can later look for it among the removed units.
        home = manager->AddIsland(records, CellIndex{50, 50});
        ASSERT_TRUE(home);
        for (int k = 0; k < 4; ++k) {
            // The search runs again for each tower, after the one before it was built. Cells
            // collected up front could all be the same one, as nothing would yet stand on it.
            std::optional<CellIndex> cell =
                grid->GetFreeCellIndexForObjectWithSize({2, 2}, CellIndex{50, 50}, nullptr, false);
            ASSERT_TRUE(cell);
            Build("Tower", *cell);
        }
        // On the deposit, which the extractor covers.
        CellIndex deposit = CellIndex{34, 26} - CellIndex{30, 30} + CellIndex{50, 50};
        // The deposit keeps its offset from the island's own cell in the setting: 34 - 30 + 50 =
        // 54 and 26 - 30 + 50 = 46, so the extractor goes to (54, 46).
        Build("ExtractorBlue", deposit);
        // The parking cell depends on how many hovercraft there are, so it is asked for anew
        // before each one.
        for (int k = 0; k < 2; ++k) Hovercraft(*parking_->GetPlacementCellIndex());
    }

    // Extractors and towers share the Building category; the "Mining" service is what tells them
    // apart.
    bool IsExtractor(const Unit& unit) const { return unit.GetService("Mining") != nullptr; }

    // What must hold after every change of the layout.
    void ExpectSoundLayout(int buildings, int hovercraft, const std::string& when) {
        // The trace adds the moment of the check to every failure below. A failed ASSERT leaves
        // just this helper, not the test that called it, which is why the long loops ask
        // HasFailure() afterwards.
        SCOPED_TRACE(when);
        std::vector<UnitObject> islands = UnitsOf(UnitCategory::Island);
        std::vector<UnitObject> bridges = UnitsOf(UnitCategory::Bridge);
        // Every island and bridge has all its land.
        for (const auto* list : {&islands, &bridges}) {
            for (const UnitObject& unit : *list) {
                // The range includes its finish cell, so the loops run with <=. With < the last
                // row and column would go unchecked, and those are where a removed neighbour is
                // likeliest to take land away.
                CellsRange range = RangeOf(unit);
                for (int i = range.start.i; i <= range.finish.i; ++i)
                    for (int j = range.start.j; j <= range.finish.j; ++j)
                        ASSERT_TRUE(grid->IsCellEnabled(1, {i, j})) << zun::ToString(CellIndex{i, j});
            }
        }
        // All land is one: a walk over land from the first island reaches every island.
        CellIndex size = grid->GetSize();
        // One flat entry per cell, at i * size.j + j. The entries are char because the walk takes
        // a reference to one of them, which a vector of bool cannot give as a plain reference.
        std::vector<char> seen(static_cast<std::size_t>(size.i) * size.j, 0);
        // The walk needs a first island, so the layout must hold at least one when this helper is
        // called.
        std::deque<CellIndex> queue{grid->GetUnitCell(*GetUnit(islands.front()))};
        seen[queue.front().i * size.j + queue.front().j] = 1;
        while (!queue.empty()) {
            CellIndex cell = queue.front();
            queue.pop_front();
            // Four neighbours, no diagonals: two pieces of land that meet just at a corner count
            // as cut off from each other.
            for (CellIndex step : {CellIndex{1, 0}, CellIndex{-1, 0}, CellIndex{0, 1}, CellIndex{0, -1}}) {
                CellIndex next = cell + step;
                // Existence is asked first, because a step from the border leaves the grid. Past
                // this line the cell is inside, which also makes the index into the flat array
                // below valid.
                if (!grid->IsCellExists(1, next) || !grid->IsCellEnabled(1, next)) continue;
                char& mark = seen[next.i * size.j + next.j];
                if (mark) continue;
                // Marked when queued, not when taken out, so a cell reached from several
                // neighbours enters the queue once.
                mark = 1;
                queue.push_back(next);
            }
        }
        for (const UnitObject& island : islands) {
            CellIndex cell = grid->GetUnitCell(*GetUnit(island));
            EXPECT_TRUE(seen[cell.i * size.j + cell.j]) << "island at " << zun::ToString(cell) << " is cut off";
            // A lone island has nothing to be joined to. From two islands on, each must have a
            // bridge on at least one side, which the walk alone would not show if two islands lay
            // directly against each other.
            if (islands.size() > 1) {
                EXPECT_GE(manager->GetBridgesAroundIsland(*GetUnit(island)).ConnectedSides(), 1);
            }
        }
        // Nothing overlaps (but an extractor on its deposit), no building stands on water or on a bridge.
        int building_count = 0;
        std::vector<CellsRange> extractors;
        for (Unit* unit : grid->GetAllUnitsInGrid()) {
            if (unit->GetCategory() != UnitCategory::Building) continue;
            EXPECT_FALSE(grid->HasIntersectionWithDisabledCells(*unit)) << zun::ToString(grid->GetUnitCell(*unit));
            for (const UnitObject& bridge : bridges) {
                EXPECT_FALSE(Overlap(RangeOf(bridge), *grid->GetUnitRange(*unit)))
                    << "a building at " << zun::ToString(grid->GetUnitCell(*unit)) << " stands on a bridge";
            }
            // Extractors are left out of the count, so the base of MakeHome counts as 4 buildings
            // although 5 stand there. Their ranges are kept to excuse the overlap with the deposit
            // further down.
            if (IsExtractor(*unit)) {
                extractors.push_back(*grid->GetUnitRange(*unit));
            } else {
                ++building_count;
            }
        }
        for (int i = 0; i < size.i; ++i) {
            for (int j = 0; j < size.j; ++j) {
                std::string overlaps;
                for (char state : grid->GetCellStates(1, {i, j})) {
                    // A cell may carry several states at once. Just those that count as an overlap
                    // are gathered, and a single one is normal: something simply stands there.
                    if (states::IsOverlap(state)) overlaps += state;
                }
                if (overlaps.size() < 2) continue;
                // Exactly one '%' and one '#', on a cell inside some extractor's range, are
                // accepted. Two buildings on a cell give "##", which lacks the '%' and fails; a
                // third mark fails by the size.
                bool mined = overlaps.size() == 2 && overlaps.find('%') != std::string::npos &&
                             overlaps.find('#') != std::string::npos &&
                             std::any_of(extractors.begin(), extractors.end(), [&](const CellsRange& r) {
                                 return r.Contains({i, j});
                             });
                ASSERT_TRUE(mined) << "\"" << overlaps << "\" overlap at " << zun::ToString(CellIndex{i, j});
            }
        }
        EXPECT_EQ(building_count, buildings) << "a building was lost";
        // Every hovercraft is parked on a slot of the farthest island.
        std::vector<UnitObject> parked = UnitsOf(UnitCategory::Hovercraft);
        EXPECT_EQ(static_cast<int>(parked.size()), hovercraft) << "a hovercraft was lost";
        // The list starts with the farthest island, and slots are counted from the finish cell of
        // its range, not from its centre.
        CellIndex far = parking_->GetSortedIslandsByDistance().front().finish;
        for (const UnitObject& unit : parked) {
            CellIndex cell = grid->GetUnitCell(*GetUnit(unit));
            bool on_slot = false;
            // Any of the slots will do here. Which hovercraft takes which slot is left to the slot
            // test at the end.
            for (CellIndex shift : System_HovercraftPlacement::kShifts) on_slot |= cell == far + shift;
            EXPECT_TRUE(on_slot) << "hovercraft at " << zun::ToString(cell) << ", far island ends at "
                                 << zun::ToString(far);
        }
    }

    // The island that MakeHome placed. It is unset in tests that create their islands by hand.
    UnitObject home;
};

// Each seed grows a base from one island to six and then replaces an island four times, with the
// full layout check after every change. The same 4 towers and 2 hovercraft must survive all of it.
TEST_F(IslandLayoutTest, OverAHundredSeedsIslandsAreAddedUpToSixAndReplacedWithoutLosingAnything) {
    int additions = 0;
    int replacements = 0;
    int no_place = 0;
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ResetBase();
        // Seeded before the first unit is placed, so the seed named in a failure's trace is enough
        // to repeat that run by itself.
        zun::GetApplication().GetRandom().Seed(seed);
        MakeHome();
        ExpectSoundLayout(4, 2, "home");
        // The limit of 10 tries ends the loop when places run out, since a refused try does not
        // raise the island count.
        for (int k = 0; manager->GetIslandsQuantity() < 6 && k < 10; ++k) {
            int saves_before = saves;
            auto placed = manager->PlaceIslandToRandomPosition(kSettings[(seed + k) % kSettings.size()]);
            if (!placed) {
                ++no_place;
                // A refusal must leave the save counter alone, while a success must raise it by
                // one or more.
                EXPECT_EQ(saves, saves_before);
                continue;
            }
            ++additions;
            // The home island is already there, so every island added here has to come with a
            // bridge.
            ASSERT_TRUE(placed->bridge);
            EXPECT_GE(saves, saves_before + 1);
            ExpectSoundLayout(4, 2, "after adding island " + std::to_string(manager->GetIslandsQuantity()));
            // Without this the test would go on changing a layout already known to be broken and
            // bury the first failure under others.
            if (HasFailure()) return;
        }
        for (int k = 0; k < 4; ++k) {
            auto replaced = manager->ReplaceIsland(kSettings[(seed * 7 + k) % kSettings.size()]);
            if (!replaced) {
                ++no_place;
                continue;
            }
            ++replacements;
            int islands_removed = 0;
            for (const UnitObject& unit : replaced->removed) {
                // Removed units have left the grid, but their objects can still be asked for
                // category and parts. One replacement takes away exactly one island, whatever else
                // goes with it.
                islands_removed += GetUnit(unit)->GetCategory() == UnitCategory::Island ? 1 : 0;
                EXPECT_NE(GetUnit(unit)->GetCategory(), UnitCategory::Hovercraft);
                // The presentation still reads what left.
                EXPECT_TRUE(GetUnit(unit)->GetChildWithGridElementComponent());
            }
            EXPECT_EQ(islands_removed, 1);
            // The two lists run in parallel: entry n of the positions belongs to entry n of the
            // removed units.
            EXPECT_EQ(replaced->removed_positions.size(), replaced->removed.size());
            ExpectSoundLayout(4, 2, "after replacement " + std::to_string(k));
            if (HasFailure()) return;
        }
    }
    // Guards against passing while doing nothing, since refusals are merely counted above. At most
    // 5 additions and 4 replacements fit in a seed, 500 and 400 in all, so more than four fifths
    // and three quarters must succeed.
    EXPECT_GT(additions, 400);
    EXPECT_GT(replacements, 300);
    RecordProperty("additions", additions);
    RecordProperty("replacements", replacements);
    RecordProperty("no_place", no_place);
    std::cout << "additions " << additions << ", replacements " << replacements << ", without a place " << no_place
              << "\n";
}

TEST_F(IslandLayoutTest, AddedUnitsAreSavedAtTheirFinalCellsAndTheIslandComesFirst) {
    ResetBase();
    MakeHome();
    int saves_before = saves;
    auto placed = manager->PlaceIslandToRandomPosition("Island3", true);
    ASSERT_TRUE(placed);
    // With true as the second argument the call does not save by itself, unlike the calls in the
    // test above, where at least one save is demanded.
    EXPECT_EQ(saves, saves_before);
    EXPECT_EQ(GetUnit(placed->island)->GetCategory(), UnitCategory::Island);
    for (const auto& [object, record] : records) {
        Unit* unit = GetUnit(*object);
        EXPECT_EQ(CellIndex(static_cast<int>(record->GetInt("I")), static_cast<int>(record->GetInt("J"))),
                  grid->GetUnitCell(*unit))
            << unit->GetNameToDisplay();
    }
    // The loaded setting is left as it was.
    auto setting =
        zun::GetApplication().GetModelManager().GetModel("Islands/Island3")->GetData()->GetDataArray("Units");
    EXPECT_EQ(setting[0]->Get("ModelPath"), "Units/Resources/BlueResource");
    EXPECT_EQ(setting[0]->GetInt("I"), 31);
    // The bridge record holds only its cell and model.
    const zun::DataPtr& bridge = records.at(placed->bridge.get());
    // rfind with position 0 can match at the very start alone, so this is a prefix test. The rest
    // of the name depends on the bridge's direction, which the draw decides.
    EXPECT_EQ(bridge->Get("ModelPath").rfind("Units/TerrainObjects/Bridge", 0), 0u);
    EXPECT_EQ(bridge->GetInt("I"), placed->bridge_cell.i);
}

TEST_F(IslandLayoutTest, ReplacementMovesBuildingsKeepsHovercraftAndGivesOneExtractor) {
    // Two islands joined by one bridge: either may go. Take seeds until the home island does.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        ResetBase();
        zun::GetApplication().GetRandom().Seed(seed);
        MakeHome();
        ASSERT_TRUE(manager->PlaceIslandToRandomPosition("Island1"));
        // Positions are noted before the replacement, since afterwards the towers stand elsewhere
        // and the grid no longer knows the old places.
        std::vector<zun::Vector> towers_before;
        for (Unit* unit : grid->GetAllUnitsInGrid()) {
            if (unit->GetCategory() == UnitCategory::Building && !IsExtractor(*unit)) {
                towers_before.push_back(unit->GetGlobalPosition());
            }
        }
        auto replaced = manager->ReplaceIsland("Island2");
        ASSERT_TRUE(replaced);
        ExpectSoundLayout(4, 2, "after the replacement");
        // The other island went, so the home buildings had no reason to move and no transit may be
        // reported. The next seed gets its turn.
        if (std::find(replaced->removed.begin(), replaced->removed.end(), home) == replaced->removed.end()) {
            EXPECT_TRUE(replaced->transit.empty());
            continue;
        }
        // The home island's buildings moved; the records tell where they stood.
        ASSERT_EQ(replaced->transit.size(), 4u);
        std::vector<zun::Vector> transit;
        for (const auto& record : replaced->transit) {
            EXPECT_EQ(record.path, "Units/_Components/Platforms/Tower/1");
            transit.push_back(record.position);
        }
        // The order of the transit records is not part of what is tested. Both lists are sorted by
        // x and then y, so that the comparison looks at the places alone.
        auto by_place = [](zun::Vector a, zun::Vector b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); };
        std::sort(transit.begin(), transit.end(), by_place);
        std::sort(towers_before.begin(), towers_before.end(), by_place);
        EXPECT_EQ(transit, towers_before);
        // Removed: the bridge first, then the island, its deposit and its obstacle, then the extractor.
        EXPECT_EQ(GetUnit(replaced->removed.front())->GetCategory(), UnitCategory::Bridge);
        EXPECT_TRUE(IsExtractor(*GetUnit(replaced->removed.back())));
        // One extractor, at the new setting's deposit: (15, 25) less its island's (20, 20).
        std::vector<Unit*> extractors;
        for (Unit* unit : grid->GetAllUnitsInGrid()) {
            if (IsExtractor(*unit)) extractors.push_back(unit);
        }
        ASSERT_EQ(extractors.size(), 1u);
        EXPECT_EQ(grid->GetUnitCell(*extractors[0]), replaced->cell + CellIndex(-5, 5));
        // The new extractor starts at level 1.
        EXPECT_EQ(extractors[0]->GetPlatform()->GetLevel(), 1);
        return;
    }
    // Reached if all 20 seeds kept the home island, in which case the checks for moved buildings
    // never ran and a pass would mean nothing.
    FAIL() << "the home island never went";
}

// The overlap is made on purpose: Build puts a tower where it is told, even on another tower, and
// relocation has to sort them out.
TEST_F(IslandLayoutTest, RelocationSpreadsUnitsOverFreeLandAndLeavesWhatDoesNotFitAtTheLastIsland) {
    UnitObject island = Create("Units/TerrainObjects/GrassIsland1", {50, 50});
    std::vector<UnitObject> towers;
    for (int k = 0; k < 5; ++k) towers.push_back(Build("Tower", {50, 50}));  // all on one spot
    manager->RelocateAllUnitsBySize();
    for (const UnitObject& tower : towers) {
        EXPECT_FALSE(grid->HasIntersectionWithUnit(*GetUnit(tower)));
        EXPECT_FALSE(grid->HasIntersectionWithDisabledCells(*GetUnit(tower)));
    }

    // On land for one tower the others stay at the island's cell.
    ResetBase();
    // An island of 2 by 2 cells, the footprint of exactly one tower.
    WriteModel("Units/TerrainObjects/TinyIsland",
               "<Object Script=\"Unit\"><Object Name=\"TinyIsland\" Script=\"Component_GrassIsland1\" "
               "GridLayer=\"Ground->Back\"><SpatialGridElement SizeI=\"2\" SizeJ=\"2\" State=\" \"/></Object>"
               "</Object>");
    Create("Units/TerrainObjects/TinyIsland", {20, 20});
    // These towers start on water, away from the island around (20, 20), so each of them has to be
    // moved.
    for (int k = 0; k < 3; ++k) Build("Tower", {60, 60});
    ::testing::internal::CaptureStdout();
    manager->RelocateAllUnitsBySize();
    // The message comes once for the whole run, not once for each tower left without room.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Not enough free space\n");
    int at_island = 0;
    for (const UnitObject& tower : UnitsOf(UnitCategory::Building)) {
        at_island += grid->GetUnitCell(*GetUnit(tower)) == CellIndex(20, 20) ? 1 : 0;
    }
    // All three end on the same cell: the one that fits and the two that do not.
    EXPECT_EQ(at_island, 3);
    (void)island;
}

// A replacement has to find its place before it takes anything away. The island here is 120 by 120
// cells, and after the refusal the units, the land, the saves and the removal list must all be as
// before.
TEST_F(IslandLayoutTest, ReplacementWithoutAPlaceChangesNothing) {
    ResetBase();
    MakeHome();
    ASSERT_TRUE(manager->PlaceIslandToRandomPosition("Island1"));
    WriteModel("Islands/Vast",
               "<Model><Units><Item ModelPath=\"Units/TerrainObjects/VastIsland\" I=\"60\" J=\"60\"/></Units></Model>");
    WriteModel("Units/TerrainObjects/VastIsland",
               "<Object Script=\"Unit\"><Object Name=\"VastIsland\" Script=\"Component_GrassIsland1\" "
               "GridLayer=\"Ground->Back\"><SpatialGridElement SizeI=\"120\" SizeJ=\"120\" State=\" \"/></Object>"
               "</Object>");
    int saves_before = saves;
    std::size_t units_before = grid->GetAllUnitsInGrid().size();
    int land_before = grid->GetEnabledCellsQuantity();
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(manager->ReplaceIsland("Vast"));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "********\n********\n********\n");
    EXPECT_EQ(saves, saves_before);
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(grid->GetAllUnitsInGrid().size(), units_before);
    EXPECT_EQ(grid->GetEnabledCellsQuantity(), land_before);
    // Equal counts could hide units that were swapped or shifted, so the full layout is checked as
    // well.
    ExpectSoundLayout(4, 2, "after the refused replacement");
}

TEST_F(IslandLayoutTest, APlaceThatGivesNoBridgeWindowIsRefused) {
    // Beside an island only 4 cells wide no bridge of 6 fits: an island there would stand unconnected.
    WriteModel("Units/TerrainObjects/TinyIsland",
               "<Object Script=\"Unit\"><Object Name=\"TinyIsland\" Script=\"Component_GrassIsland1\" "
               "GridLayer=\"Ground->Back\"><SpatialGridElement SizeI=\"4\" SizeJ=\"4\" State=\" \"/></Object>"
               "</Object>");
    Create("Units/TerrainObjects/TinyIsland", {50, 50});
    std::size_t units_before = grid->GetAllUnitsInGrid().size();
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        // Several seeds, because the refusal must hold for every place that is drawn and not for
        // one lucky draw.
        zun::GetApplication().GetRandom().Seed(seed);
        ::testing::internal::CaptureStdout();
        std::optional<IslandManager::PlacedIsland> placed;
        // The result is declared outside the macro, as the assignment runs inside the macro's own
        // block and the value is needed after it.
        EXPECT_NO_THROW(placed = manager->PlaceIslandToRandomPosition("Island1"));
        EXPECT_FALSE(placed);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "********\n********\n********\n");
    }
    // Compared after all 20 refusals, so even one unit left behind by a single attempt would show.
    EXPECT_EQ(grid->GetAllUnitsInGrid().size(), units_before);
    EXPECT_EQ(saves, 0);
}

// Hovercraft can stand on island land as well as on the parking slots. A replacement clears an
// island of its units, and this checks that hovercraft are exempt wherever they stand.
TEST_F(IslandLayoutTest, HovercraftStandingOnAReplacedIslandStay) {
    MakeHome();
    auto placed = manager->PlaceIslandToRandomPosition("Island2");
    ASSERT_TRUE(placed);
    // One hovercraft on each island's land, whichever of the two goes.
    for (const UnitObject& island : UnitsOf(UnitCategory::Island)) {
        std::optional<CellIndex> cell =
            grid->GetFreeCellIndexForObjectWithSize({2, 2}, grid->GetUnitCell(*GetUnit(island)), nullptr, false);
        ASSERT_TRUE(cell);
        Hovercraft(*cell);
    }
    // Two parked by MakeHome and one on each of the two islands.
    ASSERT_EQ(UnitsOf(UnitCategory::Hovercraft).size(), 4u);
    auto replaced = manager->ReplaceIsland("Island3");
    ASSERT_TRUE(replaced);
    for (const UnitObject& unit : replaced->removed) EXPECT_NE(GetUnit(unit)->GetCategory(), UnitCategory::Hovercraft);
    EXPECT_EQ(UnitsOf(UnitCategory::Hovercraft).size(), 4u);
}

TEST_F(IslandLayoutTest, ABridgeLyingARowOnAnIslandLeavesThatIslandItsLand) {
    // A gap of 5 between two islands, as the place search allows near the grid's edge: the bridge's first row lies
    // on the home island. Whichever island goes, the other keeps all its land.
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ResetBase();
        zun::GetApplication().GetRandom().Seed(seed);
        // An even size puts one cell more after the centre than before it: 24 cells around 50 give
        // 50 - 11 = 39 to 50 + 12 = 62.
        UnitObject home = Create("Units/TerrainObjects/GrassIsland1", {50, 50});  // 39 to 62
        UnitObject other = Create("Units/TerrainObjects/Island1", {50, 78});      // j 68 to 89
        UnitObject bridge = Create("Units/TerrainObjects/BridgeLeft", {50, 64});  // j 62 to 67
        // Pins the geometry the test rests on. The bridge's first row j 62 is also the island's
        // last, so taking the bridge away must not turn that row into water while the island
        // stays.
        ASSERT_EQ(RangeOf(bridge), CellsRange({48, 62}, {53, 67}));
        ASSERT_TRUE(manager->ReplaceIsland("Island3"));
        ExpectSoundLayout(0, 0, "after the replacement");
    }
}

TEST_F(IslandLayoutTest, NewBuildingsAreNeverPlacedOnABridge) {
    // The search starts on the bridge, as it does after a building was dragged there: every footprint it answers is
    // on an island, and troops still cross.
    ResetBase();
    Create("Units/TerrainObjects/GrassIsland1", {50, 50});                    // j 39 to 62
    Create("Units/TerrainObjects/Island1", {50, 79});                         // j 69 to 90
    UnitObject bridge = Create("Units/TerrainObjects/BridgeLeft", {50, 65});  // j 63 to 68
    // Here the bridge fills the gap exactly: the islands end at 62 and begin at 69, so no bridge
    // cell is island land and any footprint that touches the bridge is wrong.
    ASSERT_EQ(RangeOf(bridge), CellsRange({48, 63}, {53, 68}));
    // The size is what the search is asked for; what gets built is a tower each time. The 36
    // towers use up land, so later searches have to look farther from the bridge.
    for (CellIndex size : {CellIndex{2, 2}, CellIndex{4, 4}, CellIndex{3, 3}}) {
        for (int k = 0; k < 12; ++k) {
            std::optional<CellIndex> cell =
                grid->GetFreeCellIndexForObjectWithSize(size, CellIndex{50, 65}, nullptr, false);
            ASSERT_TRUE(cell);
            UnitObject building = Build("Tower", *cell);
            ASSERT_FALSE(Overlap(RangeOf(bridge), RangeOf(building))) << zun::ToString(*cell);
        }
    }
    // The start is on one island and the goal on the other, so a path has to cross j 63 to 68. An
    // empty path means there is no way.
    zun::GridPath across = grid->GetPathTo(1, {50, 55}, {50, 75}, GetGroundCellCosts());
    ASSERT_FALSE(across.empty());
    EXPECT_EQ(across.back(), (CellIndex{50, 75}));
}

TEST(BridgeWindowsTest, TypeFollowsTheLargerDifferenceAndWindowsTheSharedWidth) {
    using Type = IslandManager::BridgeType;
    struct Case {
        CellIndex cell;
        CellIndex parent_cell;
        Type type;
    };
    // With (3, 9) j differs more and the type is Left, with (9, 3) i does and it is Right. The tie
    // (5, 5) goes to Right.
    const Case types[] = {{{3, 9}, {0, 0}, Type::Left}, {{9, 3}, {0, 0}, Type::Right}, {{5, 5}, {0, 0}, Type::Right}};
    for (const Case& c : types) {
        // The two cells alone decide the type, so the same small range can stand in for both
        // islands.
        EXPECT_EQ(IslandManager::GetBridgeWindows(c.cell, c.parent_cell, {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}).type,
                  c.type);
    }
    // Two islands apart in j by a gap of 6, sharing 6 and then 8 cells across.
    CellsRange parent{{10, 10}, {33, 33}};
    // Rows 28 to 33 are shared, 6 in all, just the width of a bridge, so it can lie in one way. It
    // spans the gap, j 34 to 39.
    CellsRange shares_six{{28, 40}, {51, 63}};
    auto six =
        IslandManager::GetBridgeWindows(GetCentralIndex(shares_six), GetCentralIndex(parent), shares_six, parent);
    ASSERT_EQ(six.windows.size(), 1u);
    EXPECT_EQ(six.type, Type::Left);
    EXPECT_EQ(six.windows[0], CellsRange({28, 34}, {33, 39}));
    // Rows 26 to 33 are shared, 8 in all, and a width of 6 can start at 26, 27 or 28: 8 - 6 + 1 =
    // 3 windows.
    CellsRange shares_eight{{26, 40}, {49, 63}};
    EXPECT_EQ(
        IslandManager::GetBridgeWindows(GetCentralIndex(shares_eight), GetCentralIndex(parent), shares_eight, parent)
            .windows.size(),
        3u);
    // Rows 29 to 33 are 5, one short of the width, so there is no window. This is what makes the
    // manager refuse such a place.
    CellsRange shares_five{{29, 40}, {52, 63}};
    EXPECT_TRUE(
        IslandManager::GetBridgeWindows(GetCentralIndex(shares_five), GetCentralIndex(parent), shares_five, parent)
            .windows.empty());
}

TEST_F(IslandLayoutTest, HovercraftSlotsFollowTheCountAndTheFarthestIsland) {
    ResetBase();
    UnitObject island = Create("Units/TerrainObjects/GrassIsland1", {50, 50});
    CellIndex finish = RangeOf(island).finish;
    EXPECT_EQ(parking_->GetPlacementCellIndex(), finish + CellIndex(0, 10));
    Hovercraft(finish + CellIndex(0, 10));
    Hovercraft(finish + CellIndex(0, 25));  // not slot 2
    Hovercraft(finish + CellIndex(-15, 25));
    // The third hovercraft already stands on the cell answered here, so the answer does not come
    // from looking for a free cell.
    EXPECT_EQ(parking_->GetPlacementCellIndex(), finish + CellIndex(-15, 25));

    // A farther island takes the hovercraft along, each to its own slot; a nearer one moves nothing.
    UnitObject nearer = Create("Units/TerrainObjects/Island1", {20, 20});
    // The new island at (20, 20) is nearer, so the first hovercraft must still be on its old slot.
    EXPECT_EQ(grid->GetCellUnits(1, finish + CellIndex(0, 10)).size(), 1u);
    UnitObject farther = Create("Units/TerrainObjects/SandIsland", {90, 80});
    CellIndex far = RangeOf(farther).finish;
    for (CellIndex shift : {CellIndex{0, 10}, CellIndex{0, 25}, CellIndex{-15, 25}}) {
        std::vector<Unit*> there = grid->GetCellUnits(1, far + shift);
        // Exactly one on each slot: two hovercraft sent to the same slot would leave another one
        // empty.
        ASSERT_EQ(there.size(), 1u) << zun::ToString(shift);
        EXPECT_EQ(there[0]->GetCategory(), UnitCategory::Hovercraft);
    }
    // When it is about to go, they go back to the second farthest.
    Broadcast(systems, IslandRemoved{.island = farther});
    // The event is sent by hand while the farther island is still on the grid, so the parking has
    // to leave that island out itself when it picks the farthest one.
    EXPECT_EQ(grid->GetCellUnits(1, finish + CellIndex(-15, 25)).size(), 1u);

    // Equal distances: one fixed order for every call.
    auto sorted = parking_->GetSortedIslandsByDistance();
    auto again = parking_->GetSortedIslandsByDistance();
    // Asserted before the loop, which uses one index for both lists.
    ASSERT_EQ(sorted.size(), again.size());
    for (std::size_t k = 0; k < sorted.size(); ++k) EXPECT_EQ(sorted[k].island, again[k].island);
    (void)nearer;
}

}  // namespace
}  // namespace game::testing
