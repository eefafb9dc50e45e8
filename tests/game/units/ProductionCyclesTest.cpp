// The battle-time productions: the factory's cycle with its limit and its saved design, and the drone spawner's.
#include <gtest/gtest.h>

#include "game/units/ProducerFixture.h"
#include "game/units/services/UnitProductionCycles.h"

namespace game::testing {
namespace {

using ProductionCyclesTest = ProducerTest;

// A cycle driven by hand: SetupUpdate keeps the function, and the test calls it once per period.
struct HandCycle {
    // Holds the function the service hands to SetupUpdate. It is empty before a start and again
    // once the service calls the stopper returned with it, so the tests read an empty cycle as an
    // ended production.
    std::function<void()> cycle;
    int made = 0;
    ProductionCycleCallbacks Callbacks() {
        return {.CreateUnit = [this](const UnitScheme&) { ++made; },
                .SetupUpdate =
                    [this](double, std::function<void()> function) {
                        cycle = std::move(function);
                        // The stopper captures this, so a HandCycle must outlive the service that
                        // holds its callbacks; the tests declare it first for that reason.
                        return [this] { cycle = nullptr; };
                    }};
    }
    // Stops early once the cycle is cleared, so asking for more periods than the production lasts
    // does nothing.
    void Periods(int count) {
        for (int n = 0; n < count && cycle; ++n) {
            // The call may run the stopper, which clears the member; calling through a copy keeps
            // the running function alive until it returns.
            std::function<void()> call = cycle;
            call();
        }
    }
};

TEST_F(ProductionCyclesTest, ALimitIsTestedBeforeEachCycleWhichAlwaysCompletes) {
    struct Case {
        int per_cycle, limit, made, cycles_to_end;
    };
    // With 1 per cycle and a limit of 16, sixteen cycles make 16 and the 17th finds the limit
    // reached and ends. With 3 per cycle, five cycles make 15, still under 16, so the sixth goes
    // through to 18 and the seventh ends.
    for (const Case& c : {Case{1, 16, 16, 17}, Case{3, 16, 18, 7}}) {
        HandCycle hand;
        Service_DefensiveUnitProduction factory(c.per_cycle, {.cycle = hand.Callbacks(), .GetLevel = [] { return 2; }});
        EXPECT_EQ(factory.GetUnitScheme().platform, "Defensive");
        EXPECT_EQ(factory.GetUnitScheme().level, 2);
        int spawned = 0;
        factory.Start(c.limit, [&] { ++spawned; });
        // One period short of the end everything is already made, yet the factory is still in
        // progress: reaching the limit does not end it, the next test of it does.
        hand.Periods(c.cycles_to_end - 1);
        EXPECT_TRUE(factory.IsInProgress());
        hand.Periods(1);
        EXPECT_FALSE(factory.IsInProgress());
        EXPECT_EQ(hand.made, c.made);
        EXPECT_EQ(spawned, c.made);
    }
}

TEST_F(ProductionCyclesTest, AShutDownFactoryLetsItsCyclesPassWithoutCounting) {
    HandCycle hand;
    Service_DefensiveUnitProduction factory(1, {.cycle = hand.Callbacks()});
    factory.Start(2, [] {});
    factory.SetEnabled(false);
    // These five periods keep the cycle alive but make nothing and use up none of the limit, so
    // two more are still made after the factory is enabled again.
    hand.Periods(5);
    factory.SetEnabled(true);
    hand.Periods(2);
    EXPECT_EQ(hand.made, 2);
    EXPECT_TRUE(factory.IsInProgress());
    hand.Periods(1);
    EXPECT_FALSE(factory.IsInProgress());
}

TEST_F(ProductionCyclesTest, AFactoryKeepsItsDesignAcrossRestartsAtItsOwnLevel) {
    UnitObject unit = MakeProducer("Factory", 1);
    auto* production = PlatformOf(unit)->GetService<Service_DefensiveUnitProduction>();
    ASSERT_TRUE(production);
    production->SetUnitScheme(UnitScheme{.platform = "Defensive", .level = 1, .modules = {{1, "Mortar"}}});
    // The second round saves a unit that was itself resumed, so the design must survive being
    // loaded as well as being set. Save runs before Restart's body drops the unit.
    for (int restart = 0; restart < 2; ++restart) unit = Restart(unit, Save(unit));
    // The production is fetched anew because the earlier pointer belonged to the platform that the
    // restart dropped.
    const UnitScheme& design = PlatformOf(unit)->GetService<Service_DefensiveUnitProduction>()->GetUnitScheme();
    EXPECT_EQ(design.modules, (MountedNames{{1, "Mortar"}}));
    EXPECT_EQ(design.level, 1);
    // The design also has to be shown: its model hangs on the lift of the resumed factory under
    // its own name.
    EXPECT_TRUE(PlatformOf(unit)->GetObject()->GetChild(std::string(Component_FactoryPlatform::kLift) + "->" +
                                                        Component_FactoryPlatform::kDesignName));
}

TEST_F(ProductionCyclesTest, AMadeDefenderFlickersInRidesTheLiftUpAndLeavesForTheGrid) {
    std::vector<UnitObject> sent;
    // Stands in for the base's grid: it notes the unit and reparents it to the root, which the
    // parent check below relies on.
    attach_to_grid = [&](const UnitObject& unit, zun::Vector) {
        sent.push_back(unit);
        unit->AttachTo(Root());
    };
    UnitObject factory = MakeProducer("Factory", 1);
    auto* production = PlatformOf(factory)->GetService<Service_DefensiveUnitProduction>();
    ASSERT_TRUE(production);
    zun::ObjectPtr lift = PlatformOf(factory)->GetObject()->GetChild(Component_FactoryPlatform::kLift);
    ASSERT_TRUE(lift);
    const zun::Vector rest = lift->GetPosition();
    production->Start(1, [] {});
    zun::ObjectPtr made;
    // Waits for the first defender, for at most 200 steps of 0.1, so a factory that makes nothing
    // fails the assertion below instead of looping on.
    for (int frame = 0; frame < 200 && !made; ++frame) {
        Frames(1, 0.1);
        // The lift can also carry the design's model, so that child is skipped by name; whatever
        // else appears is the new defender.
        for (const zun::ObjectPtr& child : lift->ChildrenRef())
            if (child->GetName() != Component_FactoryPlatform::kDesignName) made = child;
    }
    ASSERT_TRUE(made);
    // The flicker eases in towards full opacity: 0.4 of the first step's time gives 0.16 of its way.
    Frames(1, 0.1);
    EXPECT_NEAR(made->GetAlpha(), 0.16, 0.01);
    Frames(12, 0.1);
    EXPECT_DOUBLE_EQ(made->GetAlpha(), 1);
    Frames(21, 0.1);
    // Up means a smaller y here: at the top the lift is 55 below its resting value.
    EXPECT_NEAR(lift->GetPosition().y, rest.y - 55, 1e-6);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front(), made);
    EXPECT_EQ(made->GetParent(), &Root());
    Frames(55, 0.1);
    EXPECT_NEAR(lift->GetPosition().y, rest.y, 1e-6);
}

TEST_F(ProductionCyclesTest, ASavedDesignKeepsItsMountPointsWithGapsAndTakesTheFactorysLevel) {
    HandCycle hand;
    Service_DefensiveUnitProduction factory(1, {.cycle = hand.Callbacks()});
    zun::DataPtr record = zun::DataStorage::FromXml(R"(<Model><DefensiveUnitSheme PlatformName="Defensive">
        <Modules><Item MountPointIndex="1" ModuleName="Laser"/><Item MountPointIndex="3" ModuleName="Mortar"/></Modules>
        </DefensiveUnitSheme></Model>)");
    ASSERT_TRUE(record);
    // The record carries no level, so the 4 passed in is what the scheme must take. Mount points 1
    // and 3 stay the keys of their modules; closing the gap would move the Mortar to point 2.
    InitDefensiveUnitProductionService(factory, *record, 4);
    EXPECT_EQ(factory.GetUnitScheme().modules, (MountedNames{{1, "Laser"}, {3, "Mortar"}}));
    EXPECT_EQ(factory.GetUnitScheme().level, 4);
}

TEST_F(ProductionCyclesTest, DronesComeUpToTheLimitAndARestartPostponesTheNext) {
    HandCycle hand;
    Service_DroneProduction spawner(1, 5, 1, hand.Callbacks());
    EXPECT_EQ(spawner.GetUnitScheme().modules, (MountedNames{{1, "MiniGun"}}));
    spawner.Start(3);
    hand.Periods(3);
    EXPECT_EQ(hand.made, 3);
    // Three are made and the limit is reached, but the cycle still stands, since the limit is
    // looked at when the next one begins.
    EXPECT_TRUE(hand.cycle);
    hand.Periods(1);
    EXPECT_FALSE(hand.cycle);  // the fourth cycle ends production
    spawner.Start(3);
    hand.Periods(1);
    EXPECT_EQ(hand.made, 3);  // the count survives every start
    // Without a limit the count of 3 no longer stops anything, so ten periods add ten: 3 + 10 =
    // 13.
    spawner.Start(std::nullopt);
    hand.Periods(10);
    EXPECT_EQ(hand.made, 13);  // no limit: no end
}

}  // namespace
}  // namespace game::testing
