// The shipped content read as the game reads it: every platform and module model and the level tables, holdings and
// texts behind them, checked against what the game's rules take for granted. The economy is walked for dead ends: each
// price must fit the storage that can be had before it, and each consumer the power that can be made.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "zun/Fixture.h"
#include "zun/data/DataStorage.h"
#include "zun/data/Model.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Application.h"
#include "zun/scene/Object.h"
#include "zun/scene/Sprite.h"

namespace game {
namespace {

// Both prefixes end in a slash because names are appended directly: a platform's model is this
// prefix, its name and its level, as in "Units/_Components/Platforms/Tower/3", while a module's
// model has no level part.
const std::string kPlatforms = "Units/_Components/Platforms/";
const std::string kModules = "Units/_Components/Modules/";
const std::vector<std::string> kLiquids{"RedLiquid", "GreenLiquid", "BlueLiquid"};
// The headquarters' own store of each liquid.
constexpr double kHQCapacity = 150;

// The hovercraft is not in this list, though it has a level table too; AllPlatforms adds it. A new
// building must be entered here, or the loops over all platforms pass it by.
const std::vector<std::string> kBuildings{
    "HQ",   "Engineer",   "Tower",        "HoverTower",  "PowerPlant",   "Factory",        "Workshop",
    "Mine", "StorageRed", "StorageGreen", "StorageBlue", "ExtractorRed", "ExtractorGreen", "ExtractorBlue"};
// The order counts: the list in Units/AttackUnitsPlatforms is compared with this one element by
// element. Each name here is also in kTroops, so the checks for troops apply to them as well.
const std::vector<std::string> kAttackPlatforms{"Minion", "Wheeled", "Tracked", "Heavy", "Quadrocopter"};
const std::vector<std::string> kTroops{"Minion", "Wheeled", "Tracked", "Heavy", "Quadrocopter", "Defensive", "Drone"};
const std::set<std::string> kFlyers{"Quadrocopter", "Drone"};
// A weapon added here also needs an entry in the table of roles further down, where the two sizes
// are compared. The split from kUtilities decides which modules must have ranges and a rate of
// fire.
const std::vector<std::string> kWeapons{
    "AimedMissileLauncher", "DoomLaser", "DroneSpawner", "ElectromagneticBomb", "Flamethrower", "Healer",  "Laser",
    "MicrowaveEmitter",     "MiniGun",   "Mortar",       "PurpleGun",           "TeslaCannon",  "Tornado", "YellowGun"};
const std::vector<std::string> kUtilities{"LocalRepair", "MovementBoost", "PowerShield", "Radar",
                                          "Ray",         "Stealth",       "Suicide"};

// Gives 14 buildings, the hovercraft and 7 troops, 22 names in all. The Jeep and the wrecks are
// left out on purpose of these lists and are named singly in the tests that need them.
std::vector<std::string> AllPlatforms() {
    std::vector<std::string> names = kBuildings;
    names.push_back("Hovercraft");
    names.insert(names.end(), kTroops.begin(), kTroops.end());
    return names;
}

// Weapons come first, then utilities, each name once. Tests that need only one of the two groups
// look the name up in its list again.
std::vector<std::string> AllModules() {
    std::vector<std::string> names = kWeapons;
    names.insert(names.end(), kUtilities.begin(), kUtilities.end());
    return names;
}

// Levels count from 1 while the lists of records count from 0, so callers pass index + 1: the
// record at index 0 is "Level_1".
std::string LevelKey(int level) {
    return "Level_" + std::to_string(level);
}

// The amount of one resource in a cost storage ("ConstructionCost", "UpgradeCost"), 0 when it names none.
double Amount(const zun::DataStorage& level, std::string_view cost, std::string_view resource) {
    // A cost that is absent counts as free here, so a price check passes on it. That the costs are
    // present is checked apart, in the tests of the level tables.
    zun::DataPtr storage = level.GetData(cost);
    if (!storage) return 0;
    double sum = 0;
    // Several records may name the same resource and are added up: 30 and 20 of BlueLiquid make
    // 50.
    for (const zun::DataPtr& record : storage->GetDataArray("Records")) {
        if (record->Get("ResourceName") == resource) sum += record->GetFloat("Value");
    }
    return sum;
}

// The fixture gives every test its own model manager and log catcher, so neither loaded models nor
// logged errors pass from one test to the next. Its helpers return null or an empty list when
// something is absent, which lets lookups be chained; the test that dereferences a result has to
// assert it first.
class ContentTest : public ::testing::Test {
public:
    ContentTest() : models_(Folders()) {}

    // Static, because the constructor calls it before the members exist and the tests that start
    // an Application need the same assets folder. The assets are looked for beside the program
    // through Linux's /proc/self/exe, and in the working directory when that link can't be read.
    // The data folder is relative in both cases, so the tests must run from the folder that holds
    // it.
    static zun::ModelManager::Folders Folders() {
        std::error_code error;
        std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        std::filesystem::path assets = error ? "assets" : program.parent_path() / "assets";
        return {.data = "data", .assets = assets.string()};
    }

    zun::DataPtr Data(const std::string& path) {
        zun::ModelPtr model = models_.GetModel(path);
        return model ? model->GetData() : nullptr;
    }
    // Walks from the model to the element to the named table and gives null as soon as one step is
    // absent, so one check by the caller covers all three.
    zun::DataPtr Table(const std::string& model, const std::string& element, const std::string& name) {
        zun::DataPtr table = Data(model);
        zun::DataPtr part = table ? table->GetData(element) : nullptr;
        return part ? part->GetData(name) : nullptr;
    }
    zun::DataPtr PlatformTable(const std::string& name) {
        return Table("Units/PlatformLevelData", "PlatformLevels", name);
    }
    zun::DataPtr ModuleTable(const std::string& name) { return Table("Units/ModuleLevelData", "ModuleLevels", name); }
    // The level records Level_1 to Level_<MaxUpgradeLevel>, which must all be there.
    std::vector<zun::DataPtr> Levels(const zun::DataPtr& table) {
        // The position in the result is the level less one. The list is empty when the table is
        // null or when a level is absent, never shortened to the levels before the gap.
        std::vector<zun::DataPtr> levels;
        if (!table) return levels;
        const std::int64_t top = table->GetInt("MaxUpgradeLevel");
        for (int level = 1; level <= top; ++level) {
            zun::DataPtr record = table->GetData(LevelKey(level));
            // An ASSERT can't stand in a function that returns a value, so the failure is recorded
            // here and an empty list is returned by hand.
            EXPECT_NE(record, nullptr) << LevelKey(level) << " is missing";
            if (!record) return {};
            levels.push_back(record);
        }
        // Only the next number is looked up: with a maximum of 5, Level_6 must be absent.
        EXPECT_FALSE(table->HasData(LevelKey(static_cast<int>(top) + 1))) << "a level above MaxUpgradeLevel";
        return levels;
    }
    // Components are keyed by their full type name, so callers pass just the last part, such as
    // "Sprite". Null data is accepted, which allows Component(Data(path), ...) without a check in
    // between.
    zun::DataPtr Component(const zun::DataPtr& data, const std::string& type) {
        zun::DataPtr components = data ? data->GetData("Components") : nullptr;
        return components ? components->GetData("Zun::Components::" + type) : nullptr;
    }
    // Tells whether the parent lists the path among its children, which is more than the model
    // being there: a model that no parent lists isn't found here. The entries are full paths, so
    // the whole path is compared.
    bool HasChild(const std::string& path) {
        const std::size_t slash = path.rfind('/');
        zun::DataPtr parent = Data(path.substr(0, slash));
        if (!parent) return false;
        for (const std::string& child : parent->GetValueArray("Children")) {
            if (child == path) return true;
        }
        return false;
    }
    // What a level of a platform holds at least of a liquid: the headquarters' store and one storage of that level.
    double StorableAt(const std::string& liquid, int level) {
        // Cuts the ending off to find the storage of the same colour: "RedLiquid" gives "Red" and
        // so the table "StorageRed".
        const std::string colour = liquid.substr(0, liquid.size() - std::string("Liquid").size());
        std::vector<zun::DataPtr> storage = Levels(PlatformTable("Storage" + colour));
        if (storage.empty()) return kHQCapacity;
        // A level above the storage's highest uses the highest: with 5 storage levels, level 7
        // reads index 4. The level must be at least 1, since the subtraction is unsigned and 0
        // would wrap round.
        const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(level), storage.size()) - 1;
        return kHQCapacity + storage[index]->GetFloat("Capacity");
    }

    // Declared ahead of the model manager, so it is built before it and destroyed after it, and is
    // there for as long as models can be read.
    zun::testing::LogCatcher log_;
    zun::ModelManager models_;
};

TEST_F(ContentTest, EveryPlatformHasItsLevelsAndTheKeysTheRulesRead) {
    // Worked out once before the loop, because the unit sizes of other platforms are compared with
    // it. The smallest capacity over all hovercraft levels counts, so a unit must fit on the
    // weakest hovercraft as well.
    const double least_capacity = [&] {
        double least = 1e9;
        for (const zun::DataPtr& level : Levels(PlatformTable("Hovercraft"))) {
            least = std::min(least, level->GetFloat("Capacity"));
        }
        return least;
    }();
    EXPECT_GT(least_capacity, 0);
    for (const std::string& name : AllPlatforms()) {
        SCOPED_TRACE(name);
        zun::DataPtr table = PlatformTable(name);
        // ASSERT and not EXPECT, as the lines below dereference the table. It ends the whole test
        // at the first platform without one, and the trace names that platform.
        ASSERT_NE(table, nullptr) << "no level table";
        EXPECT_GE(table->GetInt("MaxUpgradeLevel"), 1);
        std::vector<zun::DataPtr> levels = Levels(table);
        ASSERT_FALSE(levels.empty());
        // The running values start where the first level can't fail against them: -1 lies below a
        // count of 0 mount points, and 1e9 lies above a unit's size. Each level then replaces
        // them, so every level is compared with the one before.
        std::int64_t mount_points = -1;
        double unit_size = 1e9;
        int consumers = 0;
        for (std::size_t index = 0; index < levels.size(); ++index) {
            const zun::DataStorage& level = *levels[index];
            SCOPED_TRACE(LevelKey(static_cast<int>(index) + 1));
            // Both costs are needed on every level, the first included, and each must hold its
            // list of records.
            for (const char* cost : {"ConstructionCost", "UpgradeCost"}) {
                zun::DataPtr storage = level.GetData(cost);
                ASSERT_NE(storage, nullptr) << cost;
                EXPECT_TRUE(storage->HasArray("Records")) << cost;
            }
            EXPECT_GT(level.GetInt("ConstructionDuration"), 0);
            EXPECT_GT(level.GetInt("UpgradingDuration"), 0);
            if (name == "Hovercraft") {
                EXPECT_FALSE(level.Has("HP")) << "a hovercraft has no health bar";
                EXPECT_GT(level.GetInt("Capacity"), 0);
            } else {
                // Damage is taken off one value and the other is the full bar, so a level needs
                // both above zero.
                EXPECT_GT(level.GetFloat("HP"), 0);
                EXPECT_GT(level.GetFloat("MaxHP"), 0);
            }
            ASSERT_TRUE(level.HasValue("MountPoints"));
            const std::int64_t points = level.GetInt("MountPoints");
            EXPECT_TRUE(points >= 0 && points <= 4) << points;
            EXPECT_GE(points, mount_points) << "mount points never fall with a level";
            mount_points = points;
            consumers += level.HasValue("ConsumedPower") ? 1 : 0;
            // The drone counts as a troop but is exempt here and has its own rule below.
            const bool troop = std::find(kTroops.begin(), kTroops.end(), name) != kTroops.end();
            if (troop && name != "Drone") {
                EXPECT_GT(level.GetFloat("MovementSpeed"), 0) << "troops move";
            }
            if (name == "Drone") {
                EXPECT_FALSE(level.Has("MovementSpeed")) << "a drone flies by itself";
            }
            // Sizes matter only for platforms that are shipped by hovercraft, so the remaining
            // troops, Defensive and Drone, need no UnitSize.
            if (std::find(kAttackPlatforms.begin(), kAttackPlatforms.end(), name) != kAttackPlatforms.end()) {
                const double size = level.GetFloat("UnitSize");
                EXPECT_GT(size, 0);
                EXPECT_LE(size, unit_size) << "a unit's size never rises";
                EXPECT_LE(size, least_capacity) << "it fits on every hovercraft";
                unit_size = size;
                // The quantity belongs to the level that is reached by upgrading, so the first
                // level, which nothing upgrades to, is exempt.
                if (index > 0) {
                    EXPECT_GE(level.GetInt("RequiredQuantityToUpgrade"), 1);
                }
            }
        }
        // The count must be 0 or the number of levels: with 5 levels, 3 that name ConsumedPower
        // would make the platform change between consumer and non-consumer as it grows.
        EXPECT_TRUE(consumers == 0 || consumers == static_cast<int>(levels.size())) << "ConsumedPower on all or none";
    }
}

TEST_F(ContentTest, BuildingsCarryTheirOwnKeys) {
    struct Case {
        std::string name;
        std::vector<std::string> keys;
    };
    // These are the keys that just one kind of building needs; the ones common to all platforms
    // are checked in the test above. Every level must have each of them above zero.
    const std::vector<Case> cases{
        {"HQ", {"ProducedPower", "IslandsLimit"}},
        {"PowerPlant", {"ProducedPower"}},
        {"StorageRed", {"Capacity"}},
        {"StorageGreen", {"Capacity"}},
        {"StorageBlue", {"Capacity"}},
        {"ExtractorRed", {"Capacity", "MiningSpeed"}},
        {"ExtractorGreen", {"Capacity", "MiningSpeed"}},
        {"ExtractorBlue", {"Capacity", "MiningSpeed"}},
        {"Factory", {"UnitsPerProductionCycle"}},
        {"Mine", {"Damage", "DamageRadius"}},
    };
    for (const Case& test : cases) {
        for (const zun::DataPtr& level : Levels(PlatformTable(test.name))) {
            for (const std::string& key : test.keys) {
                EXPECT_GT(level->GetFloat(key), 0) << test.name << " " << key;
            }
        }
    }
    for (const zun::DataPtr& level : Levels(PlatformTable("HQ"))) {
        const double limit = level->GetFloat("IslandsLimit");
        // Comparing with the floor rejects a fraction such as 2.5, which would still pass the
        // range below.
        EXPECT_EQ(limit, std::floor(limit));
        EXPECT_TRUE(limit >= 2 && limit <= 6) << limit;
    }
    for (const zun::DataPtr& level : Levels(PlatformTable("Factory")))
        EXPECT_EQ(level->GetInt("UnitsPerProductionCycle"), 1);
    for (const zun::DataPtr& level : Levels(PlatformTable("Mine"))) {
        // The damage is compared within the same level, so raising a mine's health in the table
        // means raising its damage too.
        EXPECT_GE(level->GetFloat("Damage"), level->GetFloat("HP")) << "a mine takes at least its own health";
        EXPECT_GE(level->GetFloat("DamageRadius"), 1);
    }
    // The loop variable is a std::string so that "Extractor" + colour joins two texts; with a
    // plain char pointer the sum wouldn't compile.
    for (const std::string colour : {"Red", "Green", "Blue"}) {
        zun::DataPtr table = PlatformTable("Extractor" + colour);
        ASSERT_NE(table, nullptr);
        // All three colours are measured against blue, so a level added to one extractor has to be
        // added to the others.
        EXPECT_EQ(table->GetInt("MaxUpgradeLevel"), PlatformTable("ExtractorBlue")->GetInt("MaxUpgradeLevel"))
            << "a rolled island carries its extractor's level across colours";
        zun::DataPtr requirement = table->GetData("ConstructionRequirement");
        ASSERT_NE(requirement, nullptr) << colour;
        EXPECT_EQ(requirement->Get("Type"), "WorldSpaceObjectSelect");
        // Exactly one candidate is allowed, the deposit of the extractor's own colour: "Red" asks
        // for "RedResource".
        std::vector<zun::DataPtr> candidates = requirement->GetDataArray("SelectCandidates");
        ASSERT_EQ(candidates.size(), 1u);
        EXPECT_EQ(candidates[0]->Get("UnitName"), colour + "Resource");
    }
    // The default of 99 makes an absent limit fail, so the hovercraft must state one. For the
    // engineer below the default is 1, so there an absent limit passes.
    EXPECT_LE(PlatformTable("Hovercraft")->GetInt("QuantityLimit", 99), 4);
    zun::DataPtr engineer = PlatformTable("Engineer");
    EXPECT_GE(engineer->GetInt("QuantityLimit", 1), 1);
    EXPECT_FALSE(engineer->Has("ConstructionRequirement"));
    EXPECT_FALSE(Levels(engineer)[0]->Has("ConsumedPower")) << "the engineer's card is never grey";
    // These tables grow in pairs: a level added to Factory needs one in Defensive, and a level
    // added to DroneSpawner needs one in Drone. The counts are compared, not the contents.
    EXPECT_EQ(Levels(PlatformTable("Defensive")).size(), Levels(PlatformTable("Factory")).size());
    EXPECT_EQ(Levels(PlatformTable("Drone")).size(), Levels(ModuleTable("DroneSpawner")).size());
    EXPECT_GE(Levels(PlatformTable("Minion"))[0]->GetInt("MountPoints"), 1);
    // First levels with a fixed number of mount points are checked by equality, as opposed to the
    // minion above, which may have more than one.
    EXPECT_EQ(Levels(PlatformTable("Wheeled"))[0]->GetInt("MountPoints"), 2);
    EXPECT_EQ(Levels(PlatformTable("Defensive"))[0]->GetInt("MountPoints"), 1);
    EXPECT_EQ(Levels(PlatformTable("Drone"))[0]->GetInt("MountPoints"), 1);
    // The benchmark's light car carries two guns.
    ASSERT_NE(PlatformTable("Jeep"), nullptr);
    EXPECT_EQ(Levels(PlatformTable("Jeep"))[0]->GetInt("MountPoints"), 2);
}

TEST_F(ContentTest, EveryModuleHasItsLevelsAndSaneWeaponNumbers) {
    for (const std::string& name : AllModules()) {
        SCOPED_TRACE(name);
        std::vector<zun::DataPtr> levels = Levels(ModuleTable(name));
        ASSERT_FALSE(levels.empty()) << "no level table";
        // Utilities skip the checks of turning speed, clip and range, so a module moved between
        // the two lists is held to other rules.
        const bool weapon = std::find(kWeapons.begin(), kWeapons.end(), name) != kWeapons.end();
        for (std::size_t index = 0; index < levels.size(); ++index) {
            const zun::DataStorage& level = *levels[index];
            SCOPED_TRACE(LevelKey(static_cast<int>(index) + 1));
            // Utilities need the key as well, though only a weapon's value is measured.
            ASSERT_TRUE(level.HasValue("RotateSpeed"));
            // The aim is checked again after a second: a slower turn misses moving targets.
            if (weapon) {
                // Half a turn a second is the least. The 1e-9 forgives the last digits of a number
                // written as text, not a coarse rounding: 3.14159 is 2.7e-6 short of π and fails.
                EXPECT_GE(level.GetFloat("RotateSpeed"), M_PI - 1e-9);
            }
            EXPECT_TRUE(level.HasData("ConstructionCost"));
            EXPECT_GT(level.GetInt("ConstructionDuration"), 0);
            // What an upgrade asks is stored at the level it leads to, so the checks start with
            // the second record.
            if (index > 0) {
                EXPECT_GE(level.GetInt("RequiredQuantityToUpgrade"), 1);
                ASSERT_TRUE(level.HasData("UpgradeCost"));
                EXPECT_TRUE(level.GetData("UpgradeCost")->HasArray("Records"));
            }
            // These two weapons have no clip: one works by its charging time, the other by a
            // lasting beam, so neither needs a rate or a reload time.
            if (weapon && name != "DoomLaser" && name != "MicrowaveEmitter") {
                EXPECT_GT(level.GetFloat("RateOfFire"), 0);
                EXPECT_GT(level.GetFloat("ClipReloadTime"), 0);
                // Weapons store the size of their clip under one of two keys. ClipSize wins when
                // it is there, and with neither of them the level must still show a BulletsCount
                // above zero.
                EXPECT_GT(level.GetFloat(level.Has("ClipSize") ? "ClipSize" : "BulletsCount"), 0);
            }
            if (weapon) {
                EXPECT_GE(level.GetFloat("MinRange"), 0);
                // Strictly greater, so that there is some distance at which the weapon can fire.
                EXPECT_GT(level.GetFloat("MaxRange"), level.GetFloat("MinRange"));
            }
            // Not every module does damage, so the check runs only when one of the keys is there,
            // and Damage goes before MaxDamage.
            if (level.Has("Damage") || level.Has("MaxDamage")) {
                EXPECT_GT(level.GetFloat(level.Has("Damage") ? "Damage" : "MaxDamage"), 0);
            }
            if (name == "DroneSpawner") {
                for (const char* key : {"RateOfFire", "BulletsCount", "ClipReloadTime"}) {
                    // A fraction would be lost on reading, so 1.5 in the table is a mistake even
                    // though it is a valid number.
                    EXPECT_EQ(level.GetFloat(key), std::floor(level.GetFloat(key))) << key << " is read whole";
                }
                EXPECT_GE(level.GetFloat("RateOfFire"), 1);
            }
            if (name == "Mortar" || name == "ElectromagneticBomb") {
                // The arc reaches v² / 20; the mortar scatters by up to 142 and a mount sits up to 60 off the unit.
                const double velocity = level.GetFloat("BulletVelocity");
                // For a MaxRange of 600 the arc must reach 600 + 142 + 60 = 802: a velocity of 127
                // reaches 806 and passes, while 126 reaches 794 and fails. Raising the range of
                // either weapon may therefore mean raising its velocity.
                EXPECT_GE(velocity * velocity / 20, level.GetFloat("MaxRange") + 142 + 60);
            }
            if (name == "Flamethrower") {
                // Unlike the other weapons, for which 0 is allowed, this one needs a real minimum
                // range.
                EXPECT_GT(level.GetFloat("MinRange"), 0);
                // The radius has to grow with the range: a MaxRange of 250 needs at least 10.
                EXPECT_GE(level.GetFloat("DamageRadius"), level.GetFloat("MaxRange") / 25);
            }
            if (name == "DoomLaser") {
                EXPECT_GT(level.GetFloat("TimeToCharge"), 0);
            }
            if (name == "Ray") {
                EXPECT_GE(level.GetFloat("FiringDuration"), 0.5);
            }
            if (name == "PowerShield") {
                EXPECT_GT(level.GetFloat("MaxHP"), 0);
            }
            if (name == "MiniGun") {
                // The drones' gun has to fire at any distance up to its range, so its minimum is
                // exactly 0.
                EXPECT_EQ(level.GetFloat("MinRange"), 0);
                EXPECT_GE(level.GetFloat("MaxRange"), 250);
            }
        }
    }
    zun::DataPtr abilities = Data("Units/AbilityData");
    ASSERT_NE(abilities, nullptr);
    for (const char* name : {"Ray", "Stealth"}) {
        // The group is looked up twice so that its absence gives null, which the assertion reports
        // by the ability's name, and not a crash.
        zun::DataPtr ability =
            abilities->GetData("Abilities") ? abilities->GetData("Abilities")->GetData(name) : nullptr;
        ASSERT_NE(ability, nullptr) << name;
        const double cooldown = ability->GetFloat("Cooldown");
        EXPECT_GT(cooldown, 0);
        EXPECT_EQ(cooldown, std::floor(cooldown));
    }
}

// What a weapon's levels buy: each grows one part of its fire far more than the others, so that no weapon is only a
// dearer copy of another. The parts are the hit (damage, or healing), the reach and the rate of fire over a clip.
TEST_F(ContentTest, EveryWeaponsLevelsGrowAPartOfItsOwn) {
    enum class Part { Damage, Range, Rate };
    // Each weapon has exactly one role, and the numbers of its table must bear it out. Changing a
    // level's damage, range or timing can break the balance here even when every single number is
    // valid.
    const std::map<std::string, Part> roles{{"PurpleGun", Part::Damage},       {"Flamethrower", Part::Damage},
                                            {"DoomLaser", Part::Damage},       {"Mortar", Part::Damage},
                                            {"Healer", Part::Damage},          {"Laser", Part::Range},
                                            {"Tornado", Part::Range},          {"AimedMissileLauncher", Part::Range},
                                            {"MicrowaveEmitter", Part::Range}, {"YellowGun", Part::Rate},
                                            {"MiniGun", Part::Rate},           {"TeslaCannon", Part::Rate},
                                            {"DroneSpawner", Part::Rate},      {"ElectromagneticBomb", Part::Rate}};
    // A weapon that is in the list but has no role would go unchecked, as the loop runs over the
    // roles; the sizes give it away.
    EXPECT_EQ(roles.size(), kWeapons.size());
    // Takes the first key that the level has. A weapon with none of them counts as 1.0 at every
    // level, so its gain is 1 and this part never competes with its role.
    auto hit = [](const zun::DataStorage& level) {
        for (const char* key : {"Damage", "MaxDamage", "HealingPoints"}) {
            if (level.Has(key)) return level.GetFloat(key);
        }
        return 1.0;
    };
    // Shots a second over a whole clip; a doom laser fires once per charge, a microwave beam holds.
    auto rate = [](const zun::DataStorage& level) {
        // Charging for 4 seconds gives 0.25 shots a second, so a shorter charge counts as a higher
        // rate.
        if (level.Has("TimeToCharge")) return 1 / level.GetFloat("TimeToCharge");
        if (!level.Has("RateOfFire")) return 1.0;
        const double shots = level.GetFloat(level.Has("ClipSize") ? "ClipSize" : "BulletsCount", 1);
        // RateOfFire is used as the seconds between shots, so a smaller number is the faster
        // weapon. Ten shots 0.2 seconds apart with a reload of 2 seconds give 10 / (10 * 0.2 + 2)
        // = 2.5 shots a second.
        return shots / (shots * level.GetFloat("RateOfFire") + level.GetFloat("ClipReloadTime"));
    };
    for (const auto& [name, role] : roles) {
        SCOPED_TRACE(name);
        std::vector<zun::DataPtr> levels = Levels(ModuleTable(name));
        ASSERT_GE(levels.size(), 2u);
        const zun::DataStorage& first = *levels.front();
        const zun::DataStorage& top = *levels.back();
        // Each gain is the top level divided by the first: damage from 10 to 20 is a gain of 2.
        // Levels in between aren't looked at, so a dip on the way up wouldn't show here.
        const std::map<Part, double> gain{{Part::Damage, hit(top) / hit(first)},
                                          {Part::Range, top.GetFloat("MaxRange") / first.GetFloat("MaxRange")},
                                          {Part::Rate, rate(top) / rate(first)}};
        for (const auto& [part, grown] : gain) {
            EXPECT_GE(grown, 1) << "an upgrade never takes away";
            if (part != role) {
                // The lead must be more than 0.1: with a role's gain of 1.5, a second part that
                // grows to 1.35 passes and one that grows to 1.45 fails.
                EXPECT_GT(gain.at(role), grown + 0.1) << "its own part grows the most";
            }
        }
        EXPECT_GE(gain.at(role), 1.3) << "an upgrade is worth its price";
    }
}

// Each price fits what can be stored when it is asked: a first building with the headquarters alone, a level n with
// a storage of level n, a storage's own upgrade with its level before. Every consumer fits the headquarters' power
// and one power plant of its level; and a red or green supply starts on blue alone.
TEST_F(ContentTest, TheEconomyHasNoDeadEnd) {
    for (const std::string& name : AllPlatforms()) {
        std::vector<zun::DataPtr> levels = Levels(PlatformTable(name));
        // rfind with position 0 matches only at the start of the name, so this means "begins with
        // Storage".
        const bool storage = name.rfind("Storage", 0) == 0;
        for (std::size_t index = 0; index < levels.size(); ++index) {
            const int level = static_cast<int>(index) + 1;
            SCOPED_TRACE(name + " " + LevelKey(level));
            for (const std::string& liquid : kLiquids) {
                if (level == 1) {
                    // The first building of a kind must be payable from the headquarters' store
                    // alone, since StorableAt counts a storage building that the player may not
                    // have yet.
                    EXPECT_LE(Amount(*levels[0], "ConstructionCost", liquid), kHQCapacity) << liquid;
                }
                // A storage can't count on the room that its own upgrade will bring. For
                // StorageRed at level 3 that is 150 and the Capacity of level 2, while a Factory
                // at level 3 may count on a storage of level 3.
                const double room =
                    storage ? (level == 1 ? kHQCapacity : StorableAt(liquid, level - 1)) : StorableAt(liquid, level);
                EXPECT_LE(Amount(*levels[index], "UpgradeCost", liquid), room) << liquid;
                // Building at a higher level straight away is measured with a storage of that same
                // level, for storages too.
                EXPECT_LE(Amount(*levels[index], "ConstructionCost", liquid), StorableAt(liquid, level)) << liquid;
            }
            // The headquarters is taken at its first level, the worst case, and the plant at the
            // consumer's level. The index stops at 4, so a platform above level 5 is still
            // measured against the plant's fifth level.
            const double power =
                Levels(PlatformTable("HQ"))[0]->GetFloat("ProducedPower") +
                Levels(PlatformTable("PowerPlant"))[std::min<std::size_t>(index, 4)]->GetFloat("ProducedPower");
            EXPECT_LE(levels[index]->GetFloat("ConsumedPower"), power);
        }
    }
    // Green is found by luck: nothing's first level asks for it, and the tutorials' buildings are paid in blue alone.
    for (const std::string& name : AllPlatforms()) {
        // Only the first level is free of green; higher levels may ask for it within the room
        // checked above.
        EXPECT_EQ(Amount(*Levels(PlatformTable(name))[0], "ConstructionCost", "GreenLiquid"), 0) << name;
    }
    for (const std::string& name : AllModules()) {
        EXPECT_EQ(Amount(*Levels(ModuleTable(name))[0], "ConstructionCost", "GreenLiquid"), 0) << name;
    }
    // These two are held to a stricter rule than the rest: with green ruled out above and red
    // ruled out here, blue is the one liquid left.
    for (const char* name : {"ExtractorBlue", "Engineer"}) {
        EXPECT_EQ(Amount(*Levels(PlatformTable(name))[0], "ConstructionCost", "RedLiquid"), 0) << name;
    }
    // First buildings take seconds; each upgrade takes longer than the one before, the last ones hours.
    for (const std::string& name : AllPlatforms()) {
        SCOPED_TRACE(name);
        std::vector<zun::DataPtr> levels = Levels(PlatformTable(name));
        ASSERT_FALSE(levels.empty());
        // Durations are in seconds, so a first building is done within a minute and a half.
        EXPECT_LE(levels[0]->GetInt("ConstructionDuration"), 90);
        // Starts with the second level, as each duration is compared with the one before. Equal
        // durations fail too.
        for (std::size_t index = 1; index < levels.size(); ++index) {
            EXPECT_GT(levels[index]->GetInt("UpgradingDuration"), levels[index - 1]->GetInt("UpgradingDuration"))
                << LevelKey(static_cast<int>(index) + 1);
        }
        if (levels.size() >= 5) {
            // 3600 seconds are one hour; tables with fewer than 5 levels are exempt.
            EXPECT_GE(levels.back()->GetInt("UpgradingDuration"), 3600);
        }
    }
    for (const std::string colour : {"Red", "Green"}) {
        for (const std::string kind : {"Storage", "Extractor"}) {
            // The pointer is copied out of the list, which is gone at the end of this line; a
            // reference to the element would be left dangling.
            zun::DataPtr first = Levels(PlatformTable(kind + colour))[0];
            EXPECT_EQ(
                Amount(*first, "ConstructionCost", "RedLiquid") + Amount(*first, "ConstructionCost", "GreenLiquid"), 0)
                << kind << colour << " is paid in blue, before any of its liquid is mined";
        }
    }
    for (const std::string& name : AllModules()) {
        std::vector<zun::DataPtr> levels = Levels(ModuleTable(name));
        for (std::size_t index = 1; index < levels.size(); ++index) {
            for (const std::string& liquid : kLiquids) {
                // Modules have no storage of their own kind, so an upgrade to level n is measured
                // with a storage of level n and needs no exception like the one for platforms.
                EXPECT_LE(Amount(*levels[index], "UpgradeCost", liquid),
                          StorableAt(liquid, static_cast<int>(index) + 1))
                    << name << " " << LevelKey(static_cast<int>(index) + 1) << " " << liquid;
            }
        }
        for (std::size_t index = 0; index < levels.size(); ++index) {
            for (const std::string& liquid : kLiquids) {
                // A module of the first level has to be mountable with the headquarters' store
                // alone, as for a first building; a higher one may count on a storage of its
                // level.
                EXPECT_LE(Amount(*levels[index], "ConstructionCost", liquid),
                          index == 0 ? kHQCapacity : StorableAt(liquid, static_cast<int>(index) + 1))
                    << name << " " << LevelKey(static_cast<int>(index) + 1) << " " << liquid << " to mount";
            }
        }
    }
}

TEST_F(ContentTest, ANewPlayerCanPlayTheTutorials) {
    zun::DataPtr player = Data("PlayerAttributes");
    ASSERT_NE(player, nullptr);
    zun::DataPtr resources = player->GetData("Resources");
    ASSERT_NE(resources, nullptr);
    // The keys are compared as a set, so their order is free, but a counter too many fails just
    // like one too few.
    const std::vector<std::string> counters = resources->GetDataKeys();
    EXPECT_EQ(std::set<std::string>(counters.begin(), counters.end()),
              (std::set<std::string>{"Gem", "RedLiquid", "GreenLiquid", "BlueLiquid", "BattleScore"}));
    auto value = [&](const char* name) { return resources->GetData(name)->GetFloat("Value"); };
    const zun::DataPtr extractor = Levels(PlatformTable("ExtractorBlue"))[0];
    const zun::DataPtr engineer = Levels(PlatformTable("Engineer"))[0];
    for (const std::string& liquid : kLiquids) {
        EXPECT_LE(value(liquid.c_str()), kHQCapacity) << liquid << " is cut to the headquarters' store";
        // A restart of the tutorial before the deposit is chosen charges the extractor again.
        EXPECT_GE(value(liquid.c_str()),
                  2 * Amount(*extractor, "ConstructionCost", liquid) + Amount(*engineer, "ConstructionCost", liquid))
            << liquid;
    }
    // Both ends are fixed, so a change to the starting gems has to stay within 200 to 300.
    EXPECT_GE(value("Gem"), 200);
    EXPECT_LE(value("Gem"), 300);
    // Above the largest charge of a lost ranked battle, so that the first loot is not cut away.
    EXPECT_GT(value("BattleScore"), 40);

    const zun::DataPtr hq = Levels(PlatformTable("HQ"))[0];
    // The first extractor has to run on the headquarters alone, since a new player has no power
    // plant.
    EXPECT_GE(hq->GetFloat("ProducedPower"), extractor->GetFloat("ConsumedPower"));
    // One island is there from the start, so a limit of 2 leaves room for the one the tutorial
    // rolls.
    EXPECT_GE(hq->GetFloat("IslandsLimit"), 2);

    zun::DataPtr attack = player->GetData("AttackPlatforms");
    ASSERT_NE(attack, nullptr);
    for (const std::string& name : kAttackPlatforms) {
        zun::DataPtr record = attack->GetData(name);
        ASSERT_NE(record, nullptr) << name;
        EXPECT_EQ(record->GetInt("Level"), 1) << name;
        EXPECT_TRUE(record->GetBool("Unlocked")) << name << ": no rule unlocks an attack platform";
        // The counter must be written down, even when nothing has been collected yet.
        EXPECT_TRUE(record->HasValue("Collected")) << name;
    }
    std::vector<std::string> listed = Data("Units/AttackUnitsPlatforms")->GetValueArray("Platforms");
    // Compared as a list: the same names in another order fail.
    EXPECT_EQ(listed, kAttackPlatforms);

    zun::DataPtr modules = player->GetData("Modules");
    ASSERT_NE(modules, nullptr);
    int unlocked = 0;
    for (const std::string& name : AllModules()) {
        zun::DataPtr record = modules->GetData(name);
        ASSERT_NE(record, nullptr) << name;
        EXPECT_EQ(record->GetInt("Level"), 1) << name;
        EXPECT_TRUE(record->HasValue("Collected")) << name;
        // The one module that must not have the key at all, not even set to false; the continue
        // skips the check below that asks for it.
        if (name == "MiniGun") {
            EXPECT_FALSE(record->Has("Unlocked")) << "the drones' gun stays out of chests";
            continue;
        }
        EXPECT_TRUE(record->HasValue("Unlocked")) << name;
        // MovementBoost is left out of the count because it must be unlocked anyway, as checked
        // below. The minimum of 1 therefore means another module that the player can use from the
        // start.
        if (record->GetBool("Unlocked") && name != "MovementBoost") ++unlocked;
    }
    EXPECT_TRUE(modules->GetData("MovementBoost")->GetBool("Unlocked")) << "no rule unlocks it";
    EXPECT_GE(unlocked, 1);
    EXPECT_TRUE(player->HasData("Shelve"));
    // A list with the single entry "-1", compared as text.
    EXPECT_EQ(player->GetValueArray("DailyReward"), std::vector<std::string>{"-1"});

    zun::DataPtr enemy = Data("EnemyAttributes");
    ASSERT_NE(enemy, nullptr);
    for (const char* holding : {"Resources", "AttackPlatforms", "Modules", "Shelve"}) {
        EXPECT_TRUE(enemy->HasData(holding)) << holding;
    }
    for (const std::string& name : AllModules()) {
        // Each module is needed for the enemy too, at level 1 or higher; unlike the player's
        // records, these aren't tied to level 1.
        zun::DataPtr record = enemy->GetData("Modules") ? enemy->GetData("Modules")->GetData(name) : nullptr;
        ASSERT_NE(record, nullptr) << name;
        EXPECT_GE(record->GetInt("Level"), 1) << name;
    }

    zun::DataPtr tutorial = Data("TutorialProgress");
    ASSERT_NE(tutorial, nullptr);
    // A new player plays the tutorials, in the chain below as the tutorials need it.
    EXPECT_FALSE(tutorial->GetBool("SkipAll", false));
    // Pairs of a tutorial's Id and the name of its one step. The order is part of the check, since
    // the records are compared by position.
    const std::vector<std::pair<std::string, std::string>> steps{{"GameStart", "AttackTutorialBase1"},
                                                                 {"ExtractorConstruction", "ExtractorBuildStarted"},
                                                                 {"IslandRolling", "IslandRolled"},
                                                                 {"LabConstruction", "LabBuilt"},
                                                                 {"FinalTutorial", "FinishedGoodbye"}};
    std::vector<zun::DataPtr> tutorials = tutorial->GetDataArray("Tutorials");
    ASSERT_EQ(tutorials.size(), steps.size());
    for (std::size_t index = 0; index < steps.size(); ++index) {
        EXPECT_EQ(tutorials[index]->Get("Id"), steps[index].first);
        // Only the last two, LabConstruction and FinalTutorial, must have this key; on the first
        // three it must be absent.
        EXPECT_EQ(tutorials[index]->Has("TriggerDependent"), index >= 3) << steps[index].first;
        std::vector<zun::DataPtr> own = tutorials[index]->GetDataArray("Steps");
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(own[0]->Get("Step"), steps[index].second);
        // The default is true, so a step without the key fails: the data has to say that it isn't
        // complete.
        EXPECT_FALSE(own[0]->GetBool("IsComplete", true));
    }
}

TEST_F(ContentTest, EveryUnitModelNamesItsPlatformLayerAndFootprint) {
    const std::set<std::string> layers{"Ground->Back",    "Ground->Front", "OnGround->Back",
                                       "OnGround->Front", "Air->Back",     "Air->Front"};
    for (const std::string& name : AllPlatforms()) {
        // Empty until the first level has been read; from then on it holds the size that the
        // following levels must repeat. It is declared inside the loop over names, so platforms
        // don't share it.
        std::optional<std::pair<std::int64_t, std::int64_t>> size;
        const std::size_t count = Levels(PlatformTable(name)).size();
        for (std::size_t level = 1; level <= count; ++level) {
            const std::string path = kPlatforms + name + "/" + std::to_string(level);
            SCOPED_TRACE(path);
            zun::DataPtr data = Data(path);
            ASSERT_NE(data, nullptr) << "no model";
            // The model names its platform itself, and a folder copied for a new platform would
            // still carry the old name.
            EXPECT_EQ(data->Get("Platform"), name);
            const std::string layer = data->Get("GridLayer");
            EXPECT_TRUE(layers.count(layer)) << layer;
            if (kFlyers.count(name)) {
                // Only the group is fixed, so both Air->Back and Air->Front pass. Ground units
                // below are held to one exact layer.
                EXPECT_EQ(layer.rfind("Air->", 0), 0u) << "flyers keep off the mines' layer";
            } else if (name != "Hovercraft") {
                // The hovercraft is the one platform that is neither a flyer nor bound to this
                // layer; for it, any of the six layers will do.
                EXPECT_EQ(layer, "OnGround->Back") << "mines and mortars find ground units there";
            }
            EXPECT_TRUE(data->HasValue("RotateSpeed"));
            zun::DataPtr element = Component(data, "SpatialGridElement");
            ASSERT_NE(element, nullptr) << "the grid element sits on the platform itself";
            const std::pair<std::int64_t, std::int64_t> own{element->GetInt("SizeI"), element->GetInt("SizeJ")};
            if (size) {
                EXPECT_EQ(own, *size) << "an upgrade tests no room, so the size never changes";
            }
            size = own;
            const std::string state = element->Get("State");
            const bool troop = std::find(kTroops.begin(), kTroops.end(), name) != kTroops.end();
            // The order of the cases matters little, as no name is in two of them: the mine has
            // its own mark, troops share one, and everything else, the hovercraft included, has
            // the third.
            EXPECT_EQ(state, name == "Mine" ? "*" : troop ? "=" : "%");
            if (troop) {
                // The longer side decides, so 2 x 4 cells is too large even though it covers only
                // 8.
                EXPECT_LE(std::max(own.first, own.second), 3) << "larger troops stick on bridges";
            }
            if (name == "Hovercraft") {
                EXPECT_LE(std::max(own.first, own.second), 14) << "slots are 15 apart";
            }
            for (const char* child : {"/Visual", "/Visual/States", "/Visual/Shadow"}) {
                EXPECT_TRUE(HasChild(path + child)) << child;
            }
            if (name.rfind("Extractor", 0) == 0) {
                // "Extractor" has 9 letters, so "ExtractorRed" leaves "Red" and the model must
                // name "RedLiquid".
                EXPECT_EQ(data->Get("ResourceName"), name.substr(9) + "Liquid");
                EXPECT_TRUE(HasChild(path + "/Visual/States/ResourceContainer"));
            }
            if (name == "Factory") {
                EXPECT_TRUE(HasChild(path + "/Visual/States/0/SpawnContainer"));
                EXPECT_TRUE(HasChild(path + "/Visual/States/0/TopLayer"));
            }
            if (name == "Hovercraft") {
                for (const char* child : {"/Visual/ShadowNoField", "/Visual/BottomAnimation",
                                          "/Visual/States/0/PlatformsContainer", "/Visual/States/0/ParkingPlatform"}) {
                    EXPECT_TRUE(HasChild(path + child)) << child;
                }
            }
            if (std::find(kAttackPlatforms.begin(), kAttackPlatforms.end(), name) != kAttackPlatforms.end()) {
                // Read as a model of its own by its path; Component gives null both when the model
                // is absent and when it has no Sprite.
                EXPECT_NE(Component(Data(path + "/Visual/States/UDUState"), "Sprite"), nullptr)
                    << "the workshop's picture of this level";
            }
        }
    }
    bool fire = false;
    for (const std::string& name : AllModules()) {
        zun::DataPtr data = Data(kModules + name);
        ASSERT_NE(data, nullptr) << name;
        // Collected over all modules, since one module with the tag is enough and it doesn't
        // matter which.
        for (const zun::DataPtr& tag : data->GetDataArray("Tags")) fire = fire || tag->Get("Name") == "Fire";
    }
    EXPECT_TRUE(fire) << "some module carries the tag that sets the ground burning";
}

// The pictures come from the baked shapes: the states, their mount positions and the footprint the art was made for.
TEST_F(ContentTest, EveryUnitModelStandsOnItsBakedShape) {
    // Models without states are collected and reported together at the end, so one run gives the
    // full list and not just the first of them.
    std::vector<std::string> missing;
    for (const std::string& name : AllPlatforms()) {
        const std::size_t count = Levels(PlatformTable(name)).size();
        for (std::size_t level = 1; level <= count; ++level) {
            const std::string path = kPlatforms + name + "/" + std::to_string(level);
            SCOPED_TRACE(path);
            zun::DataPtr data = Data(path);
            ASSERT_NE(data, nullptr);
            std::vector<zun::DataPtr> states = data->GetDataArray("IsometricStates");
            if (states.empty()) {
                missing.push_back(path);
                continue;
            }
            const bool troop = std::find(kTroops.begin(), kTroops.end(), name) != kTroops.end();
            if (troop) {
                // Buildings and the hovercraft may have fewer states; just the troops are bound to
                // 16.
                EXPECT_EQ(states.size(), 16u) << "troops lean only with 16 states";
            }
            EXPECT_EQ(states[0]->Get("ChildName"), "Visual->States->0");
            // The model's level counts from 1 and the list from 0. This ties the art to the level
            // table: a change of MountPoints needs shapes baked with as many mount positions.
            const std::int64_t points = Levels(PlatformTable(name))[level - 1]->GetInt("MountPoints");
            for (const zun::DataPtr& state : states) {
                EXPECT_EQ(static_cast<std::int64_t>(state->GetArraySize("MountPositions")), points)
                    << state->Get("ChildName");
                // The rotation shows one state; a state authored on would show beside it.
                std::string child = state->Get("ChildName");
                // Turns the child's name into a path: "Visual->States->0" becomes
                // "Visual/States/0". Each turn removes one arrow and puts in none, so the loop
                // ends.
                for (std::size_t at = child.find("->"); at != std::string::npos; at = child.find("->"))
                    child.replace(at, 2, "/");
                zun::DataPtr shown = Data(path + "/" + child);
                ASSERT_NE(shown, nullptr) << child;
                // The default is true, so a state that doesn't mention Visible counts as switched
                // on and fails.
                EXPECT_FALSE(shown->GetBool("Visible", true)) << child << " is authored switched on";
            }
            zun::DataPtr element = Component(data, "SpatialGridElement");
            ASSERT_NE(element, nullptr);
            // The text is the two sizes with one space between them: a 4 by 6 element needs
            // exactly "4 6". Changing a unit's size therefore needs a new baking of its art.
            EXPECT_EQ(data->Get("Footprint"),
                      std::to_string(element->GetInt("SizeI")) + " " + std::to_string(element->GetInt("SizeJ")))
                << "the art fills the cells the unit takes";
        }
    }
    for (const std::string& name : AllModules()) {
        zun::DataPtr data = Data(kModules + name);
        ASSERT_NE(data, nullptr);
        std::vector<zun::DataPtr> states = data->GetDataArray("IsometricStates");
        if (states.empty()) {
            missing.push_back(kModules + name);
            continue;
        }
        // Modules keep their states directly below themselves, without the Visual level that
        // platforms have.
        EXPECT_EQ(states[0]->Get("ChildName"), "States->0") << name;
    }
    // Drops what was logged while the models were read; the ones without a baked shape are named
    // in the failure below.
    log_.TakeErrors();
    if (!missing.empty()) {
        std::string list;
        for (const std::string& path : missing) list += " " + path;
        ADD_FAILURE() << "these models have no baked shapes:" << list;
    }
}

// The base's grid holds every island, the parking beyond them and half a hovercraft more; the build menu opens each tab
// on the card that the tutorials point at, and every card can be built and upgraded.
TEST_F(ContentTest, TheGridAndTheBuildMenuHoldWhatTheRulesRead) {
    const std::string grid = "CameraAttachments/Grid";
    zun::DataPtr cells = Component(Data(grid), "SpatialGrid");
    ASSERT_NE(cells, nullptr);
    zun::DataPtr hovercraft = Component(Data(kPlatforms + "Hovercraft/1"), "SpatialGridElement");
    ASSERT_NE(hovercraft, nullptr);
    // The division drops a remainder, and the larger side counts: a hovercraft of 14 cells gives
    // 7.
    const std::int64_t half_hovercraft = std::max(hovercraft->GetInt("SizeI"), hovercraft->GetInt("SizeJ")) / 2;
    EXPECT_EQ(cells->GetInt("SizeI") % 2, 0);
    EXPECT_EQ(cells->GetInt("SizeJ") % 2, 0);
    // With a half hovercraft of 7 the grid needs 157 cells along i, and as the size must be even,
    // 158. Along j, 153 becomes 154 in the same way.
    EXPECT_GE(cells->GetInt("SizeI"), 150 + half_hovercraft);
    EXPECT_GE(cells->GetInt("SizeJ"), 146 + half_hovercraft);
    // Compared as text, so the spacing has to match as well. Cell offsets elsewhere follow from
    // these: one step along i goes 30 left and 18 down, one along j 30 right and 18 down.
    EXPECT_EQ(cells->Get("OffsetI"), "-30 18");
    EXPECT_EQ(cells->Get("OffsetJ"), "30 18");
    for (const char* layer : {"Ground", "OnGround", "Air"}) {
        for (const char* side : {"Back", "Front"}) {
            EXPECT_TRUE(HasChild(grid + "/" + layer + "/" + side)) << layer << "->" << side;
        }
    }
    // These must be listed as the grid's children; the two resources in the next line only have to
    // exist as models below its path.
    for (const char* child : {"/CellsTiles", "/SpecialArea"}) EXPECT_TRUE(HasChild(grid + child)) << child;
    for (const char* resource : {"/CellTile", "/DebugModeText"}) EXPECT_NE(Data(grid + resource), nullptr) << resource;
    std::set<std::string> colours;
    for (const zun::DataPtr& colour : Data(grid)->GetDataArray("CellTilesColors")) colours.insert(colour->Get("State"));
    // A set, so repeated states collapse and the order is free, but a state beyond these three
    // fails.
    EXPECT_EQ(colours, (std::set<std::string>{"FREE", "COLLISION", "DEFAULT"}));

    zun::DataPtr menu = Data("UI/BuildMenu");
    ASSERT_NE(menu, nullptr);
    zun::DataPtr tabs = menu->GetData("Platforms");
    ASSERT_NE(tabs, nullptr);
    for (const auto& [tab, first] : std::vector<std::pair<std::string, std::string>>{
             {"Resources", "ExtractorBlue"}, {"Army", "Engineer"}, {"Defenses", "Tower"}}) {
        SCOPED_TRACE(tab);
        const std::vector<std::string> cards = tabs->GetValueArray(tab);
        ASSERT_FALSE(cards.empty());
        // The Defenses tab must have cards too, but its first one is free: the "Tower" in the list
        // above isn't compared.
        if (tab != "Defenses") {
            EXPECT_EQ(cards.front(), first) << "the tutorial points at the first card";
        }
        for (const std::string& name : cards) {
            SCOPED_TRACE(name);
            EXPECT_NE(name, "HQ");
            // A card may name any platform with a level table; an unknown name gives an empty list
            // and fails in the next line.
            std::vector<zun::DataPtr> levels = Levels(PlatformTable(name));
            ASSERT_FALSE(levels.empty());
            EXPECT_TRUE(levels[0]->HasData("ConstructionCost"));
            EXPECT_GT(levels[0]->GetInt("ConstructionDuration"), 0);
            for (std::size_t index = 2; index < levels.size(); ++index) {
                EXPECT_TRUE(levels[index]->HasData("UpgradeCost")) << LevelKey(static_cast<int>(index) + 1);
            }
            // The loop above starts at the third level, so it doesn't run for a table of one or
            // two levels; the top level is checked here in any case.
            EXPECT_TRUE(levels.back()->HasData("UpgradeCost")) << "the top level";
        }
    }
}

// Each unit model makes an object with its script, and every picture it shows is on a baked sheet.
TEST_F(ContentTest, EveryUnitModelMakesAnObjectWithBakedPictures) {
    zun::Application::Settings settings;
    settings.data_folder = "data";
    settings.assets_folder = Folders().assets;
    // Sound isn't needed for looking at pictures, so the test doesn't ask for an audio device.
    settings.audio = false;
    zun::Application app(settings);
    // The sprites are loaded from the same folder as the settings name; all lookups below go
    // through this library.
    app.SetSprites(std::make_unique<zun::SpriteLibrary>(settings.assets_folder));
    // The benchmark's light car is a platform of its own, with one level.
    std::vector<std::string> paths{kPlatforms + "Tracked/Wreckage", kPlatforms + "Wheeled/Wreckage",
                                   kPlatforms + "Jeep/1"};
    for (const std::string& name : AllPlatforms()) {
        const std::size_t count = Levels(PlatformTable(name)).size();
        for (std::size_t level = 1; level <= count; ++level)
            paths.push_back(kPlatforms + name + "/" + std::to_string(level));
    }
    for (const std::string& name : AllModules()) paths.push_back(kModules + name);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        zun::ObjectPtr object = zun::CreateObject(path);
        ASSERT_NE(object, nullptr);
        // Taken after each object, so an error is charged to the model that caused it and not to
        // the next one.
        EXPECT_EQ(log_.TakeErrors(), std::vector<std::string>{});
        int pictures = 0;
        // A stack of objects still to visit. Popping one and pushing its children reaches the
        // whole tree without recursion, hidden states included, as nothing here asks whether an
        // object is visible.
        std::vector<zun::ObjectPtr> walk{object};
        while (!walk.empty()) {
            zun::ObjectPtr next = walk.back();
            walk.pop_back();
            // Sprites without a path show nothing yet and are passed over; they don't count
            // towards the total either.
            if (auto* sprite = next->GetComponent<zun::Sprite>(); sprite && !sprite->GetPath().empty()) {
                EXPECT_TRUE(app.GetSprites().Has(sprite->GetPath())) << sprite->GetPath();
                ++pictures;
            }
            for (const zun::ObjectPtr& child : next->GetChildren()) walk.push_back(child);
        }
        // An object in which no sprite names a picture would pass the loop without a single check,
        // so at least one is needed.
        EXPECT_GT(pictures, 0);
        // This picture is read from the model's data, and models without it are passed over. That
        // attack platforms do have it is checked in the test of the unit models.
        if (zun::DataPtr picture = Component(Data(path + "/Visual/States/UDUState"), "Sprite")) {
            EXPECT_TRUE(app.GetSprites().Has(picture->Get("Path"))) << picture->Get("Path");
        }
    }
    // The workshop's and the menus' large pictures of every kind and level.
    for (const std::string& name : AllPlatforms()) {
        const std::size_t count = Levels(PlatformTable(name)).size();
        for (std::size_t level = 1; level <= count; ++level) {
            // The level follows an underscore, as in ".../Platforms/Tower/_3".
            const std::string picture =
                "UI/Common/HighResolutionComponents/Platforms/" + name + "/_" + std::to_string(level);
            EXPECT_TRUE(app.GetSprites().Has(picture)) << picture;
        }
    }
    for (const std::string& name : kAttackPlatforms) {
        // Attack platforms need a second picture whose name has no underscore, ".../Minion/1"
        // beside ".../Minion/_1".
        EXPECT_TRUE(app.GetSprites().Has("UI/Common/HighResolutionComponents/Platforms/" + name + "/1")) << name;
    }
    for (const std::string& name : AllModules()) {
        EXPECT_TRUE(app.GetSprites().Has("UI/Common/HighResolutionComponents/Modules/" + name)) << name;
    }
}

// Each of these names contains "Island", and the paths of all other terrain must not: the tests
// below, like the check of the paths, tell islands by that word.
const std::vector<std::string> kIslands{"DryIsland", "GrassIsland1", "GrassIsland2", "GreenIsland",    "IceIsland",
                                        "Island1",   "Island2",      "SandIsland",   "SemiGreenIsland"};
// Terrain that stands on the land and blocks its cells. Besides the grid checks, each name needs a
// text, since a unit's caption shows it.
const std::vector<std::string> kObstacles{"BushLeft",
                                          "BushRight",
                                          "DesolateLake",
                                          "Hole",
                                          "IceCrystal1",
                                          "IceCrystal2",
                                          "IceTree1",
                                          "IceTree2",
                                          "IceTree3",
                                          "Lake",
                                          "LilacTree1",
                                          "LilacTree2",
                                          "LilacTree3",
                                          "Pillars",
                                          "Pins",
                                          "Ribs",
                                          "Rust",
                                          "WoodLeft",
                                          "WoodRight",
                                          "OvergrownBigStoneLeft",
                                          "OvergrownBigStoneRight",
                                          "OvergrownSmallStoneLeft",
                                          "OvergrownSmallStoneRight"};
const std::vector<std::string> kDeposits{"BlueResource", "GreenResource", "RedResource"};

// The cells a grid element of a size takes when its object stands at a cell: an even side reaches one cell further.
std::pair<int, int> Span(int at, int size) {
    // Both ends of the result belong to the span. At cell 10 a size of 5 gives 8 to 12, and a size
    // of 6 gives 8 to 13: the extra cell goes to the far side.
    const int start = at - (size - 1) / 2;
    return {start, start + size - 1};
}

// Terrain and deposits are prebuilt units: the child of the unit's own name holds the component and the grid element.
TEST_F(ContentTest, EveryTerrainUnitHoldsItsElementInAChildOfItsName) {
    zun::Application::Settings settings;
    settings.data_folder = "data";
    settings.assets_folder = Folders().assets;
    settings.audio = false;
    zun::Application app(settings);
    app.SetSprites(std::make_unique<zun::SpriteLibrary>(settings.assets_folder));
    // The layer group is a prefix, so "Ground->" accepts both Back and Front. The state is the
    // exact mark that the grid element must carry.
    struct Kind {
        std::string path;
        std::string layer_group;
        std::string state;
    };
    std::vector<Kind> kinds;
    for (const std::string& name : kIslands) kinds.push_back({"Units/TerrainObjects/" + name, "Ground->", " "});
    // A bridge's cells are land that troops cross and no building is placed on.
    for (const char* name : {"BridgeLeft", "BridgeRight"})
        kinds.push_back({"Units/TerrainObjects/" + std::string(name), "Ground->", "^"});
    for (const std::string& name : kObstacles) kinds.push_back({"Units/TerrainObjects/" + name, "OnGround->", "#"});
    for (const std::string& name : kDeposits) kinds.push_back({"Units/Resources/" + name, "OnGround->", "#"});
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.path);
        const std::string name = kind.path.substr(kind.path.rfind('/') + 1);
        // The name appears twice, as in "Units/TerrainObjects/Lake/Lake": first the unit, then the
        // child that carries its element.
        zun::DataPtr child = Data(kind.path + "/" + name);
        ASSERT_NE(child, nullptr) << "no child of the unit's own name";
        EXPECT_EQ(child->Get("GridLayer").rfind(kind.layer_group, 0), 0u) << child->Get("GridLayer");
        zun::DataPtr element = Component(child, "SpatialGridElement");
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->Get("State"), kind.state) << "the same state in every cell";
        // The outer model is looked up again, to make sure that the element isn't there as well;
        // two of them would take the cells twice.
        EXPECT_EQ(Component(Data(kind.path), "SpatialGridElement"), nullptr) << "never on the unit itself";
        const bool island = std::find(kIslands.begin(), kIslands.end(), name) != kIslands.end();
        // Compared as two truths, so it fails both for an island without the word in its path and
        // for another unit that has it. A bridge named after an island would be taken for one.
        EXPECT_EQ(kind.path.find("Island") != std::string::npos, island) << "only islands' paths name an island";
        EXPECT_EQ(kind.path.find("EmptyUnit"), std::string::npos);
        zun::ObjectPtr object = zun::CreateObject(kind.path);
        ASSERT_NE(object, nullptr);
        // Creating the object must log nothing. The list is emptied at each unit, so the trace
        // names the one at fault.
        EXPECT_EQ(log_.TakeErrors(), std::vector<std::string>{});
        EXPECT_EQ(child->Get("Footprint"),
                  std::to_string(element->GetInt("SizeI")) + " " + std::to_string(element->GetInt("SizeJ")))
            << "the picture fills the cells";
    }
    for (const std::string& name : kDeposits) {
        // The animation's folder repeats the deposit's name:
        // "RedResource/RedResourceAnimation/cube".
        zun::DataPtr cube =
            Component(Data("Units/_Components/Resources/" + name + "/" + name + "Animation/cube"), "Sprite");
        ASSERT_NE(cube, nullptr) << name << ": the cube that an extractor's card shows";
        EXPECT_TRUE(app.GetSprites().Has(cube->Get("Path"))) << cube->Get("Path");
    }
    for (const char* side : {"BridgeLeft", "BridgeRight"}) {
        zun::DataPtr element =
            Component(Data("Units/TerrainObjects/" + std::string(side) + "/" + side), "SpatialGridElement");
        // Both bridges are 6 by 6. The search for room beside the home island, further down,
        // counts on this number.
        EXPECT_EQ(element->GetInt("SizeI"), 6);
        EXPECT_EQ(element->GetInt("SizeJ"), 6);
    }
    // Below 22 cells a parking slot can leave the grid; above 30 six islands seldom fit.
    for (const std::string& name : kIslands) {
        zun::DataPtr element = Component(Data("Units/TerrainObjects/" + name + "/" + name), "SpatialGridElement");
        ASSERT_NE(element, nullptr) << name;
        for (const char* side : {"SizeI", "SizeJ"}) {
            // Each side is checked by itself, so 22 by 30 passes, while 20 by 30 fails.
            EXPECT_TRUE(element->GetInt(side) >= 22 && element->GetInt(side) <= 30)
                << name << " " << side << " " << element->GetInt(side);
        }
    }
    // An extractor stands on its deposit cell for cell, so it is never the larger.
    for (const std::string colour : {"Red", "Green", "Blue"}) {
        zun::DataPtr deposit =
            Component(Data("Units/Resources/" + colour + "Resource/" + colour + "Resource"), "SpatialGridElement");
        ASSERT_NE(deposit, nullptr);
        // Every level is compared, though the size is the same on all of them by the test of the
        // unit models.
        for (std::size_t level = 1; level <= Levels(PlatformTable("Extractor" + colour)).size(); ++level) {
            zun::DataPtr extractor =
                Component(Data(kPlatforms + "Extractor" + colour + "/" + std::to_string(level)), "SpatialGridElement");
            ASSERT_NE(extractor, nullptr);
            // Side by side and not by area: an extractor of 4 by 6 wouldn't fit on a deposit of 5
            // by 5, though it has fewer cells.
            EXPECT_LE(extractor->GetInt("SizeI"), deposit->GetInt("SizeI")) << colour << " " << level;
            EXPECT_LE(extractor->GetInt("SizeJ"), deposit->GetInt("SizeJ")) << colour << " " << level;
        }
    }
}

// The shared models that the rules create by name, and the explosion pools, which play once and end blank: they stay
// attached to what they blew up.
TEST_F(ContentTest, TheSharedModelsAndPoolsAreThere) {
    for (const char* path :
         {"Common/ProgressBarWithText", "Common/ProgressBar", "Units/_Animations/Construction",
          "Units/_Animations/Upgrading", "Units/_Animations/Whirl", "UI/NotificationsContainer",
          "Units/_Components/Common/UpgradeAvailableIcon", "Units/_Components/Common/BlackoutIcon",
          "Common/ParticleSystem/Smoke", "Units/_Components/Common/SelectedUnitInterface",
          "Units/_Components/Common/SelectedUnitInterface/Container", "Units/_Components/Common/CollectIcon",
          "Units/_Components/Platforms/Workshop/UpgradingPlatformBack",
          "Units/_Components/Platforms/Mine/HoleAnimation", "Units/_Components/Platforms/Mine/ExplosionAnimation"}) {
        // Only the existence of each model is checked here, so a renamed one shows by its old
        // path.
        EXPECT_NE(Data(path), nullptr) << path;
    }
    for (const std::string& liquid : kLiquids) {
        // The icon's name is built from the liquid's, so a new liquid needs a child such as
        // "RedLiquidCollectIcon".
        EXPECT_TRUE(HasChild("Units/_Components/Common/CollectIcon/" + liquid + "CollectIcon")) << liquid;
    }
    zun::Application::Settings settings;
    settings.data_folder = "data";
    settings.assets_folder = Folders().assets;
    settings.audio = false;
    zun::Application app(settings);
    app.SetSprites(std::make_unique<zun::SpriteLibrary>(settings.assets_folder));
    const zun::SpriteLibrary& sprites = app.GetSprites();
    for (const char* pool : {"ExtraExplosion", "SmallExplosion", "MiddleExplosion", "BigExplosion"}) {
        SCOPED_TRACE(pool);
        // Component gives null for an absent pool and for one without this component, so the
        // assertion covers both.
        zun::DataPtr animation = Component(Data(std::string("Common/Animations/") + pool), "SpriteAnimation");
        ASSERT_NE(animation, nullptr) << "a sprite animation";
        // The two defaults work in opposite ways: leaving out Cyclic is fine, as it counts as
        // false, but leaving out BlankAtEnd fails.
        EXPECT_FALSE(animation->GetBool("Cyclic", false)) << "it plays once";
        EXPECT_TRUE(animation->GetBool("BlankAtEnd", false)) << "and ends on a blank frame";
        // The frames are numbered from 0 below the animation's path; the first one stands for the
        // whole set.
        EXPECT_TRUE(sprites.Has(animation->Get("Path") + "/0")) << animation->Get("Path");
    }
}

// Each island setting is one island with one deposit off its own cell, 6 cells of land from every shore, and all of
// its units on the island, apart from each other.
TEST_F(ContentTest, EveryIslandSettingIsOneIslandWithOneDeposit) {
    bool red = false;
    // Set by the first setting and then compared with all the others, so no cell is written into
    // the test: moving the island is fine if it moves in all 20 settings.
    std::optional<std::pair<int, int>> island_cell;
    for (int number = 1; number <= 20; ++number) {
        const std::string setting = "Islands/Island" + std::to_string(number);
        SCOPED_TRACE(setting);
        zun::DataPtr data = Data(setting);
        ASSERT_NE(data, nullptr);
        // Spans are what the unit covers, both ends included; at_i and at_j keep the cell it is
        // saved at, which the checks of the island's own cell need.
        struct Placed {
            std::string path;
            std::pair<int, int> i, j;
            int at_i, at_j;
        };
        std::vector<Placed> islands, deposits, others;
        for (const zun::DataPtr& record : data->GetDataArray("Units")) {
            const std::string path = record->Get("ModelPath");
            // The default of -1 makes a record without a coordinate fail the check below, where 0
            // would pass for a real cell.
            const int i = static_cast<int>(record->GetInt("I", -1));
            const int j = static_cast<int>(record->GetInt("J", -1));
            EXPECT_GE(i, 0) << path;
            EXPECT_GE(j, 0) << path;
            const std::string name = path.substr(path.rfind('/') + 1);
            zun::DataPtr element = Component(Data(path + "/" + name), "SpatialGridElement");
            ASSERT_NE(element, nullptr) << path << " has no child of its own name with a grid element";
            Placed placed{path, Span(i, static_cast<int>(element->GetInt("SizeI"))),
                          Span(j, static_cast<int>(element->GetInt("SizeJ"))), i, j};
            // The whole span has to lie within cells 0 to 159, not just the cell the unit is saved
            // at.
            EXPECT_TRUE(placed.i.first >= 0 && placed.i.second < 160 && placed.j.first >= 0 && placed.j.second < 160)
                << path;
            // Units are sorted by words in their paths. What is neither an island nor a deposit is
            // an obstacle to be checked for its place only.
            if (path.find("Island") != std::string::npos) {
                islands.push_back(placed);
            } else if (path.find("RedResource") != std::string::npos ||
                       path.find("GreenResource") != std::string::npos ||
                       path.find("BlueResource") != std::string::npos) {
                red = red || path.find("RedResource") != std::string::npos;
                deposits.push_back(placed);
            } else {
                others.push_back(placed);
            }
        }
        ASSERT_EQ(islands.size(), 1u);
        ASSERT_EQ(deposits.size(), 1u);
        const Placed& island = islands[0];
        // The rolling menu's preview draws every setting at its raw cells.
        if (!island_cell) island_cell = std::pair{island.at_i, island.at_j};
        EXPECT_EQ(std::pair(island.at_i, island.at_j), *island_cell) << "the settings share their island's cell";
        const Placed& deposit = deposits[0];
        EXPECT_FALSE(deposit.i.first <= island.at_i && island.at_i <= deposit.i.second &&
                     deposit.j.first <= island.at_j && island.at_j <= deposit.j.second)
            << "the island's own cell stays free of the deposit";
        // The smallest of the four margins. With the island on 40 to 65 and a deposit on 50 to 53,
        // one axis gives 50 - 40 = 10 and 65 - 53 = 12 cells. The result is negative when the
        // deposit sticks out.
        const int shore = std::min({deposit.i.first - island.i.first, island.i.second - deposit.i.second,
                                    deposit.j.first - island.j.first, island.j.second - deposit.j.second});
        EXPECT_GE(shore, 6) << "a bridge never reaches the deposit";
        // The deposit joins the other units only now, after its own checks, so that the loop below
        // also tests it for lying on the island and for overlaps.
        others.push_back(deposit);
        for (std::size_t a = 0; a < others.size(); ++a) {
            const Placed& unit = others[a];
            EXPECT_TRUE(island.i.first <= unit.i.first && unit.i.second <= island.i.second &&
                        island.j.first <= unit.j.first && unit.j.second <= island.j.second)
                << unit.path << " lies off the island";
            // Starts after a, so each pair is compared once and no unit with itself.
            for (std::size_t b = a + 1; b < others.size(); ++b) {
                const Placed& other = others[b];
                // The spans include both ends, so the comparison is strict: 5 to 8 and 9 to 12 are
                // apart, 5 to 8 and 8 to 12 share cell 8. Being apart along one axis is enough.
                const bool apart = unit.i.second < other.i.first || other.i.second < unit.i.first ||
                                   unit.j.second < other.j.first || other.j.second < unit.j.first;
                EXPECT_TRUE(apart) << unit.path << " and " << other.path;
            }
        }
    }
    EXPECT_TRUE(red) << "the first roll brings red";
}

// A base's saved units laid on its cells: the land its islands and bridges make, and who takes each cell.
class BaseLayout {
public:
    // Of and Taken hand out pointers to these, so the layout must outlive the results, and units
    // must not change after the constructor has filled it.
    struct Unit {
        std::string kind;  // a platform name, or the last segment of a model path
        zun::DataPtr record;
        int i = 0, j = 0;
        std::pair<int, int> span_i, span_j;
        // Obstacles and deposits are neither: they take cells, but make no land and keep no
        // landing zone round them.
        bool terrain = false, building = false;
    };

    BaseLayout(ContentTest& test, const std::string& path) : path_(path) {
        zun::DataPtr base = test.Data(path);
        // A constructor can't use ASSERT, so a base that fails to load leaves data null and the
        // lists empty, and the test goes on with a recorded failure.
        EXPECT_NE(base, nullptr) << path;
        if (!base) return;
        data = base;
        bool past_terrain = false;
        for (const zun::DataPtr& record : base->GetDataArray("Units")) {
            Unit unit;
            unit.record = record;
            unit.i = static_cast<int>(record->GetInt("I"));
            unit.j = static_cast<int>(record->GetInt("J"));
            // One cell stands in when the grid element is absent, so that the remaining records
            // are still laid out after the failure.
            std::pair<std::int64_t, std::int64_t> size{1, 1};
            // A record with a ModelPath is terrain, an obstacle or a deposit; one without it is a
            // platform, named by PlatformName and Level.
            if (record->HasValue("ModelPath")) {
                const std::string model = record->Get("ModelPath");
                unit.kind = model.substr(model.rfind('/') + 1);
                unit.terrain = model.find("Island") != std::string::npos || model.find("Bridge") != std::string::npos;
                zun::DataPtr element = test.Component(test.Data(model + "/" + unit.kind), "SpatialGridElement");
                EXPECT_NE(element, nullptr) << model;
                if (element) size = {element->GetInt("SizeI"), element->GetInt("SizeJ")};
            } else {
                unit.kind = record->Get("PlatformName");
                unit.building = true;
                // The model of the saved level is read, as in
                // "Units/_Components/Platforms/Tower/3", so a level without a model fails here.
                zun::DataPtr element =
                    test.Component(test.Data(kPlatforms + unit.kind + "/" + std::to_string(record->GetInt("Level"))),
                                   "SpatialGridElement");
                EXPECT_NE(element, nullptr) << unit.kind;
                if (element) size = {element->GetInt("SizeI"), element->GetInt("SizeJ")};
            }
            // Once a unit that isn't terrain has been seen, no island or bridge may follow, as
            // later units need the land under them.
            EXPECT_FALSE(unit.terrain && past_terrain) << path << ": islands and bridges come first";
            past_terrain = past_terrain || !unit.terrain;
            unit.span_i = Span(unit.i, static_cast<int>(size.first));
            unit.span_j = Span(unit.j, static_cast<int>(size.second));
            units.push_back(unit);
        }
        // The land is filled in after all units are known. It is a set, so cells that two pieces
        // of terrain share count once.
        for (const Unit& unit : units) {
            if (!unit.terrain) continue;
            for (int i = unit.span_i.first; i <= unit.span_i.second; ++i) {
                for (int j = unit.span_j.first; j <= unit.span_j.second; ++j) land.insert({i, j});
            }
        }
    }

    // Matches the kind exactly and keeps the order of the records; the result is empty when the
    // base has none.
    std::vector<const Unit*> Of(const std::string& kind) const {
        std::vector<const Unit*> found;
        for (const Unit& unit : units) {
            if (unit.kind == kind) found.push_back(&unit);
        }
        return found;
    }
    bool IsLand(int i, int j) const { return land.count({i, j}) > 0; }
    // Cells that units stand on; the hovercraft parks on the water and takes none.
    std::map<std::pair<int, int>, const Unit*> Taken() const {
        std::map<std::pair<int, int>, const Unit*> taken;
        for (const Unit& unit : units) {
            if (unit.terrain || unit.kind == "Hovercraft") continue;
            for (int i = unit.span_i.first; i <= unit.span_i.second; ++i) {
                // A later unit replaces an earlier one on the same cell, so an extractor saved
                // after its deposit is the one found there. Overlaps don't show in this map.
                for (int j = unit.span_j.first; j <= unit.span_j.second; ++j) taken[{i, j}] = &unit;
            }
        }
        return taken;
    }
    // Land where a squad may land: free, and 3 cells or more from every building.
    std::set<std::pair<int, int>> Landing() const {
        // Starts with a copy of all land and takes cells away; erasing one that isn't land does
        // nothing, so the margins may reach over the shore.
        std::set<std::pair<int, int>> cells = land;
        for (const Unit& unit : units) {
            if (unit.terrain || unit.kind == "Hovercraft") continue;
            // Only buildings have the margin: one on 10 to 13 clears 7 to 16, while an obstacle on
            // the same cells clears just 10 to 13.
            const int indent = unit.building ? 3 : 0;
            for (int i = unit.span_i.first - indent; i <= unit.span_i.second + indent; ++i) {
                for (int j = unit.span_j.first - indent; j <= unit.span_j.second + indent; ++j) cells.erase({i, j});
            }
        }
        return cells;
    }

    // Null when the base could not be read, so it is to be tested before use.
    zun::DataPtr data;
    std::vector<Unit> units;
    std::set<std::pair<int, int>> land;

private:
    std::string path_;
};

std::vector<std::string> BasePaths() {
    std::vector<std::string> paths{"Bases/BaseTemplate"};
    // The path is relative to the working directory, like the data folder of the fixture. Files
    // with another ending are passed over, and stem() drops the ending because model paths have
    // none.
    for (const auto& entry : std::filesystem::directory_iterator("data/Bases/NPC")) {
        if (entry.path().extension() == ".xml") paths.push_back("Bases/NPC/" + entry.path().stem().string());
    }
    // A directory is listed in no fixed order; sorting keeps the order of the checks, and so of
    // the failures, the same from run to run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Every shipped base stands on its land: one headquarters, enough power, nothing overlapping, every island joined by a
// bridge, modules that the platforms can carry.
TEST_F(ContentTest, EveryBaseStandsOnItsLand) {
    const std::set<std::string> modules = [] {
        std::vector<std::string> all = AllModules();
        return std::set<std::string>(all.begin(), all.end());
    }();
    for (const std::string& path : BasePaths()) {
        SCOPED_TRACE(path);
        BaseLayout base(*this, path);
        EXPECT_EQ(base.Of("HQ").size(), 1u) << "exactly one headquarters";
        double made = 0, used = 0;
        // Kept here and not taken from Taken(), because insert tells whether a cell was free and
        // keeps the first owner, while that map silently replaces it.
        std::map<std::pair<int, int>, const BaseLayout::Unit*> taken;
        for (const BaseLayout::Unit& unit : base.units) {
            SCOPED_TRACE(unit.kind + " at " + std::to_string(unit.i) + ", " + std::to_string(unit.j));
            if (unit.building) {
                zun::DataPtr table = PlatformTable(unit.kind);
                ASSERT_NE(table, nullptr);
                const std::int64_t level = unit.record->GetInt("Level");
                // Checked before the level's record is fetched, since a level outside the table
                // would give nothing to read the power from.
                ASSERT_TRUE(level >= 1 && level <= table->GetInt("MaxUpgradeLevel")) << level;
                zun::DataPtr record = table->GetData(LevelKey(static_cast<int>(level)));
                made += record->GetFloat("ProducedPower");
                used += record->GetFloat("ConsumedPower");
                std::vector<zun::DataPtr> mounted = unit.record->GetDataArray("Modules");
                // The limit is that of the saved level, so lowering MountPoints in a table can
                // break bases that are already shipped.
                EXPECT_LE(static_cast<std::int64_t>(mounted.size()), record->GetInt("MountPoints"));
                for (const zun::DataPtr& module : mounted) {
                    EXPECT_TRUE(modules.count(module->Get("ModuleName"))) << module->Get("ModuleName");
                    const std::int64_t index = module->GetInt("MountPointIndex");
                    // Mount points count from 1: a platform with 2 of them takes index 1 and 2,
                    // and 0 is a mistake.
                    EXPECT_TRUE(index >= 1 && index <= record->GetInt("MountPoints")) << index;
                }
                for (const char* running : {"ConstructionStartTime", "UpgradeStartTime", "UpgradingStartTime"}) {
                    EXPECT_FALSE(unit.record->Has(running)) << "nothing is under way on a shipped base";
                }
                if (unit.kind.rfind("Extractor", 0) == 0) {
                    EXPECT_TRUE(unit.record->HasValue("StartMiningTime")) << "a shipped extractor is mining";
                }
            }
            if (unit.terrain || unit.kind == "Hovercraft") continue;
            for (int i = unit.span_i.first; i <= unit.span_i.second; ++i) {
                for (int j = unit.span_j.first; j <= unit.span_j.second; ++j) {
                    EXPECT_TRUE(base.IsLand(i, j)) << "off the land at " << i << ", " << j;
                    // fresh is false when the cell has an owner already, and then at points to
                    // that first owner.
                    auto [at, fresh] = taken.insert({{i, j}, &unit});
                    // An extractor stands on its deposit, cell for cell.
                    const bool on_deposit = !fresh && unit.kind.rfind("Extractor", 0) == 0 &&
                                            at->second->kind == unit.kind.substr(9) + "Resource" &&
                                            at->second->span_i == unit.span_i && at->second->span_j == unit.span_j;
                    // An extractor passes on a taken cell only if the owner is the deposit of its
                    // colour with the very same spans. The deposit has to be saved first: the
                    // other way round the deposit is the latecomer and fails.
                    EXPECT_TRUE(fresh || on_deposit) << "on " << at->second->kind << " at " << i << ", " << j;
                }
            }
        }
        EXPECT_GE(made, used) << "the hungriest defences would start blacked out";
        std::vector<const BaseLayout::Unit*> islands, bridges;
        for (const BaseLayout::Unit& unit : base.units) {
            // Terrain is either a bridge, known by the start of its name, or an island; the
            // conditional picks the list to add to.
            if (unit.terrain) (unit.kind.find("Bridge") == 0 ? bridges : islands).push_back(&unit);
        }
        EXPECT_FALSE(islands.empty());
        // A single island needs no bridge, so the check starts with two.
        if (islands.size() > 1) {
            for (const BaseLayout::Unit* island : islands) {
                bool touches = false;
                for (const BaseLayout::Unit* bridge : bridges) {
                    // The bridge must lie directly against the island along i and share at least
                    // one cell's width along j. An island on 40 to 65 is touched by a bridge that
                    // starts at 66, while one that starts at 67 leaves a gap.
                    const bool along_i = island->span_j.first <= bridge->span_j.second &&
                                         bridge->span_j.first <= island->span_j.second &&
                                         (bridge->span_i.second + 1 == island->span_i.first ||
                                          island->span_i.second + 1 == bridge->span_i.first);
                    // The same with the axes exchanged. A bridge that meets the island only at a
                    // corner satisfies neither test.
                    const bool along_j = island->span_i.first <= bridge->span_i.second &&
                                         bridge->span_i.first <= island->span_i.second &&
                                         (bridge->span_j.second + 1 == island->span_j.first ||
                                          island->span_j.second + 1 == bridge->span_j.first);
                    touches = touches || along_i || along_j;
                }
                EXPECT_TRUE(touches) << island->kind << " touches no bridge";
            }
        }
        for (const std::pair<int, int>& cell : base.land) {
            // Along i the last cell is 149, along j it is 120; the same two limits are used when
            // room for a rolled island is looked for.
            EXPECT_TRUE(cell.first >= 0 && cell.first < 150 && cell.second >= 0 && cell.second <= 120)
                << "land at " << cell.first << ", " << cell.second << " leaves the islands' reach";
        }
    }
}

// An opponent can be landed on and driven through: some 4 x 4 block of landing land from which a ground route
// reaches the headquarters.
TEST_F(ContentTest, EveryOpponentLetsASquadLandAndReachTheHeadquarters) {
    int opponents = 0;
    for (const std::string& path : BasePaths()) {
        // The starting base and those whose path ends in HomeBase are no targets, so they need no
        // landing place.
        if (path == "Bases/BaseTemplate" || path.ends_with("HomeBase")) continue;
        SCOPED_TRACE(path);
        BaseLayout base(*this, path);
        // The nickname marks a base as an opponent. Other bases in the folder, such as those of
        // the tutorial, must still allow a landing but aren't counted.
        if (base.data && base.data->HasValue("Nickname")) {
            ++opponents;
            EXPECT_TRUE(base.data->HasValue("BattleScore"));
        }
        const std::set<std::pair<int, int>> landing = base.Landing();
        const std::map<std::pair<int, int>, const BaseLayout::Unit*> taken = base.Taken();
        std::vector<std::pair<int, int>> starts;
        for (const std::pair<int, int>& cell : landing) {
            bool block = true;
            // The cell is the lowest corner of the block, so it is a start only if the 3 cells
            // beyond it in both directions are free as well.
            for (int di = 0; di < 4 && block; ++di) {
                for (int dj = 0; dj < 4 && block; ++dj) block = landing.count({cell.first + di, cell.second + dj}) > 0;
            }
            if (block) starts.push_back(cell);
        }
        ASSERT_FALSE(starts.empty()) << "no free land outside the no-landing zone for a squad";
        ASSERT_EQ(base.Of("HQ").size(), 1u);
        const BaseLayout::Unit& hq = *base.Of("HQ")[0];
        // The search begins at all starts at once, so it answers whether some landing place
        // reaches the headquarters, not whether each one does.
        std::set<std::pair<int, int>> seen(starts.begin(), starts.end());
        std::vector<std::pair<int, int>> queue(starts.begin(), starts.end());
        bool reached = false;
        while (!queue.empty() && !reached) {
            // Taking the last entry makes this a depth-first search; the order is of no matter, as
            // only reaching the target counts, not the length of the way.
            const std::pair<int, int> cell = queue.back();
            queue.pop_back();
            for (const std::pair<int, int>& step :
                 {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const std::pair<int, int> next{cell.first + step.first, cell.second + step.second};
                auto owner = taken.find(next);
                // Tested before the cell is turned down, because the headquarters' own cells are
                // taken and the next line would skip them. The pointers can be compared since both
                // come from the same layout.
                if (owner != taken.end() && owner->second == &hq) reached = true;
                // insert stands last so that only free land is marked as seen; it gives false for
                // a cell met before, which keeps the search from running in circles. Steps go
                // along the axes, never across a corner.
                if (!base.IsLand(next.first, next.second) || owner != taken.end() || !seen.insert(next).second)
                    continue;
                queue.push_back(next);
            }
        }
        EXPECT_TRUE(reached) << "no ground route from the landing land to the headquarters";
    }
    EXPECT_GE(opponents, 12);
}

// The opponents, by battle score, run from a first easy win to a fortress: the defences' health never falls from one
// to the next, and between them they use every kind of defence and every module that a defence can carry.
TEST_F(ContentTest, TheOpponentsRiseFromAnEasyWinToAFortress) {
    const std::set<std::string> defences{"Tower", "HoverTower", "Mine", "Factory"};
    struct Opponent {
        double score = 0;
        std::string name;
        int defences = 0;
        double health = 0;
    };
    std::vector<Opponent> opponents;
    std::set<std::string> kinds, mounted;
    for (const std::string& path : BasePaths()) {
        zun::DataPtr base = Data(path);
        if (!base || !base->HasValue("Nickname")) continue;
        // Gives the first two fields; the count and the health keep their defaults of zero and are
        // added up below.
        Opponent opponent{base->GetFloat("BattleScore"), base->Get("Nickname")};
        for (const zun::DataPtr& unit : base->GetDataArray("Units")) {
            const std::string kind = unit->Get("PlatformName");
            // Everything but the four kinds of defences is left out, so a headquarters' health
            // doesn't count towards the strength.
            if (!defences.count(kind)) continue;
            kinds.insert(kind);
            ++opponent.defences;
            zun::DataPtr table = PlatformTable(kind);
            ASSERT_NE(table, nullptr);
            zun::DataPtr level = table->GetData(LevelKey(static_cast<int>(unit->GetInt("Level"))));
            ASSERT_NE(level, nullptr) << path << " " << kind;
            // The full health at the saved level, without what a module might add.
            opponent.health += level->GetFloat("MaxHP");
            for (const zun::DataPtr& module : unit->GetDataArray("Modules")) mounted.insert(module->Get("ModuleName"));
            // Modules in this scheme count as mounted too, so one that is carried only there is
            // still in use on an opponent.
            if (zun::DataPtr scheme = unit->GetData("DefensiveUnitSheme")) {
                for (const zun::DataPtr& module : scheme->GetDataArray("Modules"))
                    mounted.insert(module->Get("ModuleName"));
            }
        }
        opponents.push_back(opponent);
    }
    // ASSERT, as front() and back() below need a list that isn't empty.
    ASSERT_GE(opponents.size(), 12u);
    std::sort(opponents.begin(), opponents.end(),
              [](const Opponent& a, const Opponent& b) { return a.score < b.score; });
    EXPECT_EQ(opponents.front().score, 0) << "the weakest is there for the first ranked battle";
    EXPECT_EQ(opponents.front().defences, 1) << opponents.front().name << " is a first easy win";
    for (std::size_t index = 1; index < opponents.size(); ++index) {
        const Opponent& before = opponents[index - 1];
        const Opponent& next = opponents[index];
        // The list is sorted, so this can fail only when two scores are equal.
        EXPECT_LT(before.score, next.score) << before.name << " and " << next.name << " share a score";
        // Equal health is allowed here, unlike equal scores.
        EXPECT_LE(before.health, next.health) << next.name << " is weaker than " << before.name;
    }
    EXPECT_GE(opponents.back().defences, 12) << opponents.back().name << " is a fortress";
    // A first base with a health of 500 asks for at least 10000 in the last one.
    EXPECT_GE(opponents.back().health, 20 * opponents.front().health);
    EXPECT_EQ(kinds, defences) << "every kind of defence stands somewhere";
    for (const std::string& name : AllModules()) {
        // The drones' gun comes with the drone spawner; the boost only serves movers.
        if (name == "MiniGun" || name == "MovementBoost") continue;
        EXPECT_TRUE(mounted.count(name)) << name << " is on no opponent";
    }
}

TEST_F(ContentTest, TheStartingBaseAndTheFirstBattleFitTheTutorials) {
    BaseLayout home(*this, "Bases/BaseTemplate");
    std::vector<const BaseLayout::Unit*> islands;
    for (const BaseLayout::Unit& unit : home.units) {
        if (unit.terrain) islands.push_back(&unit);
    }
    ASSERT_EQ(islands.size(), 1u);
    const BaseLayout::Unit& island = *islands[0];
    // Compares addresses: the one island must be the very first element of the list, not just the
    // first piece of terrain.
    EXPECT_EQ(&island, &home.units.front()) << "the island's record comes first";
    EXPECT_TRUE(island.span_i.first <= 50 && 50 <= island.span_i.second && island.span_j.first <= 50 &&
                50 <= island.span_j.second)
        << "building searches start at (50, 50)";
    EXPECT_TRUE(home.Of("ExtractorBlue").empty());
    EXPECT_TRUE(home.Of("Engineer").empty());
    // Strictly below the first headquarters' limit, so that the tutorial's roll has a place to
    // fill.
    EXPECT_LT(static_cast<std::int64_t>(islands.size()), Levels(PlatformTable("HQ"))[0]->GetInt("IslandsLimit"));
    // The extractor goes on a free blue deposit whose object the requirement names.
    std::vector<const BaseLayout::Unit*> deposits = home.Of("BlueResource");
    ASSERT_EQ(deposits.size(), 1u);
    for (const BaseLayout::Unit& unit : home.units) {
        // The deposit would cover its own cell, the land lies under everything, and the hovercraft
        // is on the water, so these three are passed over.
        if (&unit == deposits[0] || unit.terrain || unit.kind == "Hovercraft") continue;
        EXPECT_FALSE(unit.span_i.first <= deposits[0]->i && deposits[0]->i <= unit.span_i.second &&
                     unit.span_j.first <= deposits[0]->j && deposits[0]->j <= unit.span_j.second)
            << unit.kind << " takes the deposit's cell";
    }
    // The same rule as for the island settings: the cell the island is saved at stays free of the
    // deposit's.
    EXPECT_FALSE(deposits[0]->i == island.i && deposits[0]->j == island.j);
    // The first roll brings the lowest-numbered red setting, which must fit beside the home island across a bridge's
    // 6 cells, inside the islands' reach.
    for (int number = 1; number <= 20; ++number) {
        zun::DataPtr setting = Data("Islands/Island" + std::to_string(number));
        ASSERT_NE(setting, nullptr);
        bool red = false;
        std::pair<std::int64_t, std::int64_t> size{0, 0};
        for (const zun::DataPtr& record : setting->GetDataArray("Units")) {
            const std::string path = record->Get("ModelPath");
            red = red || path.find("RedResource") != std::string::npos;
            // The island's size is needed, but the red deposit may come before or after it, so all
            // records are read before the setting is judged.
            if (path.find("Island") == std::string::npos) continue;
            const std::string name = path.substr(path.rfind('/') + 1);
            if (zun::DataPtr element = Component(Data(path + "/" + name), "SpatialGridElement"))
                size = {element->GetInt("SizeI"), element->GetInt("SizeJ")};
        }
        if (!red) continue;
        // One side with enough room will do. If the home island ends at 62 and the new one has 26
        // cells, the bridge takes 63 to 68 and the island 69 to 94, and 62 + 6 + 26 = 94 is below
        // 150. On the low side the sum gives the first cell, which must not be negative.
        const bool fits = island.span_i.second + 6 + size.first < 150 || island.span_i.first - 6 - size.first >= 0 ||
                          island.span_j.second + 6 + size.second <= 120 || island.span_j.first - 6 - size.second >= 0;
        EXPECT_TRUE(fits) << "Islands/Island" << number << " finds no room beside the home island";
        // Only the first setting with red counts, so the loop stops here whether or not it fits.
        break;
    }
    // Room for the engineer: a free 3 x 3 block of land.
    const auto taken = home.Taken();
    bool room = false;
    for (const std::pair<int, int>& cell : home.land) {
        bool block = true;
        for (int di = 0; di < 3 && block; ++di) {
            for (int dj = 0; dj < 3 && block; ++dj) {
                const std::pair<int, int> at{cell.first + di, cell.second + dj};
                // Land alone isn't enough: the cell must also be free of every unit that Taken
                // lists.
                block = home.IsLand(at.first, at.second) && !taken.count(at);
            }
        }
        room = room || block;
    }
    EXPECT_TRUE(room);
    std::vector<const BaseLayout::Unit*> hovercraft = home.Of("Hovercraft");
    ASSERT_EQ(hovercraft.size(), 1u);
    const zun::DataStorage& loaded = *hovercraft[0]->record;
    // Fixed to the island's span, so moving or resizing the home island means moving the
    // hovercraft's record too.
    EXPECT_EQ(loaded.GetInt("I"), island.span_i.second);
    EXPECT_EQ(loaded.GetInt("J"), island.span_j.second + 10) << "parked at the island's far corner + (0, 10)";
    EXPECT_FALSE(loaded.Has("AttackUnitProductionStartTime"));
    zun::DataPtr scheme = loaded.GetData("ProductionUnitScheme");
    ASSERT_NE(scheme, nullptr);
    const std::vector<zun::DataPtr> weapons = scheme->GetDataArray("Modules");
    ASSERT_FALSE(weapons.empty());
    // The first module has to be a weapon; a utility in its place would leave the tutorial's squad
    // unable to attack.
    EXPECT_NE(std::find(kWeapons.begin(), kWeapons.end(), weapons[0]->Get("ModuleName")), kWeapons.end());
    const double capacity = Levels(PlatformTable("Hovercraft"))[loaded.GetInt("Level") - 1]->GetFloat("Capacity");
    // The size at the first level is the largest, since sizes never rise with a level, so the load
    // is measured at its worst.
    const double size = Levels(PlatformTable(scheme->Get("PlatformName")))[0]->GetFloat("UnitSize");
    EXPECT_GE(loaded.GetInt("CurrentUnitsQuantity"), 1);
    // Only whole units fit: a capacity of 20 and a size of 3 give 6.
    EXPECT_LE(loaded.GetInt("CurrentUnitsQuantity"), std::floor(capacity / size));

    BaseLayout battle(*this, "Bases/NPC/tutorial_attack_1");
    std::vector<const BaseLayout::Unit*> target = battle.Of("Island2");
    ASSERT_EQ(target.size(), 1u);
    // The tutorial's arrow: the island's position + (-200, 100) on screen, about its cell + (6, -1).
    const std::set<std::pair<int, int>> landing = battle.Landing();
    // With steps of (-30, 18) along i and (30, 18) along j, the cell offset (6, -1) lies at (-210,
    // 90) on screen, the nearest cell to the arrow's (-200, 100).
    EXPECT_TRUE(landing.count({target[0]->i + 6, target[0]->j - 1})) << "the arrow points at the no-landing zone";
    for (const std::pair<int, int>& cell : battle.land) {
        // A hovercraft of 14 cells at cell 152 covers 146 to 159 and at cell 7 covers 1 to 14, so
        // land within 7 to 152 keeps it inside 160 cells.
        EXPECT_TRUE(cell.first >= 7 && cell.second >= 7 && cell.first < 153 && cell.second < 153)
            << "a hovercraft landing at the edge would leave the grid";
    }
}

// Every name and description that a menu shows, every notification and every text key that a model gives.
TEST_F(ContentTest, EveryTextKeyHasAnEnglishText) {
    // Every file of data/Texts/ is English (each developer keeps one); the first that has a key gives its text.
    zun::DataPtr texts = zun::DataStorage::Create();
    for (const std::string& path : models_.ListModels("Texts")) {
        zun::DataPtr file = Data(path);
        if (!file) continue;
        for (const std::string& key : file->GetValueKeys()) {
            // A key that is already there is kept, so a later file adds texts but doesn't replace
            // them.
            if (!texts->HasValue(key)) texts->Set(key, file->Get(key));
        }
    }
    // Shows that texts were read at all; without any, the list of lacking keys at the end would be
    // every key there is.
    ASSERT_TRUE(texts->HasValue("OK"));
    std::vector<std::string> keys{"StorageIsFull"};
    for (const char* notice :
         {"PlatformConstructed", "PlatformUpgraded", "TroopsConstructed", "ResourseStorageIsFull"}) {
        // Each notice needs two texts, such as "TroopsConstructedHeader" and
        // "TroopsConstructedDescription". The names must be spelled exactly as they are in the
        // data.
        keys.push_back(std::string(notice) + "Header");
        keys.push_back(std::string(notice) + "Description");
    }
    std::vector<std::string> named = AllPlatforms();
    std::vector<std::string> modules = AllModules();
    named.insert(named.end(), modules.begin(), modules.end());
    named.insert(named.end(), kLiquids.begin(), kLiquids.end());
    for (const std::string& name : named) {
        // Platforms, modules and liquids need both a name and a description; the terrain and
        // deposits below need just the name.
        keys.push_back(name);
        keys.push_back(name + "Description");
    }
    // A unit's caption shows the name of its kind, terrain and deposits too.
    for (const std::vector<std::string>* kinds : {&kIslands, &kObstacles, &kDeposits}) {
        keys.insert(keys.end(), kinds->begin(), kinds->end());
    }
    keys.push_back("BridgeLeft");
    keys.push_back("BridgeRight");
    // The attribute lists name every value of a level by its key.
    for (const std::string& table :
         {std::string("Units/PlatformLevelData/PlatformLevels"), std::string("Units/ModuleLevelData/ModuleLevels")}) {
        // Splits the path at its last slash: the model "Units/PlatformLevelData" and the element
        // "PlatformLevels" in it.
        const std::size_t slash = table.rfind('/');
        zun::DataPtr all = Data(table.substr(0, slash))->GetData(table.substr(slash + 1));
        // Runs over all names in the table and not over the lists above, so platforms like the
        // Jeep are covered too.
        for (const std::string& name : all->GetDataKeys()) {
            for (const zun::DataPtr& level : Levels(all->GetData(name))) {
                for (const std::string& key : level->GetValueKeys()) keys.push_back(key);
            }
        }
    }
    // Text keys of every shipped model, its children included.
    for (const auto& entry : std::filesystem::recursive_directory_iterator("data")) {
        if (entry.path().extension() != ".xml") continue;
        // A model's path is the file's path below the data folder, without its ending and with
        // forward slashes.
        std::string path = std::filesystem::relative(entry.path(), "data").replace_extension().generic_string();
        // Children are followed by their paths, so those that have no file of their own are
        // reached as well. A child met twice only adds its keys again, which does no harm, as the
        // lacking ones end up in a set.
        std::vector<std::string> walk{path};
        while (!walk.empty()) {
            zun::DataPtr data = Data(walk.back());
            walk.pop_back();
            if (!data) continue;
            if (zun::DataPtr text = Component(data, "Text"); text && text->HasValue("Key")) {
                keys.push_back(text->Get("Key"));
            }
            for (const std::string& child : data->GetValueArray("Children")) walk.push_back(child);
        }
    }
    // A model that extends a shape not baked in this tree is read without it; every other error is a fault.
    std::vector<std::string> errors;
    // Read after the walk, because the models log their errors while they are loaded.
    for (const std::string& error : log_.TakeErrors()) {
        if (error.find("Extends names no model: Baked/") == std::string::npos) errors.push_back(error);
    }
    EXPECT_EQ(errors, std::vector<std::string>{});
    std::set<std::string> lacking;
    for (const std::string& key : keys) {
        // An empty text is as bad as an absent one, since the menu would show nothing.
        if (!texts->HasValue(key) || texts->Get(key).empty()) lacking.insert(key);
    }
    // Compared with an empty set, so one failure prints all lacking keys, sorted and each of them
    // once.
    EXPECT_EQ(lacking, std::set<std::string>{});
}

}  // namespace
}  // namespace game
