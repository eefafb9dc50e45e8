// Construction and upgrading over real platforms: the bar and menu while a process runs, the finish times that a
// resumed and a live process pass on, and the upgrade that replaces the platform from inside its own timer.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/world/components/PlatformFixture.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/CommonServices.h"
#include "game/world/grid/Grid.h"
#include "toolbox/TextFunctions.h"

namespace game::testing {
namespace {

// Adds the menu side to the fixture: GiveMenu puts a click selection on a platform that has none,
// and Buttons reads back the names that it offers, in their order. Without the service, Buttons
// returns an empty list.
class PlatformProcessTest : public PlatformTest {
protected:
    static std::vector<std::string> Buttons(const ObjectPlatform& platform) {
        std::vector<std::string> names;
        if (auto* selection = platform.GetService<Service_SelectionByClick>())
            for (const auto& button : selection->GetInterfaceButton()) names.push_back(button.name);
        return names;
    }
    // A platform with a context menu, as the buildings have.
    static void GiveMenu(ObjectPlatform& platform) {
        platform.AddService(std::make_shared<Service_SelectionByClick>());
    }
};

// Follows a live upgrade from start to swap. The service that runs the timer belongs to the
// platform being replaced, so the test checks both that the new platform is complete and that the
// old one is released afterwards.
TEST_F(PlatformProcessTest, AnUpgradeReplacesThePlatformFromInsideItsOwnTimer) {
    UnitObject unit = MakeUnit("Tracked", 1, {{1, "YellowGun"}});
    // Weak pointers, since a strong one held here would keep the old platform or module alive and
    // make the expiry checks at the end fail.
    std::weak_ptr<ObjectPlatform> old_platform = PlatformOf(unit);
    std::weak_ptr<ObjectModule> old_module = ModuleOf(unit, 1);
    zun::WeakObject old_object = old_platform.lock()->GetObject()->GetPtr();
    // This plain pointer belongs to the old platform, so it is used only until the upgrade takes
    // place.
    auto* upgrading = old_platform.lock()->GetService<Service_Upgrading>();
    std::vector<std::optional<ProcessTime>> finishes;
    upgrading->SetOnFinish([&](std::optional<ProcessTime> time) { finishes.push_back(time); });

    upgrading->Start();
    // The duration comes from the record of the level being reached, 2, and not from that of the
    // current level.
    const double duration = LevelRecord("PlatformLevels", "Tracked", 2)->GetFloat("UpgradingDuration");
    // Exact equality works because the manual clock stands still between the two readings.
    EXPECT_EQ(upgrading->GetStartTime(), toolbox::GetTimeInSeconds());
    EXPECT_TRUE(upgrading->IsInProgress());
    EXPECT_EQ(owner.state_changes, 1);  // a fresh start is saved
    zun::ObjectPtr bar = old_object.lock()->GetChild("ProgressBarWithText");
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->GetChild("IconBackground->UpgradingAnimation"));
    EXPECT_TRUE(old_object.lock()->GetComponentByName("PlatformUpgradingUpdate"));

    // Stops halfway to show that the platform isn't swapped early. The next step adds 2 seconds
    // beyond the end, so that a polled timer surely notices it: a 10 second upgrade gets 5 and
    // then 7.
    PassSeconds(duration / 2);
    EXPECT_TRUE(PlatformOf(unit) == old_platform.lock());
    PassSeconds(duration / 2 + 2);

    auto platform = PlatformOf(unit);
    ASSERT_TRUE(platform);
    EXPECT_NE(platform, old_platform.lock());
    EXPECT_EQ(platform->GetLevel(), 2);
    EXPECT_EQ(platform->GetObject()->GetParent(), GetUnit(unit)->GetMiddleLayer().get());
    auto module = ModuleOf(unit, 1);
    ASSERT_TRUE(module);
    // The module is made anew for the new platform rather than moved over from the old one.
    EXPECT_NE(module, old_module.lock());
    EXPECT_TRUE(module->IsEnabled());
    EXPECT_EQ(module->GetObject()->GetParent(), platform->GetVusialLayer().get());
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_TRUE(finishes[0].has_value());  // an upgrade that ends while the game runs passes the time it ended
    EXPECT_EQ(owner.grid_element_binds, 1);
    // One entry means that the old module has left the unit's component list and the new one has
    // joined it.
    EXPECT_EQ(GetUnit(unit)->GetComponents().Get("YellowGun")->size(), 1u);

    // Nothing of the old platform outlives the frame that dropped it.
    Frames(1);
    EXPECT_TRUE(old_object.expired());
    EXPECT_TRUE(old_platform.expired());
    EXPECT_TRUE(old_module.expired());
}

// Resumes an upgrade whose end already lies in the past. No frame runs between Start and the
// checks, so the whole swap has to happen within that call.
TEST_F(PlatformProcessTest, AResumedUpgradeThatIsOverFinishesInsideItsStart) {
    UnitObject unit = MakeUnit("Tower", 1, {{1, "YellowGun"}});
    std::weak_ptr<ObjectPlatform> old_platform = PlatformOf(unit);
    auto* upgrading = old_platform.lock()->GetService<Service_Upgrading>();
    std::vector<std::optional<ProcessTime>> finishes;
    upgrading->SetOnFinish([&](std::optional<ProcessTime> time) { finishes.push_back(time); });
    const double duration = LevelRecord("PlatformLevels", "Tower", 2)->GetFloat("UpgradingDuration");
    // Puts the end 100 seconds ago: with the clock at 1000 and a duration of 60, the start is 840
    // and the expected finish time is 900, not the current 1000.
    const ProcessTime start = toolbox::GetTimeInSeconds() - static_cast<ProcessTime>(duration) - 100;

    upgrading->Start(start);

    auto platform = PlatformOf(unit);
    ASSERT_TRUE(platform);
    EXPECT_EQ(platform->GetLevel(), 2);
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0], start + static_cast<ProcessTime>(duration));
    EXPECT_EQ(owner.state_changes, 1);  // the rebuild's save; a resume saves nothing of its own
    // The old platform got no update and keeps no bar.
    zun::Object* old_object = old_platform.lock()->GetObject();
    // The old platform can still be inspected here because no frame has run since the swap; after
    // the next one it is expected to be gone.
    EXPECT_FALSE(old_object->GetComponentByName("PlatformUpgradingUpdate"));
    EXPECT_FALSE(old_object->GetChild("ProgressBarWithText"));
    Frames(1);
    EXPECT_TRUE(old_platform.expired());
}

// Runs one construction service three times, live, resumed after its end and finished by hand, and
// collects the finish times in one list. Each stage relies on the one before having left the
// service ready to start again.
TEST_F(PlatformProcessTest, ConstructionShowsItsMenuAndPassesTheRightFinishTimes) {
    UnitObject unit = MakeUnit("Tower", 1, {{1, "YellowGun"}});
    auto platform = PlatformOf(unit);
    GiveMenu(*platform);
    auto* construction = platform->GetService<Service_Construction>();
    std::vector<std::optional<ProcessTime>> finishes;
    construction->SetOnFinish([&](std::optional<ProcessTime> time) { finishes.push_back(time); });
    // At level 1 the scheme holds the platform and its module.
    const double duration = LevelRecord("PlatformLevels", "Tower", 1)->GetFloat("ConstructionDuration") +
                            LevelRecord("ModuleLevels", "YellowGun", 1)->GetFloat("ConstructionDuration");
    EXPECT_EQ(construction->GetDuration(), duration);

    // Live: the menu of the process, then no finish time.
    construction->Start();
    EXPECT_EQ(Buttons(*platform), (std::vector<std::string>{"CancelConstruction", "InstantConstruction"}));
    // The click only reaches the owner's record, as the test's handler doesn't finish anything.
    // The construction therefore still has to run out its time below.
    platform->GetService<Service_SelectionByClick>()->GetInterfaceButton()[1].on_mouse_up();
    EXPECT_EQ(owner.menu_clicks, std::vector<std::string>{"InstantConstruction"});
    PassSeconds(duration + 2);
    ASSERT_EQ(finishes.size(), 1u);
    // Unlike a live upgrade, a live construction passes no time when it ends.
    EXPECT_EQ(finishes[0], std::nullopt);
    EXPECT_FALSE(construction->IsInProgress());
    EXPECT_EQ(construction->GetStartTime(), std::nullopt);
    EXPECT_FALSE(platform->GetObject()->GetComponentByName("ConstructionUpdate"));

    // Resumed after its end: the end time.
    const ProcessTime start = toolbox::GetTimeInSeconds() - 1000;
    construction->Start(start);
    ASSERT_EQ(finishes.size(), 2u);
    EXPECT_EQ(finishes[1], start + static_cast<ProcessTime>(duration));
    EXPECT_FALSE(platform->GetObject()->GetComponentByName("ConstructionUpdate"));

    // Finished at once: stopped, then no time.
    construction->Start();
    EXPECT_TRUE(platform->GetObject()->GetComponentByName("ConstructionUpdate"));
    // No time passes between Start and Finish, so it is the call itself and not the timer that
    // ends the process and removes its update component.
    construction->Finish();
    ASSERT_EQ(finishes.size(), 3u);
    EXPECT_EQ(finishes[2], std::nullopt);
    EXPECT_FALSE(platform->GetObject()->GetComponentByName("ConstructionUpdate"));
    EXPECT_TRUE(platform->GetObject()->InputSwitch().Get());
}

// The owner's sum counts a platform only when the scheme names one, so above level 1 the scheme
// has to come without it. If the module takes 5 seconds, the result is 5, whatever the platform's
// own record says.
TEST_F(PlatformProcessTest, ARebuildAboveTheFirstLevelChargesTheModulesOnly) {
    UnitObject unit = MakeUnit("Tower", 2, {{1, "YellowGun"}});
    auto* construction = PlatformOf(unit)->GetService<Service_Construction>();
    EXPECT_EQ(construction->GetDuration(),
              LevelRecord("ModuleLevels", "YellowGun", 1)->GetFloat("ConstructionDuration"));
}

TEST_F(PlatformProcessTest, CancellingAnUpgradeStopsItAndSavesTheClearedStart) {
    UnitObject unit = MakeUnit("Tower", 1);
    auto platform = PlatformOf(unit);
    GiveMenu(*platform);
    auto* upgrading = platform->GetService<Service_Upgrading>();
    upgrading->Start();
    // Read after Start, which saves once itself, so that the difference below belongs to Cancel
    // alone.
    const int saves = owner.state_changes;
    upgrading->Cancel();
    EXPECT_EQ(upgrading->GetStartTime(), std::nullopt);
    EXPECT_FALSE(upgrading->IsInProgress());
    EXPECT_EQ(owner.state_changes, saves + 1);
    EXPECT_FALSE(platform->GetObject()->GetComponentByName("PlatformUpgradingUpdate"));
    EXPECT_FALSE(platform->GetObject()->GetChild("ProgressBarWithText"));
    // Lets time go on after the cancel, to show that no timer left behind still replaces the
    // platform.
    PassSeconds(200);
    EXPECT_EQ(PlatformOf(unit), platform);
}

// A platform whose finishing steps take a while, as a derived platform's animation may.
class SlowFinishPlatform : public ObjectPlatform {
public:
    // Keeps the continuation instead of running it, so the test decides when the finishing step
    // ends. Until pending is called, the construction stays in between.
    void ShowConstructionFinishAnimation(std::function<void()> next) override { pending = std::move(next); }
    std::function<void()> pending;
};
ZUN_SCRIPT(SlowFinishPlatform)

TEST_F(PlatformProcessTest, ThePlatformTakesNoClicksWhileItsFinishingStepsRun) {
    // The folder and file name match the platform name and level given to MakeUnit, so the model
    // must be written before that call. It takes everything from the Tower of level 1 except the
    // script.
    WriteModel("Units/_Components/Platforms/Slow/1",
               R"(<Object Extends="Units/_Components/Platforms/Tower/1" Script="SlowFinishPlatform"/>)");
    UnitObject unit = MakeUnit("Slow", 1);
    auto platform = std::dynamic_pointer_cast<SlowFinishPlatform>(PlatformOf(unit));
    ASSERT_TRUE(platform);
    auto* construction = platform->GetService<Service_Construction>();
    construction->Start();
    construction->Finish();
    // Finish has returned, but the input stays off until the held step is let go below.
    EXPECT_FALSE(platform->GetObject()->IsInputEnabled());
    ASSERT_TRUE(platform->pending);
    platform->pending();
    EXPECT_TRUE(platform->GetObject()->IsInputEnabled());
}

// Checks that the cells follow the unit and not one particular platform: they stay taken across
// the swap of an upgrade, and are freed once the unit is destroyed.
TEST_F(PlatformProcessTest, OnTheGridAnUpgradedBuildingKeepsItsCellsAndADestroyedOneFreesThem) {
    zun::ObjectPtr grid_object = zun::CreateObject(Grid::kModelPath);
    ASSERT_TRUE(grid_object);
    grid_object->AttachTo(Root());
    // Set before the unit is made, so that the owner's callbacks hand out this grid and bind grid
    // elements to it from then on.
    grid = grid_object->GetScript<Grid>();
    const CellIndex cell{40, 40};
    UnitObject unit = MakeUnit("Tower", 1, {{1, "YellowGun"}});
    Unit* script = GetUnit(unit);
    // Binds the element through a fresh set of owner callbacks, which is equivalent to the unit's
    // own set because both use the fixture's state.
    grid->AddUnit(*script, layers::kOnGroundBack, cell, [&] { MakeOwner().SetUnitSpatialGridElement(unit); });
    auto occupied = [&] {
        std::vector<Unit*> units = grid->GetCellUnits(1, cell);
        // Counts entries instead of asking whether there is one, so a unit that was registered
        // twice after the upgrade would show as 2.
        return std::count(units.begin(), units.end(), script);
    };
    EXPECT_EQ(occupied(), 1);
    EXPECT_TRUE(grid->IsExistStateInCell(cell, '%'));

    auto* upgrading = PlatformOf(unit)->GetService<Service_Upgrading>();
    upgrading->Start();
    PassSeconds(*upgrading->GetDuration() + 2);
    ASSERT_EQ(PlatformOf(unit)->GetLevel(), 2);
    // Gives the old platform a frame to go away, so that the cells checked next are held by the
    // new one.
    Frames(1);
    EXPECT_EQ(occupied(), 1);
    EXPECT_TRUE(grid->IsExistStateInCell(cell, '%'));

    auto* hp = PlatformOf(unit)->GetService<Service_HP>();
    // Taking away exactly the remaining points brings them to zero, which has to reach the owner's
    // DestroyUnit once.
    hp->SetHPBy(-hp->GetHP());
    EXPECT_EQ(owner.destroyed, 1);
    Frames(1);
    EXPECT_EQ(occupied(), 0);
    EXPECT_FALSE(grid->IsExistStateInCell(cell, '%'));
}

}  // namespace
}  // namespace game::testing
