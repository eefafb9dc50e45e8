/*
 * Drives the shooting service frame by frame against a weapon that records what it is asked to do.
 * Setting a target runs a check at once, and its outcome decides what follows: a shot, a turn with
 * another look a second later, or another look two seconds later when the target is out of reach.
 * Flags, the filter and the enabled switch can each hold back the shot, and the magazine sets the
 * pace. The shared `weapon` holds the angle, shots and turns, so tests turn it by hand and reset
 * it when they start over with another shooter.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "CombatFixture.h"

namespace game::testing {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

class ShootingTest : public CombatTest {};

TEST_F(ShootingTest, ReachIncludesBothEnds) {
    struct Case {
        double distance;
        bool reached;
    };
    // The policy asks for its own position through the first lambda, so {10 + 120, 10} is 120
    // away. The call with two arguments takes the origin from the caller instead.
    RangePolicy range(
        50, 200,
        [] {
            return zun::Vector{10, 10};
        },
        [](auto p, auto f, auto lo, auto hi) { return CanReach(p, f, lo, hi); });
    for (const Case& c : {Case{49.99, false}, Case{50, true}, Case{120, true}, Case{200, true}, Case{200.01, false}}) {
        EXPECT_EQ(range.CanReach({10 + c.distance, 10}), c.reached) << c.distance;
        EXPECT_EQ(range.CanReach({c.distance, 0}, zun::Vector{}), c.reached) << c.distance;
    }
}

TEST_F(ShootingTest, TheWeaponFiresWithinTenDegreesAlongTheShorterArcAndElseTurnsAndLooksAgainASecondLater) {
    struct Case {
        double weapon_degrees;
        double target_degrees;
        bool fires;
    };
    // From 355 to 3 is 8 degrees across zero, where plain subtraction would give 352 and refuse
    // the shot. From 350 to 0 is exactly ten and still fires.
    for (const Case& c : {Case{0, 10, true}, Case{0, 10.5, false}, Case{355, 3, true}, Case{3, 355, true},
                          Case{180, 191, false}, Case{350, 0, true}}) {
        // The weapon record and the root are shared by all rows, so units, shots and turns of the
        // row before must go first.
        weapon = {};
        Root().DetachChildren();
        Frames(1);
        UnitObject shooter = Troop({0, 0}, "Player");
        UnitObject target = Troop(zun::Vector::FromAngle(c.target_degrees * kDegree, 100), "Enemy");
        // The numbers are the least and greatest range, the seconds between shots, the shots in a
        // magazine and the seconds to refill it.
        auto shooting = AddShooting(shooter, 0, 150, 0.2, 5, 1);
        weapon.angle = c.weapon_degrees * kDegree;
        shooting->SetTargetUnit(target);
        EXPECT_EQ(weapon.shots.size(), c.fires ? 1u : 0u) << c.weapon_degrees << " to " << c.target_degrees;
        if (c.fires) continue;
        ASSERT_EQ(weapon.turns.size(), 1u);
        EXPECT_NEAR(weapon.turns[0], zun::NormalizeAngle(c.target_degrees * kDegree), 1e-9);
        // The recording weapon does not turn by itself. Taking over the requested angle is what
        // lets the later check find the target in front.
        weapon.angle = weapon.turns[0];
        Frames(55);  // not yet a second
        EXPECT_TRUE(weapon.shots.empty());
        Frames(10);
        EXPECT_EQ(weapon.shots.size(), 1u);
    }
}

TEST_F(ShootingTest, ATargetOutOfReachIsLookedAtEveryTwoSecondsWhileItStaysSet) {
    UnitObject shooter = Troop({0, 0}, "Player");
    UnitObject target = Troop({300, 0}, "Enemy");
    auto shooting = AddShooting(shooter, 0, 150, 0.2, 5, 1);
    shooting->SetTargetUnit(target);
    Frames(125);
    EXPECT_TRUE(weapon.shots.empty());
    // Coming into reach triggers nothing. The check at 2 s has passed, so the shot waits for the
    // one at 4 s, though the target is at 140 of 150 from here on.
    GetUnit(target)->SetPosition({140, 0});
    Frames(60);
    EXPECT_TRUE(weapon.shots.empty());
    Frames(62);  // the 4 s re-check
    EXPECT_EQ(weapon.shots.size(), 1u);
}

TEST_F(ShootingTest, AMagazineGivesItsShotsApartAndThenPausesForTheRefill) {
    constexpr double kTick = 1.0 / 64;  // exact in binary, as the cooldowns below
    UnitObject shooter = Troop({0, 0}, "Player");
    UnitObject target = Troop({100, 0}, "Enemy");
    auto shooting = AddShooting(shooter, 0, 150, 0.125, 3, 1);
    shooting->SetTargetUnit(target);
    auto reload = std::dynamic_pointer_cast<MagazineReload>(shooting->GetReloadPolicy());
    EXPECT_EQ(weapon.shots.size(), 1u);
    EXPECT_EQ(reload->GetAmmo(), 2);
    // Seven ticks are 0.109 s of the 0.125 s cooldown, and the eighth ends it exactly. With a step
    // that is inexact in binary, the frame of the shot could shift by one.
    Frames(7, kTick);
    EXPECT_EQ(weapon.shots.size(), 1u);
    Frames(1, kTick);  // readiness on the frame that ends the cooldown
    EXPECT_EQ(weapon.shots.size(), 2u);
    Frames(8, kTick);
    EXPECT_EQ(weapon.shots.size(), 3u);
    EXPECT_EQ(reload->GetAmmo(), 0);
    // The refill runs from the third shot and takes the place of the shot cooldown: the next shot
    // comes after 64 ticks, not 8 + 64.
    Frames(63, kTick);
    EXPECT_EQ(weapon.shots.size(), 3u);
    Frames(1, kTick);
    EXPECT_EQ(weapon.shots.size(), 4u);
    EXPECT_EQ(reload->GetAmmo(), 2);

    // A magazine of one: every shot is followed by the magazine's cooldown.
    shooter->Detach();
    weapon = {};
    UnitObject single = Troop({-40, 0}, "Player");
    auto one = AddShooting(single, 0, 150, 0.125, 1, 0.5);
    one->SetTargetUnit(target);
    // The refill of 0.5 s is 32 ticks. Were the shot cooldown of 0.125 s used, the second shot
    // would come after 8.
    Frames(31, kTick);
    EXPECT_EQ(weapon.shots.size(), 1u);
    Frames(1, kTick);
    EXPECT_EQ(weapon.shots.size(), 2u);
}

TEST_F(ShootingTest, FlagsAcquirersAndTheSwitchDecideWhetherAnyShotIsTried) {
    UnitObject shooter = Troop({0, 0}, "Player");
    UnitObject target = Troop({100, 0}, "Enemy");
    auto shooting = AddShooting(shooter, 0, 150, 0.1, 5, 1);
    auto targetable = GetUnit(target)->GetService<Service_Targetable>();
    auto acquirer = PlatformOf(shooter)->GetService<Service_TargetAcquirer>();

    // A flag on the target hides it unless an enabled acquirer of the shooter carries the same
    // flag. The weapon does not even turn towards it.
    targetable->IncreaseFlagCounter("stealth");
    shooting->SetTargetUnit(target);
    Frames(200);
    EXPECT_TRUE(weapon.shots.empty());
    EXPECT_TRUE(weapon.turns.empty());
    EXPECT_EQ(shooting->GetTargetUnit(), target);  // kept until the battle system replaces it

    acquirer->IncreaseFlagCounter("stealth");  // a radar's
    // The matching flag is there now, but a switched-off acquirer does not lend it.
    acquirer->SetEnabled(false);
    shooting->SetTargetUnit(target);
    EXPECT_TRUE(weapon.shots.empty());

    // A second, switched-on acquirer of the unit counts.
    auto radar = std::make_shared<Flagger>();
    radar->IncreaseFlagCounter("stealth");
    AddPlainComponent(shooter)->AddService(std::make_shared<Service_TargetAcquirer>(radar));
    // The radar would now allow the shot, so what holds it back here is the switch alone. Setting
    // the target while switched off stores it without a check.
    shooting->SetEnabled(false);
    shooting->SetTargetUnit(target);
    EXPECT_TRUE(weapon.shots.empty());
    shooting->SetEnabled(true);  // no check by itself
    EXPECT_TRUE(weapon.shots.empty());
    shooting->SetTargetUnit(target);
    EXPECT_EQ(weapon.shots.size(), 1u);
}

TEST_F(ShootingTest, AFilterRefusalDropsTheTargetEvenWhileReloading) {
    UnitObject shooter = Troop({0, 0}, "Player");
    UnitObject target = Troop({100, 0}, "Enemy");
    bool accept = true;
    // The filter captures `accept` by reference, so the test can change its answer after the
    // service is built.
    auto shooting = AddShooting(shooter, 0, 150, 0.5, 5, 1, [&](const UnitObject&) { return accept; });
    shooting->SetTargetUnit(target);
    EXPECT_EQ(weapon.shots.size(), 1u);
    accept = false;
    // Setting the same target again runs the filter although the 0.5 s cooldown is still on. The
    // refusal clears the target, so nothing fires when the cooldown ends.
    shooting->SetTargetUnit(target);  // reloading
    EXPECT_EQ(shooting->GetTargetUnit(), nullptr);
    Frames(60);
    EXPECT_EQ(weapon.shots.size(), 1u);
}

TEST_F(ShootingTest, ATargetWithoutTargetableIsWarnedAboutAndKept) {
    UnitObject shooter = Troop({0, 0}, "Player");
    UnitObject target = Troop({100, 0}, "Enemy");
    // A missing service is treated differently from a filter's refusal: there is one warning, no
    // shot, and the target stays set.
    PlatformOf(target)->GetServices().Remove(Service_Targetable::kName);
    auto shooting = AddShooting(shooter, 0, 150, 0.5, 5, 1);
    zun::testing::LogCatcher lines;
    shooting->SetTargetUnit(target);
    EXPECT_TRUE(weapon.shots.empty());
    EXPECT_EQ(shooting->GetTargetUnit(), target);
    EXPECT_EQ(lines.GetLines(),
              std::vector<std::string>{"WARNING: No Targetable service for shooting target: Tracked"});
}

TEST_F(ShootingTest, PendingChecksAndQueuedShotsOutliveTheirServiceHarmlessly) {
    UnitObject shooter = Troop({0, 0}, "Player");
    UnitObject target = Troop({100, 0}, "Enemy");
    // The weapon now counts the report of readiness and keeps its two callbacks without shooting,
    // as a queue would. The test calls them later.
    weapon.report_fires = false;
    auto shooting = AddShooting(shooter, 0, 150, 0.1, 5, 1);
    weapon.angle = std::numbers::pi;  // turns, with a check pending in 1 s
    shooting->SetTargetUnit(target);
    weapon.angle = 0;
    shooting->SetTargetUnit(target);
    ASSERT_EQ(weapon.reports, 1);
    // Once the test's own pointer and the service list let go, the service must expire. That shows
    // that neither the pending check nor the kept callbacks own it.
    std::weak_ptr<Service_Shooting> weak = shooting;
    shooting.reset();
    PlatformOf(shooter)->GetServices().Remove(Service_Shooting::kName);
    Frames(1);
    EXPECT_TRUE(weak.expired());
    weapon.last_check(true);
    weapon.last_shoot();
    // Runs past the second after which the check left by the turn was due.
    Frames(70);
    EXPECT_TRUE(weapon.shots.empty());
}

TEST_F(ShootingTest, ATargetThatGoesReadsAsNoneAndTheBaseClearsEveryAimAtADestroyedUnit) {
    UnitObject shooter = Troop({0, 0}, "Player");
    UnitObject other = Troop({0, 60}, "Player");
    auto shooting = AddShooting(shooter, 0, 150, 0.1, 5, 1);
    auto second = AddShooting(other, 0, 150, 0.1, 5, 1);
    {
        UnitObject target = Troop({100, 0}, "Enemy");
        shooting->SetTargetUnit(target);
        second->SetTargetUnit(target);
        weapon.shots.clear();
        UnitObject bystander = Troop({100, 50}, "Enemy");
        // Just the listed units are searched. `other` is not among them and keeps its aim, and the
        // bystander was given no shooting service here.
        ClearShootersAimedAt({shooter, bystander}, target);
        EXPECT_EQ(shooting->GetTargetUnit(), nullptr);
        EXPECT_EQ(second->GetTargetUnit(), target);
        // With the target off the tree and its last local pointer gone at the brace, the aim reads
        // as null, so a shooter does not keep its target alive.
        target->Detach();
    }
    Frames(1);
    EXPECT_EQ(second->GetTargetUnit(), nullptr);
}

TEST_F(ShootingTest, ARayFiresWhateverItsStateAndReportsOnlyLaterChanges) {
    std::vector<bool> states;
    int launches = 0;
    // The launcher gets one callback for the shake and one for switching off. This one calls both
    // at once, so a ray is over before LaunchRayFromModules returns.
    auto ray = std::make_shared<Service_Ray>(
        12, [&](bool state) { states.push_back(state); },
        [&](zun::Vector, std::function<void()> shake, std::function<void()> off) {
            ++launches;
            shake();
            off();
        });
    EXPECT_FALSE(ray->IsEnabled());
    EXPECT_TRUE(states.empty());
    int shakes = 0;
    ray->LaunchRayFromModules({1, 2}, [&] { ++shakes; });
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(shakes, 1);
    EXPECT_TRUE(states.empty());  // off already: nothing to report
    // Switching on reports true, and the end of the next launch reports false. The earlier launch
    // ended a ray that was already off, so it left no entry.
    ray->SetEnabled(true);
    ray->LaunchRayFromModules({1, 2}, [] {});
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_EQ(ray->GetCooldown(), 12);
    EXPECT_FALSE(ray->IsActivatedImmediately());
}

}  // namespace
}  // namespace game::testing
