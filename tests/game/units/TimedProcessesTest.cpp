// Every timed process of the producers across a restart, both while it runs and after its end has passed while the
// game was closed: construction (also a modules rebuild), upgrade, workshop upgrade, mining and troop batches. The
// restart writes the record as the base does, drops the unit and resumes a new one from it; the clock is the test's.
#include <gtest/gtest.h>

#include "game/units/ProducerFixture.h"
#include "game/units/services/AttackUnitProduction.h"
#include "game/units/services/AttackUnitUpgrading.h"
#include "toolbox/TextFunctions.h"

namespace game::testing {
namespace {

using TimedProcessesTest = ProducerTest;

TEST_F(TimedProcessesTest, AConstructionResumesRunningAndCompletesOnTimeOrDuringTheLoad) {
    struct Case {
        double away;  // seconds between the start and the restart
        bool over_at_load;
    };
    // Two seconds run before the restart. With 3 more away the process is at 5 seconds, which the
    // assertion on the duration keeps short of its end; with 60 away it has to be over by the
    // load, so the duration must stay below that.
    for (const Case& c : {Case{3, false}, Case{60, true}}) {
        SCOPED_TRACE(c.away);
        // The fixture's records are shared by both passes and would otherwise carry the first
        // one's entries into the second.
        construction_finishes.clear();
        first_constructions_resumed = 0;
        UnitObject unit = MakeProducer("ExtractorBlue", 1);
        auto* construction = PlatformOf(unit)->GetService<Service_Construction>();
        construction->Start();
        // Start time and duration are copied out because the service goes with the unit that the
        // restart drops.
        const ProcessTime start = *construction->GetStartTime();
        const double duration = construction->GetDuration();
        ASSERT_GT(duration, 2 + 3);

        PassSeconds(2);
        zun::DataPtr record = Save(unit);
        EXPECT_EQ(record->Get("ConstructionStartTime"), std::to_string(start));
        clock_->Advance(c.away);  // the game is closed meanwhile
        unit = Restart(unit, record);
        EXPECT_EQ(first_constructions_resumed, 1);  // a first construction, not a rebuild
        auto* resumed = PlatformOf(unit)->GetService<Service_Construction>();
        if (c.over_at_load) {
            ASSERT_EQ(construction_finishes.size(), 1u);
            // A process that ended while the game was closed reports the moment it was due, the
            // start plus the duration in whole seconds, and not the moment of loading.
            EXPECT_EQ(construction_finishes[0], start + static_cast<ProcessTime>(duration));
            EXPECT_FALSE(resumed->IsInProgress());
            // The start time must be gone from the next record, or another load would resume a
            // construction that is already complete.
            EXPECT_FALSE(Save(unit)->HasValue("ConstructionStartTime"));
        } else {
            // The resume holds its start time: the record keeps it and the process can still be finished.
            EXPECT_EQ(resumed->GetStartTime(), start);
            EXPECT_EQ(Save(unit)->Get("ConstructionStartTime"), std::to_string(start));
            EXPECT_TRUE(construction_finishes.empty());
            // The clock then stands at 2 + 3 + (duration - 3), two seconds past the end.
            PassSeconds(duration - c.away);
            ASSERT_EQ(construction_finishes.size(), 1u);
            // A finish during play comes without a time; a time is passed just for one that was
            // over at the load.
            EXPECT_FALSE(construction_finishes[0].has_value());
        }
        // The unit is taken off the scene and given a frame, so that it does not run on beside the
        // next pass's one.
        unit->Detach();
        Frames(1);
    }
}

TEST_F(TimedProcessesTest, AResumedConstructionCanBeFinishedForGemsOrCancelled) {
    for (const bool finish : {true, false}) {
        SCOPED_TRACE(finish);
        construction_finishes.clear();
        UnitObject unit = MakeProducer("ExtractorBlue", 1);
        PlatformOf(unit)->GetService<Service_Construction>()->Start();
        PassSeconds(3);
        // The record is written while Restart's arguments are evaluated, so the unit is saved
        // before it is dropped.
        unit = Restart(unit, Save(unit));
        auto platform = PlatformOf(unit);
        auto* resumed = platform->GetService<Service_Construction>();
        ASSERT_TRUE(resumed->IsInProgress());
        // The resumed timer is a named component on the platform's object. Seeing it here gives
        // meaning to its absence after the finish or the cancellation.
        ASSERT_TRUE(platform->GetObject()->GetComponentByName("ConstructionUpdate"));
        if (finish) {
            resumed->Finish();
            EXPECT_EQ(construction_finishes.size(), 1u);  // completed, not only paid for
        } else {
            resumed->Cancel();
            EXPECT_TRUE(construction_finishes.empty());
        }
        // A frame passes before the object is examined, so removals carried out by the frame have
        // been done.
        Frames(1);
        EXPECT_FALSE(platform->GetObject()->GetComponentByName("ConstructionUpdate"));  // the timer has stopped
        EXPECT_FALSE(platform->GetObject()->GetChild("ProgressBarWithText"));
        EXPECT_FALSE(Save(unit)->HasValue("ConstructionStartTime"));
        PassSeconds(60);
        // The wait shows that no timer is left behind: a finished construction must not complete
        // twice, nor a cancelled one complete at all.
        EXPECT_EQ(construction_finishes.size(), finish ? 1u : 0u);
        unit->Detach();
        Frames(1);
    }
}

TEST_F(TimedProcessesTest, AModulesRebuildOfAFirstLevelPlatformKeepsItsDurationAfterAReload) {
    UnitObject unit = MakeProducer("Tracked", 1, {{1, "YellowGun"}});
    auto* construction = PlatformOf(unit)->GetService<Service_Construction>();
    // What the redesign action sets: the modules it builds and the unit before it.
    construction->SetConstructionScheme(UnitScheme{.level = 1, .modules = {{1, "YellowGun"}}});
    construction->SetPreviousScheme(UnitScheme{.platform = "Tracked", .modules = {{1, "Laser"}}});
    construction->Start();
    const double duration = construction->GetDuration();
    const ProcessTime start = *construction->GetStartTime();

    zun::DataPtr record = Save(unit);
    // The previous scheme has to be in the record, as the resumed service needs it to be a rebuild
    // again.
    ASSERT_TRUE(record->GetData("ConstructionPreviousScheme"));
    unit = Restart(unit, record);
    // The unit is at level 1, just as a newly built one is, yet the resume must not report a first
    // construction.
    EXPECT_EQ(first_constructions_resumed, 0);
    auto* resumed = PlatformOf(unit)->GetService<Service_Construction>();
    ASSERT_TRUE(resumed->GetPreviousScheme());
    // The resumed service works its duration out afresh, so equality shows that it again reckons
    // with the rebuild and its previous scheme.
    EXPECT_EQ(resumed->GetDuration(), duration);
    EXPECT_FALSE(resumed->GetConstructionScheme()->platform.has_value());
    // The tick ends it at the first reading past the duration.
    PassSeconds(duration + 2);
    EXPECT_FALSE(resumed->IsInProgress());
    ASSERT_EQ(construction_finishes.size(), 1u);
    // An upper bound on the clock in whole seconds: for a duration of 10.5, at most 12.5 seconds
    // have passed and the bound is 10 + 3 = 13.
    EXPECT_LE(toolbox::GetTimeInSeconds() - start, static_cast<ProcessTime>(duration) + 3);
}

TEST_F(TimedProcessesTest, AnUpgradeResumesRunningAndCompletesOnTimeOrDuringTheLoad) {
    for (const bool over_at_load : {false, true}) {
        SCOPED_TRACE(over_at_load);
        upgrade_finishes.clear();
        UnitObject unit = MakeProducer("ExtractorBlue", 1);
        auto* upgrading = PlatformOf(unit)->GetService<Service_Upgrading>();
        const double duration = *upgrading->GetDuration();
        upgrading->Start();
        const ProcessTime start = *upgrading->GetStartTime();

        PassSeconds(2);
        zun::DataPtr record = Save(unit);
        // The clock moves with no frames run, as when the game is closed. In the running case the
        // total after the later wait is 2 + duration / 2 + duration / 2 + 2, four seconds past the
        // end.
        clock_->Advance(over_at_load ? duration + 30 : duration / 2);
        unit = Restart(unit, record);
        if (over_at_load) {
            // The level is already 2 when Restart returns: the overdue upgrade completes within
            // the load and needs no further frame.
            EXPECT_EQ(PlatformOf(unit)->GetLevel(), 2);
            ASSERT_EQ(upgrade_finishes.size(), 1u);
            // As with a construction, an upgrade that ended during the absence reports the time it
            // was due.
            EXPECT_EQ(upgrade_finishes[0], start + static_cast<ProcessTime>(duration));
        } else {
            EXPECT_EQ(PlatformOf(unit)->GetLevel(), 1);
            EXPECT_EQ(PlatformOf(unit)->GetService<Service_Upgrading>()->GetStartTime(), start);
            PassSeconds(duration / 2 + 2);
            // The platform is asked for again, because the upgrade puts the next level's platform
            // into the same unit.
            EXPECT_EQ(PlatformOf(unit)->GetLevel(), 2);
            ASSERT_EQ(upgrade_finishes.size(), 1u);
        }
        // No start time may remain after the completion, or the next load would raise the unit
        // once more.
        EXPECT_FALSE(Save(unit)->HasValue("UpgradeStartTime"));
        Frames(1);
        unit->Detach();
        Frames(1);
    }
}

TEST_F(TimedProcessesTest, MiningCountsTheSameAcrossRestartsWhileRunningAndWhileStopped) {
    UnitObject unit = MakeProducer("ExtractorBlue", 1);
    auto extractor = As<Component_ExtractorPlatform>(unit);
    ASSERT_TRUE(extractor);
    auto* mining = extractor->GetService<Service_Mining>();
    EXPECT_EQ(mining->GetResourceName(), "BlueLiquid");
    const double speed = mining->GetMiningSpeed();
    const int capacity = mining->GetCapacity();
    // All times below are offsets from this reading, which makes the expected starts and stops
    // exact numbers.
    const double t0 = static_cast<double>(toolbox::GetTimeInSeconds());

    mining->Start(t0);
    clock_->Advance(40);
    Frames(2);
    const double running = extractor->GetMinedAmount();
    // The amount is the elapsed time times the speed, rounded down to whole units and held at the
    // capacity.
    EXPECT_EQ(running, std::min<double>(std::floor(40 * speed), capacity));
    unit = Restart(unit, Save(unit));
    extractor = As<Component_ExtractorPlatform>(unit);
    // No time passes between the save and the load, so the resumed amount must be equal, not
    // merely close.
    EXPECT_EQ(extractor->GetMinedAmount(), running);

    // Stopped (as an upgrade stops it) for 100 s across a restart: the stop does not count and nothing is lost.
    extractor->GetService<Service_Mining>()->Stop(t0 + 40);
    PassSeconds(100);
    unit = Restart(unit, Save(unit));
    extractor = As<Component_ExtractorPlatform>(unit);
    EXPECT_EQ(extractor->GetMinedAmount(), running);
    extractor->GetService<Service_Mining>()->Start(t0 + 140);
    // Starting after a stop moves the start forward by the length of the stop: stopped at 40 and
    // started at 140, the start goes from 0 to 100. The 40 seconds mined before the stop thus
    // still count.
    EXPECT_EQ(extractor->GetStartMiningTime(), t0 + 100);
    PassSeconds(10000);
    // Ten thousand seconds are meant to fill the extractor, after which the amount stays at the
    // capacity.
    EXPECT_EQ(extractor->GetMinedAmount(), capacity);

    // A partial collection back-dates the start by a fraction, which the record keeps to the last digit.
    const double back_dated = static_cast<double>(toolbox::GetTimeInSeconds()) - 7 / speed - 0.25;
    extractor->GetService<Service_Mining>()->Start(back_dated);
    unit = Restart(unit, Save(unit));
    EXPECT_EQ(As<Component_ExtractorPlatform>(unit)->GetStartMiningTime(), back_dated);
}

TEST_F(TimedProcessesTest, MinedAmountsStopsAndTheCollectIcon) {
    UnitObject unit = MakeProducer("ExtractorBlue", 1);
    auto extractor = As<Component_ExtractorPlatform>(unit);
    auto* mining = extractor->GetService<Service_Mining>();
    const double t0 = static_cast<double>(toolbox::GetTimeInSeconds());
    EXPECT_EQ(extractor->GetMinedAmount(), 0);  // not begun: no start, no subtraction
    // With nothing mined there is nothing to collect, so the icon stays hidden.
    EXPECT_FALSE(extractor->GetCollectIcon()->IsRendered());

    mining->Start(t0 - 1000);
    mining->Stop(t0 - 900);
    mining->Stop(t0 - 850);  // a second stop keeps the first
    EXPECT_EQ(extractor->GetFinishMiningTime(), t0 - 900);
    mining->Start(t0 - 600);
    // The pause runs from -900 to -600, which is 300 seconds, so the start moves from -1000 to
    // -700. Had the second stop counted, the pause would be 250 and the start -750.
    EXPECT_EQ(extractor->GetStartMiningTime(), t0 - 700);
    // The icon is brought up by the running frames, so some must pass before it is looked for.
    Frames(10);
    EXPECT_TRUE(extractor->GetCollectIcon()->IsRendered());
    ASSERT_EQ(extractor->GetCollectIcon()->GetChildren().size(), 1u);
    // The icon is chosen by the mined resource: its one child is named after the liquid.
    EXPECT_EQ(extractor->GetCollectIcon()->GetChildren()[0]->GetName(), "BlueLiquidCollectIcon");

    const MinedAmount mined = mining->Collect();
    EXPECT_EQ(mined.resource, "BlueLiquid");
    // With the start at -700, the amount covers 700 seconds: 100 before the stop and 600 since the
    // new start, held at the capacity.
    EXPECT_EQ(mined.amount, std::min<double>(std::floor(700 * mining->GetMiningSpeed()), mining->GetCapacity()));
    // Collecting hides the icon at once, with no frame in between.
    EXPECT_FALSE(extractor->GetCollectIcon()->IsRendered());
    // Collecting does not reset the clock: the caller restarts mining.
    EXPECT_EQ(extractor->GetMinedAmount(), mined.amount);
}

TEST_F(TimedProcessesTest, AnUpgradeHandsTheMiningClockToTheNextLevel) {
    UnitObject unit = MakeProducer("ExtractorBlue", 1);
    auto* mining = PlatformOf(unit)->GetService<Service_Mining>();
    const double t0 = static_cast<double>(toolbox::GetTimeInSeconds());
    mining->Start(t0 - 50);
    // Mining is disabled as well as stopped, so that the flag is seen to pass to the next level
    // along with the two times.
    mining->SetEnabled(false);
    mining->Stop(t0);
    PlatformOf(unit)->GetService<Service_Upgrading>()->Start();
    // Finish completes the upgrade without waiting, so the clock still reads t0 and the expected
    // times stay simple.
    PlatformOf(unit)->GetService<Service_Upgrading>()->Finish();
    Frames(1);
    // The extractor must be fetched after the upgrade; the service pointer taken above belongs to
    // the level 1 platform.
    auto extractor = As<Component_ExtractorPlatform>(unit);
    ASSERT_EQ(extractor->GetLevel(), 2);
    EXPECT_EQ(extractor->GetStartMiningTime(), t0 - 50);
    // The stop is handed on as it was. Both times are unshifted because nothing has started the
    // mining again.
    EXPECT_EQ(extractor->GetFinishMiningTime(), t0);
    EXPECT_FALSE(extractor->GetService<Service_Mining>()->IsEnabled());
    // The new level's speed applies to the time mined before.
    EXPECT_EQ(extractor->GetMinedAmount(),
              std::min<double>(std::floor(50 * extractor->GetMiningSpeed()), extractor->GetCapacity()));
}

TEST_F(TimedProcessesTest, AWorkshopUpgradeResumesRunningAndCompletesOnTimeOrDuringTheLoad) {
    // The duration is read from the record of level 2, the level being reached, and not from the
    // current one.
    const double duration = LevelRecord("PlatformLevels", "Tracked", 2)->GetInt("UpgradingDuration");
    for (const bool over_at_load : {false, true}) {
        SCOPED_TRACE(over_at_load);
        // The first pass leaves the kind at level 2, so the level is put back for the second.
        attack_levels["Tracked"] = 1;
        UnitObject unit = MakeProducer("Workshop", 1);
        auto* workshop = PlatformOf(unit)->GetService<Service_AttackUnitUpgrading>();
        workshop->Start("Tracked");
        // While an upgrade runs, the menu offers its cancellation and its instant finish and
        // nothing else.
        EXPECT_EQ(Menu(unit), (std::vector<std::string>{menu_buttons::kCancelAttackUnitPlatformUpgrade,
                                                        menu_buttons::kInstantAttackUnitPlatformUpgrade}));
        zun::ObjectPtr bar = PlatformOf(unit)->GetObject()->GetChild("WorkshopProgressBar");
        ASSERT_TRUE(bar);
        EXPECT_TRUE(bar->GetChild("UpgradingPlatform"));  // the kind at the level it reaches

        PassSeconds(2);
        zun::DataPtr record = Save(unit);
        EXPECT_EQ(record->Get("UpgradingPlatform"), "Tracked");
        // In the running case a third of the duration passes here and two thirds plus 2 seconds
        // below, so with the 2 before the save the total is four seconds past the end.
        clock_->Advance(over_at_load ? duration + 60 : duration / 3);
        unit = Restart(unit, record);
        auto* resumed = PlatformOf(unit)->GetService<Service_AttackUnitUpgrading>();
        if (!over_at_load) {
            EXPECT_TRUE(resumed->IsInProgress());
            EXPECT_EQ(attack_levels["Tracked"], 1);
            PassSeconds(duration * 2 / 3 + 2);
        }
        // Both passes must arrive at exactly 2: a completion applied both by the load and by a
        // later tick would give 3.
        EXPECT_EQ(attack_levels["Tracked"], 2);
        EXPECT_FALSE(resumed->IsInProgress());
        // With the start time gone from the record, a later load has no upgrade to resume.
        EXPECT_FALSE(Save(unit)->HasValue("UpgradingStartTime"));
        EXPECT_FALSE(PlatformOf(unit)->GetObject()->GetChild("WorkshopProgressBar"));
        EXPECT_EQ(Menu(unit).front(), menu_buttons::kInfoButton);
        unit->Detach();
        Frames(1);
    }
}

// There is no level for this kind to go to, so neither a start nor a resume may leave the workshop
// busy or change the level.
TEST_F(TimedProcessesTest, AWorkshopUpgradeOfAKindAtItsTopLevelEndsWithTheLevelUnchanged) {
    // Fresh, and resumed from a record saved before the kind reached its top elsewhere.
    UnitObject unit = MakeProducer("Workshop", 1);
    auto* workshop = PlatformOf(unit)->GetService<Service_AttackUnitUpgrading>();
    workshop->Start("Jeep");
    EXPECT_FALSE(workshop->IsInProgress());
    EXPECT_EQ(attack_levels["Jeep"], 1);
    // The chosen kind is dropped too, so the workshop is left as idle as it was before the start.
    EXPECT_FALSE(workshop->GetPlatform());

    zun::DataPtr record = Save(unit);
    // The idle workshop's record is given a running upgrade by hand, since the service itself
    // refuses to start one for this kind.
    record->Set("UpgradingStartTime", std::to_string(toolbox::GetTimeInSeconds()));
    record->Set("UpgradingPlatform", "Jeep");
    unit = Restart(unit, record);
    EXPECT_FALSE(PlatformOf(unit)->GetService<Service_AttackUnitUpgrading>()->IsInProgress());
    EXPECT_EQ(attack_levels["Jeep"], 1);
    // The entry must not be written back, or the impossible upgrade would return with every load.
    EXPECT_FALSE(Save(unit)->HasValue("UpgradingStartTime"));
}

// Both ways of ending an upgrade early must clear the bar and the record at once; they differ in
// whether the level rises.
TEST_F(TimedProcessesTest, AWorkshopUpgradeFinishedForGemsOrCancelled) {
    for (const bool finish : {true, false}) {
        attack_levels["Tracked"] = 1;
        UnitObject unit = MakeProducer("Workshop", 1);
        auto* workshop = PlatformOf(unit)->GetService<Service_AttackUnitUpgrading>();
        workshop->Start("Tracked");
        PassSeconds(5);
        if (finish) {
            workshop->FinishUpgradeInstantly();
        } else {
            workshop->Cancel();
        }
        EXPECT_EQ(attack_levels["Tracked"], finish ? 2 : 1);
        EXPECT_FALSE(PlatformOf(unit)->GetObject()->GetChild("WorkshopProgressBar"));
        EXPECT_FALSE(Save(unit)->HasValue("UpgradingStartTime"));
        PassSeconds(1000);
        // After the long wait the level is still what the finish or the cancellation left: a
        // surviving timer could raise it to 3 or to 2.
        EXPECT_EQ(attack_levels["Tracked"], finish ? 2 : 1);  // the timer is gone
        unit->Detach();
        Frames(1);
    }
}

TEST_F(TimedProcessesTest, ATroopBatchResumesRunningAndCompletesWithTheRightTroopsAboard) {
    const UnitScheme troop{.platform = "Tracked", .level = 1, .modules = {{1, "YellowGun"}}};
    for (const bool over_at_load : {false, true}) {
        SCOPED_TRACE(over_at_load);
        UnitObject unit = MakeProducer("Hovercraft", 1);
        auto* production = PlatformOf(unit)->GetService<Service_AttackUnitProduction>();
        // The scheme is set before the room is asked for, because the number of units that fit
        // depends on the current kind of troop.
        production->SetCurrentScheme(troop);
        const int full = production->GetMaxUnitsQuantityWithCurrentCapacity();
        // At least two must fit, so that one can be aboard while the batch is still unfinished.
        ASSERT_GE(full, 2);
        production->Start(troop);
        const double duration = production->GetUnitsConstructionDuration();
        EXPECT_EQ(Menu(unit),
                  (std::vector<std::string>{menu_buttons::kCancelUnitsDeploy, menu_buttons::kInstantUnitsDeploy}));

        // One troop's share of the batch plus a second for the tick: with 4 troops in 40 seconds,
        // say, 11 seconds bring one aboard.
        PassSeconds(duration / full + 1);
        const int aboard = production->GetCurrentUnitsQuantity();
        EXPECT_EQ(aboard, 1);
        zun::DataPtr record = Save(unit);
        clock_->Advance(over_at_load ? duration + 100 : 1);
        unit = Restart(unit, record);
        auto hovercraft = As<Component_Hovercraft>(unit);
        auto* resumed = hovercraft->GetService<Service_AttackUnitProduction>();
        // More troops may have come during the absence, but the one already aboard must not be
        // lost.
        EXPECT_GE(resumed->GetCurrentUnitsQuantity(), aboard);
        // Waits a whole duration in both cases, which is past the end even for the batch that was
        // still running at the load.
        PassSeconds(duration + 2);
        EXPECT_EQ(resumed->GetCurrentUnitsQuantity(), full);  // nothing lost, nothing beyond the room
        EXPECT_FALSE(resumed->IsInProgress());
        EXPECT_FALSE(Save(unit)->HasValue("AttackUnitProductionStartTime"));
        // The troops standing on the deck must match the count, so the loaded ones are shown again
        // and none is drawn twice.
        zun::ObjectPtr deck = hovercraft->GetObject()->GetChild("Visual->States->0->PlatformsContainer");
        EXPECT_EQ(static_cast<int>(deck->GetChildren().size()), full);
        unit->Detach();
        Frames(1);
    }
}

TEST_F(TimedProcessesTest, ReinforcingIsNotOfferedWhileTheHovercraftIsUpgraded) {
    const UnitScheme troop{.platform = "Tracked", .level = 1, .modules = {{1, "YellowGun"}}};
    UnitObject unit = MakeProducer("Hovercraft", 1);
    auto hovercraft = As<Component_Hovercraft>(unit);
    auto* production = hovercraft->GetService<Service_AttackUnitProduction>();
    production->SetCurrentScheme(troop);
    // One troop aboard leaves the hovercraft partly filled, the state in which reinforcing is
    // offered.
    production->SetCurrentUnitsQuantity(1);
    auto* selection = hovercraft->GetService<Service_SelectionByClick>();
    selection->Select();
    // The second selection checks that the button is not added again: the count below must be
    // exactly one.
    selection->Select();
    const std::vector<std::string> menu = Menu(unit);
    EXPECT_EQ(std::count(menu.begin(), menu.end(), menu_buttons::kReinforceTroops), 1);

    hovercraft->GetService<Service_Upgrading>()->Start();
    selection->Select();
    // The button is also asked for directly, so the refusal is seen to lie in the adding itself
    // and not merely in the selection.
    hovercraft->AddReinforceTroopsMenuButton();
    EXPECT_EQ(Menu(unit), (std::vector<std::string>{menu_buttons::kCancelUpgrade, menu_buttons::kInstantUpgrade}));
}

TEST_F(TimedProcessesTest, TroopsComeOnePerShareOfTheBatchAndTheLastAtItsEnd) {
    const UnitScheme troop{.platform = "Tracked", .level = 1, .modules = {{1, "YellowGun"}}};
    UnitObject unit = MakeProducer("Hovercraft", 1);
    auto* production = PlatformOf(unit)->GetService<Service_AttackUnitProduction>();
    production->SetCurrentScheme(troop);
    const int full = production->GetMaxUnitsQuantityWithCurrentCapacity();
    production->Start(troop);
    const double duration = production->GetUnitsConstructionDuration();
    const double step = duration / full;
    // Each pass moves the clock by a share and one second more, so the extra seconds add up: with
    // a share of 10, three passes reach 33 seconds. At least n troops must then be aboard, and
    // more are allowed.
    for (int n = 1; n <= full; ++n) {
        PassSeconds(step);
        // The once-a-second tick may lag one second behind.
        PassSeconds(1);
        EXPECT_GE(production->GetCurrentUnitsQuantity(), std::min(n, full));
    }
    // At the end the number is exact, since the batch must stop at the room available.
    EXPECT_EQ(production->GetCurrentUnitsQuantity(), full);
}

}  // namespace
}  // namespace game::testing
