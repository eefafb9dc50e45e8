/*
 * Runs the common weapon base class inside real mounted modules, with a script that records shots
 * in place of a real gun's. A unit is made with its guns, given a place and an owner, and then set
 * up so that like guns share a queue. From there a target set on a gun's shooting service leads to
 * ShootAt, either at once or when the queue reaches that gun. The last test needs no unit and
 * reads level values straight from a record.
 */
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "game/units/modules/WeaponModule.h"
#include "zun/animation/CustomUpdate.h"

namespace game::testing {

// A weapon on the frame, as every weapon file makes one: it records its shots and whether each one sounded.
class Component_TestWeapon : public WeaponModule {
public:
    std::vector<UnitObject> shots;
    std::vector<bool> sounded;

protected:
    void ShootAt(const UnitObject& target) override {
        shots.push_back(target);
        // CountShotSound moves the count on and so is called once per shot. A second call would
        // shift which shots are silent.
        sounded.push_back(CountShotSound());
    }
};
// The model written in SetUp names this class by string, so it has to be registered as a script.
ZUN_SCRIPT(Component_TestWeapon)

namespace {

class WeaponFrameTest : public CombatTest {
protected:
    // The written model takes the plain path and extends the one under Baked, so the gun keeps
    // everything but its script. It has to be in place before a test makes its first unit.
    void SetUp() override {
        CombatTest::SetUp();
        // The real gun's model, level records and key row, with the test weapon as its script.
        WriteModel("Units/_Components/Modules/YellowGun",
                   R"(<Object Extends="Baked/Units/_Components/Modules/YellowGun" Script="Component_TestWeapon"/>)");
    }
    // Gives null when the module at that index is not the test weapon, which the first test
    // asserts before it goes on.
    static std::shared_ptr<Component_TestWeapon> Gun(const UnitObject& unit, MountIndex index = 1) {
        return std::dynamic_pointer_cast<Component_TestWeapon>(ModuleOf(unit, index));
    }
    UnitObject Armed(zun::Vector position, const std::string& owner, const MountedNames& guns) {
        UnitObject unit = MakeUnit("Wheeled", 1, guns);
        GetUnit(unit)->SetPosition(position);
        GetUnit(unit)->SetOwner(owner);
        // Comes after MakeUnit has mounted the guns, because the queues are set up for the weapons
        // found on the unit. Without this call a weapon has no queue and fires directly.
        GetUnit(unit)->SetupShootingManager();
        return unit;
    }
    static constexpr double kTick = 1.0 / 64;
};

TEST_F(WeaponFrameTest, EnablingAddsAcquirerFilterAndShootingFreshEachTimeAndDisablingTakesThemAway) {
    UnitObject unit = Armed({0, 0}, "Player", {{1, "YellowGun"}});
    auto gun = Gun(unit);
    ASSERT_TRUE(gun);
    zun::Object& object = *gun->GetObject();
    EXPECT_TRUE(gun->GetTargetAcquirer()->GetFlags().empty());
    EXPECT_TRUE(gun->GetTargetFilter());
    // A raw pointer to a service that the weapon drops when it is disabled, so `first` is not used
    // after SetEnabled(false).
    Service_Shooting* first = gun->GetShooting();
    ASSERT_TRUE(first);
    EXPECT_TRUE(object.HasComponent<zun::CustomUpdate>("Reloading"));
    EXPECT_EQ(first->GetRangePolicy()->GetMaxRange(), 260);
    auto reload = std::dynamic_pointer_cast<MagazineReload>(first->GetReloadPolicy());
    EXPECT_EQ(reload->GetMagazineSize(), 20);

    gun->SetEnabled(true);
    EXPECT_EQ(gun->GetShooting(), first) << "enabling an enabled weapon adds nothing";

    UnitObject enemy = MakeUnit("Tracked", 1);
    GetUnit(enemy)->SetOwner("Enemy");
    // The target is set so that the empty one after re-enabling shows a new service and not the
    // old one put back.
    first->SetTargetUnit(enemy);
    gun->SetEnabled(false);
    Frames(1);
    for (std::string_view name : {"TargetAcquirer", "TargetFilter", "Shooting"})
        EXPECT_FALSE(gun->GetServices().Has(name)) << name;
    EXPECT_FALSE(object.HasComponent<zun::CustomUpdate>("Reloading"));
    EXPECT_TRUE(gun->GetRotation()) << "the rotation stays";

    gun->SetEnabled(true);
    EXPECT_EQ(gun->GetShooting()->GetTargetUnit(), nullptr);
    // The magazine is new as well: full at 20 and ready, whatever the earlier one had fired or was
    // waiting for.
    auto fresh = std::dynamic_pointer_cast<MagazineReload>(gun->GetShooting()->GetReloadPolicy());
    EXPECT_EQ(fresh->GetAmmo(), 20);
    EXPECT_TRUE(fresh->IsReadyToShoot());
}

TEST_F(WeaponFrameTest, TheDefaultFilterTakesOnlyUnitsOfAnotherOwner) {
    UnitObject unit = Armed({0, 0}, "Player", {{1, "YellowGun"}});
    Service_TargetFilter* filter = Gun(unit)->GetTargetFilter();
    struct Case {
        std::optional<std::string> owner;
        bool accepted;
    };
    // A unit without an owner counts as another side and is accepted.
    for (const Case& c : {Case{"Enemy", true}, Case{"Player", false}, Case{std::nullopt, true}}) {
        UnitObject candidate = MakeUnit("Tracked", 1);
        GetUnit(candidate)->SetOwner(c.owner);
        EXPECT_EQ(filter->DoesTargetMeetRequirements(candidate), c.accepted) << c.owner.value_or("none");
    }
    filter->SetEnabled(false);
    EXPECT_TRUE(filter->DoesTargetMeetRequirements(unit)) << "a switched-off filter takes its own side too";
}

TEST_F(WeaponFrameTest, LikeWeaponsOnOneUnitShareAQueueSpacedByTheirDelayAndEachShotIsCheckedAgain) {
    UnitObject pair = Armed({0, 0}, "Player", {{1, "YellowGun"}, {2, "YellowGun"}});
    UnitObject enemy = MakeUnit("Tracked", 1);
    GetUnit(enemy)->SetOwner("Enemy");
    GetUnit(enemy)->SetPosition({100, 0});
    auto first = Gun(pair, 1);
    auto second = Gun(pair, 2);
    // Both guns are ready at the same moment. The shared queue spreads them 0.037 s apart, and
    // even the first waits one delay.
    first->GetShooting()->SetTargetUnit(enemy);
    second->GetShooting()->SetTargetUnit(enemy);
    EXPECT_TRUE(first->shots.empty() && second->shots.empty()) << "queued, not fired";
    Frames(2, kTick);  // 0.031 s
    EXPECT_EQ(first->shots.size() + second->shots.size(), 0u);
    Frames(1, kTick);  // past 0.037 s
    EXPECT_EQ(first->shots.size() + second->shots.size(), 1u);
    second->GetShooting()->SetTargetUnit(nullptr);  // the second's turn finds no target and does nothing
    // Six ticks are 0.094 s, past the second's turn at about 0.074 s. The first gun needs 0.15 s
    // between shots, so it cannot have fired twice yet.
    Frames(3, kTick);
    EXPECT_EQ(first->shots.size(), 1u);
    EXPECT_EQ(second->shots.size(), 0u);

    // A weapon alone of its kind fires at once; so does one mounted after its unit was made, which has no queue.
    UnitObject single = Armed({-20, 0}, "Player", {{1, "YellowGun"}});
    Gun(single)->GetShooting()->SetTargetUnit(enemy);
    EXPECT_EQ(Gun(single)->shots.size(), 1u);
    UnitObject unqueued = MakeUnit("Wheeled", 1, {{1, "YellowGun"}, {2, "YellowGun"}});
    GetUnit(unqueued)->SetOwner("Player");
    GetUnit(unqueued)->SetPosition({-40, 0});
    // Both guns are alike, but SetupShootingManager was never called for this unit, so there is no
    // handler to queue the shot.
    EXPECT_FALSE(Gun(unqueued)->HasOnReadyToShoot());
    Gun(unqueued)->GetShooting()->SetTargetUnit(enemy);
    EXPECT_EQ(Gun(unqueued)->shots.size(), 1u);
}

TEST_F(WeaponFrameTest, OneShotOfEverySevenIsSilent) {
    UnitObject unit = Armed({0, 0}, "Player", {{1, "YellowGun"}});
    UnitObject enemy = MakeUnit("Tracked", 1);
    GetUnit(enemy)->SetOwner("Enemy");
    GetUnit(enemy)->SetPosition({100, 0});
    auto gun = Gun(unit);
    gun->GetShooting()->SetTargetUnit(enemy);
    // 200 ticks are 3.125 s, while 15 shots need 14 gaps, about 2.1 s. The magazine of 20 does not
    // run out before then.
    Frames(200, kTick);  // 0.15 s apart: well over 14 shots
    ASSERT_GE(gun->sounded.size(), 15u);
    // Shots are counted from 1, so the silent ones are 7 and 14, at indexes 6 and 13.
    for (std::size_t shot = 1; shot <= 15; ++shot) EXPECT_EQ(gun->sounded[shot - 1], shot % 7 != 0) << shot;
}

TEST_F(WeaponFrameTest, EachWeaponReadsAKeyWithItsOwnType) {
    zun::DataPtr record = zun::DataStorage::Create();
    // The same text is read as a whole number for one weapon and as a fraction for another. 12.7
    // becomes 12 for the mortar, cut off and not rounded, and stays 12.7 for the laser.
    record->Set("MinRange", "12.7");
    record->Set("Damage", "7.5");
    EXPECT_EQ(ReadModuleLevelValue(*record, "Mortar", "MinRange"), 12);
    EXPECT_EQ(ReadModuleLevelValue(*record, "Laser", "MinRange"), 12.7);
    EXPECT_EQ(ReadModuleLevelValue(*record, "Mortar", "Damage"), 7);
    EXPECT_EQ(ReadModuleLevelValue(*record, "Flamethrower", "Damage"), 7.5);
    EXPECT_EQ(FindModuleLevelKeys("YellowGun")->queue_delay, 0.037);
    // No delay at all is told apart from a delay of 0, so the value is optional.
    EXPECT_EQ(FindModuleLevelKeys("DroneSpawner")->queue_delay, std::nullopt);
    EXPECT_EQ(FindModuleLevelKeys("Healer")->queue_delay, 0.1);
    // The record holds just MinRange and Damage. A value that cannot be had throws and does not
    // read as 0.
    EXPECT_THROW(ReadModuleLevelValue(*record, "Laser", "BounceCount"), std::exception);
    // Every weapon's row is there.
    for (std::string_view weapon :
         {"AimedMissileLauncher", "DoomLaser", "DroneSpawner", "ElectromagneticBomb", "Flamethrower", "Healer", "Laser",
          "MicrowaveEmitter", "MiniGun", "Mortar", "PurpleGun", "TeslaCannon", "Tornado", "YellowGun"})
        EXPECT_TRUE(FindModuleLevelKeys(weapon)) << weapon;
}

}  // namespace
}  // namespace game::testing
