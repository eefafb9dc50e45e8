/*
 * Checks the effects a unit has without aiming: modules for repair, boost and self-destruction,
 * and the services behind hit points, shield and shutdown. Module tests place units on the
 * battlefield, reach the mounting service through the platform and look for the resulting service
 * on the unit. Deaths are brought about by damage, so the blast runs through the ordinary
 * hit-point change. The shield is built alone from lambdas, which lets the test decide when a tick
 * comes, and the hit-point and shutdown tests call their services directly.
 */
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "game/units/modules/PassiveModules.h"
#include "game/units/services/combat/StatusServices.h"

namespace game::testing {
namespace {

// The first level of each: a repair of 15 every 3 s, a boost of 1.25, a blast of 200 within 2 cells.
constexpr double kSuicideDamage = 200;

class PassiveModulesTest : public BattlefieldTest {
protected:
    // Puts a newly created module on mount point 1 and first unmounts whatever holds it, so two
    // calls in a row still leave one module mounted. The level is set before Mount, so the module
    // has its level by the time it is mounted.
    std::shared_ptr<ObjectModule> Remount(const UnitObject& unit, const std::string& name) {
        auto* mounting = PlatformOf(unit)->GetService<Service_ModuleMounting>();
        if (!mounting->IsMountPointAvailable(1)) mounting->Unmount(1);
        zun::ObjectPtr object = zun::CreateObject("Units/_Components/Modules/" + name);
        auto module = GetScriptComponent<ObjectModule>(*object);
        module->SetLevel(1);
        mounting->Mount(1, module);
        return module;
    }
};

TEST_F(PassiveModulesTest, RepairAndBoostAddTheirServiceWhileMountedFromTheirLevelRecord) {
    UnitObject repaired = Place("Tracked", 1, {5, 5}, "Player", {{1, "LocalRepair"}});
    auto repair = GetUnit(repaired)->GetService<Service_HPRecovery>();
    ASSERT_TRUE(repair);
    EXPECT_EQ(repair->GetCycleDuration(), 3);
    EXPECT_EQ(repair->GetRecoveryPerCycle(), 15);
    // Exactly one full duration completes the cycle, so the bound is included. Completion is a
    // state that lasts until ResetCycle.
    repair->AddCycleTime(3);
    EXPECT_TRUE(repair->RecoveryCycleIsComplete());
    repair->ResetCycle();
    EXPECT_FALSE(repair->RecoveryCycleIsComplete());

    UnitObject boosted = Place("Tracked", 1, {8, 8}, "Player", {{1, "MovementBoost"}});
    auto boost = GetUnit(boosted)->GetService<Service_MovementBoost>();
    ASSERT_TRUE(boost);
    EXPECT_EQ(boost->GetSpeedBoostMulitplier(), 1.25);

    PlatformOf(repaired)->GetService<Service_ModuleMounting>()->Unmount(1);
    PlatformOf(boosted)->GetService<Service_ModuleMounting>()->Unmount(1);
    EXPECT_FALSE(GetUnit(repaired)->GetService<Service_HPRecovery>());
    EXPECT_FALSE(GetUnit(boosted)->GetService<Service_MovementBoost>());
}

TEST_F(PassiveModulesTest, ASuicideUnitBlowsUpOnceAtZeroAndItsBlastChainsThroughAnotherOne) {
    // The second unit stands 2 cells from the first, at the edge of its blast. The enemy is one
    // diagonal step from both, and the far one is 4 cells from the first but 2 from the second.
    UnitObject first = Place("Tracked", 1, {10, 10}, "Player", {{1, "Suicide"}});
    UnitObject second = Place("Tracked", 1, {10, 12}, "Player", {{1, "Suicide"}});
    UnitObject enemy = Place("Tracked", 1, {11, 11}, "Enemy");
    UnitObject far = Place("Tracked", 1, {10, 14}, "Enemy");
    Toughen(enemy, 5000);
    Toughen(far, 5000);
    // At exactly 200 the first blast brings it to 0 and sets off its own. One point more would
    // leave it alive and break the chain.
    HP(second)->SetHP(kSuicideDamage);  // not above the blast

    HP(first)->SetHP(1);  // a hit that leaves 1: no blast
    EXPECT_EQ(HP(enemy)->GetHP(), 5000);
    DealDamage(first, -1);
    EXPECT_TRUE(GetUnit(first)->IsDestroyed());
    EXPECT_TRUE(GetUnit(second)->IsDestroyed()) << "the first blast reaches the second";
    // Two blasts give 5000 - 400 = 4600 here, while the far unit takes one and keeps 4800.
    EXPECT_EQ(HP(enemy)->GetHP(), 5000 - 2 * kSuicideDamage) << "one blast each; the first is not hit again";
    EXPECT_EQ(HP(far)->GetHP(), 5000 - kSuicideDamage) << "only the second's blast reaches four cells off the first";
    EXPECT_EQ(owner.destroyed, 2);
}

TEST_F(PassiveModulesTest, ASuicideModuleTakenOffAndMountedAgainGivesExactlyOneBlast) {
    UnitObject unit = Place("Tracked", 1, {10, 10}, "Player", {{1, "Suicide"}});
    UnitObject enemy = Place("Tracked", 1, {11, 11}, "Enemy");
    Toughen(enemy, 5000);
    PlatformOf(unit)->GetService<Service_ModuleMounting>()->Unmount(1);
    // Hurt but alive while unmounted, so the modules mounted next start on a damaged unit.
    DealDamage(unit, -10);
    Remount(unit, "Suicide");
    // The second call replaces the module of the first. If an unmounted one still listened for the
    // death, the enemy would lose 400 and not 200.
    Remount(unit, "Suicide");
    DealDamage(unit, -10'000);
    EXPECT_EQ(HP(enemy)->GetHP(), 5000 - kSuicideDamage);

    // Without the module, a death sets nothing off.
    UnitObject plain = Place("Tracked", 1, {20, 20}, "Player", {{1, "Suicide"}});
    UnitObject near = Place("Tracked", 1, {20, 21}, "Enemy");
    PlatformOf(plain)->GetService<Service_ModuleMounting>()->Unmount(1);
    DealDamage(plain, -10'000);
    EXPECT_EQ(HP(near)->GetHP(), HP(near)->GetMaxHP());
}

TEST_F(PassiveModulesTest, HitPointHandlersGoByIdAndHearTheRequestEvenAboveTheMaximum) {
    UnitObject unit = Place("Tracked", 1, {10, 10}, "Player");
    auto hp = HP(unit);
    const double max = hp->GetMaxHP();
    std::vector<std::string> heard;
    hp->AddOnHPChangeHandler("A", [&](double, double) { heard.push_back("first A"); });
    // The same id replaces the earlier handler, which is why "first A" is never heard.
    hp->AddOnHPChangeHandler("A", [&](double previous, double now) {
        heard.push_back("A " + std::to_string(int(previous)) + " " + std::to_string(int(now)));
    });
    // The request is for 530 with a maximum of 520, and the handler is given the stored value,
    // 520, for both before and after.
    hp->SetHP(max + 10);  // at the maximum already: stored capped, still told
    EXPECT_EQ(hp->GetHP(), max);
    EXPECT_EQ(heard, (std::vector<std::string>{"A 520 520"}));
    hp->SetHP(max);
    EXPECT_EQ(heard.size(), 1u) << "the current value tells nobody";
    // A handler may take others off, itself included, while the change is being told: all that were there hear it.
    hp->AddOnHPChangeHandler("B", [&](double, double) {
        heard.push_back("B");
        hp->RemoveOnHPChangeHandler("A");
        hp->RemoveOnHPChangeHandler("B");
        // C is added during the change from 520 to 420 and does not hear that one. It hears the
        // next, when A and B are gone.
        hp->AddOnHPChangeHandler("C", [&](double, double) { heard.push_back("C"); });
    });
    hp->SetHPBy(-100);
    EXPECT_EQ(heard, (std::vector<std::string>{"A 520 520", "A 520 420", "B"}));
    hp->SetHPBy(-1000);
    EXPECT_EQ(hp->GetHP(), 0);
    EXPECT_EQ(heard.back(), "C");
    // Taking off an id that was never added must pass quietly.
    hp->RemoveOnHPChangeHandler("nobody");
}

TEST_F(PassiveModulesTest, AShieldRegeneratesUpToItsMaximumAndOnceEmptiedStaysDown) {
    std::function<void()> step;
    int stops = 0;
    std::vector<std::pair<double, double>> changes;
    std::vector<double> shown;
    // Starts at 95 of 100 with 10 per tick. The timer lambda keeps the tick for the test to call
    // and returns the function that the shield calls to stop it.
    Service_PowerShield shield(
        95, 100, 10,
        [&](double interval, std::function<void()> tick) {
            EXPECT_EQ(interval, 1);
            step = tick;
            return std::function<void()>([&] { ++stops; });
        },
        [&](double amount) { shown.push_back(amount); },
        [&](double previous, double now) { changes.emplace_back(previous, now); });
    step();
    EXPECT_EQ(shield.GetHP(), 100);
    step();
    EXPECT_EQ(shield.GetHP(), 100);
    // The first tick shows the full 10 although 5 were enough to fill the shield. The second finds
    // it full and reports nothing, so the SetHP below makes the second entry in `changes`.
    EXPECT_EQ(shown, std::vector<double>{10});
    shield.SetHP(100);  // told although nothing changed
    EXPECT_EQ(changes.size(), 2u);
    shield.SetHPBy(-130);
    EXPECT_EQ(shield.GetHP(), 0);
    EXPECT_EQ(stops, 1);
    shield.SetHP(0);
    EXPECT_EQ(stops, 1) << "stopped once, for good";
}

TEST_F(PassiveModulesTest, TheShutdownMeterStaysWithinItsThresholdAndResetsWhole) {
    UnitObject unit = Place("Tracked", 1, {10, 10}, "Player");
    auto shutdown = GetUnit(unit)->GetService<Service_Shutdown>();
    // Three hits of 40 make 120, which is held at the threshold of 100.
    for (int hit = 0; hit < 3; ++hit) shutdown->ChangeShutdownMeterBy(40);
    EXPECT_TRUE(shutdown->ShutdownThresholdReached());
    EXPECT_EQ(shutdown->GetCurrent(), 100);
    shutdown->SetShutdownActive(true);
    shutdown->ToggleShutdownState(true);
    // 4.5 s take 90 off the 100. At that rate one more second takes more than the 10 left, which
    // ends the wear-off.
    shutdown->Wearoff(4.5);
    EXPECT_EQ(shutdown->GetCurrent(), 10);
    shutdown->Wearoff(1);
    EXPECT_TRUE(shutdown->WearoffThresholdReached());
    shutdown->Reset();
    EXPECT_FALSE(shutdown->IsShutdownActive());
    EXPECT_FALSE(shutdown->IsShutdownToggledOn());
}

}  // namespace
}  // namespace game::testing
