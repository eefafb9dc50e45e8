// The battle system on real units on a real grid: its spread task passes, the flare orders, the squads and their
// losses, and the four ends (time-out, victory, defeat and the retreat's Finish), each reported once.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "game/battle/BattleOwners.h"
#include "game/battle/System_Battle.h"
#include "game/systems/SystemsFixture.h"
#include "game/units/platforms/HovercraftPlatform.h"
#include "game/units/services/AttackUnitProduction.h"
#include "game/world/entity/BattleEvents.h"
#include "game/world/entity/Flagger.h"
#include "game/world/entity/FrameEvents.h"
#include "game/world/entity/UnitLifeEvents.h"

namespace game::testing {
namespace {

// Adds nothing to IService but a name, which is all Troop needs to give a unit's weapon a
// "Shooting" service.
class NamedService : public IService {
public:
    explicit NamedService(std::string name) : IService(std::move(name)) {}
};

// Drives one System_Battle by hand. Events go straight to Receive, time moves only through Run,
// and whatever the system asks of its surroundings lands in the recording fields at the end of the
// class. A test therefore sets the stage, sends events, runs some seconds and reads the records.
class BattleSystemTest : public SystemsTest {
protected:
    // The length of one frame in seconds. Times are only known to within a frame, so the checks on
    // them allow 0.15, a frame and a half.
    static constexpr double kStep = 0.1;

    void SetUp() override {
        SystemsTest::SetUp();
        // A field of land around the middle of the grid.
        grid->SetRangeEnabled({{40, 40}, {80, 80}}, true);
        battle = std::make_shared<System_Battle>(Callbacks());
        // The weak reference is locked at the moment of the report, so the record itself keeps the
        // unit alive, and null means the end named no unit.
        battle->SetOnBattleFinish([this](const BattleEndData& end) {
            finishes.push_back({end.is_victory, end.last_killed_unit.lock()});
        });
    }
    void TearDown() override {
        // The battle goes first because its callbacks capture this fixture and hand out its grid;
        // they must not outlive what the base class takes down.
        battle.reset();
        aims.clear();
        SystemsTest::TearDown();
    }

    // The lambdas read the fixture's fields when they are called, not when they are built, so a
    // test can change nearest, reachable or benchmark at any moment after the battle has been
    // made.
    System_Battle::Callbacks Callbacks() {
        return {
            .GetUnitsByService = [this](std::string_view service) { return UnitsByService(service); },
            .GetGridScript = [this] { return grid; },
            .HighlightUnit =
                [this](const UnitObject&) {
                    // The returned function takes back this one increment, so the counter shows
                    // how many rings are up at the moment, not how many were ever requested.
                    ++highlights;
                    return std::function<void()>([this] { --highlights; });
                },
            .TryUpdateSpecialArea = [this] { ++zone_updates; },
            .OnBattleStart = [this] { ++starts; },
            .OnBattleEnd = [this] { ++ends; },
            .OnLookingForNearestTarget =
                [this](const UnitObject& unit, auto answer) {
                    // The question is recorded before nearest is looked at, so a test that leaves
                    // nearest null still sees who asked and when, although the answer never comes.
                    asked.push_back({unit, time});
                    // The path starts at the unit's own cell and ends at a fixed one, wherever
                    // nearest stands; tests that use it can only check that a movement followed.
                    if (nearest) answer(nearest, zun::GridPath{GetUnit(unit)->GetCellIndex(), {60, 70}});
                },
            .OnPathNeedsTrimming = [](zun::GridPath path, const UnitObject&, zun::Vector,
                                      auto answer) { answer(std::move(path)); },
            .OnLookingForFilterCheckedTarget =
                [this](const UnitObject&, TargetPredicate filter, auto answer) {
                    if (nearest && filter(nearest)) answer(nearest);
                },
            .CanUnitReachTarget = [this](const UnitObject&, const UnitObject&) { return reachable; },
            .StartUnitMovement = [this](const UnitObject& unit,
                                        std::vector<zun::Vector> points) { moves[unit.get()] = std::move(points); },
            .StopUnitMovement = [this](const UnitObject& unit) { ++stops[unit.get()]; },
            .GetWeapons =
                [this](const UnitObject& unit) {
                    std::vector<BattleWeapon> weapons;
                    auto found = aims.find(unit.get());
                    // A unit missing from aims has no weapons. Only armed troops are entered
                    // there, so orders to aim leave the others untouched.
                    if (found == aims.end()) return weapons;
                    std::shared_ptr<Aim> aim = found->second;
                    // The closures share the Aim with the map, so the test reads exactly what the
                    // battle last set. Resetting only adds to a counter and leaves the target
                    // alone: a target that turns null was cleared through SetTarget.
                    weapons.push_back({
                        .filter = [](const UnitObject&) { return true; },
                        .GetTarget = [aim] { return aim->target; },
                        .SetTarget = [aim](const UnitObject& target) { aim->target = target; },
                        .ResetTarget = [aim] { ++aim->resets; },
                    });
                    return weapons;
                },
            .IsBenchmarkEnabled = [this] { return benchmark; },
        };
    }

    // A player's troop on the grid; armed ones carry a "Shooting" service and a weapon the test reads.
    UnitObject Troop(CellIndex cell, bool armed = false) {
        UnitObject unit = Place("Minion", 1, cell);
        GetUnit(unit)->SetOwner(battle_owners::kPlayer);
        if (armed) {
            auto weapon = std::make_shared<ServicesComponent>("Weapon");
            weapon->AddService(std::make_shared<NamedService>("Shooting"));
            GetUnit(unit)->GetComponents().Add(weapon);
            // Indexed once the weapon is on the unit, so that a lookup by service name can find
            // "Shooting".
            Index(unit);
            aims[unit.get()] = std::make_shared<Aim>();
        }
        return unit;
    }
    UnitObject Building(const std::string& platform, CellIndex cell) {
        UnitObject unit = Place(platform, 1, cell);
        GetUnit(unit)->SetOwner(battle_owners::kEnemy);
        return unit;
    }
    // A hovercraft of the home base: not on the battle's grid.
    UnitObject Hovercraft(int quantity) {
        // Starts from an empty unit under the root and never touches the grid. What the battle
        // needs from it is the production service, whose quantity the losses are taken from.
        UnitObject object = zun::CreateObject("Units/EmptyUnit");
        object->AttachTo(Root());
        UnitOwnerCallbacks callbacks = MakeOwner();
        callbacks.GetUnitMenuButtonsHandlers = [] {
            UnitMenuHandlers handlers;
            using namespace menu_buttons;
            // Every button gets a handler that does nothing, since no test here presses one. They
            // are bound before the platform is added.
            for (const char* name : {kInfoButton, kUnitRemove, kUpgradeUnitUI, kHovercraftUnitScheme,
                                     kCancelUnitsDeploy, kInstantUnitsDeploy, kReinforceTroops})
                handlers.Add(name, [](const UnitObject&) {});
            return handlers;
        };
        GetUnit(object)->Bind(std::move(callbacks));
        GetUnit(object)->AddPlatformOfLevel("Hovercraft", 1);
        Production(object).SetCurrentUnitsQuantity(quantity);
        return object;
    }
    // A prebuilt unit (an island, a stone) on the grid at the cell.
    UnitObject Terrain(const std::string& model, std::string_view layer, CellIndex cell) {
        UnitObject object = zun::CreateObject(model);
        Unit* unit = GetUnit(object);
        unit->Bind(MakeOwner());
        // The callback points the model's own grid element at this grid while the unit is being
        // added; a model without such a child skips the step. No owner is set, unlike for troops
        // and buildings.
        grid->AddUnit(*unit, layer, cell, [&] {
            zun::ObjectPtr child = unit->GetChildWithGridElementComponent();
            if (auto* element = child ? child->GetComponent<zun::SpatialGridElement>() : nullptr)
                element->SetGrid(&grid->GetSpatialGridComponent());
        });
        return object;
    }
    static Service_AttackUnitProduction& Production(const UnitObject& hovercraft) {
        return *GetUnit(hovercraft)->GetService<Service_AttackUnitProduction>();
    }
    // The index names the squad: landing with index 1 creates "Squad1", the name the tests use
    // afterwards. The quantity callback keeps only the newest count for that index.
    void Land(std::vector<UnitObject> units, const UnitObject& hovercraft, int index) {
        battle->Receive(UnitsDeployed{.units = std::move(units),
                                      .hovercraft = hovercraft,
                                      .hovercraft_index = index,
                                      .on_quantity_change = [this, index](int, int now) { counts[index] = now; }});
    }
    // Destroyed as the base destroys: marked, announced, then out of the index.
    void Destroy(const UnitObject& unit) {
        // The unit leaves the index last, so the battle can still look it up while it handles the
        // announcement.
        GetUnit(unit)->Destroy();
        battle->Receive(UnitDestroyed{.unit = unit});
        Unindex(unit);
    }
    void Run(double seconds) {
        // The small slack absorbs rounding. Ten additions of 0.1 give slightly less than 1, so
        // without it Run(1) would play an eleventh frame.
        for (double t = 0; t < seconds - 1e-9; t += kStep) {
            // The clock moves before the update, so a question asked during a frame carries the
            // time at which that frame ends.
            time += kStep;
            battle->Receive(Update{.dt = kStep});
            Frames(1, kStep);
        }
    }

    struct Finish {
        bool is_victory;
        // A strong reference, so comparing it with a destroyed unit still works after the battle
        // has let go of it.
        UnitObject last_killed;
    };
    struct Asked {
        UnitObject unit;
        double time;
    };
    struct Aim {
        UnitObject target;
        // Counted over the whole test, so a check on it also covers every earlier step that should
        // not have reset the weapon.
        int resets = 0;
    };

    std::shared_ptr<System_Battle> battle;
    std::vector<Finish> finishes;
    std::vector<Asked> asked;
    // Holds the last path given to each unit. Reading a unit that never moved creates an empty
    // entry, so an empty path stands for no movement.
    std::map<zun::Object*, std::vector<zun::Vector>> moves;
    std::map<zun::Object*, int> stops;
    std::map<zun::Object*, std::shared_ptr<Aim>> aims;
    std::map<int, int> counts;
    // The answer to both target searches. While it is null neither search calls back, and any
    // movement then comes from a squad order.
    UnitObject nearest;
    // The answer to whether a unit can reach its target, which decides if an order on a building
    // outlives its flare.
    bool reachable = false;
    bool benchmark = false;
    int highlights = 0;
    int zone_updates = 0;
    int starts = 0;
    int ends = 0;
    double time = 0;
};

TEST_F(BattleSystemTest, APassSpreadsTheUnitsOverTheCycleAndStopsAtTheEnd) {
    UnitObject a = Troop({50, 50});
    UnitObject b = Troop({50, 54});
    UnitObject c = Troop({50, 58});
    // The five idle seconds also move the clock, which is why the first question is expected at 5
    // + 3 and not at 3.
    Run(5);
    EXPECT_TRUE(asked.empty()) << "nothing happens before the start";

    battle->Start(30, 0);
    EXPECT_EQ(starts, 1);
    // The third update is due 3 + 2 = 5 s after the start; the extra half second leaves room for
    // frame rounding.
    Run(5.5);
    // The pass begins on the frame that empties the 3 s timer; the three updates follow 0, 1 and 2 s after it.
    ASSERT_EQ(asked.size(), 3U);
    EXPECT_EQ(asked[0].unit, a);
    EXPECT_EQ(asked[1].unit, b);
    EXPECT_EQ(asked[2].unit, c);
    EXPECT_NEAR(asked[1].time - asked[0].time, 1, 0.15);
    EXPECT_NEAR(asked[2].time - asked[0].time, 2, 0.15);
    EXPECT_NEAR(asked[0].time, 5 + 3, 0.15);

    // A pass scheduled just before the end does nothing once the battle has finished.
    asked.clear();
    battle->Finish();
    // Longer than the 3 s timer, so a pass still waiting would have come due within this time.
    Run(4);
    EXPECT_TRUE(asked.empty());
    // The units are stopped through their update switch, so they stay on the grid but no longer
    // act.
    EXPECT_FALSE(a->UpdateSwitch().Get()) << "every unit with hit points freezes";
}

TEST_F(BattleSystemTest, TheTimeOutEndsTheBattleOnceWithNoKill) {
    Troop({50, 50});
    // One hovercraft is expected and none lands, so a defeat through lost squads cannot occur and
    // only the clock can end this battle.
    battle->Start(10, 1);
    Run(9.9);
    EXPECT_TRUE(finishes.empty());
    // The total is now 10.1 s, one frame beyond the limit of 10.
    Run(0.2);
    ASSERT_EQ(finishes.size(), 1U);
    EXPECT_FALSE(finishes[0].is_victory);
    EXPECT_EQ(finishes[0].last_killed, nullptr);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(battle->GetState(), System_Battle::State::Finished);
    const double passed = battle->GetLevelTime().passed;
    battle->Finish();
    Run(1);
    EXPECT_EQ(finishes.size(), 1U) << "a retreat after the end shows no second screen";
    EXPECT_EQ(ends, 1);
    EXPECT_DOUBLE_EQ(battle->GetLevelTime().passed, passed) << "the clock stops at the end";
}

TEST_F(BattleSystemTest, TheHeadquartersFallingWinsAndNothingLaterTurnsItIntoADefeat) {
    UnitObject hq = Building("HQ", {60, 60});
    UnitObject hovercraft = Hovercraft(3);
    UnitObject soldier = Troop({50, 50});
    battle->Start(240, 1);
    Land({soldier}, hovercraft, 1);
    // The squad is still alive here, so the fall of the headquarters alone ends the battle, inside
    // the handling of the event and without a frame being run.
    Destroy(hq);
    ASSERT_EQ(finishes.size(), 1U);
    EXPECT_TRUE(finishes[0].is_victory);
    EXPECT_EQ(finishes[0].last_killed, hq);

    // A shell still in flight kills the last attacker: the record is rewritten, but no second end follows.
    Destroy(soldier);
    EXPECT_EQ(finishes.size(), 1U);
    // The stored end data can differ from what was reported: finishes[0] still holds the victory,
    // while the getter already describes the later loss. Code that reads the getter after the end
    // must expect this.
    EXPECT_FALSE(battle->GetBattleEndData().is_victory);
    EXPECT_EQ(battle->GetBattleEndData().last_killed_unit.lock(), soldier);
    // The quantity was set to 3 by hand and only one soldier landed; a counted loss would have
    // left 2.
    EXPECT_EQ(Production(hovercraft).GetCurrentUnitsQuantity(), 3) << "a loss after the end is not counted";
}

TEST_F(BattleSystemTest, DefeatComesOnlyWhenEveryHovercraftHasLandedAndEverySquadIsEmpty) {
    UnitObject hq = Building("HQ", {60, 60});
    UnitObject first = Hovercraft(2);
    UnitObject second = Hovercraft(1);
    UnitObject a = Troop({50, 50});
    UnitObject b = Troop({50, 52});
    UnitObject c = Troop({50, 54});
    // Two hovercraft are announced, so the defeat needs two landings as well as two empty squads.
    battle->Start(240, 2);
    Land({a, b}, first, 1);
    Destroy(a);
    Destroy(b);
    EXPECT_EQ(counts[1], 0);
    // The only squad on the field is empty at this point, so a check that looked at squads alone
    // would already have reported a defeat.
    EXPECT_TRUE(finishes.empty()) << "the second hovercraft has not landed yet";
    Land({c}, second, 2);
    Destroy(c);
    ASSERT_EQ(finishes.size(), 1U);
    EXPECT_FALSE(finishes[0].is_victory);
    EXPECT_EQ(finishes[0].last_killed, c);
    // The losses go home with the hovercraft.
    EXPECT_EQ(Production(first).GetCurrentUnitsQuantity(), 0);
    EXPECT_EQ(Production(second).GetCurrentUnitsQuantity(), 0);
    // The quantities have already dropped, from 2 and from 1 to 0, and no loss remains standing
    // beside them.
    EXPECT_EQ(Production(first).GetUnitsLoses(), 0);

    // The headquarters falls before the defeat is shown: the battle mode is told of the victory.
    Destroy(hq);
    // The order of the two ends matters. A victory after a defeat is reported again, whereas a
    // defeat after a victory only changes the stored data. The end callback runs once in either
    // order.
    ASSERT_EQ(finishes.size(), 2U);
    EXPECT_TRUE(finishes[1].is_victory);
    EXPECT_EQ(ends, 1) << "the battle ends once";
}

TEST_F(BattleSystemTest, AUnitDeadBeforeItsSquadFormsIsALossAndCanBringTheDefeat) {
    Building("HQ", {60, 60});
    UnitObject hovercraft = Hovercraft(2);
    UnitObject a = Troop({50, 50});
    UnitObject b = Troop({50, 52});
    battle->Start(240, 1);
    // Both touched down, then a mine took them before the last touch-down formed the squad.
    Destroy(a);
    Destroy(b);
    // With no squad formed, there is nothing yet to count these two deaths against.
    EXPECT_TRUE(finishes.empty());
    // Both units are already dead when they are handed over. The squad starts with 2 - 2 = 0
    // members, the losses are booked at once, and the defeat follows from this event without
    // waiting for another death.
    Land({a, b}, hovercraft, 1);
    EXPECT_EQ(battle->GetSquad("Squad1")->GetCount(), 0);
    EXPECT_EQ(counts[1], 0);
    ASSERT_EQ(finishes.size(), 1U);
    EXPECT_FALSE(finishes[0].is_victory);
    EXPECT_EQ(Production(hovercraft).GetCurrentUnitsQuantity(), 0);
}

TEST_F(BattleSystemTest, ALandingWhereNoUnitFoundRoomStillCountsTowardsTheDefeat) {
    battle->Start(240, 1);
    // The empty list still creates the squad and uses up the one expected landing, so the defeat
    // is reported at once. The three troops still aboard do not hold it back.
    Land({}, Hovercraft(3), 1);
    ASSERT_TRUE(battle->HasSquad("Squad1"));
    ASSERT_EQ(finishes.size(), 1U);
    EXPECT_FALSE(finishes[0].is_victory);
}

TEST_F(BattleSystemTest, TheBenchmarkAndAStartWithNoHovercraftNeverLoseByDefeat) {
    for (bool with_benchmark : {true, false}) {
        finishes.clear();
        // Each round needs a battle that has not been started, and the new one replaces the one
        // from SetUp, so the finish callback has to be set again.
        battle = std::make_shared<System_Battle>(Callbacks());
        battle->SetOnBattleFinish([this](const BattleEndData& end) { finishes.push_back({end.is_victory, nullptr}); });
        benchmark = with_benchmark;
        UnitObject soldier = Troop({50, 50});
        // The two rounds block the defeat for different reasons. The first has one landing and
        // loses its whole squad, but under the benchmark; the second announces no hovercraft, so
        // its soldier dies without ever having been in a squad.
        battle->Start(240, with_benchmark ? 1 : 0);
        if (with_benchmark) Land({soldier}, Hovercraft(1), 1);
        Destroy(soldier);
        EXPECT_TRUE(finishes.empty()) << (with_benchmark ? "benchmark" : "no hovercraft");
    }
}

TEST_F(BattleSystemTest, AFlareOnTheGroundLeadsTheSquadThereAndCountsTheArrivals) {
    UnitObject hovercraft = Hovercraft(2);
    UnitObject near = Troop({50, 50});
    UnitObject far = Troop({50, 60});
    battle->Start(240, 1);
    Land({near, far}, hovercraft, 1);
    // The test keeps its own pointer to the task because the battle writes the arrivals into this
    // same object.
    auto task = std::make_shared<SquadTask>(SquadTask{.name = SquadTask::kFlare, .target_cell_index = {51, 51}});
    battle->SetSquadTask("Squad1", task);
    // Covers the 3 s timer and then a pass over both units.
    Run(6);
    ASSERT_TRUE(task->units_achieved_flare.has_value());
    // From {50, 50} the flare at {51, 51} is one cell away on each axis, so the unit counts as
    // arrived; from {50, 60} it is nine columns away.
    EXPECT_TRUE(task->units_achieved_flare->Has(*near)) << "within two cells of the flare";
    EXPECT_FALSE(task->units_achieved_flare->Has(*far));
    ASSERT_FALSE(moves[far.get()].empty());
    // Movement is given in positions, so the last point is turned back into a cell before it is
    // compared.
    EXPECT_EQ(grid->GetCellIndexByPosition(1, moves[far.get()].back()), (CellIndex{51, 51}));
    // Only the unit still under way is checked; one that has arrived may look for targets again.
    for (const Asked& ask : asked)
        EXPECT_NE(ask.unit, far) << "on its way to the flare, a unit looks for no nearest target";

    // The flare's time runs out: a task on the ground goes.
    battle->ResetSquadTask("Squad1");
    EXPECT_EQ(battle->GetSquad("Squad1")->GetTask(), nullptr);
}

TEST_F(BattleSystemTest, AFlareOnABuildingAimsTheSquadAndStaysWhileItCanBeReached) {
    UnitObject plant = Building("PowerPlant", {60, 60});
    UnitObject hovercraft = Hovercraft(1);
    UnitObject soldier = Troop({50, 50}, /*armed=*/true);
    battle->Start(240, 1);
    Land({soldier}, hovercraft, 1);
    auto task = std::make_shared<SquadTask>(
        SquadTask{.name = SquadTask::kFlare, .target_cell_index = {60, 60}, .target_unit = plant});
    battle->SetSquadTask("Squad1", task);
    Run(5);
    EXPECT_EQ(aims[soldier.get()]->target, plant);
    // Nearest is null here, so this movement can only come from the order: the soldier aims at the
    // building and drives towards it at the same time.
    EXPECT_FALSE(moves[soldier.get()].empty());

    // Resetting a task on a building asks whether the squad can reach it, so the same call keeps
    // the order in one case and drops it in the other.
    reachable = true;
    battle->ResetSquadTask("Squad1");
    EXPECT_EQ(battle->GetSquad("Squad1")->GetTask(), task) << "a reachable building keeps the order";
    reachable = false;
    battle->ResetSquadTask("Squad1");
    EXPECT_EQ(battle->GetSquad("Squad1")->GetTask(), nullptr);

    // The building falls: the order on it goes, and so does every aim at it.
    battle->SetSquadTask("Squad1", task);
    Destroy(plant);
    EXPECT_EQ(battle->GetSquad("Squad1")->GetTask(), nullptr);
    EXPECT_EQ(aims[soldier.get()]->target, nullptr);
    // A count of one over the whole test shows that neither of the two task resets above touched
    // the weapon.
    EXPECT_EQ(aims[soldier.get()]->resets, 1);
}

TEST_F(BattleSystemTest, AMarkedBuildingThatFellInFlightTurnsTheFlareIntoAGroundFlare) {
    UnitObject plant = Building("PowerPlant", {60, 60});
    UnitObject soldier = Troop({50, 50}, /*armed=*/true);
    battle->Start(240, 1);
    Land({soldier}, Hovercraft(1), 1);
    auto task = std::make_shared<SquadTask>(
        SquadTask{.name = SquadTask::kFlare, .target_cell_index = {60, 60}, .target_unit = plant});
    // The task already points at the plant, and the local variable keeps the object alive. The
    // battle must therefore recognise a destroyed unit by its state and not by an expired pointer.
    Destroy(plant);
    // The flare lands after the building has gone.
    battle->SetSquadTask("Squad1", task);
    EXPECT_FALSE(task->HasTargetUnit());
    Run(5);
    EXPECT_EQ(aims[soldier.get()]->target, nullptr) << "nothing to fire at";
    EXPECT_FALSE(moves[soldier.get()].empty()) << "the squad drives to the flare";
    battle->ResetSquadTask("Squad1");
    EXPECT_EQ(battle->GetSquad("Squad1")->GetTask(), nullptr) << "and the order ends with the flare";
}

TEST_F(BattleSystemTest, AFlagOnTheMarkedBuildingClearsTheOrder) {
    UnitObject plant = Building("PowerPlant", {60, 60});
    UnitObject soldier = Troop({50, 50}, /*armed=*/true);
    battle->Start(240, 1);
    Land({soldier}, Hovercraft(1), 1);
    // The building still stands and keeps its hit points; the flag on its targetable service is
    // enough to make the order invalid.
    GetUnit(plant)->GetService<Service_Targetable>()->IncreaseFlagCounter("stealth");
    battle->SetSquadTask(
        "Squad1", std::make_shared<SquadTask>(
                      SquadTask{.name = SquadTask::kFlare, .target_cell_index = {60, 60}, .target_unit = plant}));
    Run(5);
    EXPECT_EQ(battle->GetSquad("Squad1")->GetTask(), nullptr);
    EXPECT_EQ(aims[soldier.get()]->target, nullptr);
}

TEST_F(BattleSystemTest, AFlareOnATreeStopsTheSquadBeforeTheTreeAndNotAtTheIslandsEdge) {
    // An island carries its own grid element; the tree stands on it.
    Terrain("Units/TerrainObjects/GrassIsland1", layers::kGroundBack, {60, 60});
    UnitObject tree = Terrain("Units/TerrainObjects/Pillars", layers::kOnGroundBack, {60, 64});
    Frames(1);
    std::optional<CellsRange> tree_range = grid->GetUnitRange(*GetUnit(tree));
    ASSERT_TRUE(tree_range);
    const CellIndex flare = tree_range->start;
    // The premise of the test: if the flare's cell were not marked this way, a path ending short
    // of it would say nothing about the tree.
    ASSERT_TRUE(grid->IsExistStateInCell(flare, '#'));

    UnitObject soldier = Troop({50, 64});
    battle->Start(240, 1);
    Land({soldier}, Hovercraft(1), 1);
    battle->SetSquadTask("Squad1",
                         std::make_shared<SquadTask>(SquadTask{.name = SquadTask::kFlare, .target_cell_index = flare}));
    Run(5);
    ASSERT_FALSE(moves[soldier.get()].empty());
    const CellIndex end = grid->GetCellIndexByPosition(1, moves[soldier.get()].back());
    EXPECT_FALSE(tree_range->Contains(end)) << "the path ends before the tree";
    // The distance is counted along rows and columns together: stopping two columns short gives 0
    // + 2 and passes, two rows and two columns short gives 4 and fails.
    EXPECT_LE(std::abs(end.i - flare.i) + std::abs(end.j - flare.j), 2) << "next to it";
}

TEST_F(BattleSystemTest, UnitsOfTheDefenderGetATaskOnTheFrameAfterTheyAreMade) {
    battle->Start(240, 1);
    nearest = Building("PowerPlant", {60, 60});
    UnitObject defender = Troop({50, 50});
    // Troop makes a player's unit, so the owner is taken away again to put this one on the
    // defender's side.
    GetUnit(defender)->SetOwner(std::nullopt);
    battle->Receive(UnitCreated{.unit = defender});
    UnitObject landed = Troop({50, 52});
    battle->Receive(UnitCreated{.unit = landed});
    // A single frame, far less than the 3 s timer, so the question can only come from the handling
    // of newly created units.
    Run(0.1);
    ASSERT_EQ(asked.size(), 1U) << "a unit of the player's side is not queued";
    EXPECT_EQ(asked[0].unit, defender);
    EXPECT_FALSE(moves[defender.get()].empty());

    // Pushed aside, or on a forced task: the unit is left alone.
    asked.clear();
    GetUnit(defender)->SetPushed(true);
    GetUnit(landed)->SetHasForcedBattleTask(true);
    // Twice the timer's length, so at least one ordinary pass comes due and has to skip both
    // units.
    Run(6);
    EXPECT_TRUE(asked.empty());
}

TEST_F(BattleSystemTest, SelectingASquadRingsItsUnitsAndAnotherTakesTheRingOver) {
    UnitObject a = Troop({50, 50});
    UnitObject b = Troop({50, 52});
    UnitObject c = Troop({50, 54});
    // The battle is never started in this test: squads form and can be selected without it.
    Land({a, b}, Hovercraft(2), 1);
    Land({c}, Hovercraft(1), 2);
    battle->SelectSquad("Squad1");
    EXPECT_EQ(highlights, 2);
    battle->SelectSquad("Squad2");
    // Two rings go and one comes. The functions returned by the highlight callback are what remove
    // the old ones, so a selection has to keep them until it changes.
    EXPECT_EQ(highlights, 1);
    EXPECT_EQ(battle->GetSelectedSquadName(), "Squad2");
    battle->DeselectSelectedSquad();
    EXPECT_EQ(highlights, 0);
    EXPECT_FALSE(battle->HasSelectedSquad());
}

}  // namespace
}  // namespace game::testing
