// Every one of the 21 modules on a real unit on a real grid, in front of the counterpart it exists for, at level 1 and
// at a second level where its amount changes: the frames run, targets are aimed as the battle aims them (every half
// second each weapon without a live target is given the nearest unit that its unit sees, that its filter accepts and
// that its unit reaches), and the module's own effect is measured against the amount in the level table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/BattleMode.h"
#include "game/battle/BattleWeapons.h"
#include "game/common/ReusablesMap.h"
#include "game/systems/System_HPRecovery.h"
#include "game/systems/System_PathMoving.h"
#include "game/systems/System_Shutdown.h"
#include "game/systems/System_Stealth.h"
#include "game/systems/System_TargetAcquiring.h"
#include "game/systems/UtilityFixture.h"
#include "game/units/modules/Component_Stealth.h"
#include "game/units/modules/DroneSpawner.h"
#include "game/units/modules/TeslaCannon.h"
#include "game/units/services/UnitProductionCycles.h"
#include "game/units/services/combat/StatusServices.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/BattleEvents.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/FrameEvents.h"
#include "game/world/entity/ShutdownEvents.h"
#include "zun/data/DataStorage.h"
#include "zun/data/Model.h"

namespace game::testing {
namespace {

// Amounts are reals that come out of subtractions of hit points: equal to the table within rounding.
constexpr double kAmountTolerance = 1e-9;

class AllModulesTest : public UtilityTest {
protected:
    static constexpr double kStep = 1.0 / 30;
    static constexpr int kStepsPerAim = 15;  // half a second

    void SetUp() override {
        UtilityTest::SetUp();
        CreateReusablePools();
        Land();
        auto with_services = [this](const std::vector<std::string>& services) {
            std::vector<UnitObject> found;
            for (const UnitObject& unit : placed) {
                Unit* held = GetUnit(unit);
                if (!held || held->IsDestroyed()) continue;
                bool all = true;
                for (const std::string& name : services) all = all && held->GetService(name);
                if (all) found.push_back(unit);
            }
            return found;
        };
        auto with_service = [with_services](std::string_view service) { return with_services({std::string(service)}); };
        acquiring = std::make_shared<System_TargetAcquiring>(System_TargetAcquiring::Callbacks{
            .GetUnitsByServices =
                [with_services](const std::vector<std::string>& services) {
                    return std::make_shared<const std::vector<UnitObject>>(with_services(services));
                },
            .GetGrid = [this] { return grid; }});
        moving = std::make_shared<System_PathMoving>([this] { return grid; });
        systems.Add(acquiring);
        systems.Add(moving);
        systems.Add(std::make_shared<System_Stealth>(System_Stealth::Callbacks{.GetUnitsByService = with_service}));
        systems.Add(
            std::make_shared<System_HPRecovery>(System_HPRecovery::Callbacks{.GetUnitsByServices = with_services}));
        systems.Add(std::make_shared<System_Shutdown>(System_Shutdown::Callbacks{
            .GetUnitsByService = with_service,
            .StopUnitMovement = [this](const UnitObject& unit) { moving->StopUnitMovement(unit); },
            .PlaySound = [](const std::string&) {},
        }));
        Send(BattleStart{});
    }
    void TearDown() override {
        placed.clear();
        systems.Clear();
        acquiring.reset();
        moving.reset();
        ReleaseReusablePools();
        UtilityTest::TearDown();
    }

    // An empty battlefield of land in place of the last one; what flies on the old one goes with it.
    void Fresh() {
        placed.clear();
        grid_object->Detach();
        Frames(1);
        grid_object = zun::CreateObject(Grid::kModelPath);
        grid_object->AttachTo(Root());
        grid = grid_object->GetScript<Grid>();
        Land();
    }
    void Land() { grid->SetRangeEnabled({{30, 30}, {90, 90}}, true); }

    // A unit as the factory makes it: the platform at level 1, the modules at `level`, its shot queue set up. Units it
    // makes in turn (drones) carry their modules at level 1, the home holdings' level.
    UnitObject Make(const std::string& platform, int platform_level, const MountedNames& modules, int level) {
        UnitObject object = zun::CreateObject("Units/EmptyUnit");
        object->AttachTo(Root());
        Unit* unit = GetUnit(object);
        UnitOwnerCallbacks callbacks = MakeOwner();
        callbacks.OnApplyShutdownEffect = [this](const UnitObject& target, double strength) {
            Send(ApplyShutdownEffect{.target = target, .strength = strength});
        };
        callbacks.CreatePlatformWithModules = [this](const UnitScheme& scheme) {
            UnitObject made = Make(*scheme.platform, scheme.level, scheme.modules, 1);
            placed.push_back(made);
            return made;
        };
        callbacks.AttachUnitToGrid = [this](const UnitObject& made, zun::Vector position) {
            AddToGrid(made, grid->GetCellIndexByPosition(1, position));
        };
        callbacks.StartUnitMovement = [this](const UnitObject& mover, UnitMovementPoints points, MovementEnd ends) {
            moving->StartUnitMovement(mover, std::move(points), std::move(ends));
        };
        unit->Bind(std::move(callbacks));
        auto platform_component = unit->AddPlatformOfLevel(platform, platform_level);
        auto* mounting = platform_component->GetService<Service_ModuleMounting>();
        for (const auto& [index, name] : modules) {
            zun::ObjectPtr module_object = zun::CreateObject("Units/_Components/Modules/" + name);
            auto module = GetScriptComponent<IModule>(*module_object);
            module->SetLevel(level);
            mounting->Mount(index, module);
        }
        unit->SetupShootingManager();
        return object;
    }
    void AddToGrid(const UnitObject& object, CellIndex cell) {
        Unit* unit = GetUnit(object);
        object->Detach();
        const std::string layer = unit->GetPlatform()->GetGridLayer().value_or(std::string(layers::kOnGroundBack));
        grid->AddUnit(*unit, layer, cell, [this, object] { MakeOwner().SetUnitSpatialGridElement(object); });
    }
    // On the battlefield at the cell, owned as given; a body of 10000 HP, so that no amount is cut short by a death.
    UnitObject Place(const std::string& platform, const MountedNames& modules, int level, CellIndex cell,
                     const std::string& side) {
        UnitObject object = Make(platform, 1, modules, level);
        AddToGrid(object, cell);
        GetUnit(object)->SetOwner(side);
        Toughen(object, 10000);
        placed.push_back(object);
        return object;
    }
    UnitObject Enemy(CellIndex cell, const MountedNames& modules = {}, const std::string& platform = "Tracked") {
        return Place(platform, modules, 1, cell, "Enemy");
    }
    UnitObject Friend(CellIndex cell, const MountedNames& modules = {}, const std::string& platform = "Tracked") {
        return Place(platform, modules, 1, cell, "Player");
    }
    // The player's ground troops on every cell of the square around the centre but the centre: area damage hurts
    // both sides, and no weapon aims at its own side.
    std::vector<UnitObject> Surround(CellIndex centre, int half) {
        std::vector<UnitObject> ring;
        for (int di = -half; di <= half; ++di)
            for (int dj = -half; dj <= half; ++dj)
                if (di || dj) ring.push_back(Friend({centre.i + di, centre.j + dj}, {}, "Minion"));
        return ring;
    }

    // As the battle aims: each weapon without a live target gets the nearest unit its unit sees, its filter accepts
    // and its unit reaches. Weapons without a filter (the drones' guns) get theirs from their spawner.
    void Aim() {
        for (const UnitObject& unit : std::vector<UnitObject>(placed)) {
            Unit* held = GetUnit(unit);
            if (!held || held->IsDestroyed() || held->HasForcedBattleTask().value_or(false)) continue;
            std::optional<std::vector<UnitObject>> seen;
            for (BattleWeapon& weapon : GetBattleWeapons(unit)) {
                if (!weapon.filter) continue;
                if (UnitObject current = weapon.GetTarget(); current && HP(current)->GetHP() > 0) continue;
                if (!seen) seen = acquiring->GetAvailableTargets(unit);
                UnitObject nearest = acquiring->GetNearestUnitInMinRangeRadius(
                    unit, System_TargetAcquiring::GetFilteredTargets({weapon.filter}, *seen));
                if (nearest) weapon.SetTarget(nearest);
            }
        }
    }
    void Step() {
        if (steps++ % kStepsPerAim == 0) Aim();
        Send(Update{.dt = kStep});
        Frames(1, kStep);
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kStep) Step();
    }
    // Runs until the measure moves (at most `limit` seconds); its change, and the seconds it took.
    struct Change {
        double by = 0;
        double after = 0;
    };
    std::optional<Change> FirstChange(const std::function<double()>& measure, double limit) {
        const double start = measure();
        for (double t = 0; t < limit; t += kStep) {
            Step();
            if (const double now = measure(); std::abs(now - start) > 1e-9) return Change{now - start, t + kStep};
        }
        return std::nullopt;
    }

    // The level table, read as the module reads the key.
    double Real(const std::string& module, const std::string& key, int level) {
        return LevelRecord("ModuleLevels", module, level)->GetFloat(key);
    }
    double Whole(const std::string& module, const std::string& key, int level) {
        return LevelRecord("ModuleLevels", module, level)->GetInt(key);
    }

    static std::shared_ptr<Service_HP> HP(const UnitObject& unit) { return GetUnit(unit)->GetService<Service_HP>(); }
    static void Toughen(const UnitObject& unit, double hp) {
        HP(unit)->SetMaxHP(hp);
        HP(unit)->SetHP(hp);
    }
    static double Lost(const UnitObject& unit) { return HP(unit)->GetMaxHP() - HP(unit)->GetHP(); }
    static double Shield(const UnitObject& unit) {
        auto shield = GetUnit(unit)->GetService<Service_PowerShield>();
        return shield ? shield->GetHP() : -1;
    }
    static double Meter(const UnitObject& unit) { return GetUnit(unit)->GetService<Service_Shutdown>()->GetCurrent(); }
    static bool Hidden(const UnitObject& unit) {
        return GetUnit(unit)->GetService<Service_Targetable>()->HasFlag(Component_Stealth::kStealthFlag);
    }
    static std::function<double()> MostLost(std::vector<UnitObject> units) {
        return [units] {
            double most = 0;
            for (const UnitObject& unit : units) most = std::max(most, Lost(unit));
            return most;
        };
    }
    static std::function<double()> AllLost(std::vector<UnitObject> units) {
        return [units] {
            double sum = 0;
            for (const UnitObject& unit : units) sum += Lost(unit);
            return sum;
        };
    }

    std::shared_ptr<System_TargetAcquiring> acquiring;
    std::shared_ptr<System_PathMoving> moving;
    std::vector<UnitObject> placed;
    long steps = 0;
};

TEST_F(AllModulesTest, EachModuleDoesItsOwnThingWithItsLevelsAmount) {
    const CellIndex here{50, 50};
    // The kinds of check shared by several rows. A weapon hurts the enemy in front of it by its damage per shot.
    auto hurts = [&](const char* module, const char* platform, CellIndex target_cell, bool whole = false) {
        return [=, this](int level) {
            Place(platform, {{1, module}}, level, here, "Player");
            UnitObject target = Enemy(target_cell);
            auto change = FirstChange([target] { return Lost(target); }, 8);
            ASSERT_TRUE(change) << "never hit";
            EXPECT_NEAR(change->by, whole ? Whole(module, "Damage", level) : Real(module, "Damage", level),
                        kAmountTolerance);
        };
    };
    // An area weapon hurts every unit around where it lands, the firing side's own too, by its damage; a flyer over a
    // struck cell is struck as well, unless the weapon hits the ground only.
    auto blasts = [&](const char* module, CellIndex target_cell, int around, double limit, bool whole, bool air) {
        return [=, this](int level) {
            Place("Tracked", {{1, module}}, level, here, "Player");
            std::vector<UnitObject> field = Surround(target_cell, around);
            field.push_back(Enemy(target_cell, {}, "Minion"));
            std::vector<UnitObject> flyers;
            for (const UnitObject& unit : field) flyers.push_back(Friend(GetUnit(unit)->GetCellIndex(), {}, "Drone"));
            auto change = FirstChange(MostLost(field), limit);
            ASSERT_TRUE(change) << "never landed on anyone";
            const double damage = whole ? Whole(module, "Damage", level) : Real(module, "Damage", level);
            EXPECT_NEAR(change->by, damage, kAmountTolerance);
            for (std::size_t k = 0; k < field.size(); ++k)
                if (Lost(field[k]) > 0) {
                    EXPECT_EQ(Lost(flyers[k]), air ? damage : 0) << "the flyer over a struck cell";
                }
        };
    };

    struct Row {
        const char* module;
        int second_level;
        std::function<void(int level)> play;
    };
    const std::vector<Row> table = {
        {"YellowGun", 2, hurts("YellowGun", "Tracked", {50, 55})},
        {"PurpleGun", 2, hurts("PurpleGun", "Tracked", {50, 55}, /*whole=*/true)},
        {"Laser", 2, hurts("Laser", "Tracked", {50, 55})},
        {"AimedMissileLauncher", 2, hurts("AimedMissileLauncher", "Tracked", {50, 58})},
        {"Flamethrower", 2,
         [&](int level) {
             // The flame's cone burns the target and a friend on the way alike, "Damage" each.
             Place("Tracked", {{1, "Flamethrower"}}, level, here, "Player");
             UnitObject target = Enemy({50, 53});
             UnitObject in_the_way = Friend({50, 52}, {}, "Minion");
             auto change = FirstChange([target] { return Lost(target); }, 4);
             ASSERT_TRUE(change);
             EXPECT_NEAR(change->by, Real("Flamethrower", "Damage", level), kAmountTolerance);
             EXPECT_EQ(Lost(in_the_way), Real("Flamethrower", "Damage", level));
         }},
        {"MiniGun", 2,
         [&](int level) {
             // The drones' gun has no filter: its target comes from its spawner, as here.
             UnitObject drone = Place("Drone", {{1, "MiniGun"}}, level, here, "Player");
             UnitObject target = Enemy({50, 55});
             GetUnit(drone)->GetService<Service_Shooting>()->SetTargetUnit(target);
             auto change = FirstChange([target] { return Lost(target); }, 4);
             ASSERT_TRUE(change);
             EXPECT_NEAR(change->by, Real("MiniGun", "Damage", level), kAmountTolerance);
         }},
        {"TeslaCannon", 3,
         [&](int level) {
             // A bolt strikes its target and leaps on to "BounceCount" more enemies, each taking the full damage.
             Place("Tracked", {{1, "TeslaCannon"}}, level, here, "Player");
             std::vector<UnitObject> cluster;
             for (CellIndex cell : {CellIndex{50, 55}, {49, 54}, {51, 54}, {50, 54}, {49, 56}, {51, 56}})
                 cluster.push_back(Enemy(cell));
             auto change = FirstChange(AllLost(cluster), 4);
             ASSERT_TRUE(change);
             EXPECT_NEAR(change->by,
                         Real("TeslaCannon", "Damage", level) * (1 + Whole("TeslaCannon", "BounceCount", level)),
                         kAmountTolerance);
         }},
        {"MicrowaveEmitter", 2,
         [&](int level) {
             // Beside a tesla cannon (which gives the unit "Bounce") the beam chains: each struck unit's shutdown
             // meter rises by the beam's strength, on the target and "BounceCount" more.
             Place("Heavy", {{1, "MicrowaveEmitter"}, {2, "TeslaCannon"}}, level, here, "Player");
             std::vector<UnitObject> cluster;
             for (CellIndex cell : {CellIndex{50, 55}, {49, 54}, {51, 54}, {50, 54}, {49, 56}, {51, 56}})
                 cluster.push_back(Enemy(cell));
             auto change = FirstChange(
                 [cluster] {
                     double sum = 0;
                     for (const UnitObject& unit : cluster) sum += Meter(unit);
                     return sum;
                 },
                 4);
             ASSERT_TRUE(change);
             EXPECT_NEAR(
                 change->by,
                 Component_MicrowaveEmitter::kShutdownStrength * (1 + Whole("MicrowaveEmitter", "BounceCount", level)),
                 kAmountTolerance);
         }},
        {"Mortar", 2, blasts("Mortar", {50, 58}, 3, 10, /*whole=*/true, /*air=*/false)},
        {"Tornado", 2, blasts("Tornado", {50, 62}, 4, 16, /*whole=*/false, /*air=*/true)},
        {"ElectromagneticBomb", 3,
         [&](int level) {
             // The wave empties every live shield within "DamageRadius" cells, its own side's too, and hurts nobody.
             UnitObject target = Enemy({50, 58}, {{1, "PowerShield"}});
             UnitObject own = Friend({53, 58}, {{1, "PowerShield"}});
             Run(0.2);
             Place("Tracked", {{1, "ElectromagneticBomb"}}, level, here, "Player");
             auto change = FirstChange([target] { return Shield(target); }, 10);
             ASSERT_TRUE(change);
             EXPECT_NEAR(change->by, -Real("PowerShield", "HP", 1), kAmountTolerance) << "emptied";
             Run(3);
             EXPECT_EQ(Shield(own) == 0, Whole("ElectromagneticBomb", "DamageRadius", level) >= 3) << "3 cells away";
             EXPECT_EQ(Lost(target), 0);
         }},
        {"DoomLaser", 2,
         [&](int level) {
             // While the beam holds one target its rate climbs from "MinDamage": over "TimeToCharge" seconds it
             // burns MinDamage x TimeToCharge + (MaxDamage - MinDamage) / 7.
             Place("Tracked", {{1, "DoomLaser"}}, level, here, "Player");
             UnitObject target = Enemy({50, 55});
             ASSERT_TRUE(FirstChange([target] { return Lost(target); }, 4));
             const double start = Lost(target);
             const double min = Real("DoomLaser", "MinDamage", level);
             const double max = Real("DoomLaser", "MaxDamage", level);
             const double charge = Real("DoomLaser", "TimeToCharge", level);
             Run(charge);
             const double full_rate = min + (max - min) / charge;
             EXPECT_NEAR(Lost(target) - start, min * charge + (max - min) / 7, 2 * full_rate * kStep);
         }},
        {"DroneSpawner", 2,
         [&](int level) {
             // Battle mode starts the production: a drone of the spawner's level every 5 s up to the limit, which
             // flies to the spawner's target, where its gun shoots.
             UnitObject spawner = Place("Tracked", {{1, "DroneSpawner"}}, level, here, "Player");
             UnitObject target = Enemy({50, 58});
             auto spawning = std::dynamic_pointer_cast<Component_DroneSpawner>(ModuleOf(spawner, 1));
             spawning->GetService<Service_DroneProduction>()->Start(BattleMode::kDroneProductionLimit);
             auto change = FirstChange([target] { return Lost(target); }, 30);
             ASSERT_TRUE(change);
             // Each round takes the gun's damage; two drones may fire in one frame.
             const double round = Real("MiniGun", "Damage", 1);
             EXPECT_GT(change->by, 0);
             EXPECT_EQ(std::fmod(change->by, round), 0) << change->by;
             // The last drone is made 5 s after the one before, waits at most 1 s and lifts off for 1 s.
             Run(std::max(0.0, BattleMode::kDroneProductionLimit * 5 + 3 - change->after));
             ASSERT_EQ(spawning->GetDrones().size(), static_cast<std::size_t>(BattleMode::kDroneProductionLimit));
             for (const zun::WeakObject& drone : spawning->GetDrones()) {
                 ASSERT_FALSE(drone.expired());
                 EXPECT_EQ(GetUnit(drone.lock())->GetPlatform()->GetLevel(), level);
                 EXPECT_EQ(GetUnit(drone.lock())->GetOwner(), std::optional<std::string>("Player"));
             }
         }},
        {"Healer", 2,
         [&](int level) {
             // A damaged friend gains "HealingPoints" when the beam ends.
             Place("Tracked", {{1, "Healer"}}, level, here, "Player");
             UnitObject hurt = Friend({50, 54});
             HP(hurt)->SetHP(5000);
             UnitObject hurt_enemy = Enemy({52, 52});
             HP(hurt_enemy)->SetHP(5000);
             auto change = FirstChange([hurt] { return HP(hurt)->GetHP(); }, 4);
             ASSERT_TRUE(change);
             EXPECT_NEAR(change->by, Whole("Healer", "HealingPoints", level), kAmountTolerance);
             Run(3);
             EXPECT_EQ(HP(hurt_enemy)->GetHP(), 5000) << "no enemy is healed";
         }},
        {"PowerShield", 2,
         [&](int level) {
             // The dome starts with "HP" of "MaxHP" and takes each hit in place of the unit.
             UnitObject shielded = Place("Tracked", {{1, "PowerShield"}}, level, {50, 55}, "Enemy");
             Run(0.2);
             EXPECT_EQ(Shield(shielded), Real("PowerShield", "HP", level));
             EXPECT_EQ(GetUnit(shielded)->GetService<Service_PowerShield>()->GetMaxHP(),
                       Real("PowerShield", "MaxHP", level));
             UnitObject shooter = Friend(here, {{1, "YellowGun"}});
             auto change = FirstChange([shielded] { return Shield(shielded); }, 4);
             ASSERT_TRUE(change);
             EXPECT_NEAR(change->by, -Real("YellowGun", "Damage", 1), kAmountTolerance);
             EXPECT_EQ(Lost(shielded), 0);
             // Below its maximum it regains "RegenerationSpeed" a second.
             ModuleOf(shooter, 1)->SetEnabled(false);
             Run(0.3);
             change = FirstChange([shielded] { return Shield(shielded); }, 2);
             ASSERT_TRUE(change);
             EXPECT_NEAR(change->by, Real("PowerShield", "RegenerationSpeed", level), kAmountTolerance);
             // A hit beyond what is left empties it, and the rest does not reach the unit.
             DealDamage(shielded, -(Shield(shielded) + 100));
             EXPECT_EQ(Shield(shielded), 0);
             EXPECT_EQ(Lost(shielded), 0);
         }},
        {"Ray", 2,
         [&](int level) {
             // The ability fires the ray at a point: the sky beam burns everyone around it, "Damage" a tick.
             UnitObject launcher = Place("Wheeled", {{1, "Ray"}}, level, here, "Player");
             const CellIndex aim{50, 60};
             std::vector<UnitObject> field = Surround(aim, 2);
             field.push_back(Enemy(aim, {}, "Minion"));
             GetUnit(launcher)->GetService<Service_Ray>()->LaunchRayFromModules(grid->GetPositionByCellIndex(1, aim),
                                                                                [] {});
             auto change = FirstChange(MostLost(field), 5);
             ASSERT_TRUE(change);
             EXPECT_NEAR(change->by, Real("Ray", "Damage", level), kAmountTolerance);
         }},
        {"Stealth", 2,
         [&](int level) {
             // The ability's request hides the carrier for "Duration" seconds, in which no enemy picks it.
             UnitObject carrier = Place("Wheeled", {{1, "Stealth"}}, level, here, "Player");
             Enemy({50, 55}, {{1, "YellowGun"}});
             Send(ActivateStealthForTeam{.owner = "Player"});
             ASSERT_TRUE(Hidden(carrier));
             auto change = FirstChange([carrier] { return Hidden(carrier) ? 1.0 : 0.0; }, 15);
             ASSERT_TRUE(change);
             EXPECT_NEAR(change->after, Whole("Stealth", "Duration", level), 2 * kStep);
             EXPECT_EQ(Lost(carrier), 0) << "unseen while hidden";
             EXPECT_TRUE(FirstChange([carrier] { return Lost(carrier); }, 4)) << "seen again";
         }},
        {"Radar", 2,
         [&](int level) {
             // Its unit's guns see and shoot a hidden enemy, which a gun without radar does not see.
             Place("Heavy", {{1, "Radar"}, {2, "YellowGun"}}, level, here, "Player");
             UnitObject blind = Friend({56, 50}, {{1, "YellowGun"}});
             UnitObject hidden = Enemy({52, 55});
             GetUnit(hidden)->GetService<Service_Targetable>()->IncreaseFlagCounter(Component_Stealth::kStealthFlag);
             auto change = FirstChange([hidden] { return Lost(hidden); }, 4);
             ASSERT_TRUE(change);
             EXPECT_NEAR(change->by, Real("YellowGun", "Damage", level), kAmountTolerance) << "its own gun's level";
             EXPECT_EQ(GetUnit(blind)->GetService<Service_Shooting>()->GetTargetUnit(), nullptr);
         }},
        {"LocalRepair", 2,
         [&](int level) {
             // In battle a damaged unit gains "HPRecoveryPerCycle" every "CycleDuration" seconds.
             UnitObject unit = Place("Tracked", {{1, "LocalRepair"}}, level, here, "Player");
             HP(unit)->SetHP(5000);
             auto change = FirstChange([unit] { return HP(unit)->GetHP(); }, 10);
             ASSERT_TRUE(change);
             EXPECT_NEAR(change->by, Whole("LocalRepair", "HPRecoveryPerCycle", level), kAmountTolerance);
             EXPECT_NEAR(change->after, Real("LocalRepair", "CycleDuration", level), 2 * kStep);
         }},
        {"MovementBoost", 2,
         [&](int level) {
             // A boosted unit drives "SpeedMulitplier" times as far as a plain one in the same time.
             UnitObject boosted = Place("Tracked", {{1, "MovementBoost"}}, level, {40, 40}, "Player");
             UnitObject plain = Friend({40, 46});
             const zun::Vector from_boosted = GetUnit(boosted)->GetPosition();
             const zun::Vector from_plain = GetUnit(plain)->GetPosition();
             moving->StartUnitMovement(boosted, {grid->GetPositionByCellIndex(1, {60, 40})});
             moving->StartUnitMovement(plain, {grid->GetPositionByCellIndex(1, {60, 46})});
             Run(2);
             const double ratio = (GetUnit(boosted)->GetPosition() - from_boosted).Length() /
                                  (GetUnit(plain)->GetPosition() - from_plain).Length();
             EXPECT_NEAR(ratio, Real("MovementBoost", "SpeedMulitplier", level), 0.01);
         }},
        {"Suicide", 4,
         [&](int level) {
             // At 0 HP the unit blows up: "Damage" to every unit within "DamageRadius" cells, both sides.
             UnitObject bomber = Place("Tracked", {{1, "Suicide"}}, level, here, "Player");
             UnitObject near_enemy = Enemy({51, 51}, {}, "Minion");
             UnitObject near_friend = Friend({50, 52}, {}, "Minion");
             UnitObject three_away = Enemy({53, 50}, {}, "Minion");
             UnitObject far_away = Enemy({50, 55}, {}, "Minion");
             // A second bomber 2 cells away, which the blast brings to 0, blows up in turn, once.
             const double damage = Whole("Suicide", "Damage", level);
             UnitObject second = Place("Tracked", {{1, "Suicide"}}, level, {50, 48}, "Player");
             HP(second)->SetHP(damage);
             UnitObject beyond_first = Enemy({50, 46}, {}, "Minion");
             DealDamage(bomber, -HP(bomber)->GetHP());
             EXPECT_EQ(HP(second)->GetHP(), 0);
             EXPECT_EQ(Lost(beyond_first), damage) << "the second blast, once";
             EXPECT_EQ(HP(bomber)->GetHP(), 0);
             EXPECT_EQ(Lost(near_enemy), damage);
             EXPECT_EQ(Lost(near_friend), damage);
             EXPECT_EQ(Lost(three_away), Whole("Suicide", "DamageRadius", level) >= 3 ? damage : 0);
             EXPECT_EQ(Lost(far_away), 0);
         }},
    };

    // One row for every module of the level table.
    std::vector<std::string> rows;
    for (const Row& row : table) rows.emplace_back(row.module);
    std::vector<std::string> modules = zun::GetApplication()
                                           .GetModelManager()
                                           .GetModel("Units/ModuleLevelData")
                                           ->GetData()
                                           ->GetData("ModuleLevels")
                                           ->GetDataKeys();
    std::ranges::sort(rows);
    std::ranges::sort(modules);
    ASSERT_EQ(rows, modules);
    ASSERT_EQ(rows.size(), 21u);
    for (const Row& row : table) {
        for (int level : {1, row.second_level}) {
            SCOPED_TRACE(std::string(row.module) + " at level " + std::to_string(level));
            Fresh();
            row.play(level);
        }
    }
    Fresh();
}

}  // namespace
}  // namespace game::testing
