// Battles with random armies against every shipped opponent base, over many seeds, played by taps: hovercraft of
// random troop platforms, modules and squad sizes land at random free places, and flares fall now and then on the
// ground or on buildings. Each battle must end within its time, log no error, leave no unit stuck on a task whose
// target still stands, and give back every scene object it made apart from what the pools keep.
//
// Two seeds run by default; TESSARON_BATTLE_SEEDS=N runs N seeds per base, and TESSARON_BATTLE_UNEVEN_FRAMES=1 plays
// them in frames of uneven length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/base/BaseFixture.h"
#include "game/battle/BattleMode.h"
#include "game/battle/BattleWeapons.h"
#include "game/battle/SpecialArea.h"
#include "game/battle/Squad.h"
#include "game/battle/SquadDeployment.h"
#include "game/battle/System_Battle.h"
#include "game/common/ReusablesMap.h"
#include "game/ui/battle/BattlePanel.h"
#include "game/units/services/combat/Shooting.h"
#include "game/world/components/ObjectPlatform.h"
#include "game/world/grid/Grid.h"
#include "zun/core/Random.h"
#include "zun/input/InputSystem.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Application.h"
#include "zun/scene/Scene.h"

namespace game::testing {
namespace {

// Pairs every opponent base found on disk with a run of seeds and plays each pair as one test. A
// case builds a home base with a random army, then the enemy base, and joins them in battle mode;
// from there the landings, flares and abilities go in as mouse events through the input system.
// Frame steps the scene and the test's clock together, and WatchUnits runs after it in the main
// loop to time units that stand still. Problems with units are gathered in a list and checked
// after the battle. At the end the test drops its own references before it detaches both bases,
// because the final count of live objects would include whatever it still held.
constexpr double kFrame = 1.0 / 60;
// A unit on a task that has not moved for this long, while its target stands, is stuck.
constexpr double kStuckTime = 30;

// Directory order is unspecified, so the names are sorted to keep the order of the tests stable.
// BenchmarkBase is left out.
std::vector<std::string> ShippedOpponents() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(zun::testing::ProgramFolder() / "data/Bases/NPC")) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() == ".xml" && name != "BenchmarkBase") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// atoi gives 0 for text that is not a number, so a missing, unreadable, zero or negative setting
// falls back to 2.
int SeedCount() {
    const char* text = std::getenv("TESSARON_BATTLE_SEEDS");
    const int count = text ? std::atoi(text) : 0;
    return count > 0 ? count : 2;
}

struct BattleCase {
    std::string base;
    int seed;
};

// gtest finds this function by its name and argument type and prints the base and seed on a
// failure instead of raw bytes.
void PrintTo(const BattleCase& battle, std::ostream* out) {
    *out << battle.base << " seed " << battle.seed;
}

// Runs while gtest registers the tests, before a fixture exists, so it may use the file system but
// not the application. Three bases with two seeds would give six cases.
std::vector<BattleCase> Cases() {
    std::vector<BattleCase> cases;
    for (const std::string& base : ShippedOpponents())
        for (int seed = 1; seed <= SeedCount(); ++seed) cases.push_back({base, seed});
    return cases;
}

class BattleStressTest : public BaseTest, public ::testing::WithParamInterface<BattleCase> {
protected:
    // The base fixture comes first because the steps after it need app_. The game's own generator
    // takes the plain seed, while the test's generator also mixes in the base name, so one seed
    // gives different armies on different bases. std::hash and the standard distributions vary
    // between standard libraries, so a seed repeats a battle only with the same library.
    void SetUp() override {
        BaseTest::SetUp();
        // Taps find the units and buttons by their pictures.
        app_->SetSprites(std::make_unique<zun::SpriteLibrary>((zun::testing::ProgramFolder() / "assets").string()));
        app_->GetRandom().Seed(static_cast<std::uint64_t>(GetParam().seed));
        CreateReusablePools();
        random.seed(static_cast<std::uint32_t>(GetParam().seed * 7919 + std::hash<std::string>{}(GetParam().base)));
    }
    // A test stopped by a failed ASSERT still has its bases in the scene, while a finished one has
    // already cleared them, hence the null checks. The frame comes before the release so that
    // detached objects can go back to their pools while the pools still exist.
    void TearDown() override {
        if (enemy_object) enemy_object->Detach();
        if (home_object) home_object->Detach();
        enemy_object.reset();
        home_object.reset();
        base_object.reset();
        Frames(1);
        ReleaseReusablePools();
        BaseTest::TearDown();
    }

    // Both ends are included, so an index into a list is drawn with size - 1, and low must not
    // exceed high. Each draw moves the shared generator on: an added or removed call changes
    // everything drawn after it for the same seed.
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }

    // One to four hovercraft, each of a random level, troop platform, modules and squad size.
    std::string RandomArmy() {
        zun::ModelManager& models = app_->GetModelManager();
        const std::vector<std::string> platforms =
            models.GetModel("Units/AttackUnitsPlatforms")->GetData()->GetValueArray("Platforms");
        const std::vector<std::string> modules = attributes->GetData("Modules")->GetDataKeys();
        zun::DataPtr levels = models.GetModel("Units/PlatformLevelData")->GetData()->GetData("PlatformLevels");
        std::ostringstream items;
        const int hovercraft = Int(1, 4);
        for (int index = 0; index < hovercraft; ++index) {
            const int level = Int(1, 5);
            // The capacity follows the drawn level of the hovercraft; data without the entry
            // counts as 6.
            const int capacity = static_cast<int>(levels->GetData("Hovercraft")
                                                      ->GetData("Level_" + std::to_string(level))
                                                      ->FindInt("Capacity")
                                                      .value_or(6));
            const std::string platform = platforms[Int(0, static_cast<int>(platforms.size()) - 1)];
            // The troops' mounts are read at their platform's level 1, whatever level the
            // hovercraft has.
            const int mounts =
                static_cast<int>(levels->GetData(platform)->GetData("Level_1")->FindInt("MountPoints").value_or(1));
            // At least one troop is aboard, so no hovercraft is empty. They stand in a row 15
            // cells apart, at I 33, 48, 63 and 78.
            items << "<Item PlatformName=\"Hovercraft\" Level=\"" << level << "\" CurrentUnitsQuantity=\""
                  << Int(1, capacity) << "\" I=\"" << 33 + 15 * index
                  << "\" J=\"103\"><ProductionUnitScheme PlatformName=\"" << platform << "\"><Modules>";
            std::string platform_modules;
            for (int mount = 1; mount <= mounts; ++mount) {
                // The first mount is always filled, so every troop has a module; each further
                // mount stays empty one time in five.
                if (mount > 1 && Chance(0.2)) continue;
                const std::string& module = modules[Int(0, static_cast<int>(modules.size()) - 1)];
                items << "<Item MountPointIndex=\"" << mount << "\" ModuleName=\"" << module << "\"/>";
                platform_modules += (platform_modules.empty() ? "" : "+") + module;
            }
            items << "</Modules></ProductionUnitScheme></Item>";
            // Collected for the failure trace and the printed summary, for instance
            // "Minion(Laser+YellowGun) ".
            army_description += platform + "(" + platform_modules + ") ";
        }
        return items.str();
    }

    // The ASSERT macros leave this method alone and not the test, so the caller has to ask
    // HasFatalFailure afterwards.
    void MakeBattle() {
        const std::string army = RandomArmy();
        home_base = &MakeBase(Records(R"(
            <Item ModelPath="Units/TerrainObjects/GrassIsland2" I="50" J="50"/>
            <Item PlatformName="HQ" Level="1" I="46" J="55"/>)" +
                                      army));
        // Setting up the enemy base makes base_object point to that base, so the home object is
        // saved first.
        home_object = base_object;
        hovercrafts = home_base->GetUnits().GetHovercrafts();
        enemy_base = &SetUpBase(Base::CreateFromModel(Base::kEnemyBaseName, "Bases/NPC/" + GetParam().base), false);
        enemy_object = base_object;
        enemy_base->SetupBattleMode(*home_object, hovercrafts, [this] { ++victories; });
        mode = enemy_base->GetBattleMode();
        ASSERT_NE(mode, nullptr);
        // Resource changes go to an empty function, so the battle's income and costs have no
        // effect here.
        mode->SetChangeResourceAmountBy([](const std::string&, double) {});
        // The test needs the concrete type for its buttons, zone and flare charges.
        deployment = dynamic_cast<SquadDeployment*>(mode->GetDeployment());
        ASSERT_NE(deployment, nullptr);
        grid = enemy_base->GetGridScript();
        ASSERT_NE(grid, nullptr);
    }

    System_Battle& Battle() const { return *enemy_base->GetSystems().Find<System_Battle>(); }
    zun::InputSystem& Input() { return app_->GetInputSystem(); }

    // The clock grows by the same dt as the scene, so landing times and stall times stay in battle
    // seconds whatever the frame length.
    void Frame() {
        // TESSARON_BATTLE_UNEVEN_FRAMES: frames of 1/120 s to 1/20 s, as a busy or slow device gives them.
        static const bool uneven = std::getenv("TESSARON_BATTLE_UNEVEN_FRAMES") != nullptr;
        const double dt = uneven ? std::uniform_real_distribution<double>(1.0 / 120, 1.0 / 20)(frames) : kFrame;
        app_->GetScene().Frame(dt, nullptr);
        clock += dt;
    }
    // Press and release fall in separate frames, so a tap takes two frames of battle time and the
    // game has handled the press before the release arrives.
    void TapAt(zun::Vector at) {
        for (auto kind : {zun::InputEvent::Kind::MouseDown, zun::InputEvent::Kind::MouseUp}) {
            Input().Push(zun::InputEvent{.kind = kind, .cursor = 0, .position = at});
            Frame();
        }
    }
    // Aims at the middle of the button's bounds, which are in its own coordinates and are
    // converted to the screen. A button without bounds gets no tap, so callers check the resulting
    // state.
    void TapButton(const zun::ObjectPtr& button) {
        std::optional<zun::Rect> box = button->GetBoundsWithChildren();
        if (!box) return;
        TapAt(button->LocalToGlobal({box->x + box->w / 2, box->y + box->h / 2}));
    }
    // A screen point over the cell whose topmost object belongs to the grid (not to the panel above it).
    std::optional<zun::Vector> GridPointOf(zun::CellIndex cell) {
        const zun::Vector at = grid->GetObject()->LocalToGlobal(grid->GetPositionByCellIndex(1, cell));
        zun::ObjectPtr hit = Input().GetObjectAt(at);
        // Ancestry is what counts, so a unit or building standing on the grid is accepted too. On
        // nullopt the callers draw another cell.
        if (!hit || !grid->GetObject()->IsAncestorOf(*hit)) return std::nullopt;
        return at;
    }
    // A point of the unit's own picture, above its foot.
    std::optional<zun::Vector> UnitPointOf(const UnitObject& unit) {
        // Goes up from the foot in steps of 10, from 0 to 190, and takes the first point where the
        // topmost object belongs to the unit. A building hidden behind others over that whole
        // stretch gives nullopt.
        for (double rise = 0; rise < 200; rise += 10) {
            const zun::Vector at = GetUnit(unit)->GetGlobalPosition() - zun::Vector{0, rise};
            zun::ObjectPtr hit = Input().GetObjectAt(at);
            if (hit && unit->IsAncestorOf(*hit)) return at;
        }
        return std::nullopt;
    }
    // After 500 misses the middle cell is returned without a test, so the result is not promised
    // to be enabled.
    zun::CellIndex RandomEnabledCell() {
        const zun::CellIndex size = grid->GetSize();
        for (int attempt = 0; attempt < 500; ++attempt) {
            const zun::CellIndex cell{Int(0, size.i - 1), Int(0, size.j - 1)};
            if (grid->IsCellEnabled(1, cell)) return cell;
        }
        return {size.i / 2, size.j / 2};
    }

    // Chooses the hovercraft (from 1) and taps a free cell outside the zone; true once it was accepted.
    bool TryLand(int index) {
        // Hovercraft are numbered from 1 and the buttons from 0.
        const zun::ObjectPtr& button = deployment->GetHovercraftsButtons().at(index - 1);
        if (!button) return false;
        // A hovercraft that is already chosen, perhaps by a landing tried earlier, is not tapped
        // again. If the choice did not take, the caller tries again on a later frame.
        if (deployment->GetHovercraftForDeployment() != index) TapButton(button);
        if (deployment->GetHovercraftForDeployment() != index) return false;
        const std::shared_ptr<SpecialArea>& zone = deployment->GetShownSpecialArea();
        for (int attempt = 0; attempt < 200; ++attempt) {
            const zun::CellIndex cell = RandomEnabledCell();
            // Cells of the zone are passed over while it has free cells. With no zone, or a full
            // one, every enabled cell will do.
            if (zone && zone->HasFreeCells() && zone->HasCellIndex(cell)) continue;
            if (std::optional<zun::Vector> at = GridPointOf(cell)) {
                TapAt(*at);
                // One call makes at most one tap on the grid. It counts as accepted when the
                // hovercraft is deployed or the choice has been cleared; otherwise false brings
                // the caller back next frame.
                return deployment->IsHovercraftDeployed(index) || !deployment->GetHovercraftForDeployment();
            }
        }
        return false;
    }

    // Arms a formed squad's flare and throws it on an enemy building or on the ground.
    void TryFlare() {
        // Squads are tried in order and the first one able to throw ends the search, so a call
        // throws at most one flare.
        for (int index = 1; index <= static_cast<int>(hovercrafts.size()); ++index) {
            const std::string name = Squad::NameOf(index);
            const zun::ObjectPtr& button = deployment->GetHovercraftsButtons().at(index - 1);
            auto* script = button ? button->GetScript<ui::AbilityButton>() : nullptr;
            if (!script || !script->IsEnabled() || !Battle().HasSquad(name)) continue;
            if (Battle().GetSquad(name)->GetCount() == 0) continue;
            std::optional<zun::Vector> at;
            // Six times in ten the aim is a building: a unit not owned by the player that still
            // stands and has a platform and hit points.
            if (Chance(0.6)) {
                std::vector<UnitObject> buildings;
                enemy_base->GetUnits().ForEachUnit([&](const UnitObject& unit) {
                    Unit* script = GetUnit(unit);
                    if (script && !script->IsDestroyed() && script->GetOwner() != std::string("Player") &&
                        script->GetPlatform() && script->GetService("HP"))
                        buildings.push_back(unit);
                });
                if (!buildings.empty()) at = UnitPointOf(buildings[Int(0, static_cast<int>(buildings.size()) - 1)]);
            }
            // Ground is the fallback as well as the other choice: it is also searched when there
            // is no building or its picture cannot be reached.
            for (int attempt = 0; attempt < 50 && !at; ++attempt) at = GridPointOf(RandomEnabledCell());
            // The point is found before the button is tapped, so a failed search does not leave a
            // flare armed.
            if (!at) return;
            TapButton(button);
            // The tap has armed the flare if the squad now holds a charge. The charge disappearing
            // after the second tap is what counts as a throw.
            if (!deployment->HasFlareChargeForSquad(name)) return;
            TapAt(*at);
            if (!deployment->HasFlareChargeForSquad(name)) ++flares;
            return;
        }
    }

    // Every live unit of the player with a weapon: where it stood and since when.
    struct Watch {
        zun::Vector position;
        // 0 marks an entry that the map has just created, which WatchUnits fills on first sight.
        double since = 0;
        // Compared for identity to notice a new order, and never dereferenced.
        const SquadTask* task = nullptr;
    };
    // Presses a ready ability button (a ray or stealth that the squads carry) and taps the grid for it.
    void TryAbility() {
        zun::ObjectPtr container = enemy_object->GetChild(std::string(Base::kBaseUI) + "->" + ui::kBattlePanelName +
                                                          "->" + ui::BattlePanel::kAbilityButtonsContainer);
        if (!container) return;
        std::vector<zun::ObjectPtr> ready;
        for (const zun::ObjectPtr& child : container->GetChildren()) {
            // The container may hold other children, so they are picked by name before their
            // script is asked for.
            auto* script = child->GetName() == "AbilityButton" ? child->GetScript<ui::AbilityButton>() : nullptr;
            if (script && script->IsActive() && script->IsEnabled()) ready.push_back(child);
        }
        if (ready.empty()) return;
        TapButton(ready[Int(0, static_cast<int>(ready.size()) - 1)]);
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (std::optional<zun::Vector> at = GridPointOf(RandomEnabledCell())) {
                TapAt(*at);
                // Counts taps made on the grid, whether or not the ability took effect, unlike
                // flares, which counts charges seen to go.
                ++abilities;
                return;
            }
        }
    }

    // What a stuck unit shows: its reach, the marked building's distance, and the path to the flare's cell.
    std::string DescribeStuck(const Unit& held, const Unit& target, const SquadTask& task) const {
        std::ostringstream text;
        text << "; ranges";
        for (const auto& shooting : held.GetServices<Service_Shooting>())
            if (const auto& policy = shooting->GetRangePolicy())
                text << " " << policy->GetMinRange() << ".." << policy->GetMaxRange();
        text << ", distance " << (target.GetPosition() - held.GetPosition()).Length();
        // The path is searched on a grid as coarse as the unit, so cells are divided by its
        // resolution. At resolution 2, cell 7,4 becomes 3,2. The lower bound of 1 keeps the
        // division valid.
        const int size = std::max(1, held.GetGridResolution().value_or(1));
        auto down = [size](zun::CellIndex cell) { return zun::CellIndex{cell.i / size, cell.j / size}; };
        // The path needs the platform's cell costs, so it is left out for a unit on another kind
        // of platform.
        if (auto platform = std::dynamic_pointer_cast<ObjectPlatform>(held.GetPlatform())) {
            text << ", path of "
                 << grid->GetPathTo(size, down(held.GetCellIndex()), down(task.target_cell_index),
                                    platform->GetPlatformCellCosts())
                        .size()
                 << " cells to the flare at " << task.target_cell_index.i << "," << task.target_cell_index.j;
        }
        return text.str();
    }
    // Shut down: a stun or the want of power holds it, which the defender may keep feeding.
    static bool IsShutDown(const Unit& held) {
        for (const auto& moving : held.GetServices("PathMoving"))
            if (!moving->IsEnabled()) return true;
        for (const auto& shooting : held.GetServices<Service_Shooting>())
            if (!shooting->IsEnabled()) return true;
        return false;
    }
    // Runs once per frame of the main loop. It first looks for weapons held on fallen targets,
    // then decides whether the unit has made progress, and last rules out the good reasons for
    // standing still.
    void WatchUnits() {
        if (!Battle().IsBattleStarted()) return;
        for (int index = 1; index <= static_cast<int>(hovercrafts.size()); ++index) {
            Squad* squad = Battle().GetSquad(Squad::NameOf(index));
            // A hovercraft that has not landed may have no squad yet.
            if (!squad) continue;
            for (const UnitObject& unit : squad->GetUnits()) {
                Unit* script = GetUnit(unit);
                if (!script || script->IsDestroyed()) continue;
                // A weapon that keeps a fallen target fires at nothing.
                bool aiming = false;
                for (const BattleWeapon& weapon : GetBattleWeapons(unit)) {
                    UnitObject target = weapon.GetTarget ? weapon.GetTarget() : nullptr;
                    if (!target || !GetUnit(target)) continue;
                    if (!GetUnit(target)->IsDestroyed()) {
                        aiming = true;
                    } else if (!dead_aims.contains(target.get())) {
                        // The time is kept per target, so all weapons aiming at the same fallen
                        // unit share it. First seen at 40 s, the target is reported once the clock
                        // is past 70 s.
                        dead_aims[target.get()] = clock;
                    } else if (clock - dead_aims[target.get()] > kStuckTime) {
                        stuck.push_back(script->GetNameToDisplay() + " of " + squad->GetName() +
                                        " aims at the fallen " + GetUnit(target)->GetNameToDisplay());
                        // Starting the time again limits the reports to one per 30 s instead of
                        // one per frame.
                        dead_aims[target.get()] = clock;
                    }
                }
                // The stall is timed from the last move, the last shot at a standing target or the last new order.
                const SquadTaskPtr& task = squad->GetTask();
                Watch& watch = watches[unit.get()];
                const zun::Vector position = script->GetPosition();
                // The distance is measured from the place noted at the last restart, not from the
                // previous frame, so slow movement adds up: a unit creeping 0.1 per frame restarts
                // the time after about eleven frames.
                if (watch.since == 0 || aiming || watch.task != task.get() ||
                    (position - watch.position).LengthSquared() > 1) {
                    watch = {position, clock, task.get()};
                    continue;
                }
                if (clock - watch.since < kStuckTime) continue;
                // Standing still is fine for a unit with no weapon that can take the marked building.
                UnitObject marked = task ? task->target_unit.lock() : nullptr;
                if (!marked || !GetUnit(marked) || GetUnit(marked)->IsDestroyed()) continue;
                // A unit that has reached the flare has done its part of the task and may wait
                // there.
                if (task->units_achieved_flare && task->units_achieved_flare->Has(*unit)) continue;
                int accepting = 0;
                for (const BattleWeapon& weapon : GetBattleWeapons(unit))
                    accepting += weapon.filter && weapon.filter(marked);
                // This exit and the ones above leave since as it is, so the unit is judged again
                // on the next frame.
                if (accepting == 0 || IsShutDown(*script)) continue;
                const zun::CellIndex at = script->GetCellIndex();
                const zun::CellIndex goal = GetUnit(marked)->GetCellIndex();
                stuck.push_back(script->GetNameToDisplay() + " of " + squad->GetName() + " at cell " +
                                std::to_string(at.i) + "," + std::to_string(at.j) + " on " +
                                GetUnit(marked)->GetNameToDisplay() + " at " + std::to_string(goal.i) + "," +
                                std::to_string(goal.j) + ", weapons taking it " + std::to_string(accepting) +
                                DescribeStuck(*script, *GetUnit(marked), *task));
                // A unit that stays stuck is reported again after another 30 s, not on every
                // frame.
                watch.since = clock;
            }
        }
    }

    // Feeds the army, the landing times and the choice of taps.
    std::mt19937 random;
    // Apart from the army's draw, so that uneven frames leave the army as it is.
    std::mt19937 frames{1};
    std::string army_description;
    zun::ObjectPtr home_object;
    zun::ObjectPtr enemy_object;
    Base* home_base = nullptr;
    Base* enemy_base = nullptr;
    BattleMode* mode = nullptr;
    SquadDeployment* deployment = nullptr;
    Grid* grid = nullptr;
    // The order matters: the hovercraft at position 0 has button 0 and the squad named for index
    // 1.
    std::vector<UnitObject> hovercrafts;
    // The keys are plain pointers used as identities, so watching a unit does not keep it alive.
    std::map<const zun::Object*, Watch> watches;
    // When a weapon was first seen aiming at a fallen unit.
    std::map<const zun::Object*, double> dead_aims;
    // Gathered instead of asserted on the spot, so the battle plays on and a failure lists every
    // case.
    std::vector<std::string> stuck;
    // Seconds stepped through Frame; the fixture's Frames does not add to it.
    double clock = 0;
    int victories = 0;
    int flares = 0;
    int abilities = 0;
};

TEST_P(BattleStressTest, ARandomArmyFightsTheBaseToAnEndAndLeavesNothingBehind) {
    Frames(1);
    // Pooled objects are subtracted because the pools may grow during a battle. 500 live with 40
    // pooled gives 460, and 530 live with 70 pooled later still matches.
    const std::size_t objects_before = zun::Scene::CountLiveObjects() - CountPooledObjects();
    MakeBattle();
    ASSERT_FALSE(HasFatalFailure());
    // Placed after MakeBattle, which fills in the army's description.
    SCOPED_TRACE(GetParam().base + " seed " + std::to_string(GetParam().seed) + ": " + army_description);
    ASSERT_FALSE(hovercrafts.empty());

    // Landings at random times in the first half minute, flares now and then.
    std::vector<double> landing_times;
    for (std::size_t index = 0; index < hovercrafts.size(); ++index) landing_times.push_back(Int(1, 30));
    // Sorted so that landed can serve both as the next hovercraft and as the next time to wait
    // for.
    std::sort(landing_times.begin(), landing_times.end());
    std::size_t landed = 0;
    double next_flare = Int(5, 20);
    // Ten seconds of margin on top of the countdown and the battle; past that the loop ends and a
    // battle that hangs fails below.
    const double limit = BattleMode::kBattleStartCountdown + BattleMode::kBattleDuration + 10;
    while (!mode->HasEnded() && clock < limit) {
        if (landed < hovercrafts.size() && clock >= landing_times[landed]) {
            // A refused landing leaves landed unchanged, so the same hovercraft is tried again on
            // the next frame.
            if (TryLand(static_cast<int>(landed) + 1)) ++landed;
        }
        if (clock >= next_flare) {
            if (Chance(0.3)) {
                TryAbility();
            } else {
                TryFlare();
            }
            // The next attempt is set even when nothing was thrown, so a squad without a flare is
            // not asked on every frame.
            next_flare = clock + Int(3, 20);
        }
        Frame();
        WatchUnits();
    }
    // A hovercraft has five seconds to find its place. With a landing time of 20 s it is not yet
    // due at 24 s but is due at 26 s.
    const auto due = static_cast<std::size_t>(
        std::count_if(landing_times.begin(), landing_times.end(), [this](double time) { return time + 5 < clock; }));
    EXPECT_GE(landed, due) << "every hovercraft due has landed";
    ASSERT_TRUE(mode->HasEnded()) << "the battle ends within its time";
    EXPECT_EQ(Battle().GetState(), System_Battle::State::Finished);
    EXPECT_LE(Battle().GetLevelTime().passed, BattleMode::kBattleDuration + 1);
    // Comparing with an empty list, instead of testing for emptiness, makes a failure print the
    // reports.
    EXPECT_EQ(stuck, std::vector<std::string>{}) << "units stuck on a task whose target stands";

    // The end screen comes, once.
    for (int frame = 0; frame < 6 * 60; ++frame) Frame();
    ASSERT_TRUE(mode->GetEndBattleScreen()) << "the end screen is shown";
    int screens = 0;
    for (const zun::ObjectPtr& child : enemy_object->GetChild("BaseUI")->GetChildren())
        screens += child->GetName() == "EndBattleScreen";
    EXPECT_EQ(screens, 1);
    EXPECT_LE(victories, 1);
    // Worked out here because Battle() goes through enemy_base, which is cleared below. Without a
    // victory, a battle within 0.1 s of its full length is a time-out and a shorter one a defeat.
    const char* outcome = victories                                                             ? "victory"
                          : Battle().GetLevelTime().passed >= BattleMode::kBattleDuration - 0.1 ? "time-out"
                                                                                                : "defeat";
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});

    // Both bases go; a frame later only what the pools keep is left of the battle.
    mode = nullptr;
    deployment = nullptr;
    grid = nullptr;
    hovercrafts.clear();
    watches.clear();
    dead_aims.clear();
    enemy_base = home_base = nullptr;
    base = nullptr;
    recorder.reset();
    enemy_object->Detach();
    home_object->Detach();
    enemy_object.reset();
    home_object.reset();
    base_object.reset();
    Frames(1);
    EXPECT_EQ(zun::Scene::CountLiveObjects() - CountPooledObjects(), objects_before)
        << "every object of the battle is freed or back in its pool";
    std::cout << "[ battle   ] " << GetParam().base << " seed " << GetParam().seed << ": " << army_description
              << outcome << " after " << clock << " s, " << flares << " flares, " << abilities << " abilities\n";
}

INSTANTIATE_TEST_SUITE_P(ShippedBases, BattleStressTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<BattleCase>& info) {
                             // gtest accepts letters, digits and underscores in a test name, so
                             // other characters are dropped: "Base-1" with seed 2 becomes
                             // "Base1_2". The cast is needed because isalnum is undefined for
                             // negative char values.
                             std::string name = info.param.base + "_" + std::to_string(info.param.seed);
                             std::erase_if(
                                 name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '_'; });
                             return name;
                         });

}  // namespace
}  // namespace game::testing
