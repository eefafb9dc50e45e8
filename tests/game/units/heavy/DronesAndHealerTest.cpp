// The drone spawner and the healer on real units and a real grid: drones made, lifted off and commanded, and heals
// that land when the beam goes.
#include <gtest/gtest.h>

#include "game/units/heavy/HeavyWeaponsFixture.h"
#include "game/units/modules/DroneSpawner.h"
#include "game/units/modules/Healer.h"
#include "game/units/services/UnitProductionCycles.h"

namespace game::testing {
namespace {

class DronesAndHealerTest : public HeavyWeaponsTest {
protected:
    // A unit with a drone spawner whose owner makes drones and puts them on the grid, as the base does. Each drone
    // gets a plain test gun on its platform.
    UnitObject PlaceSpawner(zun::CellIndex cell, const std::string& owner_name) {
        UnitObject object = zun::CreateObject("Units/EmptyUnit");
        object->AttachTo(Root());
        UnitOwnerCallbacks callbacks = MakeOwner();
        callbacks.CreatePlatformWithModules = [this](const UnitScheme& scheme) {
            UnitObject drone = MakeUnit(*scheme.platform, scheme.level);
            AddShooting(drone, 0, 200, 0.5, 10, 1);
            return drone;
        };
        callbacks.AttachUnitToGrid = [this](const UnitObject& unit, zun::Vector position) {
            Attach(unit, grid->GetCellIndexByPosition(1, position));
        };
        Unit* unit = GetUnit(object);
        unit->Bind(callbacks);
        auto platform = unit->AddPlatformOfLevel("Tracked", 1);
        zun::ObjectPtr module_object = zun::CreateObject("Units/_Components/Modules/DroneSpawner");
        auto module = GetScriptComponent<IModule>(*module_object);
        module->SetLevel(1);
        platform->GetService<Service_ModuleMounting>()->Mount(1, module);
        Attach(object, cell);
        unit->SetOwner(owner_name);
        return object;
    }
    static std::vector<UnitObject> Drones(const UnitObject& spawner) {
        std::vector<UnitObject> drones;
        for (const zun::WeakObject& drone : Weapon<Component_DroneSpawner>(spawner)->GetDrones())
            drones.push_back(drone.lock());
        return drones;
    }
    static Service_Shooting* Gun(const UnitObject& drone) {
        return GetUnit(drone)->GetService<Service_Shooting>().get();
    }
};

TEST_F(DronesAndHealerTest, ASpawnerMakesADroneEveryFiveSecondsUpToItsLimitForItsWholeLifeAndLiftsThemOntoTheGrid) {
    UnitObject spawner = PlaceSpawner({40, 40}, "Enemy");
    auto module = Weapon<Component_DroneSpawner>(spawner);
    auto* production = module->GetService<Service_DroneProduction>();
    ASSERT_NE(production, nullptr);
    production->Start(3);
    Seconds(4.9);
    EXPECT_TRUE(Drones(spawner).empty());
    Seconds(2.2);  // made at 5 s, lifted off after at most 1 s, for 1 s
    ASSERT_EQ(Drones(spawner).size(), 1u);
    UnitObject drone = Drones(spawner).front();
    EXPECT_EQ(drone->GetParent(), grid->GetChild(layers::kAirBack).get());
    EXPECT_EQ(GetUnit(drone)->GetOwner(), "Enemy");
    EXPECT_EQ(GetUnit(drone)->HasForcedBattleTask(), true);
    EXPECT_EQ(GetUnit(drone)->GetPlatform()->GetName(), "Drone");
    EXPECT_LT((GetUnit(drone)->GetPosition() - GetUnit(spawner)->GetPosition()).Length(), 200);

    Seconds(14);
    EXPECT_EQ(Drones(spawner).size(), 3u);
    EXPECT_EQ(module->GetObject()->GetComponentByName(Component_DroneSpawner::kProductionUpdate), nullptr);
    // A later start restarts the cycle, whose first tick ends it again without a drone; disabling stops nothing.
    module->SetEnabled(false);
    production->Start(3);
    EXPECT_NE(module->GetObject()->GetComponentByName(Component_DroneSpawner::kProductionUpdate), nullptr);
    Seconds(6);
    EXPECT_EQ(Drones(spawner).size(), 3u);
    EXPECT_EQ(module->GetObject()->GetComponentByName(Component_DroneSpawner::kProductionUpdate), nullptr);
    EXPECT_NE(module->GetShooting(), nullptr);
    EXPECT_EQ(module->GetTargetFilter(), nullptr);
}

TEST_F(DronesAndHealerTest, AShotHandsOnTheFirstLiveTargetOfADroneToTheDronesAfterItAndPassesOverDeadDrones) {
    UnitObject spawner = PlaceSpawner({40, 40}, "Enemy");
    Weapon<Component_DroneSpawner>(spawner)->GetService<Service_DroneProduction>()->Start(3);
    Seconds(18);
    std::vector<UnitObject> drones = Drones(spawner);
    ASSERT_EQ(drones.size(), 3u);
    UnitObject fought = Place("Minion", {32, 48}, "Player");  // 480 px off
    UnitObject old = Place("Minion", {44, 36}, "Player");
    UnitObject target = Place("Minion", {34, 46}, "Player");
    // The first drone is dead with a target of its own, the second fights `fought`, the third has none.
    Gun(drones[0])->SetTargetUnit(old);
    GetUnit(drones[0])->Destroy();
    Gun(drones[1])->SetTargetUnit(fought);
    Gun(drones[2])->SetTargetUnit(nullptr);

    AimAndShoot(spawner, target);
    EXPECT_EQ(Gun(drones[0])->GetTargetUnit(), old);
    EXPECT_EQ(Gun(drones[1])->GetTargetUnit(), fought);
    EXPECT_EQ(Gun(drones[2])->GetTargetUnit(), fought);
    EXPECT_EQ(drones[0]->GetComponentByName(Component_DroneSpawner::kStraightMovement), nullptr);
    for (const UnitObject& drone : {drones[1], drones[2]}) {
        EXPECT_TRUE(drone->GetComponentByName(Component_DroneSpawner::kStraightMovement) ||
                    drone->GetComponentByName(Component_DroneSpawner::kSwarmMovement));
    }
    // Flown there, leg by leg; each leg ends at most some 212 px from the target.
    Seconds(12);
    auto distance = [](const UnitObject& a, const UnitObject& b) {
        return (GetUnit(a)->GetPosition() - GetUnit(b)->GetPosition()).Length();
    };
    EXPECT_LT(distance(drones[2], fought), 250);
    // Their target dies and the spawner has none left: 5 s later the drones without a live target come home.
    SetHP(fought, 0);
    Weapon<Component_DroneSpawner>(spawner)->GetShooting()->SetTargetUnit(nullptr);
    Weapon<Component_DroneSpawner>(spawner)->ResetTarget();
    Seconds(4.9);
    EXPECT_LT(distance(drones[2], fought), 250);
    Seconds(12);
    EXPECT_LT(distance(drones[2], spawner), 250);
    EXPECT_GT(distance(drones[2], fought), 250);
}

TEST_F(DronesAndHealerTest, WhereALegEndsDecidesBetweenTheSwarmAndAnotherLegAfterThePause) {
    UnitObject spawner = PlaceSpawner({40, 40}, "Enemy");
    UnitObject drone = Place("Drone", {40, 44}, "Enemy");
    UnitObject target = Place("Minion", {50, 50}, "Player");
    Weapon<Component_DroneSpawner>(spawner)->StartMovement(drone, target);
    ASSERT_NE(drone->GetComponentByName(Component_DroneSpawner::kStraightMovement), nullptr);
    // The target keeps up with the drone, so the leg ends beside it; then it drives off before the pause is over.
    zun::Vector last = GetUnit(drone)->GetPosition();
    for (int frame = 0; frame < 60 * 20; ++frame) {
        GetUnit(target)->SetPosition(GetUnit(drone)->GetPosition());
        Frames(1, kFrameTime);
        if (GetUnit(drone)->GetPosition() == last) break;
        last = GetUnit(drone)->GetPosition();
    }
    GetUnit(target)->SetPosition(GetUnit(target)->GetPosition() + zun::Vector{600, 0});
    Seconds(0.6);
    EXPECT_NE(drone->GetComponentByName(Component_DroneSpawner::kSwarmMovement), nullptr);
    EXPECT_EQ(drone->GetComponentByName(Component_DroneSpawner::kStraightMovement), nullptr);
}

TEST_F(DronesAndHealerTest, AHealLandsWhenTheBeamGoesOnADamagedLivingUnitOfTheHealersSideOnly) {
    UnitObject healer = Place("Tracked", {40, 40}, "Player", {{1, "Healer"}});
    const zun::DataPtr record = LevelRecord("ModuleLevels", "Healer", 1);
    const double healing = record->GetInt("HealingPoints");
    const double shown = record->GetFloat("RateOfFire");
    UnitObject friend_unit = Place("Minion", {38, 42}, "Player");  // 120 px along +x
    UnitObject enemy = Place("Minion", {37, 43}, "Enemy");
    UnitObject full = Place("Minion", {42, 38}, "Player");
    SetHP(friend_unit, 50);
    SetHP(enemy, 50);
    auto weapon = Weapon<Component_Healer>(healer);
    EXPECT_TRUE(weapon->AcceptsTarget(friend_unit));
    EXPECT_FALSE(weapon->AcceptsTarget(enemy));
    EXPECT_FALSE(weapon->AcceptsTarget(full));

    const std::size_t beams = PoolCount(pools::kObjectWithSprite);
    AimAndShoot(healer, friend_unit);
    zun::ObjectPtr beam = grid->GetChild(layers::kAirFront)->GetChildren().back();
    EXPECT_DOUBLE_EQ(beam->GetScale().x, 120);
    EXPECT_DOUBLE_EQ(beam->GetScale().y, Component_Healer::kBeamThickness);
    Seconds(shown - 0.1);
    EXPECT_DOUBLE_EQ(HP(friend_unit), 50);
    Seconds(0.15);
    EXPECT_DOUBLE_EQ(HP(friend_unit), 50 + healing);
    EXPECT_EQ(beam->GetParent(), nullptr);

    // Healed to full while the next beam shows: nothing is added, and the re-check drops the target.
    SetHP(friend_unit, MaxHP(friend_unit));
    Seconds(shown);
    EXPECT_DOUBLE_EQ(HP(friend_unit), MaxHP(friend_unit));
    EXPECT_EQ(weapon->GetShooting()->GetTargetUnit(), nullptr);

    // A destroyed target gains nothing; its beam still goes back.
    SetHP(friend_unit, 20);
    AimAndShoot(healer, friend_unit);
    weapon->SetEnabled(false);
    SetHP(friend_unit, 0);
    Seconds(shown + 0.1);
    EXPECT_DOUBLE_EQ(HP(friend_unit), 0);
    for (const zun::ObjectPtr& shown_beam : grid->GetChild(layers::kAirFront)->GetChildren())
        EXPECT_NE(shown_beam->GetModelPath(), pools::kObjectWithSprite);
    EXPECT_GT(PoolCount(pools::kObjectWithSprite), beams);
}

TEST_F(DronesAndHealerTest, ABeamBetweenTwoUnitsAtOnePlaceIsOnePixelLong) {
    UnitObject healer = Place("Tracked", {40, 40}, "Player", {{1, "Healer"}});
    UnitObject friend_unit = Place("Minion", {50, 50}, "Player");
    GetUnit(friend_unit)->SetPosition(GetUnit(healer)->GetPosition());
    SetHP(friend_unit, 10);
    Weapon<Component_Healer>(healer)->GetShooting()->SetTargetUnit(friend_unit);
    zun::ObjectPtr beam = grid->GetChild(layers::kAirFront)->GetChildren().back();
    EXPECT_DOUBLE_EQ(beam->GetScale().x, 1);
}

}  // namespace
}  // namespace game::testing
