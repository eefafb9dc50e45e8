// The bullet guns, the laser, the tesla cannon, the microwave emitter and the missile launcher on real units: each
// does its own thing to its target with its level's amounts, and its shots give their objects back to their pools.
#include <gtest/gtest.h>

#include <cmath>

#include "game/units/modules/ShotAnimations.h"
#include "game/units/modules/WeaponsFixture.h"
#include "game/units/modules/YellowGun.h"
#include "zun/animation/Timeline.h"

namespace game::testing {
namespace {

// Fires real weapons at units on the grid and follows each shot from the trigger to the return of
// its object to the pool. FireOnce sets a target, which shoots at once, and takes it away again,
// so a test can count on a single shot however long it then waits. Amounts are compared with the
// level 1 records, shutdown hits with what the owner's callback has recorded, and the end of a
// shot with Idle and InFlight. The last tests leave the weapons out and drive the missile pursuit
// and the shot animations directly.
class WeaponsTest : public WeaponTest {};

// One table runs all six weapons through the same steps. Exact equality of the loss with Damage
// also shows that a shot does not hurt twice.
TEST_F(WeaponsTest, EachWeaponHurtsOnlyItsTargetByItsLevelsDamageWhenItsShotLands) {
    struct Case {
        const char* module;
        const char* platform;
        double flight;          // seconds until the shot has surely landed
        std::string_view pool;  // where the shot's object goes back
        bool at_once = false;
    };
    // No two cases share a pool, which is why one idle object can be expected after each.
    for (const Case& test : {Case{"YellowGun", "Tracked", 0.2, pools::kYellowGunBullet},
                             Case{"MiniGun", "Drone", 0.2, pools::kMiniGunBullet},
                             Case{"PurpleGun", "Tracked", 0.5, pools::kPurpleGunBullet},
                             Case{"Laser", "Tracked", 0.9, pools::kObjectWithSprite, true},
                             Case{"TeslaCannon", "Tracked", 0.5, pools::kTeslaCannonBullet, true},
                             Case{"AimedMissileLauncher", "Tracked", 4, pools::kAimedMissile}}) {
        SCOPED_TRACE(test.module);
        UnitObject shooter = Armed(test.platform, {{1, test.module}}, "Player", {50, 50});
        UnitObject target = Target({50, 55});
        UnitObject bystander = Target({60, 70});
        const double damage = Level(test.module, "Damage");
        // No time passes between this and the next check, which is what separates the beams from
        // the shots that have to arrive.
        FireOnce(shooter, target);
        // Beams hurt as they fire; everything else on arrival.
        EXPECT_EQ(MaxHP(target) - Health(target), test.at_once ? damage : 0);
        PassSeconds(test.flight);
        EXPECT_EQ(MaxHP(target) - Health(target), damage);
        EXPECT_EQ(Health(bystander), MaxHP(bystander));
        EXPECT_EQ(Health(shooter), MaxHP(shooter));
        EXPECT_EQ(Idle(test.pool), 1u);
        // The shot's object is back before its burst has played out, so the top layer needs
        // another second to empty.
        PassSeconds(1);
        EXPECT_EQ(InFlight(), 0u) << "bursts and beams are gone";
        // The next case puts its units on the same cells, so these have to leave first.
        for (const UnitObject& unit : {shooter, target, bystander}) unit->Detach();
    }
}

// Just weak references outlive the loops, so a unit that has not expired at the end is held by
// something a shot left behind. The first loop covers missiles that have landed, the second shots
// that are cut off.
TEST_F(WeaponsTest, ShotsInFlightWhenTheBaseGoesKeepNoUnitAliveAndPooledShotsHoldNothingOfIt) {
    std::vector<zun::WeakObject> units;
    // Missiles that have landed sit in their pool: they must not hold the units of their flights, also when a short
    // flight lands while its turn and its flame still run.
    for (int row = 0; row < 3; ++row) {
        UnitObject shooter = Armed("Tracked", {{1, "AimedMissileLauncher"}}, "Player", {70 + 3 * row, 50});
        // The third target stands just below the top of the climb: the pursuit down to it is short.
        UnitObject target = Target(row == 2 ? zun::CellIndex{68, 42} : zun::CellIndex{70 + 3 * row, 55});
        FireOnce(shooter, target);
        units.push_back(shooter);
        units.push_back(target);
    }
    PassSeconds(4);
    // All three missiles must be in the pool before the second round, or the check would not cover
    // landed ones.
    ASSERT_EQ(Idle(pools::kAimedMissile), 3u);
    int row = 0;
    for (const char* module : {"YellowGun", "PurpleGun", "Laser", "TeslaCannon", "AimedMissileLauncher"}) {
        UnitObject shooter = Armed("Tracked", {{1, module}}, "Player", {40 + 3 * row, 50});
        UnitObject target = Target({40 + 3 * row, 55});
        FireOnce(shooter, target);
        units.push_back(shooter);
        units.push_back(target);
        ++row;
    }
    Frames(20);  // the bullets and bolts fly, the missile climbs
    // The last shooter took one of the three waiting missiles, so two left means that a used one
    // is flying again.
    ASSERT_EQ(Idle(pools::kAimedMissile), 2u);
    FreshField();
    Frames(2);
    // The index tells the culprit: 0 to 5 are the landed missiles' units and 6 to 15 the second
    // round's, shooters even and targets odd. Index 9, for example, is the PurpleGun's target.
    for (std::size_t i = 0; i < units.size(); ++i) EXPECT_TRUE(units[i].expired()) << i;
}

// The flight is watched frame by frame: one frame for the speed, three more for the landing.
TEST_F(WeaponsTest, ABulletLandsWithinSixtyOfItsTargetAfterDistanceOverSpeedAndBurstsThere) {
    UnitObject shooter = Armed("Tracked", {{1, "YellowGun"}}, "Player", {50, 50});
    UnitObject target = Target({50, 55});
    FireOnce(shooter, target);
    // Nothing else is on the top layer yet, so the first child is the bullet.
    zun::ObjectPtr bullet = grid->GetObject()->GetChild(layers::kAirFront)->GetChildren().at(0);
    const zun::Vector start = bullet->GetPosition();
    // The flight ends where the timeline's last key lies.
    Frames(1);
    const zun::Vector along = bullet->GetPosition() - start;
    // The way covered in a single frame over that frame's length; this needs a bullet that is
    // still flying after the frame.
    const double speed = along.Length() / kFrame;
    EXPECT_NEAR(speed, Component_YellowGun::kBulletSpeed, 1);
    // 175 away: 0.058 s.
    Frames(3);
    EXPECT_EQ(bullet->GetParent(), nullptr) << "landed";
    std::vector<zun::ObjectPtr> shown = grid->GetObject()->GetChild(layers::kAirFront)->GetChildren();
    ASSERT_FALSE(shown.empty()) << "the burst";
    const zun::Vector offset = shown.back()->GetPosition() - GetUnit(target)->GetPosition();
    EXPECT_LE(std::abs(offset.x), 60);
    EXPECT_LE(std::abs(offset.y), 60);
    // The scatter is in whole pixels, so the offset along x has no fraction.
    EXPECT_EQ(offset.x, std::round(offset.x));
}

// A round grows while it flies. If the growth aimed at the scale found on the reused object
// instead of the model's, a round given back too early would stay small from then on.
TEST_F(WeaponsTest, AReusedMachineGunRoundGrowsToItsModelsSizeEvenAfterAShortFlight) {
    UnitObject shooter = Armed("Tracked", {{1, "YellowGun"}}, "Player", {50, 50});
    // One cell away: the flight ends before the round has grown.
    UnitObject target = Target({50, 52});
    FireOnce(shooter, target);
    zun::ObjectPtr first = grid->GetObject()->GetChild(layers::kAirFront)->GetChildren().at(0);
    Frames(12);
    ASSERT_EQ(Idle(pools::kYellowGunBullet), 1u);
    ASSERT_LT(first->GetScale().x, 1) << "given back part-grown";
    // A longer flight, so that this time the growth can end before the landing.
    GetUnit(target)->SetPosition(grid->GetPositionByCellIndex(1, {50, 56}));
    FireOnce(shooter, target);
    zun::ObjectPtr bullet = grid->GetObject()->GetChild(layers::kAirFront)->GetChildren().at(0);
    // It has to be the same object, since a new one would start at its proper size and prove
    // nothing.
    EXPECT_EQ(bullet, first);
    Frames(4);
    EXPECT_EQ(bullet->GetScale(), zun::Scale(1, 1));
}

// Each shot is judged by whether the number of live sounds on the root rises within FireOnce, with
// no time passing in between.
TEST_F(WeaponsTest, TheMachineGunsAndTheTeslaSoundSixShotsOfSevenTheLaserEveryShotAndThePlasmaGunNone) {
    struct Case {
        const char* module;
        const char* sound;
        int shots;
        int silent_every;  // 0: every shot sounds; -1: none does
    };
    // Fourteen shots of the YellowGun take in two silent ones, the 7th and the 14th, so the count
    // is seen to start over. The bare folder as a prefix for the PurpleGun catches a sound of
    // whatever name.
    for (const Case& test :
         {Case{"YellowGun", "Sounds/MachineGun_01.ogg", 14, 7}, Case{"TeslaCannon", "Sounds/TeslaFire.ogg", 7, 7},
          Case{"Laser", "Sounds/Laser.ogg", 3, 0}, Case{"PurpleGun", "Sounds/", 3, -1}}) {
        SCOPED_TRACE(test.module);
        UnitObject shooter = Armed("Tracked", {{1, test.module}}, "Player", {50, 50});
        UnitObject target = Target({50, 55});
        // A removed component may still be listed, so it is left out; otherwise an old sound would
        // be counted as playing.
        auto sounding = [&] {
            int count = 0;
            for (const zun::ComponentPtr& component : Root().GetComponents())
                if (!component->IsRemoved() && component->GetName().starts_with(test.sound)) ++count;
            return count;
        };
        for (int shot = 1; shot <= test.shots; ++shot) {
            // Past any reload, and past the last sound.
            PassSeconds(3);
            const int before = sounding();
            FireOnce(shooter, target);
            // With 7, shot 6 gives 6 and sounds while shot 7 gives 0 and is silent; 0 expects a
            // sound each time and -1 none.
            const bool expected = test.silent_every > 0 ? shot % test.silent_every != 0 : test.silent_every == 0;
            EXPECT_EQ(sounding() > before, expected) << "shot " << shot;
        }
        for (const UnitObject& unit : {shooter, target}) unit->Detach();
    }
}

// Three enemies stand within reach for two leaps, so one of them must be left out. Which one is
// not fixed here, just the number struck.
TEST_F(WeaponsTest, ATeslaBoltLeapsToTheFirstTwoEnemiesNearItsTargetPassingHiddenOnesAndFriends) {
    UnitObject shooter = Armed("Tracked", {{1, "TeslaCannon"}}, "Player", {50, 50});
    UnitObject target = Target({50, 56});
    UnitObject hidden = Target({51, 57});
    GetUnit(hidden)->GetService<Service_Targetable>()->IncreaseFlagCounter("stealth");
    UnitObject friendly = Target({49, 57}, "Player");
    UnitObject second = Target({52, 58});
    UnitObject third = Target({48, 58});
    UnitObject fourth = Target({50, 59});
    UnitObject far_away = Target({50, 66});
    // The tag comes from the mounted cannon itself and goes when the cannon is switched off, as
    // the end of the test shows.
    EXPECT_TRUE(GetUnit(shooter)->HasTag("Bounce"));
    const double damage = Level("TeslaCannon", "Damage");
    // The layout and the counts of three below hold for two leaps.
    ASSERT_EQ(Level("TeslaCannon", "BounceCount"), 2);
    FireOnce(shooter, target);
    int struck = 0;
    for (const UnitObject& unit : {target, second, third, fourth}) {
        const double lost = MaxHP(unit) - Health(unit);
        // A loss of twice the damage would mean that the bolt came back to a unit it had already
        // struck.
        EXPECT_TRUE(lost == 0 || lost == damage) << lost;
        struck += lost == damage;
    }
    EXPECT_EQ(struck, 3) << "the target and two leaps, each once";
    EXPECT_EQ(Health(target), MaxHP(target) - damage);
    for (const UnitObject& unit : {hidden, friendly, far_away, shooter}) EXPECT_EQ(Health(unit), MaxHP(unit));
    // The whole chain is worked out as the shot is fired: three bolts, one to the target and two
    // leaps, before a frame has passed.
    EXPECT_EQ(InFlight(), 3u) << "a bolt per leap";
    PassSeconds(0.5);
    EXPECT_EQ(Idle(pools::kTeslaCannonBullet), 3u);
    Weapon(shooter)->SetEnabled(false);
    EXPECT_FALSE(GetUnit(shooter)->HasTag("Bounce"));
}

// The same shot is fired three times: with the cannon off, with it on, and with the neighbour
// already shut down. The recorded hits are cleared before each new shot.
TEST_F(WeaponsTest, AMicrowaveBeamAddsFortyToTheShutdownMeterAndChainsOnlyBesideATeslaCannon) {
    UnitObject shooter = Armed("Heavy", {{1, "MicrowaveEmitter"}, {2, "TeslaCannon"}}, "Player", {50, 50});
    UnitObject target = Target({50, 55});
    UnitObject near_target = Target({51, 56});
    auto emitter = Weapon(shooter, 1);
    auto cannon = Weapon(shooter, 2);
    // The cannon must be off before the first shot, since while on it gives the unit the tag that
    // lets the beam chain.
    cannon->SetEnabled(false);
    FireOnce(shooter, target);
    ASSERT_EQ(shutdown_hits.size(), 1u);
    EXPECT_EQ(shutdown_hits[0].target, target);
    EXPECT_EQ(shutdown_hits[0].strength, 40);
    EXPECT_EQ(Health(target), MaxHP(target)) << "no damage";
    auto reload = std::dynamic_pointer_cast<MagazineReload>(emitter->GetService<Service_Shooting>()->GetReloadPolicy());
    // With a cooldown of 0.4 s, the waits of 0.5 s below are enough for the next shot.
    EXPECT_EQ(reload->GetCooldown(), 0.4) << "every shot waits the refill";

    cannon->SetEnabled(true);
    PassSeconds(0.5);
    shutdown_hits.clear();
    FireOnce(shooter, target);
    // The first hit is the target's and the second the chain's, in that order.
    ASSERT_EQ(shutdown_hits.size(), 2u);
    EXPECT_EQ(shutdown_hits[1].target, near_target);

    // A unit in a shutdown is no microwave target, nor a link of its chain.
    GetUnit(near_target)->GetService<Service_Shutdown>()->SetShutdownActive(true);
    EXPECT_FALSE(emitter->GetTargetFilter()->DoesTargetMeetRequirements(near_target));
    EXPECT_TRUE(emitter->GetTargetFilter()->DoesTargetMeetRequirements(target));
    PassSeconds(0.5);
    shutdown_hits.clear();
    FireOnce(shooter, target);
    // The neighbour was the one unit to leap to, so the chain ends at the target.
    EXPECT_EQ(shutdown_hits.size(), 1u);
}

// The order in which the units are put on the grid is the point here: changing the order of the
// lines below changes the result.
TEST_F(WeaponsTest, AChainLeapsToTheFirstUnitInGridOrderNotTheNearestAndSeesOnlyWithItsOwnAcquirer) {
    UnitObject shooter = Armed("Heavy", {{1, "MicrowaveEmitter"}, {2, "TeslaCannon"}}, "Player", {50, 50});
    Weapon(shooter, 2)->SetEnabled(false);
    // Added by hand after the cannon is switched off, because switching it off takes the tag away.
    GetUnit(shooter)->AddTag("Bounce");
    // A radar's acquirer on the unit sees hidden units; the chain does not ask it.
    auto radar = AddPlainComponent(shooter, "Radar");
    auto radar_flags = std::make_shared<Flagger>();
    radar_flags->IncreaseFlagCounter("stealth");
    radar->AddService(std::make_shared<Service_TargetAcquirer>(radar_flags));
    UnitObject target = Target({50, 55});
    // Nearest to the target and put on the grid before the other two, so it would be the link if
    // the chain used the radar's eyes.
    UnitObject hidden = Target({50, 56});
    GetUnit(hidden)->GetService<Service_Targetable>()->IncreaseFlagCounter("stealth");
    UnitObject farther = Target({52, 57});  // on the grid before the nearer one
    UnitObject nearer = Target({51, 56});
    // A single leap, so the second hit alone tells which unit was chosen.
    ASSERT_EQ(Level("MicrowaveEmitter", "BounceCount"), 1);
    FireOnce(shooter, target);
    ASSERT_EQ(shutdown_hits.size(), 2u);
    // {52,57} is two cells off along both axes and {51,56} one, yet the farther one wins by being
    // added first.
    EXPECT_EQ(shutdown_hits[1].target, farther);
}

// The tag turns the missile's hit into a burn. The total is exactly three times Damage even for
// the target, so the landing adds no hit of its own.
TEST_F(WeaponsTest, AFireMissileBurnsEveryUnitAroundItsTargetForThreeTimesItsDamageOverFourSeconds) {
    UnitObject shooter = Armed("Tracked", {{1, "AimedMissileLauncher"}}, "Player", {50, 50});
    GetUnit(shooter)->AddTag("Fire");
    UnitObject target = Target({50, 58});
    UnitObject friendly = Target({52, 59}, "Player");
    UnitObject outside = Target({50, 66});
    const double damage = Level("AimedMissileLauncher", "Damage");
    FireOnce(shooter, target);
    // Long enough for the flight and the whole burn after it, so that the sums are final and the
    // fire has gone back to its pool.
    PassSeconds(10);
    EXPECT_EQ(MaxHP(target) - Health(target), 3 * damage);
    EXPECT_EQ(MaxHP(friendly) - Health(friendly), 3 * damage) << "its own side burns too";
    EXPECT_EQ(Health(outside), MaxHP(outside));
    EXPECT_EQ(Idle(pools::kAimedMissileLauncherExplosionFire), 1u);
    EXPECT_EQ(InFlight(), 0u);
}

// The target hides first and moves afterwards, so the new place is one the missile should not
// learn of.
TEST_F(WeaponsTest, AMissileFliesOnToWhereItsTargetWasWhenItDiesOrHides) {
    UnitObject shooter = Armed("Tracked", {{1, "AimedMissileLauncher"}}, "Player", {50, 50});
    UnitObject target = Target({50, 58});
    const zun::Vector seen = GetUnit(target)->GetPosition();
    FireOnce(shooter, target);
    PassSeconds(1.2);
    GetUnit(target)->GetService<Service_Targetable>()->IncreaseFlagCounter("stealth");
    // Moved 400 px to the side in mid-flight. The damage still arrives, so a plain missile hurts
    // the unit it was fired at and not what stands where it lands.
    GetUnit(target)->SetPosition(seen + zun::Vector{400, 0});
    PassSeconds(3);
    EXPECT_EQ(MaxHP(target) - Health(target), Level("AimedMissileLauncher", "Damage")) << "a plain missile still hurts";
    EXPECT_EQ(Idle(pools::kAimedMissile), 1u);
}

// Each pursuit starts about 361 px off and has 3 s to arrive; a step that kept jumping over the
// point would use up the time.
TEST_F(WeaponsTest, AMissilePursuitReachesItsPointWhateverTheFrameLength) {
    UnitObject target = Target({50, 58});
    for (double frame : {1.0 / 60, 1.0 / 20, 0.1}) {
        SCOPED_TRACE(frame);
        zun::ObjectPtr missile = zun::Object::Create("Missile");
        missile->AttachTo(Root());
        missile->SetPosition(GetUnit(target)->GetPosition() + zun::Vector{-300, -200});
        MissilePursuit pursuit;
        int steps = 0;
        bool reached = false;
        // Frames are cut into steps of at most 0.02 s: 0.1 becomes five, 0.05 becomes 0.02, 0.02
        // and 0.01, and 1/60 stays whole. The 1e-12 keeps a rounding remainder from counting as
        // one more step.
        for (double time = 0; time < 3 && !reached; time += frame) {
            // As the update splits a long frame.
            for (double left = frame; left > 1e-12 && !reached; left -= std::min(left, 0.02)) {
                reached = pursuit.Step(*missile, target, std::min(left, 0.02));
                ++steps;
            }
        }
        EXPECT_TRUE(reached) << steps;
    }
    // A missile already on its point stays put: a zero vector normalises to zero.
    zun::ObjectPtr missile = zun::Object::Create("Missile");
    missile->SetPosition(GetUnit(target)->GetPosition());
    MissilePursuit pursuit;
    // Arrival is reported by the very first step, without a division by the zero distance spoiling
    // the position.
    EXPECT_TRUE(pursuit.Step(*missile, target, 0.02));
    EXPECT_EQ(missile->GetPosition(), GetUnit(target)->GetPosition());
}

TEST_F(WeaponsTest, TheLaserRayRunsFromTheModuleToTheTargetAndFadesToAThinClearLine) {
    zun::ObjectPtr ray = FindReusablesPool(pools::kObjectWithSprite)->Get();
    grid->AttachToLayer(*ray, layers::kAirFront);
    bool reached = false;
    std::vector<double> progress;
    AddLaserAnimation(
        *ray, {0, 0}, {100.2, 0}, 0.8, [&] { reached = true; }, [&](double p) { progress.push_back(p); });
    EXPECT_TRUE(reached) << "at once";
    // The length of 100.2 is rounded up to 101, so the ray leaves no gap at its end.
    EXPECT_EQ(ray->GetScale().x, 101);
    // From {100.2, 0} back to {0, 0} the direction is along -x, which is an angle of pi.
    EXPECT_EQ(ray->GetAngle(), std::numbers::pi) << "from the end towards the start";
    Frames(1);
    EXPECT_NEAR(ray->GetScale().y, 6, 0.2);
    PassSeconds(0.9);
    EXPECT_EQ(ray->GetParent(), nullptr);
    EXPECT_EQ(ray->GetScale().y, 1);
    EXPECT_EQ(ray->GetColor().a, 0);
    // Progress is told just twice, at the start and at the end, not on every frame.
    EXPECT_EQ(progress, (std::vector<double>{0, 1}));
    EXPECT_EQ(Idle(pools::kObjectWithSprite), 1u);
}

// 300 px at 600 a second take 0.5 s, so the checks at 0.4 and 0.6 s lie on either side of the
// arrival.
TEST_F(WeaponsTest, AStraightFlightTakesDistanceOverSpeedAndCoincidingEndsTakeNoTime) {
    zun::ObjectPtr bolt = zun::Object::Create("Bolt");
    bolt->AttachTo(Root());
    int reached = 0;
    std::vector<double> progress;
    AddStraightPathAnimation(
        *bolt, {0, 0}, {300, 0}, 600, [&] { ++reached; }, [&](double p) { progress.push_back(p); });
    PassSeconds(0.4);
    EXPECT_EQ(reached, 0);
    PassSeconds(0.2);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(bolt->GetParent(), nullptr);
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 1);

    // The landing took the bolt off its parent, so it is attached again for the second flight. The
    // count of arrivals is kept and goes on to 2.
    bolt->AttachTo(Root());
    progress.clear();
    AddStraightPathAnimation(
        *bolt, {5, 5}, {5, 5}, 3000, [&] { ++reached; }, [&](double p) { progress.push_back(p); });
    Frames(1);
    EXPECT_EQ(reached, 2);
    EXPECT_FALSE(progress.empty());
    // With no distance to cover there is no share of it to work out, so progress is 1 from the
    // first call and never 0 or not a number.
    for (double p : progress) EXPECT_EQ(p, 1);
}

}  // namespace
}  // namespace game::testing
