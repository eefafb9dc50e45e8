// The tornado, the flamethrower and the doom laser on real units and a real grid.
#include <gtest/gtest.h>

#include <cmath>

#include "game/units/heavy/HeavyWeaponsFixture.h"
#include "game/units/modules/DoomLaser.h"
#include "game/units/modules/Flamethrower.h"
#include "game/units/modules/Tornado.h"
#include "zun/animation/FrameAnimation.h"
#include "zun/scene/Sprite.h"

namespace game::testing {
namespace {

// Exercises three heavy weapons in two ways. AimAndShoot turns a mounted weapon to its target and
// sets it, which starts a real shot whose effects are then followed through time with Seconds or
// Frames; Land and BurnCone are called directly where just the spread of damage matters, without
// aiming or flight. The expected amounts come from the level 1 records of ModuleLevels, so a
// change of balance does not break the sums. The results are read from the units' HP, the counts
// of the pools and the objects found on the grid's layers.
class TornadoAndFlamesTest : public HeavyWeaponsTest {
protected:
    static std::string ShownPicture(const UnitObject& unit) {
        zun::ObjectPtr state = ModuleOf(unit, 1)->GetRotation()->GetState();
        return state->GetComponent<zun::Sprite>()->GetPath();
    }
    // Relies on a new child going to the end of its layer, so ask before anything else is attached
    // there. The layer must hold at least one child.
    zun::ObjectPtr LastOn(std::string_view layer) const { return grid->GetChild(layer)->GetChildren().back(); }
};

// The two waits bracket the landing: after 10.05 s the mark is still up, and 0.1 s later it is
// gone and the rocket is back.
TEST_F(TornadoAndFlamesTest, ARocketFallsTenPointOneSecondsLaterWithinFiveCellsAndTheLauncherIsEmptyMeanwhile) {
    UnitObject tornado = Place("Tracked", {40, 40}, "Player", {{1, "Tornado"}});
    UnitObject enemy = Place("Minion", {34, 46}, "Enemy");  // 360 px along +x
    // Counted before the shot, so that the return of the rocket shows as exactly one more.
    const std::size_t rockets = PoolCount(pools::kTornadoMissile);
    AimAndShoot(tornado, enemy);
    zun::ObjectPtr mark = LastOn(layers::kAirBack);
    EXPECT_EQ(mark->GetModelPath(), Component_Tornado::kTargetMarkModel);
    EXPECT_DOUBLE_EQ(mark->GetAlpha(), Component_Tornado::kTargetMarkAlpha);
    EXPECT_EQ(ShownPicture(tornado), Component_Tornado::kEmptyPicture);
    // Disabled in flight: the rocket still falls and the launcher is charged again.
    ModuleOf(tornado, 1)->SetEnabled(false);
    Seconds(10.05);
    EXPECT_NE(mark->GetParent(), nullptr);
    EXPECT_EQ(PoolCount(pools::kTornadoMissile), rockets);
    Seconds(0.1);
    EXPECT_EQ(mark->GetParent(), nullptr);
    EXPECT_EQ(PoolCount(pools::kTornadoMissile), rockets + 1);
    EXPECT_EQ(ShownPicture(tornado), Component_Tornado::kChargedPicture);
    zun::ObjectPtr blast = LastOn(layers::kAirFront);
    // The scatter is a matter of cells, not pixels, so the blast's position is turned back into a
    // cell and compared with the target's along both axes.
    const zun::CellIndex landed = grid->GetCellIndexByPosition(1, blast->GetPosition());
    const zun::CellIndex aimed = GetUnit(enemy)->GetCellIndex();
    EXPECT_LE(std::abs(landed.i - aimed.i), Component_Tornado::kScatterCells);
    EXPECT_LE(std::abs(landed.j - aimed.j), Component_Tornado::kScatterCells);
    Seconds(2);
    // The blast has played and waits, hidden and attached, in its pool.
    EXPECT_FALSE(blast->RenderSwitch().Get());
    EXPECT_NE(blast->GetParent(), nullptr);
    EXPECT_EQ(PoolCount(pools::kTornadoExplosion), 1u);
}

// Land is given the exact point, so the cells below decide who is hurt, and the damage is there as
// soon as it returns.
TEST_F(TornadoAndFlamesTest, ARocketsLandingHurtsEveryUnitInItsRadiusOwnSideAndAirIncluded) {
    UnitObject tornado = Place("Tracked", {40, 40}, "Player", {{1, "Tornado"}});
    const zun::DataPtr record = LevelRecord("ModuleLevels", "Tornado", 1);
    const double damage = record->GetFloat("Damage");
    // The cells are chosen for a radius of 2: the flyer at {72,70} is two cells from {70,70} and
    // still hurt, while the unit at {73,72} is three away along i and spared.
    ASSERT_EQ(record->GetInt("DamageRadius"), 2);
    UnitObject own = Place("Tracked", {70, 70}, "Player");
    UnitObject flyer = Place("Drone", {72, 70}, "Enemy");
    UnitObject beyond = Place("Tracked", {73, 72}, "Enemy");
    const double flyer_hp = HP(flyer);
    Weapon<Component_Tornado>(tornado)->Land(grid->GetPositionByCellIndex(1, {70, 70}));
    EXPECT_DOUBLE_EQ(HP(own), MaxHP(own) - damage);
    // HP stops at zero, so a drone with less health than the damage ends at 0 and not below.
    EXPECT_DOUBLE_EQ(HP(flyer), std::max(0.0, flyer_hp - damage));
    EXPECT_DOUBLE_EQ(HP(beyond), MaxHP(beyond));
}

// The cone is burnt along angle 0, so a case's angle is also its distance from the middle of the
// cone.
TEST_F(TornadoAndFlamesTest, AFlameBurnsTheConeWithinItsRangesOfEitherSideButNeverItsOwnUnit) {
    UnitObject thrower = Place("Tracked", {40, 40}, "Player", {{1, "Flamethrower"}});
    const zun::DataPtr record = LevelRecord("ModuleLevels", "Flamethrower", 1);
    const double damage = record->GetFloat("Damage");
    const double min_range = record->GetInt("MinRange");
    const zun::Vector centre = GetUnit(thrower)->GetPosition();
    struct Case {
        double angle;
        double distance;
        std::string owner;
        bool burnt;
    };
    // The edge lies between 0.49 and 0.51 rad to a side. The other cases are one of the thrower's
    // own side, one nearer than MinRange, one behind and one too far out at 160 px.
    const std::vector<Case> cases{{0.49, 100, "Enemy", true},  {0.51, 100, "Enemy", false},
                                  {-0.3, 120, "Player", true}, {0.2, min_range - 5, "Enemy", false},
                                  {3.0, 100, "Enemy", false},  {0, 160, "Enemy", false}};
    std::vector<UnitObject> units;
    for (const Case& c : cases) {
        units.push_back(Place("Minion", {20, 20}, c.owner));
        // All are added at one cell and then moved, so it is their positions that tell them apart.
        GetUnit(units.back())->SetPosition(centre + zun::Vector::FromAngle(c.angle, c.distance));
    }
    Weapon<Component_Flamethrower>(thrower)->BurnCone(0);
    for (std::size_t n = 0; n < cases.size(); ++n)
        EXPECT_DOUBLE_EQ(HP(units[n]), MaxHP(units[n]) - (cases[n].burnt ? damage : 0))
            << cases[n].angle << " rad, " << cases[n].distance << " px";
    EXPECT_DOUBLE_EQ(HP(thrower), MaxHP(thrower));
}

TEST_F(TornadoAndFlamesTest, AFlameLeavesFromItsRootTowardsTheTargetAndWaitsHiddenInItsPoolWhenItHasPlayed) {
    UnitObject thrower = Place("Tracked", {40, 40}, "Player", {{1, "Flamethrower"}});
    UnitObject enemy = Place("Minion", {38, 42}, "Enemy");  // 120 px along +x
    AimAndShoot(thrower, enemy);
    ModuleOf(thrower, 1)->SetEnabled(false);  // one burst only
    zun::ObjectPtr flame = LastOn(layers::kAirFront);
    EXPECT_EQ(flame->GetModelPath(), "Units/_Components/Modules/Flamethrower/Flame");
    // The flame starts at the module, not at the unit's centre, so the angle to the target must be
    // measured from here too.
    const zun::Vector muzzle = GetUnit(thrower)->GetPosition() + ModuleOf(thrower, 1)->GetObject()->GetPosition();
    EXPECT_EQ(flame->GetPosition(), muzzle);
    const double off = GetAngleDifference(flame->GetAngle(), (GetUnit(enemy)->GetPosition() - muzzle).Angle());
    // The flame is turned 0.05 to 0.1 rad away from the straight line; the 1e-9 allows for
    // rounding at both ends.
    EXPECT_GE(off, 0.05 - 1e-9);
    EXPECT_LE(off, 0.1 + 1e-9);
    // No frame has passed since the shot, so the burn belongs to the firing and does not wait for
    // the animation.
    EXPECT_LT(HP(enemy), MaxHP(enemy));
    Seconds(1);
    EXPECT_FALSE(flame->RenderSwitch().Get());
    EXPECT_NE(flame->GetParent(), nullptr);
    EXPECT_GE(PoolCount(pools::kFlamethrowerFlame), 1u);
}

// The rate grows with the sixth power of the charged share, from MinDamage up to MinDamage +
// (MaxDamage - MinDamage) / TimeToCharge.
TEST_F(TornadoAndFlamesTest, TheDoomBeamChargesOnOneTargetBurnsThroughADisableAndStartsAgainOnAnother) {
    UnitObject laser = Place("Tracked", {40, 40}, "Player", {{1, "DoomLaser"}});
    const zun::DataPtr record = LevelRecord("ModuleLevels", "DoomLaser", 1);
    const double least = record->GetFloat("MinDamage");
    const double most = record->GetFloat("MaxDamage");
    const double charge = record->GetFloat("TimeToCharge");
    UnitObject first = Place("Tracked", {36, 44}, "Enemy");  // 240 px along +x
    UnitObject second = Place("Tracked", {35, 43}, "Enemy");
    auto weapon = Weapon<Component_DoomLaser>(laser);
    AimAndShoot(laser, first);
    EXPECT_TRUE(weapon->IsBeamShown());
    // At half the charge the share is 1/2, and its sixth power is the 1/64 expected below.
    Seconds(charge / 2);
    EXPECT_NEAR(weapon->GetDamageRate(), least + (most - least) / charge / 64, 0.05);
    Seconds(charge / 2);
    // About MinDamage x TimeToCharge + (MaxDamage - MinDamage) / 7 over the charge.
    EXPECT_NEAR(MaxHP(first) - HP(first), least * charge + (most - least) / 7, 0.5);
    // The full rate is divided once more by the charge time.
    EXPECT_NEAR(weapon->GetDamageRate(), least + (most - least) / charge, 1e-9);
    weapon->SetEnabled(false);
    const double before = HP(first);
    Seconds(1);
    // One second at the full rate while switched off: the held beam neither stops nor loses its
    // charge.
    EXPECT_NEAR(before - HP(first), least + (most - least) / charge, 0.3);
    weapon->SetEnabled(true);
    AimAndShoot(laser, second);
    EXPECT_EQ(weapon->GetHeldTarget(), second);
    Seconds(0.5);
    // Half a second on the new target gives a charge time near 0.5, so the time spent on the first
    // one was dropped.
    EXPECT_LT(weapon->GetChargeTime(), 0.6);
    // Beyond the greatest range the beam goes out.
    GetUnit(second)->SetPosition(GetUnit(laser)->GetPosition() + zun::Vector{record->GetFloat("MaxRange") + 5, 0});
    // The range is checked as time passes, so the move shows after one frame.
    Frames(1, kFrameTime);
    EXPECT_FALSE(weapon->IsBeamShown());
    EXPECT_EQ(weapon->GetHeldTarget(), nullptr);
}

}  // namespace
}  // namespace game::testing
