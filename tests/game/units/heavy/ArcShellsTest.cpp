// The mortar and the electromagnetic bomb on real units and a real grid: what a landing hurts, the burning ground, the
// flight of a shell to its aim and back into its pool, and the wave that empties shields.
#include <gtest/gtest.h>

#include <cmath>

#include "game/units/heavy/HeavyWeaponsFixture.h"
#include "game/units/modules/ArcPath.h"
#include "game/units/modules/ElectromagneticBomb.h"
#include "game/units/modules/Mortar.h"
#include "game/units/services/combat/StatusServices.h"
#include "zun/core/Debug.h"

namespace game::testing {
namespace {

class ArcShellsTest : public HeavyWeaponsTest {
protected:
    zun::Vector CellPosition(zun::CellIndex cell) const { return grid->GetPositionByCellIndex(1, cell); }

    // A live shield of `hp` on a component of its own.
    static std::shared_ptr<Service_PowerShield> GiveShield(const UnitObject& unit, double hp) {
        // The shield starts full, regenerates 0 and has a timer that never ticks, so its hit
        // points change only when something hits it. The timer must still return a callable,
        // because the shield calls it once emptied.
        auto shield = std::make_shared<Service_PowerShield>(
            hp, hp, 0, [](double, std::function<void()>) { return std::function<void()>([] {}); }, [](double) {},
            [](double, double) {});
        AddPlainComponent(unit, "Shield")->AddService(shield);
        return shield;
    }
};

TEST_F(ArcShellsTest, AShellHurtsGroundUnitsOfBothSidesWithinItsRadiusAndLeavesABlastAndACraterInThePools) {
    UnitObject mortar = Place("Tracked", {40, 40}, "Player", {{1, "Mortar"}});
    const double damage = LevelRecord("ModuleLevels", "Mortar", 1)->GetInt("Damage");
    // The cells below rely on a radius of 1: the own unit is one cell from the landing and is hit
    // in full, while `beyond` is two cells off and untouched. A changed level record stops the
    // test here.
    ASSERT_EQ(LevelRecord("ModuleLevels", "Mortar", 1)->GetInt("DamageRadius"), 1);
    UnitObject enemy = Place("Minion", {70, 70}, "Enemy");
    UnitObject own = Place("Minion", {71, 70}, "Player");
    UnitObject beyond = Place("Minion", {72, 71}, "Enemy");
    // One cell from the landing and so within the radius. What spares it is that it flies.
    UnitObject flyer = Place("Drone", {70, 71}, "Enemy");
    const double flyer_hp = HP(flyer);
    // A crater taken from the pool would bring the count just back to this number. One more at the
    // end shows that it was newly made and then joined the pool.
    const std::size_t craters = PoolCount(pools::kHoleAnimation);

    // Land is called directly, so neither flight nor scatter moves the point of impact.
    Weapon<Component_Mortar>(mortar)->Land(CellPosition({70, 70}));
    EXPECT_DOUBLE_EQ(HP(enemy), MaxHP(enemy) - damage);
    EXPECT_DOUBLE_EQ(HP(own), MaxHP(own) - damage);
    EXPECT_DOUBLE_EQ(HP(beyond), MaxHP(beyond));
    EXPECT_DOUBLE_EQ(HP(flyer), flyer_hp);

    // The crater is the newest object in its layer and therefore the last child. The pointer is
    // kept to look at it again after the animation.
    zun::ObjectPtr crater = grid->GetChild(layers::kGroundFront)->GetChildren().back();
    EXPECT_EQ(crater->GetPosition(), CellPosition({70, 70}));
    Seconds(3);
    // Back in its pool, and still where it fell.
    EXPECT_EQ(PoolCount(pools::kHoleAnimation), craters + 1);
    EXPECT_EQ(crater->GetParent(), grid->GetChild(layers::kGroundFront).get());
}

TEST_F(ArcShellsTest, AMortarAimsAtEnemyGroundUnitsOnly) {
    UnitObject mortar = Place("Tracked", {40, 40}, "Player", {{1, "Mortar"}});
    struct Case {
        const char* platform;
        const char* owner;
        bool accepted;
    };
    auto* filter = Weapon<Component_Mortar>(mortar)->GetTargetFilter();
    ASSERT_NE(filter, nullptr);
    int row = 0;
    for (const Case& c :
         {Case{"Minion", "Enemy", true}, Case{"Wheeled", "Enemy", true}, Case{"Minion", "Player", false},
          Case{"Drone", "Enemy", false}, Case{"Quadrocopter", "Enemy", false}}) {
        // Each candidate stands four cells from the one before, so no two share a cell.
        UnitObject candidate = Place(c.platform, {50 + 4 * row++, 50}, c.owner);
        EXPECT_EQ(filter->DoesTargetMeetRequirements(candidate), c.accepted) << c.platform << " " << c.owner;
    }
}

TEST_F(ArcShellsTest, AnIncendiaryShellBurnsEverythingInItsAreaEightTimesForTheDamageInAllAndTheFireGoesBack) {
    UnitObject mortar = Place("Tracked", {40, 40}, "Player", {{1, "Mortar"}});
    // The tag sits on the unit, not on the weapon, and turns the landing into burning ground. It
    // has to be there before Land.
    GetUnit(mortar)->AddTag("Fire");
    const double damage = LevelRecord("ModuleLevels", "Mortar", 1)->GetInt("Damage");
    UnitObject enemy = Place("Minion", {70, 70}, "Enemy");
    UnitObject flyer = Place("Quadrocopter", {71, 70}, "Player");
    const std::size_t fires = PoolCount(pools::kMortarExplosionFire);

    Weapon<Component_Mortar>(mortar)->Land(CellPosition({70, 70}));
    Seconds(1.9);
    // Each burn takes an eighth of the damage, and three have come by 1.9 s. The landing itself
    // adds no blast on top, or the loss would be larger.
    EXPECT_DOUBLE_EQ(HP(enemy), MaxHP(enemy) - 3 * damage / 8);
    Seconds(2.5);
    EXPECT_DOUBLE_EQ(HP(enemy), MaxHP(enemy) - damage);
    EXPECT_DOUBLE_EQ(HP(flyer), MaxHP(flyer) - damage) << "burning ground reaches the air layers";
    EXPECT_EQ(PoolCount(pools::kMortarExplosionFire), fires + 1);
    // Two more seconds show that no ninth burn follows once the fire is back in its pool.
    Seconds(2);
    EXPECT_DOUBLE_EQ(HP(enemy), MaxHP(enemy) - damage);
}

TEST_F(ArcShellsTest, AFiredShellArcsAboveTheLineLandsWithinTheScatterAndReturnsToItsPool) {
    UnitObject mortar = Place("Tracked", {40, 40}, "Player", {{1, "Mortar"}});
    UnitObject enemy = Place("Minion", {32, 48}, "Enemy");  // 480 px along +x
    const std::size_t shells = PoolCount(pools::kMortarBullet);
    AimAndShoot(mortar, enemy);
    // Holding the shell keeps it readable after it has left the layer, which its last position
    // below depends on.
    zun::ObjectPtr shell = grid->GetChild(layers::kAirFront)->GetChildren().back();
    ASSERT_NE(shell->GetComponentByName(kArcPathAnimationName), nullptr);
    const zun::Vector start = shell->GetPosition();
    double highest = start.y;
    double seconds = 0;
    // The shell has no parent once it is back in the pool. The limit of 20 s ends the loop if it
    // never lands.
    while (shell->GetParent() && seconds < 20) {
        Frames(1, kFrameTime);
        seconds += kFrameTime;
        // y grows downwards on the screen, so the highest point is the smallest y.
        highest = std::min(highest, shell->GetPosition().y);
    }
    EXPECT_EQ(shell->GetParent(), nullptr);
    EXPECT_EQ(PoolCount(pools::kMortarBullet), shells + 1);
    EXPECT_LT(highest, start.y - 200) << "the arc is drawn twenty times higher than its ballistics";
    // v sin a / 10 seconds: the flight time of the arc.
    const double v = LevelRecord("ModuleLevels", "Mortar", 1)->GetInt("BulletVelocity");
    const zun::Vector last = shell->GetPosition();
    // The angle is worked out from where the shell ended and not from the target, since scatter
    // changes the distance and with it the flight time.
    const double a = ArcLaunchAngle((last - start).Length(), v);
    EXPECT_NEAR(seconds, v * std::sin(a) / 10, 0.3);
    const zun::Vector target = GetUnit(enemy)->GetPosition();
    EXPECT_LE(std::abs(last.x - target.x), Component_Mortar::kScatter + 1e-9);
    EXPECT_LE(std::abs(last.y - target.y), Component_Mortar::kScatter + 1);  // the last key lies a little above
}

TEST_F(ArcShellsTest, ABeyondReachThrowIsAnErrorAndNeverANumberThatIsNone) {
    // 2000 lies beyond what a speed of 100 can reach, so no angle fits. In debug mode that is an
    // assertion. Otherwise the result is a quarter of pi, 45 degrees, the angle of the longest
    // throw.
    EXPECT_THROW(ArcLaunchAngle(2000, 100), zun::AssertionError);
    zun::SetDebugMode(false);
    EXPECT_NEAR(ArcLaunchAngle(2000, 100), std::acos(-1.0) / 4, 1e-12);
    // Debug mode is global and would stay off for the tests that run after this one. A failed
    // EXPECT does not leave the function, so this line is still reached.
    zun::SetDebugMode(true);
}

TEST_F(ArcShellsTest, TheBombsWaveEmptiesEveryLiveShieldInReachOnceOfEitherSideAndHurtsNoHull) {
    UnitObject bomb = Place("Tracked", {40, 40}, "Player", {{1, "ElectromagneticBomb"}});
    // With a radius of 2 around the enemy, `own` is one cell away and `bare` two, both in the
    // wave. `far` is four cells off and keeps its shield.
    ASSERT_EQ(LevelRecord("ModuleLevels", "ElectromagneticBomb", 1)->GetInt("DamageRadius"), 2);
    UnitObject enemy = Place("Minion", {34, 46}, "Enemy");  // 360 px along +x
    UnitObject own = Place("Minion", {35, 47}, "Player");
    UnitObject far = Place("Minion", {30, 50}, "Enemy");
    UnitObject bare = Place("Minion", {34, 44}, "Enemy");
    auto enemy_shield = GiveShield(enemy, 50);
    auto own_shield = GiveShield(own, 50);
    auto far_shield = GiveShield(far, 50);
    auto* weapon = Weapon<Component_ElectromagneticBomb>(bomb).get();
    // Aiming takes an enemy with a live shield. The wave is less choosy: the own unit is refused
    // as a target here and still loses its shield below.
    EXPECT_TRUE(weapon->AcceptsTarget(enemy));
    EXPECT_FALSE(weapon->AcceptsTarget(own));
    EXPECT_FALSE(weapon->AcceptsTarget(bare));

    AimAndShoot(bomb, enemy);
    // Long enough for the flight and for the wave that follows the landing.
    Seconds(12);
    EXPECT_EQ(enemy_shield->GetHP(), 0);
    EXPECT_EQ(own_shield->GetHP(), 0);
    EXPECT_EQ(far_shield->GetHP(), 50);
    for (const UnitObject& unit : {enemy, own, bare}) EXPECT_EQ(HP(unit), MaxHP(unit));
    // The fallen shield fails the re-check at the next look: the target is dropped and no shell flies.
    EXPECT_FALSE(weapon->AcceptsTarget(enemy));
    // Runs the look by hand instead of waiting for the next one. The target is refused because its
    // shield is at 0, although the unit itself has all its hit points.
    weapon->GetShooting()->CheckIfCanShootAtTarget(true);
    EXPECT_EQ(weapon->GetShooting()->GetTargetUnit(), nullptr);
}

}  // namespace
}  // namespace game::testing
