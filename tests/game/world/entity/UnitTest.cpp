/*
 * Exercises a unit as a whole: assembly around a platform, service lookup across its components,
 * contract checks, destruction, upgrading and the shooting queue. The fixture serves three levels
 * of one test platform and three modules, and the tests reach the unit both through its own
 * methods and through the callbacks it hands to its parts. What the unit reports outwards lands in
 * the owner record of the base fixture, which also shows the order of the calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/world/entity/ModuleMounting.h"
#include "game/world/entity/UnitFixture.h"
#include "game/world/entity/UnitSchemes.h"
#include "zun/grid/SpatialGrid.h"
#include "zun/scene/Scene.h"

namespace game::testing {
namespace {

// The only level that lists "Upgrading", so the upgrade test can see that service disappear.
// Category and SpecialArea reach the unit through the callbacks in TestPlatform::Bind.
const char* const kTestLevel1 = R"(<Object Script="TestPlatform" Platform="Test" MountPoints="3" Services="HP Upgrading"
    Category="Building" SpecialArea="3">
  <SpatialGridElement SizeI="2" SizeJ="3" State="%"/>
  <LayersPositions><BottomLayer X="0" Y="4"/><MiddleLayer X="0" Y="-8"/><TopLayer X="2" Y="-16"/></LayersPositions>
</Object>)";
// The same offsets as level 1, so that a second application would show.
const char* const kTestLevel2 = R"(<Object Script="TestPlatform" Platform="Test" MountPoints="3" Services="HP"
    Category="Building" SpecialArea="3">
  <SpatialGridElement SizeI="3" SizeJ="3" State="%"/>
  <LayersPositions><BottomLayer X="0" Y="4"/><MiddleLayer X="0" Y="-8"/><TopLayer X="2" Y="-16"/></LayersPositions>
</Object>)";
// Has no layer offsets and a 1 x 1 element, so an upgrade to it shows whether the offsets of the
// previous level are taken back.
const char* const kTestLevel3 = R"(<Object Script="TestPlatform" Platform="Test" MountPoints="3" Services="HP">
  <SpatialGridElement SizeI="1" SizeJ="1" State="%"/>
</Object>)";

class UnitAssemblyTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        WriteModel("Units/_Components/Platforms/Test/1", kTestLevel1);
        WriteModel("Units/_Components/Platforms/Test/2", kTestLevel2);
        WriteModel("Units/_Components/Platforms/Test/3", kTestLevel3);
        WriteModel("Units/_Components/Modules/Gun", R"(<Object Script="TestModule" Shooting="true"/>)");
        WriteModel("Units/_Components/Modules/Mortar", R"(<Object Script="TestModule" Shooting="true"/>)");
        // Without "Shooting" the Radar is the module that shooting lookups must pass over.
        WriteModel("Units/_Components/Modules/Radar", R"(<Object Script="TestModule"/>)");
    }

    // Keeps the order it is given, so expectations on the result also fix the order in which the
    // unit returns its components.
    static std::vector<std::string> Names(const std::vector<std::shared_ptr<IComponent>>& components) {
        std::vector<std::string> names;
        for (const auto& component : components) names.push_back(component->GetName());
        return names;
    }
    static std::vector<zun::Vector> LayerPositions(Unit& unit) {
        return {unit.GetBottomLayer()->GetPosition(), unit.GetMiddleLayer()->GetPosition(),
                unit.GetTopLayer()->GetPosition()};
    }
};

TEST_F(UnitAssemblyTest, AUnitIsAssembledAroundItsPlatformAndFindsServicesAcrossItsComponents) {
    UnitObject object = MakeUnit("Test", 1, {{1, "Gun"}, {3, "Radar"}});
    ASSERT_TRUE(object);
    Unit& unit = *GetUnit(object);

    ASSERT_NE(unit.GetPlatform(), nullptr);
    EXPECT_EQ(unit.GetPlatform()->GetName(), "Test");
    EXPECT_EQ(unit.GetNameToDisplay(), "Test");
    // Adding the platform counts once; the two modules mounted after it add nothing.
    EXPECT_EQ(mount_finishes, 1);
    EXPECT_EQ(unit.GetCategory(), UnitCategory::Building);
    EXPECT_TRUE(unit.IsSpecialAreaEnabled());
    EXPECT_EQ(unit.GetSpecialAreaIndent(), 3);
    // A 2 x 3 element: resolution 3, and 1 x 2 coarse cells of size 2.
    EXPECT_EQ(unit.GetGridResolution(), 3);
    // 2 / 2 gives 1, and 3 / 2 is rounded up to 2.
    EXPECT_EQ(unit.GetSizeInGridCells(2), (GridSize{1, 2}));
    EXPECT_EQ(LayerPositions(unit), (std::vector<zun::Vector>{{0, 4}, {0, -8}, {2, -16}}));

    // Both modules were set up before they joined; the platform's mount points hold them.
    EXPECT_EQ(Names(unit.GetComponentsWithServices({})), (std::vector<std::string>{"Gun", "Radar", "Test"}));
    EXPECT_EQ(Names(unit.GetComponentsWithServices({"Shooting"})), (std::vector<std::string>{"Gun"}));
    // The model lists only HP and Upgrading; the platform has ModuleMounting without being told.
    EXPECT_EQ(Names(unit.GetComponentsWithServices({"HP", "ModuleMounting"})), (std::vector<std::string>{"Test"}));
    // Compares pointers: the unit hands out the platform's own service.
    EXPECT_EQ(unit.GetService("HP"), unit.GetPlatform()->GetServices().GetPtr("HP"));
    EXPECT_EQ(unit.GetService("Nothing"), nullptr);
    EXPECT_EQ(unit.GetServices("Shooting").size(), 1u);
    EXPECT_EQ(unit.GetPlatform()->GetMountPoint(1).GetModule()->GetName(), "Gun");
    EXPECT_TRUE(unit.GetPlatform()->IsMountPointAvailable(2));

    // The module's callbacks lead back to this unit.
    auto gun = std::dynamic_pointer_cast<TestModule>(unit.GetPlatform()->GetMountPoint(1).GetModule());
    EXPECT_EQ(gun->setups, 1);
    EXPECT_EQ(gun->unit.GetUnit(), object);
    // Moved after the module was set up, so the callback must read the position when it is called
    // rather than remember an earlier one.
    unit.SetPosition({30, 18});
    EXPECT_EQ(gun->unit.GetUnitPosition(), (zun::Vector{30, 18}));
}

// The unit files its components under their names, so both Guns share one list, while the mount
// points record separately which module sits where.
TEST_F(UnitAssemblyTest, UnmountingOneOfTwoEqualModulesTakesTheLaterEntryAndTheNameStays) {
    UnitObject object = MakeUnit("Test", 1, {{1, "Gun"}, {2, "Gun"}});
    Unit& unit = *GetUnit(object);
    auto platform = unit.GetPlatform();
    auto first = platform->GetMountPoint(1).GetModule();
    EXPECT_EQ(unit.GetServices("Shooting").size(), 2u);

    platform->GetService<Service_ModuleMounting>()->Unmount(1);
    const auto* guns = unit.GetComponents().Get("Gun");
    ASSERT_NE(guns, nullptr);
    ASSERT_EQ(guns->size(), 1u);
    EXPECT_EQ(guns->front(), first) << "the entry added last leaves, whichever module was taken off";
    EXPECT_TRUE(platform->IsMountPointAvailable(1));

    // Goes to the platform directly instead of through the mounting service; the unit's list must
    // shrink all the same.
    platform->UnmountModule(2);
    // The name stays with an empty list behind it, so Has alone does not tell that a Gun is
    // mounted.
    EXPECT_TRUE(unit.GetComponents().Has("Gun"));
    EXPECT_TRUE(unit.GetComponents().Get("Gun")->empty());
}

TEST_F(UnitAssemblyTest, TagsCountAndStateChecksHoldTheirContracts) {
    Unit& unit = *GetUnit(MakeUnit("Test", 1));
    unit.AddTag("Fire");
    unit.AddTag("Fire");
    // Tags are counted: two adds and one removal leave one, and the tag holds until the second
    // removal.
    unit.RemoveTag("Fire");
    EXPECT_TRUE(unit.HasTag("Fire"));
    unit.RemoveTag("Fire");
    EXPECT_FALSE(unit.HasTag("Fire"));
    // Removing a tag that was never added is allowed and leaves it absent.
    unit.RemoveTag("Bounce");
    EXPECT_FALSE(unit.HasTag("Bounce"));

    // The platform switched the area on while binding, and switching it on a second time breaks
    // the contract. It has to be switched off first.
    EXPECT_THROW(unit.SetSpecialAreaEnabled(true, 1), zun::AssertionError);
    unit.SetSpecialAreaEnabled(false);
    EXPECT_EQ(unit.GetSpecialAreaIndent(), 3) << "switching off keeps the indent";
    // The indent of 3 kept above is not reused: without an argument the area comes on with indent
    // 0.
    unit.SetSpecialAreaEnabled(true);
    EXPECT_EQ(unit.GetSpecialAreaIndent(), 0);

    // Three states: unset until the first call, then false or true. Setting the value it already
    // has throws, even when that value is false.
    EXPECT_EQ(unit.HasForcedBattleTask(), std::nullopt);
    unit.SetHasForcedBattleTask(false);
    EXPECT_THROW(unit.SetHasForcedBattleTask(false), zun::AssertionError);
    unit.SetHasForcedBattleTask(true);
    EXPECT_EQ(unit.HasForcedBattleTask(), true);

    EXPECT_THROW(unit.Bind(MakeOwner()), zun::AssertionError) << "a unit with a platform is bound already";
    // The unit is at level 1, so only level 2 would be accepted.
    EXPECT_THROW(unit.UpgradePlatformLevel(3), zun::AssertionError) << "one level at a time";
}

TEST_F(UnitAssemblyTest, DestroyingMarksTheUnitBeforeTheOwnerHearsOfIt) {
    UnitObject object = MakeUnit("Test", 1);
    Unit& unit = *GetUnit(object);
    bool destroyed_when_told = false;
    UnitOwnerCallbacks callbacks;
    // Samples the flag inside the callback, because looking after Destroy returns could not tell
    // which came first.
    callbacks.DestroyUnit = [&](const UnitObject& told) {
        destroyed_when_told = GetUnit(told)->IsDestroyed();
        told->Detach();
    };
    // A prebuilt-style unit without a platform takes its owner at any time.
    UnitObject bare = zun::CreateObject("Units/EmptyUnit");
    GetUnit(bare)->Bind(callbacks);
    GetUnit(bare)->Destroy();
    EXPECT_TRUE(destroyed_when_told);
    // With no platform to name it, the unit shows the name of its object.
    EXPECT_EQ(GetUnit(bare)->GetNameToDisplay(), "EmptyUnit");

    // The platform's destroy reaches the owner with the unit's own object.
    std::dynamic_pointer_cast<TestPlatform>(unit.GetPlatform())->unit.DestroyUnit();
    EXPECT_TRUE(unit.IsDestroyed());
    // Comparing the whole list also shows that the owner was told exactly once.
    EXPECT_EQ(owner.destroyed, std::vector<UnitObject>{object});
}

// Setting the flag does nothing by itself; the upgrade starts in the platform's update while the
// frames run, so the platform is replaced while its own code is still on the stack.
TEST_F(UnitAssemblyTest, AnUpgradeFromInsideThePlatformsOwnUpdateRebuildsTheUnitAndFreesNothingInUse) {
    const std::size_t objects_before = zun::Scene::CountLiveObjects();
    // MakeUnit mounts the Gun at level 1, so finding level 3 later proves that the rebuild asked
    // the owner.
    owner.module_levels["Gun"] = 3;
    UnitObject object = MakeUnit("Test", 1, {{1, "Gun"}, {3, "Radar"}});
    Unit& unit = *GetUnit(object);
    unit.SetOwner("Player");
    unit.AddTag("Fire");
    // Drops what assembly recorded, so that the list compared below holds the calls of the upgrade
    // alone.
    owner.calls.clear();

    // Weak references, because a shared one held by the test would keep the old platform alive and
    // defeat the expiry checks.
    std::weak_ptr<IPlatform> old_platform = unit.GetPlatform();
    zun::WeakObject old_object = unit.GetPlatform()->GetObject()->GetPtr();
    // The counter is static and outlives a test, so it starts from zero here.
    TestPlatform::runs_after_upgrade = 0;
    std::dynamic_pointer_cast<TestPlatform>(unit.GetPlatform())->UpgradeFromOwnUpdate();
    Frames(2);

    EXPECT_EQ(TestPlatform::runs_after_upgrade, 1) << "the upgrading platform goes on after the rebuild";
    auto platform = std::dynamic_pointer_cast<TestPlatform>(unit.GetPlatform());
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->GetLevel(), 2);
    EXPECT_EQ(platform->GetObject()->GetParent(), unit.GetMiddleLayer().get());
    EXPECT_TRUE(old_platform.expired()) << "the old platform is freed once the frame is over";
    EXPECT_TRUE(old_object.expired());
    // One for the first assembly and one for the rebuild.
    EXPECT_EQ(mount_finishes, 2);

    // Modules come back at the owner's levels; the new platform was offered the old one's services.
    auto gun = std::dynamic_pointer_cast<TestModule>(platform->GetMountPoint(1).GetModule());
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->GetLevel(), 3);
    EXPECT_EQ(platform->GetMountPoint(3).GetModule()->GetName(), "Radar");
    // A single entry: the old Gun was taken out before the new one joined.
    EXPECT_EQ(unit.GetComponents().Get("Gun")->size(), 1u);
    // Level 2 does not list the service, and TestPlatform only counts the old services offered to
    // it without adopting them.
    EXPECT_FALSE(unit.GetService("Upgrading"));
    EXPECT_EQ(platform->taken_over, 3u) << "HP, ModuleMounting and Upgrading of the old platform";

    // The unit's own state survives; the special area was switched off for the new platform to switch on again.
    EXPECT_EQ(unit.GetOwner(), "Player");
    EXPECT_TRUE(unit.HasTag("Fire"));
    EXPECT_EQ(unit.GetCategory(), UnitCategory::Building);
    EXPECT_TRUE(unit.IsSpecialAreaEnabled());
    EXPECT_EQ(unit.GetGridResolution(), 3);
    // Both calls come exactly once, and the grid element is bound before the state change is
    // announced.
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"grid element", "state"}));
    // Level 2 gives the same layer offsets as level 1: the layers stand where one application puts them.
    EXPECT_EQ(LayerPositions(unit), (std::vector<zun::Vector>{{0, 4}, {0, -8}, {2, -16}}));

    // A platform without offsets takes the previous ones back.
    unit.UpgradePlatformLevel(3);
    // The middle layer, for one, stood at -8 and returns to 0 once the offset of level 2 is
    // removed.
    EXPECT_EQ(LayerPositions(unit), (std::vector<zun::Vector>{{0, 0}, {0, 0}, {0, 0}}));
    EXPECT_EQ(unit.GetGridResolution(), 1);

    // The unit has to leave the root and lose the test's reference before the object count can
    // fall back to where it began.
    object->Detach();
    object.reset();
    Frames(1);
    EXPECT_EQ(zun::Scene::CountLiveObjects(), objects_before);
}

TEST_F(UnitAssemblyTest, ModulesOfOneKindTakeTurnsToShootWhileOtherKindsShootAtOnce) {
    UnitObject object = MakeUnit("Test", 1, {{1, "Gun"}, {2, "Gun"}, {3, "Mortar"}});
    auto platform = GetUnit(object)->GetPlatform();
    auto module = [&](MountIndex index) {
        return std::dynamic_pointer_cast<TestModule>(platform->GetMountPoint(index).GetModule());
    };
    // MakeUnit set up the shooting manager, which gave a callback to all three modules.
    ASSERT_TRUE(module(1)->ready_to_shoot && module(2)->ready_to_shoot && module(3)->ready_to_shoot);

    // The lambdas capture it by reference, so a shot records the frame in which it fires and not
    // the one in which it was requested.
    int frame = 0;
    std::vector<int> gun_frames;
    std::vector<int> mortar_frames;
    bool requeued = false;
    auto gun_shot = [&](TestModule& gun) {
        gun.ready_to_shoot({.check_and_shoot =
                                [&](bool now) {
                                    EXPECT_TRUE(now);
                                    gun_frames.push_back(frame);
                                    // A shot that comes due may ask for the next one from inside the queue.
                                    if (!requeued) {
                                        // Set before the nested request so that only the first
                                        // shot to come due adds one: three requests plus this one
                                        // make four shots.
                                        requeued = true;
                                        module(1)->ready_to_shoot(
                                            {.check_and_shoot = [&](bool) { gun_frames.push_back(frame); },
                                             .delay = 0.5,
                                             .component_name = "Gun"});
                                    }
                                },
                            .shoot = [] { ADD_FAILURE() << "a queued kind never shoots at once"; },
                            .delay = 0.5,
                            .component_name = "Gun"});
    };
    gun_shot(*module(1));
    gun_shot(*module(2));
    // The first Gun asks again while its earlier request is still waiting; the queue belongs to
    // the kind, so this one simply goes third.
    gun_shot(*module(1));
    module(3)->ready_to_shoot(
        {.shoot = [&] { mortar_frames.push_back(frame); }, .delay = 0.5, .component_name = "Mortar"});
    // The Mortar is the only one of its kind, so it fired during the request, before a frame had
    // run and in spite of its delay.
    EXPECT_EQ(mortar_frames, std::vector<int>{0});

    // The fourth shot is due at frame 124, so 150 frames are enough to see them all.
    for (frame = 1; frame <= 150; ++frame) Frames(1);
    // Each shot more than half a second after the previous one, at the next frame: 31 frames of 1/60 s apart.
    EXPECT_EQ(gun_frames, (std::vector<int>{31, 62, 93, 124}));
}

TEST_F(UnitAssemblyTest, AUnitWithOneShootingModuleNeverQueues) {
    UnitObject object = MakeUnit("Test", 1, {{2, "Gun"}, {3, "Radar"}});
    auto gun = std::dynamic_pointer_cast<TestModule>(GetUnit(object)->GetPlatform()->GetMountPoint(2).GetModule());
    auto radar = std::dynamic_pointer_cast<TestModule>(GetUnit(object)->GetPlatform()->GetMountPoint(3).GetModule());
    // The Radar has no "Shooting" service, so its callback stays empty and must not be called.
    EXPECT_FALSE(radar->ready_to_shoot) << "only shooting modules are asked";
    int shots = 0;
    // No frame runs between the two requests or after them, so both shots must come from the calls
    // themselves; the delay of 0.5 holds neither back.
    gun->ready_to_shoot({.shoot = [&] { ++shots; }, .delay = 0.5, .component_name = "Gun"});
    gun->ready_to_shoot({.shoot = [&] { ++shots; }, .delay = 0.5, .component_name = "Gun"});
    EXPECT_EQ(shots, 2);
}

TEST_F(UnitAssemblyTest, ADesignIsMountedAtItsIndicesAndTakenOffWhole) {
    UnitObject object = MakeUnit("Test", 1);
    Unit& unit = *GetUnit(object);
    std::vector<MountIndex> mounted;
    // The third argument gives the level by module name, 4 for the Gun and 2 for the Radar; the
    // last one is called with each module once it is in place.
    MountModulesOnUnit(
        unit, {{2, "Gun"}, {3, "Radar"}}, [](const std::string& name) { return name == "Gun" ? 4 : 2; },
        [&](MountIndex index, const std::shared_ptr<IModule>& module) {
            mounted.push_back(index);
            EXPECT_TRUE(unit.GetComponents().Has(module->GetName())) << "mounted before it is reported";
        });
    EXPECT_EQ(mounted, (std::vector<MountIndex>{2, 3}));
    EXPECT_EQ(GetUnitMountedModulesNames(unit), (MountedNames{{2, "Gun"}, {3, "Radar"}}));
    EXPECT_EQ(unit.GetPlatform()->GetMountPoint(2).GetModule()->GetLevel(), 4);
    EXPECT_TRUE(unit.GetPlatform()->IsMountPointAvailable(1));

    UnmountModulesFromUnit(unit);
    EXPECT_TRUE(GetUnitMountedModulesNames(unit).empty());
    EXPECT_TRUE(unit.GetComponents().Get("Gun")->empty());
    // A second call finds nothing to take off and must pass quietly.
    UnmountModulesFromUnit(unit);

    // Without its mounting service a platform takes no design.
    unit.GetPlatform()->GetServices().Remove(Service_ModuleMounting::kName);
    // The level function is left empty, since nothing may be mounted and so no level is needed;
    // the report callback fails the test if it is reached.
    MountModulesOnUnit(unit, {{1, "Gun"}}, {}, [&](MountIndex, const std::shared_ptr<IModule>&) { ADD_FAILURE(); });
    EXPECT_TRUE(unit.GetPlatform()->IsMountPointAvailable(1));
}

}  // namespace
}  // namespace game::testing
