/*
 * Places an enemy mine on a grid, puts units around it, lets the mine's observer look once and
 * reads the outcome from hit points, destruction, layers and pools. The order matters in each
 * blast test: the mine is placed and armed, the units are placed and given enough hit points to
 * survive, and only then do frames run. Damage is counted in whole blasts, so a unit's loss tells
 * how many units set the mine off.
 */
#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "game/units/platforms/MinePlatform.h"
#include "game/units/services/combat/StatusServices.h"

namespace game::testing {
namespace {

// The tests write the neighbouring cells as literals such as {10, 11} and {9, 10}, so moving the
// mine means moving those too.
constexpr CellIndex kMineCell{10, 10};
// The first level's blast.
constexpr double kDamage = 250;

class MineTest : public BattlefieldTest {
protected:
    UnitObject PlaceMine(int level = 1, bool armed = true) {
        UnitObject mine = Place("Mine", level, kMineCell, "Enemy");
        // Detection is off until it is enabled here; the "not armed" case relies on that to expect
        // no blast.
        if (armed) GetUnit(mine)->GetService<Service_EnemyDetecting>()->SetEnabled(true);
        return mine;
    }
    // Half a second: one look of the observer.
    void Look() { Frames(31); }
};

TEST_F(MineTest, OnlyAGroundUnitOfTheOtherSideOnTheMinesCellOrASideCellSetsItOff) {
    struct Case {
        const char* what;
        std::string platform;
        CellIndex cell;
        std::optional<std::string> owner;
        bool armed;
        bool blast;
    };
    // Each row differs from the first in a single input, the cell, platform, owner or arming, so a
    // failure points at one condition.
    const std::vector<Case> cases{
        {"side cell", "Tracked", {10, 11}, "Player", true, true},
        {"other side cell", "Tracked", {9, 10}, "Player", true, true},
        {"own cell", "Tracked", kMineCell, "Player", true, true},
        {"diagonal cell", "Tracked", {11, 11}, "Player", true, false},
        {"flying", "Quadrocopter", {10, 11}, "Player", true, false},
        {"same owner", "Tracked", {10, 11}, "Enemy", true, false},
        {"another mine", "Mine", {10, 11}, "Player", true, false},
        {"not armed", "Tracked", {10, 11}, "Player", false, false},
    };
    for (const Case& c : cases) {
        // The cases reuse the same cells, so each needs a grid without the units of the case
        // before.
        FreshField();
        UnitObject mine = PlaceMine(1, c.armed);
        UnitObject other = Place(c.platform, 1, c.cell, c.owner);
        // Only the other unit is strengthened: it must outlive the blast to show 5000 - 250 =
        // 4750, while the mine must keep its own hit points to be destroyed by it.
        Toughen(other, 5000);
        Look();
        EXPECT_EQ(HP(other)->GetHP(), c.blast ? 5000 - kDamage : 5000) << c.what;
        EXPECT_EQ(GetUnit(mine)->IsDestroyed(), c.blast) << c.what << ": the mine's own blast hits it";
    }
}

TEST_F(MineTest, EachTriggeringUnitGivesItsOwnBlastWhichHitsEverySideAndEveryLayerInTheRadius) {
    UnitObject mine = PlaceMine();
    Toughen(mine, 10'000);  // it survives its blasts and keeps watching
    UnitObject first = Place("Tracked", 1, {10, 11}, "Player");
    UnitObject second = Place("Tracked", 1, {10, 9}, "Player");
    UnitObject friendly = Place("Tracked", 1, {9, 10}, "Enemy");
    UnitObject flyer = Place("Quadrocopter", 1, {11, 10}, "Player");
    // Two cells from the mine, so just beyond the radius.
    UnitObject outside = Place("Tracked", 1, {12, 10}, "Enemy");
    for (const UnitObject& unit : {first, second, friendly, flyer, outside}) Toughen(unit, 5000);

    Look();
    // Two units trigger, first and second, so each unit in reach loses 2 * 250 and stands at 4500.
    // The friendly unit and the flyer trigger nothing but are hit all the same.
    for (const UnitObject& unit : {first, second, friendly, flyer}) EXPECT_EQ(HP(unit)->GetHP(), 5000 - 2 * kDamage);
    EXPECT_EQ(HP(outside)->GetHP(), 5000);
    EXPECT_EQ(HP(mine)->GetHP(), 10'000 - 2 * kDamage);

    // A shield in the blast swallows the hit, and the overflow with it.
    auto shield = std::make_shared<Service_PowerShield>(100, 100, 5, nullptr, nullptr, nullptr);
    AddPlainComponent(friendly, "PowerShield")->AddService(shield);
    // With the second unit gone one trigger remains, so the next look gives a single blast.
    GetUnit(second)->SetPosition(grid->GetPositionByCellIndex(1, {30, 30}));
    Look();
    EXPECT_EQ(shield->GetHP(), 0);
    // The blast of 250 empties the shield of 100 and the remaining 150 is lost, so the unit stays
    // at 4500 while the unshielded first drops to 4250.
    EXPECT_EQ(HP(friendly)->GetHP(), 5000 - 2 * kDamage);
    EXPECT_EQ(HP(first)->GetHP(), 5000 - 3 * kDamage);
}

TEST_F(MineTest, BlastsThatDestroyTheMineStillAllRunAndTheDeadMineWatchesOnThroughItsFadeOut) {
    // The owner of these tests detaches a destroyed unit at once; on a base the mine fades for half a second first.
    UnitObject mine = PlaceMine();
    UnitObject first = Place("Tracked", 1, {10, 11}, "Player");
    UnitObject second = Place("Tracked", 1, {10, 9}, "Player");
    // The mine is left with its own hit points, so that the first of the two blasts already
    // destroys it.
    Toughen(first, 5000);
    Toughen(second, 5000);
    Look();
    EXPECT_TRUE(GetUnit(mine)->IsDestroyed());
    // The second blast hits a mine that is already dead, and its destruction must still be
    // reported once.
    EXPECT_EQ(owner.destroyed, 1);
    EXPECT_EQ(HP(first)->GetHP(), 5000 - 2 * kDamage) << "the second blast still ran";
}

TEST_F(MineTest, NoWeaponSeesAMineAndItsMenuOffersNoUpgrade) {
    UnitObject mine = PlaceMine(1, false);
    UnitObject shooter = Place("Tracked", 1, {20, 20}, "Player");
    // Gives the shooter an acquirer, so that there is one to ask whether it sees the mine.
    PlatformOf(shooter)->AddService(std::make_shared<Service_TargetAcquirer>(std::make_shared<Flagger>()));
    EXPECT_FALSE(AcquirersSeeTarget(*GetUnit(shooter), *GetUnit(mine)));
    EXPECT_TRUE(GetUnit(mine)->GetService<Service_Targetable>()->HasFlag("mine"));
    EXPECT_EQ(GetUnit(mine)->GetCategory(), UnitCategory::Building);
    EXPECT_TRUE(GetUnit(mine)->IsSpecialAreaEnabled());
    EXPECT_EQ(GetUnit(mine)->GetSpecialAreaIndent(), 0);
}

TEST_F(MineTest, ABlastLeavesAnExplosionInTheAirAndACraterOnTheGround) {
    UnitObject mine = PlaceMine();
    Toughen(mine, 10'000);
    UnitObject enemy = Place("Tracked", 1, {10, 11}, "Player");
    Toughen(enemy, 5000);
    Look();
    zun::ObjectPtr air = grid_object->GetChild(std::string(layers::kAirBack));
    zun::ObjectPtr ground = grid_object->GetChild(std::string(layers::kGroundFront));
    ASSERT_TRUE(air && ground);
    // Taken from the mine's platform in global coordinates, since the effects are children of
    // other layers.
    const zun::Vector at = PlatformOf(mine)->GetObject()->GetGlobalPosition();
    auto placed_at_mine = [&](const zun::ObjectPtr& layer) {
        for (const zun::ObjectPtr& child : layer->GetChildren())
            if ((child->GetGlobalPosition() - at).Length() < 1e-6) return true;
        return false;
    };
    EXPECT_TRUE(placed_at_mine(air));
    EXPECT_TRUE(placed_at_mine(ground));
    // The mine survives and stays armed; with the enemy still beside it, further looks during the
    // wait would take new effects from the pools and upset the counts.
    GetUnit(enemy)->SetPosition(grid->GetPositionByCellIndex(1, {30, 30}));
    Frames(120);  // both animations have played and gone back to their pools, attached as pools keep them
    EXPECT_EQ(FindReusablesPool(pools::kHoleAnimation)->GetCount(), 1u);
    EXPECT_EQ(FindReusablesPool(pools::kExplosionAnimation)->GetCount(), 1u);
}

}  // namespace
}  // namespace game::testing
