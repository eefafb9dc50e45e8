// An enemy base set into battle mode, as the lobby does it: the battlefield's systems, owners and switches; the
// countdown to the battle and the time left; the one end screen of a battle, its loot and the victory hook; a defeat
// that a falling headquarters still turns into a victory while the camera pans; the blocked exit; the losses kept.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/base/BaseFixture.h"
#include "game/battle/BattleMode.h"
#include "game/battle/BattleOwners.h"
#include "game/battle/SpecialArea.h"
#include "game/battle/System_Battle.h"
#include "game/units/services/AttackUnitProduction.h"
#include "game/units/services/combat/StatusServices.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/UnitSchemes.h"
#include "game/world/grid/Grid.h"
#include "zun/core/Random.h"
#include "zun/scene/Audio.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Scene.h"
#include "zun/scene/Text.h"

namespace game::testing {
namespace {

// The frames that make up one second of game time, so Frames(4 * kSecond) runs 240 frames.
constexpr int kSecond = 60;
// A format string: the single pair of braces takes the number of units aboard, so any other brace
// added to this text would have to be doubled.
constexpr const char* kHomeHovercraft = R"(
    <Item PlatformName="Hovercraft" Level="1" CurrentUnitsQuantity="{}" I="56" J="48"><ProductionUnitScheme PlatformName="Minion"><Modules><Item MountPointIndex="1" ModuleName="YellowGun"/></Modules></ProductionUnitScheme></Item>)";

// Holds both bases of a battle and counts what the battle reports back. MakeBattle has to run
// first, since the helpers read the pointers it fills in. The counters and the paid amounts are
// not reset by it, so a test that makes several battles clears what it checks.
class BattleModeTest : public BaseTest {
protected:
    // The home base with a loaded hovercraft, then the battlefield, set into battle mode with it.
    // With `aboard` units on a hovercraft of the home base, when above 0.
    void MakeBattle(const std::string& enemy_items, int aboard = 0) {
        std::string home_items = R"(
            <Item ModelPath="Units/TerrainObjects/GrassIsland1" I="50" J="50"/>
            <Item PlatformName="HQ" Level="1" I="46" J="55"/>)";
        if (aboard > 0) home_items += fmt::format(kHomeHovercraft, aboard);
        Base& home = MakeBase(Records(home_items));
        // Taken from the home base before the battlefield is made, because these same units are
        // handed to the battle below and receive its losses.
        hovercrafts = home.GetUnits().GetHovercrafts();
        // MakeBase puts the newest base into base_object, so the home object is saved here before
        // the second call replaces it.
        home_object = base_object;
        home_base = &home;
        // Lets go of the battlefield of an earlier call before the next one is built; this matters
        // to tests that make battles in a loop.
        enemy_object = nullptr;
        Base& enemy = MakeBase(Records(enemy_items), /*home=*/false);
        enemy_object = base_object;
        enemy_base = &enemy;
        enemy.SetOnBattleModeExit([this] { ++exits; });
        enemy.SetupBattleMode(*home_object, hovercrafts, [this] { ++victories; });
        mode = enemy.GetBattleMode();
        // A fatal assertion can only stand in a function that returns void, which is why the
        // results are handed over in fields.
        ASSERT_NE(mode, nullptr);
        // Adds up instead of overwriting, so a double payment shows: a reward of 40 paid twice
        // would read 80 and fail the comparison with the loot.
        mode->SetChangeResourceAmountBy(
            [this](const std::string& resource, double amount) { paid[resource] += amount; });
    }
    System_Battle& Battle() const { return *enemy_base->GetSystems().Find<System_Battle>(); }
    // Gives an empty text when the caption has no Text component, so a comparison fails instead of
    // crashing.
    std::string Caption() const {
        auto* text = mode->GetLevelTimeCaption()->GetComponent<zun::Text>();
        return text ? text->GetText() : "";
    }
    // Returns the first unit of that name, or null when there is none.
    UnitObject Named(const std::string& name) const {
        for (const UnitObject& unit : UnitsNamed(name)) return unit;
        return nullptr;
    }
    void Destroy(const UnitObject& unit) { GetUnit(unit)->Destroy(); }
    zun::ObjectPtr EndScreen() const { return enemy_object->GetChild("BaseUI->EndBattleScreen"); }
    // Empty until the end screen exists, so it can be called at any moment of a battle.
    std::string EndText() const {
        zun::ObjectPtr text = EndScreen() ? EndScreen()->GetChild("Text") : nullptr;
        auto* component = text ? text->GetComponent<zun::Text>() : nullptr;
        return component ? component->GetText() : "";
    }
    // Counts the children by name, because a lookup by name hands back one object and would not
    // reveal a second screen.
    int EndScreens() const {
        int count = 0;
        for (const zun::ObjectPtr& child : enemy_object->GetChild("BaseUI")->GetChildren())
            if (child->GetName() == "EndBattleScreen") ++count;
        return count;
    }

    // These two keep the bases alive; the raw pointers below are only good for as long as they do.
    // When a battle is torn down, both kinds have to be cleared together.
    zun::ObjectPtr home_object;
    zun::ObjectPtr enemy_object;
    Base* home_base = nullptr;
    Base* enemy_base = nullptr;
    BattleMode* mode = nullptr;
    std::vector<UnitObject> hovercrafts;
    std::map<std::string, double> paid;
    int victories = 0;
    int exits = 0;
};

// Six records, and so six units on the battlefield. Three of them are buildings that take the
// defender's colours: the headquarters, the power plant and the mine. A record added here changes
// both counts in the first test.
constexpr const char* kEnemyBase = R"(
    <Item ModelPath="Units/TerrainObjects/GrassIsland1" I="60" J="60"/>
    <Item ModelPath="Units/Resources/BlueResource" I="64" J="56"/>
    <Item PlatformName="HQ" Level="1" I="56" J="65"/>
    <Item PlatformName="PowerPlant" Level="1" I="62" J="62"/>
    <Item PlatformName="Mine" Level="1" I="58" J="58"/>
    <Item PlatformName="Hovercraft" Level="1" CurrentUnitsQuantity="2" I="66" J="66"><ProductionUnitScheme PlatformName="Minion"><Modules><Item MountPointIndex="1" ModuleName="YellowGun"/></Modules></ProductionUnitScheme></Item>)";

TEST_F(BattleModeTest, TheBattlefieldTakesTheCombatSystemsAndMakesEveryUnitAnEnemyUnit) {
    MakeBattle(kEnemyBase);
    Base& enemy = *enemy_base;
    EXPECT_TRUE(enemy.IsBattleModeEnabled());
    std::vector<std::string> systems;
    enemy.GetSystems().GetMap().ForEach([&systems](ISystem& system) { systems.push_back(system.GetName()); });
    // The fixture's recorder is a system too, and is taken out so that only the battlefield's own
    // remain.
    std::erase(systems, recorder->GetName());
    // The comparison depends on the order. The names come sorted by character code, where capitals
    // precede small letters, which puts "HPRecovery" before "HovercraftPlacement". A new system
    // belongs at its sorted place.
    EXPECT_EQ(systems,
              (std::vector<std::string>{"AbilityManager", "AbilityUI", "Battle", "HPRecovery", "HovercraftPlacement",
                                        "PathMoving", "Power", "SelectionByClick", "Shutdown", "Statistic", "Stealth",
                                        "System_UnitDragAndDrop", "TargetAcquiring"}));
    // Systems of the home base that must not run on a battlefield.
    for (const char* name : {"Resource", "UpgradeNotification"}) EXPECT_FALSE(enemy.GetSystems().Has(name)) << name;
    auto music = enemy_object->GetComponent<zun::Audio>("HomeBaseMusic");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->GetPath(), "Sounds/BattleMode.ogg");

    int units = 0, coloured = 0;
    enemy.GetUnits().ForEachUnit([&units, &coloured](const UnitObject& unit) {
        ++units;
        EXPECT_EQ(GetUnit(unit)->GetOwner(), std::optional<std::string>(battle_owners::kEnemy)) << unit->GetName();
        // The defender's buildings wear its colours; its island, deposit and hidden hovercraft stay as they are.
        auto* colours = unit->GetComponent<zun::TeamColours>();
        // A missing component and a disabled one both count as not coloured.
        if (colours && colours->IsEnabled()) ++coloured;
        for (const auto& selection : GetUnit(unit)->GetServices(Service_SelectionByClick::kName))
            EXPECT_FALSE(selection->IsEnabled()) << "nothing of the defender can be selected";
    });
    EXPECT_EQ(units, 6);
    EXPECT_EQ(coloured, 3) << "the headquarters, the power plant and the mine";
    UnitObject defender_hovercraft = Named("Hovercraft");
    ASSERT_TRUE(defender_hovercraft);
    EXPECT_FALSE(defender_hovercraft->RenderSwitch().Get()) << "the defender's hovercraft is hidden";
    UnitObject mine = Named("Mine");
    ASSERT_TRUE(mine);
    EXPECT_TRUE(GetUnit(mine)->GetService(Service_EnemyDetecting::kName)->IsEnabled()) << "the mines arm";
    EXPECT_TRUE(enemy_object->GetChild("BattleControllers")->RenderSwitch().Get());
    EXPECT_FALSE(enemy_object->GetChild("HomeControllers")->RenderSwitch().Get());
}

TEST_F(BattleModeTest, TheCountdownShowsFortyOneValuesAndTheBattleStartsOnTheNextTick) {
    MakeBattle(kEnemyBase);
    std::vector<std::string> shown;
    // Each pass runs one second and then notes the caption, unless the battle began within that
    // second. The limit of 43 passes ends the loop even if the battle never starts.
    for (int second = 0; second < 43 && !Battle().IsBattleStarted(); ++second) {
        Frames(kSecond);
        if (!Battle().IsBattleStarted()) shown.push_back(Caption());
    }
    ASSERT_TRUE(Battle().IsBattleStarted());
    ASSERT_GE(shown.size(), 41U);
    // The caption at index i reads 40 - i, with two digits: index 31 shows 09 and index 40 shows
    // 00. Counting both ends gives 41 values.
    EXPECT_EQ(shown.front(), "Battle starts in 40s");
    EXPECT_EQ(shown[31], "Battle starts in 09s");
    EXPECT_EQ(shown[40], "Battle starts in 00s");
    EXPECT_EQ(Battle().GetLevelTime().total, std::optional<double>(BattleMode::kBattleDuration));
    // The timer follows the float of "BattleStarted"; the battle clock already runs during it.
    Frames(5 * kSecond);
    // Only the minutes are compared, which leaves the exact second open.
    EXPECT_EQ(Caption().substr(0, 2), "3:");
}

TEST_F(BattleModeTest, AVictoryShowsOneScreenPaysTheLootAndCallsTheLobbyOnce) {
    MakeBattle(kEnemyBase);
    // Begins the fight directly, so no countdown frames have to run.
    mode->StartBattle();
    mode->SetRewardArray(100);
    ASSERT_TRUE(mode->GetRewards());
    // The score is the upper limit of each amount and 1 the lower, so a listed resource never
    // comes with nothing.
    for (const auto& [resource, amount] : *mode->GetRewards()) {
        EXPECT_GE(amount, 1) << resource;
        EXPECT_LE(amount, 100) << resource;
    }
    // A copy, because the mode drops its rewards once they are paid and the amounts are still
    // needed for the comparison.
    const std::map<std::string, int> rewards = *mode->GetRewards();
    Destroy(Named("HQ"));
    // The end is set at the moment the headquarters falls, before any frame runs; the screen
    // follows only after the pan.
    EXPECT_TRUE(mode->HasEnded());
    EXPECT_FALSE(enemy_object->GetChild("BattleControllers->ExitBattleButton")->InputSwitch().Get())
        << "the exit is blocked from the end on";
    // A shell still in flight destroys another unit during the pan.
    Destroy(Named("PowerPlant"));
    // Long enough for the camera pan, after which the screen opens and the loot is paid.
    Frames(4 * kSecond);
    ASSERT_TRUE(EndScreen());
    EXPECT_EQ(EndText(), "Victory!");
    EXPECT_EQ(EndScreens(), 1);
    EXPECT_EQ(victories, 1);
    for (const auto& [resource, amount] : rewards) EXPECT_EQ(paid[resource], amount) << resource;
    EXPECT_FALSE(mode->GetRewards()) << "paid once";

    // Asks for a second ending of a battle that is already over; neither the screen nor the
    // victory hook may come again.
    Battle().Finish();
    Frames(4 * kSecond);
    EXPECT_EQ(EndScreens(), 1) << "a retreat after the end shows no second screen";
    EXPECT_EQ(victories, 1);
    mode->SetRewardArray(100);
    Frames(kSecond);
    EXPECT_TRUE(paid.size() == rewards.size()) << "loot that arrives after the screen is never paid";
}

TEST_F(BattleModeTest, TheLootReadsTheScoreAsANumberOrAsItsNumericText) {
    MakeBattle(kEnemyBase);
    // The amounts are random. Seeding with 7 before each call repeats the same draws, so equal
    // maps mean that the text was read as the same score of 100.
    app_->GetRandom().Seed(7);
    mode->SetRewardArray(100);
    ASSERT_TRUE(mode->GetRewards());
    const std::map<std::string, int> expected = *mode->GetRewards();
    for (const char* text : {"100", "100.0", "1e2", " 100 "}) {
        app_->GetRandom().Seed(7);
        mode->SetRewardArray(std::string(text));
        ASSERT_TRUE(mode->GetRewards()) << text;
        EXPECT_EQ(*mode->GetRewards(), expected) << text;
    }
    // Text that is not wholly a number is refused: "100x" does not count as 100. The rewards of
    // the last good call stay, and each refusal logs exactly one error.
    for (const char* text : {"", "abc", "100x"}) {
        mode->SetRewardArray(std::string(text));
        EXPECT_EQ(*mode->GetRewards(), expected) << "'" << text << "' leaves the loot as it was";
        EXPECT_EQ(TakeErrors().size(), 1u) << text;
    }
}

TEST_F(BattleModeTest, TheHeadquartersFallingDuringTheDefeatsPanWinsAndAfterItDoesNot) {
    // One delay on either side of the pan's length: 0.5 seconds is 30 frames, still during the
    // pan, and 2.5 seconds is 150 frames, after it.
    for (const double delay : {0.5, 2.5}) {
        SCOPED_TRACE(delay);
        // Both passes share one fixture, so a victory of the first would otherwise be counted in
        // the second.
        victories = 0;
        MakeBattle(kEnemyBase, /*aboard=*/2);
        ASSERT_EQ(hovercrafts.size(), 1U);
        mode->StartBattle();
        // The hovercraft's squad lands as the deployment lands it, and is wiped out: the defeat's pan begins.
        const UnitScheme scheme{.platform = "Minion"};
        // Goes through the callbacks that the deployment uses, since the unit must be made by the
        // battle and not by the enemy's own factory.
        UnitObject soldier = mode->GetCallbacks().CreateLandedUnitInCellIndex(scheme, {52, 60});
        ASSERT_TRUE(soldier);
        // The owner is set before the squad is reported as deployed, so that the battle counts the
        // soldier on the player's side.
        GetUnit(soldier)->SetOwner(std::string(battle_owners::kPlayer));
        auto* colours = soldier->GetComponent<zun::TeamColours>();
        EXPECT_FALSE(colours && colours->IsEnabled()) << "the squad keeps the player's own colours";
        // The callback gets the number of units still alive. With one soldier landed, his death
        // gives 1 - 0 = 1 loss.
        mode->GetCallbacks().UnitsDeployed({soldier}, hovercrafts[0], 1, [this, scheme](int, int current) {
            mode->SetLosses(1, scheme, 1 - current);
        });
        Destroy(soldier);
        // The battle already counts as ended here, yet its outcome is still open until the pan is
        // over.
        EXPECT_TRUE(mode->HasEnded());
        Frames(static_cast<int>(delay * kSecond));
        Destroy(Named("HQ"));
        Frames(5 * kSecond);
        ASSERT_TRUE(EndScreen());
        EXPECT_EQ(EndScreens(), 1);
        // At 0.5 seconds the headquarters falls before the screen is made and the defeat becomes a
        // victory; at 2.5 seconds the defeat stands and the victory hook stays silent.
        EXPECT_EQ(EndText(), delay < BattleMode::kPanTime ? "Victory!" : "Defeat!");
        EXPECT_EQ(victories, delay < BattleMode::kPanTime ? 1 : 0);
        EXPECT_EQ(EndScreen()->GetChild("LossesContainer")->GetChildren().size(), 1U) << "the squad's loss is shown";
        // The loss goes home with the hovercraft.
        auto production = GetUnit(hovercrafts[0])->GetService<Service_AttackUnitProduction>();
        // Two units were aboard and one was lost, which leaves one.
        EXPECT_EQ(production->GetCurrentUnitsQuantity(), 1);
        // MakeBattle refills this list only after it has built the new home base, so the old craft
        // are let go here first.
        hovercrafts.clear();
    }
}

TEST_F(BattleModeTest, LandedUnitsTakeTheModuleLevelsThatThePlayerHoldsAtHome) {
    // The enemy gets a tree of its own, so that the two levels set below do not overwrite each
    // other. Both are set before MakeBattle builds the bases.
    enemy_attributes = attributes->Clone();
    attributes->GetData("Modules")->GetData("YellowGun")->Set("Level", 3);
    enemy_attributes->GetData("Modules")->GetData("YellowGun")->Set("Level", 1);
    MakeBattle(kEnemyBase);
    // The scheme names no level for the gun, so the level found on the unit has to come from one
    // side's attributes.
    const UnitScheme scheme{.platform = "Minion", .modules = {{1, "YellowGun"}}};
    auto level = [](const UnitObject& unit) {
        return GetUnit(unit)->GetPlatform()->GetMountPoint(1).GetModule()->GetLevel();
    };
    UnitObject landed = mode->GetCallbacks().CreateLandedUnitInCellIndex(scheme, {52, 60});
    ASSERT_TRUE(landed);
    EXPECT_EQ(level(landed), std::optional<int>(3)) << "the player's upgrade counts in battle";
    // The same scheme made by the enemy's factory: only the way of making it differs, and the
    // level is 1 instead of 3.
    UnitObject defender = enemy_base->GetUnitFactory()->CreatePlatformWithModules(scheme);
    EXPECT_EQ(level(defender), std::optional<int>(1)) << "the defender's own units keep its levels";
}

// A random squad against every shipped base, each base with a seed of its own: each battle comes to its end screen
// within its time, with no error logged.
TEST_F(BattleModeTest, RandomSquadsAgainstEveryShippedBaseReachTheEnd) {
    const std::vector<std::string> platforms = {"Minion", "Wheeled", "Tracked", "Heavy", "Quadrocopter"};
    const std::vector<std::string> modules = {
        "YellowGun",    "MiniGun", "PurpleGun", "Laser", "Mortar", "TeslaCannon", "AimedMissileLauncher",
        "Flamethrower", "Tornado"};
    // A tally for the printed line only. Either result is accepted, as the test asks that a battle
    // ends and not who wins.
    std::map<std::string, int> outcomes;
    std::uint64_t seed = 0;
    Frames(1);
    // The baseline for the check at the end of each battle, taken before any base is made.
    const std::size_t objects_before = zun::Scene::CountLiveObjects();
    for (const std::string& path : app_->GetModelManager().ListModels("Bases/NPC")) {
        if (path == "Bases/NPC/HomeBase") continue;
        {
            // A seed of its own for each base.
            ++seed;
            SCOPED_TRACE(path + " seed " + std::to_string(seed));
            app_->GetRandom().Seed(seed);
            // The same generator that the game draws from. The order of the draws below therefore
            // belongs to the seed: moving or adding one gives every base a different battle.
            zun::Random& random = app_->GetRandom();
            std::string items;
            // Turns the shipped records back into item text, the form that MakeBattle takes.
            for (const zun::DataPtr& record :
                 zun::GetApplication().GetModelManager().GetModel(path)->GetData()->GetDataArray(Base::kUnitsElement))
                items += record->ToXml("Item");
            // Six aboard covers the largest squad drawn below.
            MakeBattle(items, /*aboard=*/6);
            ASSERT_EQ(hovercrafts.size(), 1U);
            mode->StartBattle();
            // Needed here only to tell which cells lie inside the zone, where a tap must not fall.
            std::shared_ptr<SpecialArea> zone = enemy_base->CreateSpecialArea();
            Grid& grid = *enemy_base->GetGridScript();
            std::vector<UnitObject> squad;
            const int count = static_cast<int>(random.Int(1, 6));
            const UnitScheme scheme{
                .platform =
                    platforms[static_cast<std::size_t>(random.Int(0, static_cast<std::int64_t>(platforms.size()) - 1))],
                .modules = {
                    {1,
                     modules[static_cast<std::size_t>(random.Int(0, static_cast<std::int64_t>(modules.size()) - 1))]}}};
            // A tap outside the zone, on land.
            std::optional<CellIndex> tapped;
            // Draws cells until one fits. After 2000 misses the cell stays empty and the assertion
            // below reports it, so a base without room cannot hang the test.
            for (int tries = 0; tries < 2000 && !tapped; ++tries) {
                const CellIndex cell{static_cast<int>(random.Int(5, 155)), static_cast<int>(random.Int(5, 155))};
                if (grid.IsCellEnabled(1, cell) && !zone->HasCellIndex(cell)) tapped = cell;
            }
            ASSERT_TRUE(tapped);
            // The platform is always set by the scheme above. If its size is unknown, the search
            // below takes a single cell.
            const std::optional<GridSize> size = GetUnitSize("Units/_Components/Platforms/" + *scheme.platform + "/1");
            for (int k = 0; k < count; ++k) {
                // Searched anew for each unit, after the one before has landed, so that the squad
                // does not share cells.
                std::optional<CellIndex> free = grid.GetFreeCellIndexForObjectWithSize(
                    {size ? size->i : 1, size ? size->j : 1}, *tapped, {}, false);
                // With no room left the battle goes on with the smaller squad.
                if (!free) break;
                UnitObject unit = mode->GetCallbacks().CreateLandedUnitInCellIndex(scheme, *free);
                GetUnit(unit)->SetOwner(std::string(battle_owners::kPlayer));
                squad.push_back(unit);
            }
            // The losses are not followed here, so the callback does nothing.
            mode->GetCallbacks().UnitsDeployed(squad, hovercrafts[0], 1, [](int, int) {});
            // At 0.05 seconds a frame, 5200 frames allow 260 seconds of game time; the loop stops
            // as soon as the end screen is there.
            for (int frame = 0; frame < 5200 && !EndScreen(); ++frame) app_->GetScene().Frame(0.05, nullptr);
            ASSERT_TRUE(EndScreen()) << "the battle ends within its time";
            // Read before the teardown, since the text is taken from the enemy base's screen.
            ++outcomes[EndText()];
            // The teardown has to let go of every strong pointer to the two bases and their units,
            // the fixture's own included. One left over would keep its objects alive and spoil the
            // count below.
            enemy_object->Detach();
            home_object->Detach();
            hovercrafts.clear();
            squad.clear();
            enemy_object.reset();
            home_object.reset();
            base_object.reset();
            recorder.reset();
            // These raw pointers would dangle once the bases are gone.
            base = enemy_base = home_base = nullptr;
            mode = nullptr;
            // Shots in flight and delayed deaths finish on their own: the objects of the battle all go.
            for (int frame = 0; frame < 300; ++frame) app_->GetScene().Frame(0.05, nullptr);
            // Compared with the count from before the first battle, so objects left by one base
            // also fail the check for those after it.
            EXPECT_EQ(zun::Scene::CountLiveObjects(), objects_before) << "nothing of the battle stays alive";
        }
    }
    // An outcome that never came up is printed as 0, because the lookup creates the missing entry.
    std::cout << "Victories: " << outcomes["Victory!"] << ", defeats: " << outcomes["Defeat!"] << "\n";
}

}  // namespace
}  // namespace game::testing
