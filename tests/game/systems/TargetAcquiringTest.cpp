/*
 * Checks how a searching unit gets its target: which units it may see, which it may shoot, and
 * whether it must drive first. Troop places minions with an owner and Arm gives them weapons, each
 * with its own reach, acquirer and filter. Nearest and FilterChecked then send the request
 * straight to the system and collect its reply, which has to come before Receive returns. The
 * reach of the shortest weapon decides whether a target comes alone or with a path, and where that
 * path is cut.
 */
#include <gtest/gtest.h>

#include "game/systems/System_TargetAcquiring.h"
#include "game/systems/SystemsFixture.h"
#include "game/units/services/combat/Shooting.h"
#include "game/world/entity/CommonServices.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/Flagger.h"
#include "game/world/entity/TargetingEvents.h"

namespace game::testing {
namespace {

class TargetAcquiringTest : public SystemsTest {
protected:
    void SetUp() override {
        SystemsTest::SetUp();
        // Opens a field of 30 by 30 cells, so that paths can cross the ground between units; Place
        // alone enables only the cells under each unit.
        grid->SetRangeEnabled(CreateRange({0, 0}, {29, 29}), true);
        acquiring = std::make_shared<System_TargetAcquiring>(System_TargetAcquiring::Callbacks{
            .GetUnitsByServices =
                [this](const std::vector<std::string>& services) {
                    std::vector<UnitObject> units;
                    // Starts from the units listed under the first name, which must exist, and
                    // keeps those that carry every service now. The second look is needed because
                    // the index may still list a service that was removed.
                    for (const UnitObject& unit : UnitsByService(services.front())) {
                        bool all = true;
                        for (const std::string& name : services) all = all && GetUnit(unit)->GetService(name);
                        if (all) units.push_back(unit);
                    }
                    return std::make_shared<const std::vector<UnitObject>>(std::move(units));
                },
            .GetGrid = [this] { return grid; },
        });
    }
    void TearDown() override {
        // The system's callbacks use the grid and the index, so it is let go before the base
        // fixture drops them.
        acquiring.reset();
        SystemsTest::TearDown();
    }

    // A minion of that owner at the cell; without `drives` it has no path finding.
    UnitObject Troop(CellIndex cell, const std::string& owner, bool drives = true) {
        UnitObject unit = Place("Minion", 1, cell);
        GetUnit(unit)->SetOwner(owner);
        auto platform = PlatformOf(unit);
        if (!drives) {
            // The unit stays in the index under this name, but the lookup above asks the unit
            // itself and so leaves it out.
            platform->GetServices().Remove(Service_PathFinding::kName);
        } else if (!platform->GetService<Service_PathFinding>()) {
            // Added only when the platform has no path finding of its own; this one answers any
            // cell with an empty path.
            platform->AddService(std::make_shared<Service_PathFinding>([](CellIndex) { return zun::GridPath{}; }));
        }
        // Place has indexed the unit already, but before the path finding was added, so it is
        // indexed again.
        Index(unit);
        return unit;
    }
    // A weapon component with a reach, an acquirer holding `flags` and a filter against the other side.
    std::shared_ptr<Service_Shooting> Arm(const UnitObject& unit, double min_range, double max_range,
                                          std::vector<std::string> flags = {}, std::string name = "Gun") {
        auto component = std::make_shared<ServicesComponent>(name);
        auto acquirer_flags = std::make_shared<Flagger>();
        // The flags an acquirer holds are those it can see through: with "stealth" it sees a
        // target flagged so, and with none it sees only unflagged units.
        for (const std::string& flag : flags) acquirer_flags->IncreaseFlagCounter(flag);
        component->AddService(std::make_shared<Service_TargetAcquirer>(acquirer_flags));
        // The component belongs to the unit, so a strong reference in its callbacks would make a
        // cycle and keep the unit alive.
        const zun::WeakObject weak = unit;
        component->AddService(std::make_shared<Service_TargetFilter>([weak](const UnitObject& target) {
            Unit* self = GetUnit(weak.lock());
            // Any owner other than the unit's own is accepted, so "Player" may shoot "Enemy" and
            // not the reverse of that alone; a unit that is gone accepts nothing.
            return self && GetUnit(target)->GetOwner() != self->GetOwner();
        }));
        // Read anew at each call, so the reach follows the unit when it moves.
        auto position = [weak] { return GetUnit(weak.lock())->GetPosition(); };
        // Only the range policy and the position matter to these tests. The shooting, reload and
        // turning callbacks do nothing, so no shot is ever fired.
        auto shooting = std::make_shared<Service_Shooting>(Service_Shooting::Arguments{
            .GetUnit = [weak] { return weak.lock(); },
            .range_policy =
                std::make_shared<RangePolicy>(min_range, max_range, position,
                                              [](auto p, auto f, auto lo, auto hi) { return CanReach(p, f, lo, hi); }),
            .shooting_policy = [](const UnitObject&) {},
            .reload_policy = std::make_shared<MagazineReload>([](ReloadPolicy::Update) {}, 1, 1, 1),
            .OnReadyToShoot = [](ShootIfCan, ShootNow) {},
            .AddAction = [](double, std::function<void()>) {},
            .GetUnitPosition = position,
            .GetAngle = [] { return 0.0; },
            .SetTargetAngle = [](double) {},
        });
        component->AddService(shooting);
        GetUnit(unit)->GetComponents().Add(component);
        return shooting;
    }

    struct Answer {
        bool answered = false;
        UnitObject target;
        std::optional<zun::GridPath> path;
    };
    // The reply writes into a local variable, so it must arrive during Receive. A second reply
    // fails inside the callback and a missing one fails after it; finding nothing still counts as
    // a reply, with a null target.
    Answer Nearest(const UnitObject& searcher) {
        Answer answer;
        acquiring->Receive(LookingForNearestTarget{
            .searcher = searcher,
            .on_target_found =
                [&](UnitObject target, std::optional<zun::GridPath> path) {
                    EXPECT_FALSE(answer.answered) << "one reply";
                    answer = {true, std::move(target), std::move(path)};
                },
        });
        EXPECT_TRUE(answer.answered);
        return answer;
    }
    // Sends the caller's own predicate and expects exactly one reply, null when no unit passes.
    UnitObject FilterChecked(const UnitObject& searcher, TargetPredicate filter) {
        UnitObject found;
        int replies = 0;
        acquiring->Receive(LookingForFilterCheckedTarget{
            .searcher = searcher,
            .filter = std::move(filter),
            .answer =
                [&](UnitObject target) {
                    ++replies;
                    found = std::move(target);
                },
        });
        EXPECT_EQ(replies, 1);
        return found;
    }
    // Puts the flag on the side that is looked at, whereas Arm puts flags on the side that looks.
    static void Flag(const UnitObject& unit, const std::string& flag) {
        GetUnit(unit)->GetService<Service_Targetable>()->IncreaseFlagCounter(flag);
    }
    zun::Vector Centre(CellIndex cell) const { return grid->GetPositionByCellIndex(1, cell); }

    std::shared_ptr<System_TargetAcquiring> acquiring;
};

constexpr double kCell = 35;  // about one cell step, in pixels

TEST_F(TargetAcquiringTest, OnlyWhatTheAcquirersSeeAndTheFiltersAcceptIsATarget) {
    UnitObject searcher = Troop({10, 10}, "Player");
    // 3 cells are 105 pixels, which covers all the units placed one or two cells away, so distance
    // does not explain a refusal below.
    Arm(searcher, 0, 3 * kCell);
    UnitObject friendly = Troop({10, 11}, "Player");
    UnitObject hidden = Troop({10, 12}, "Enemy");
    Flag(hidden, "stealth");
    UnitObject landing = Troop({11, 10}, "Enemy");
    Flag(landing, "absolute");
    UnitObject mine = Troop({11, 11}, "Enemy");
    Flag(mine, "mine");
    // Friends are refused by the filter, flagged units are not seen, and the searcher is never its own target.
    EXPECT_EQ(Nearest(searcher).target, nullptr);
    // The friend appears here because the weapon filters are not applied to this list, while the
    // three flagged enemies are still unseen.
    EXPECT_TRUE(acquiring->GetAvailableTargets(searcher) == std::vector<UnitObject>{friendly});
    // The given predicate takes the place of the weapon filters, so the friend passes. The
    // searcher would pass it too, but is left out.
    EXPECT_EQ(FilterChecked(searcher, [](const UnitObject&) { return true; }), friendly);

    // A radar's acquirer sees the hidden one, and nothing else flagged.
    Arm(searcher, 0, 3 * kCell, {"stealth"}, "Radar");
    // One acquirer that sees the unit is enough: the first still does not, but the second holds
    // "stealth". The "absolute" and "mine" units stay hidden from both.
    EXPECT_EQ(Nearest(searcher).target, hidden);

    // Without any filter, or with every acquirer switched off, nothing is found.
    UnitObject bare = Troop({14, 14}, "Player");
    // This unit was never armed, so it has neither acquirer nor filter, and that must mean no
    // target instead of every target.
    EXPECT_EQ(Nearest(bare).target, nullptr);
    for (const auto& acquirer : GetUnit(searcher)->GetServices<Service_TargetAcquirer>()) acquirer->SetEnabled(false);
    EXPECT_EQ(Nearest(searcher).target, nullptr);
}

TEST_F(TargetAcquiringTest, ATargetWithinReachComesWithoutAPathAndOneFartherWithATrimmedPath) {
    UnitObject searcher = Troop({10, 10}, "Player");
    // The reach is 2.5 cells and the enemy stands 2 cells away, so the reply needs no path.
    Arm(searcher, 0, 2.5 * kCell);
    UnitObject near = Troop({10, 12}, "Enemy");
    Answer within = Nearest(searcher);
    EXPECT_EQ(within.target, near);
    EXPECT_FALSE(within.path);

    // Out of reach: the path starts at the searcher's cell and ends at the first cell from which it reaches.
    GetUnit(near)->SetPosition(Centre({10, 22}));
    Answer far = Nearest(searcher);
    ASSERT_EQ(far.target, near);
    ASSERT_TRUE(far.path);
    // The cell before the last is read below, so the path needs at least two cells.
    ASSERT_GE(far.path->size(), 2u);
    EXPECT_EQ(far.path->front(), CellIndex(10, 10));
    auto policy = System_TargetAcquiring::GetLowestMaxRangePolicy(*GetUnit(searcher));
    const zun::Vector target = GetUnit(near)->GetPosition();
    EXPECT_TRUE(policy->CanReach(target, Centre(far.path->back())));
    // The last cell reaches the target and the one before it does not, which shows that the path
    // was cut at the first firing cell and not later.
    EXPECT_FALSE(policy->CanReach(target, Centre((*far.path)[far.path->size() - 2])));

    // A unit that cannot drive gets nothing it cannot reach.
    UnitObject tower = Troop({20, 10}, "Player", false);
    // It has the same weapon but no path finding, and the enemy is more than 2.5 cells off, so a
    // target it could only drive to is not offered.
    Arm(tower, 0, 2.5 * kCell);
    EXPECT_EQ(Nearest(tower).target, nullptr);
}

TEST_F(TargetAcquiringTest, TheShortestWeaponDecidesTheReachAndTheMinimumCounts) {
    UnitObject searcher = Troop({10, 10}, "Player");
    Arm(searcher, 0, 8 * kCell, {}, "Cannon");
    // The mortar reaches from 52.5 to 105 pixels and the cannon up to 280. The mortar has the
    // lowest maximum, so it sets the band in which the unit counts as in reach.
    Arm(searcher, 1.5 * kCell, 3 * kCell, {}, "Mortar");
    EXPECT_DOUBLE_EQ(System_TargetAcquiring::GetLowestMaxRangePolicy(*GetUnit(searcher))->GetMaxRange(), 3 * kCell);
    EXPECT_DOUBLE_EQ(System_TargetAcquiring::GetMaxUnitRangePolicy(*GetUnit(searcher))->GetMaxRange(), 8 * kCell);
    // Closer than the mortar's minimum: not within reach, so it comes with a path.
    UnitObject close = Troop({10, 11}, "Enemy");
    // One cell is about 35 pixels, under the mortar's 52.5. The cannon alone could hit it, but the
    // shortest weapon decides.
    EXPECT_FALSE(acquiring->CanUnitReachTarget(searcher, close));
    UnitObject fitting = Troop({10, 13}, "Enemy");
    EXPECT_TRUE(acquiring->CanUnitReachTarget(searcher, fitting));
    Answer answer = Nearest(searcher);
    // The enemy one cell away is nearer, yet the one within reach wins, because it can be shot at
    // without driving.
    EXPECT_EQ(answer.target, fitting);
    EXPECT_FALSE(answer.path);
    EXPECT_FALSE(acquiring->CanUnitReachTarget(Troop({2, 2}, "Enemy"), fitting)) << "no weapon, no reach";
}

TEST_F(TargetAcquiringTest, OneFilterPicksTheNearestWhateverTheRangeAndTiesGoToTheEarlier) {
    UnitObject searcher = Troop({10, 10}, "Player");
    // The weapon reaches a single cell while the enemies stand 5 and 10 cells off, so any hit
    // below shows that this request ignores the reach.
    Arm(searcher, 0, kCell);
    UnitObject first = Troop({10, 20}, "Enemy");
    UnitObject second = Troop({20, 10}, "Enemy");  // as far as the first
    auto enemies = [](const UnitObject& unit) { return GetUnit(unit)->GetOwner() == "Enemy"; };
    // Both enemies are 10 cells away, one along each axis. The one indexed first wins, so the
    // order in which they are placed matters here.
    EXPECT_EQ(FilterChecked(searcher, enemies), first);
    UnitObject nearer = Troop({10, 15}, "Enemy");
    // At 5 cells this one beats both earlier units although it was added last: distance comes
    // first, and order only settles ties.
    EXPECT_EQ(FilterChecked(searcher, enemies), nearer);
    EXPECT_EQ(FilterChecked(searcher, [](const UnitObject&) { return false; }), nullptr);
    (void)second;
}

TEST_F(TargetAcquiringTest, TrimmingKeepsThePathUpToTheFirstFiringCell) {
    UnitObject searcher = Troop({10, 10}, "Player");
    Arm(searcher, 0, 2 * kCell);
    const zun::GridPath straight = {{10, 10}, {10, 11}, {10, 12}, {10, 13}, {10, 14}, {10, 15}};
    // The result starts empty and every expected path has at least one cell, so a missing reply
    // fails the comparison.
    auto trim = [&](zun::Vector target) {
        zun::GridPath trimmed;
        acquiring->Receive(PathNeedsTrimming{
            .path = straight,
            .unit = searcher,
            .target_position = target,
            .on_path_trimmed = [&](zun::GridPath path) { trimmed = std::move(path); },
        });
        return trimmed;
    };
    // With a reach of 2 cells, {10, 14} is the first cell close enough to {10, 16}; it is kept as
    // the end and {10, 15} is dropped.
    EXPECT_EQ(trim(Centre({10, 16})), (zun::GridPath{{10, 10}, {10, 11}, {10, 12}, {10, 13}, {10, 14}}));
    // The target is one cell from the start, so the unit can fire at once and only its own cell is
    // left; the path does not become empty.
    EXPECT_EQ(trim(Centre({10, 11})), (zun::GridPath{{10, 10}}));
    // No cell of the path comes within 2 cells of this target, so the whole path is handed back
    // uncut.
    EXPECT_EQ(trim(Centre({25, 25})), straight);
}

}  // namespace
}  // namespace game::testing
