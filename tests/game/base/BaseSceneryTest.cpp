// What the base shows and moves by itself: the island staging (also when another pan takes over its camera), the
// idle turning of mounted weapons, the developer keys and the camera's step at the screen's edge.
#include <gtest/gtest.h>

#include "game/base/BaseFixture.h"
#include "game/base/BaseInput.h"
#include "game/base/BaseScenery.h"
#include "game/base/IslandStaging.h"
#include "game/common/Camera.h"
#include "game/world/entity/IPlatform.h"
#include "game/world/grid/Grid.h"
#include "game/world/grid/IslandManager.h"

namespace game::testing {
namespace {

// The tests lean on these records: the laser is the weapon that turns, and the HQ and the tower
// are the two buildings whose centre is measured.
const char* const kIsland =
    R"(<Item ModelPath="Units/TerrainObjects/GrassIsland1" I="80" J="80"/>
       <Item PlatformName="HQ" Level="1" I="80" J="80"/>
       <Item PlatformName="Tower" Level="1" I="76" J="86"><Modules><Item MountPointIndex="1" ModuleName="Laser"/></Modules></Item>
       <Item ModelPath="Units/TerrainObjects/Pillars" I="71" J="80"/>)";

// The parameter tells whether a second camera pan interrupts the staging.
class StagingTest : public BaseTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StagingTest, TheNewIslandsUnitsEndVisible) {
    const bool another_pan = GetParam();
    Base& made = MakeBase(Records(kIsland));
    Frames(100);  // the opening move
    UnitObject island = UnitsNamed("GrassIsland1").at(0);
    IslandStaging::LoadIslandAnimation(island, made.GetIslandStagingCallbacks());
    std::vector<UnitObject> units;
    made.GetUnits().ForEachUnit([&](const UnitObject& unit) { units.push_back(unit); });
    // No frame runs between the start of the animation and this check, so the units have to be
    // hidden by the call itself.
    for (const UnitObject& unit : units) EXPECT_FALSE(unit->IsRendered());
    Frames(30);
    if (another_pan) {
        // The hovercraft button's pan, for one, replaces the staging's and drops its finish.
        made.GetCamera()->PanTo({0, 0}, zun::Scale{1, 1}, 0.5);
    }
    // Eight seconds at 60 frames a second. The units must be shown by then even when the staging's
    // own pan never finishes.
    Frames(8 * 60);
    for (const UnitObject& unit : units) {
        EXPECT_TRUE(unit->IsRendered()) << unit->GetName();
        EXPECT_DOUBLE_EQ(unit->GetAlpha(), 1) << unit->GetName();
    }
    EXPECT_FALSE(base_object->GetChild(Base::kCamera)->GetChild("IslandStaging")) << "the clones are gone";
    EXPECT_TRUE(made.GetCamera()->GetEnabled());
}

INSTANTIATE_TEST_SUITE_P(Pans, StagingTest, ::testing::Values(false, true));

TEST_F(BaseTest, AReplacedIslandFadesOutAndItsSuccessorArrives) {
    Base& made = MakeBase(Records(kIsland));
    Frames(100);
    ASSERT_TRUE(made.GetIslandManager()->PlaceIslandToRandomPosition("Island2"));
    auto replacement = made.GetIslandManager()->ReplaceIsland("Island3");
    ASSERT_TRUE(replacement);
    std::vector<StagedRemoval> removed;
    // The two lists run in parallel: removed_positions[k] belongs to removed[k]. What the fade
    // needs is copied out here, with an empty path for a unit that has no grid element.
    for (std::size_t k = 0; k < replacement->removed.size(); ++k) {
        Unit& unit = *GetUnit(replacement->removed[k]);
        zun::ObjectPtr element = unit.GetChildWithGridElementComponent();
        removed.push_back(
            {element ? element->GetModelPath() : "", replacement->removed_positions[k], unit.GetCategory()});
    }
    std::vector<StagedTransit> transit;
    for (const auto& building : replacement->transit) transit.push_back({building.path, building.position});
    bool faded = false;
    UnitObject island = replacement->island;
    // The arrival starts from the fade's finish callback, so the new island comes only once the
    // old one has gone. The callback captures locals by reference, which works because the frames
    // run inside this test.
    IslandStaging::RemoveIslandAnimation(island, removed, transit, made.GetIslandStagingCallbacks(), [&] {
        faded = true;
        IslandStaging::LoadIslandAnimation(island, made.GetIslandStagingCallbacks());
    });
    // Dropping the replacement gives up its hold on the removed units, so the fade has to manage
    // with the copied paths and positions. The island was copied out before, as the callback still
    // needs it.
    replacement.reset();
    Frames(6 * 60);
    EXPECT_TRUE(faded);
    Frames(8 * 60);
    made.GetUnits().ForEachUnit([](const UnitObject& unit) { EXPECT_TRUE(unit->IsRendered()) << unit->GetName(); });
    EXPECT_FALSE(base_object->GetChild(Base::kCamera)->GetChild("IslandStaging"));
}

TEST_F(BaseTest, IdleTurningNeverStacks) {
    Base& made = MakeBase(Records(kIsland));
    Unit& tower = *GetUnit(UnitsNamed("Tower").at(0));
    std::shared_ptr<IModule> laser = tower.GetPlatform()->GetMountPoint(1).GetModule();
    ASSERT_TRUE(laser);
    zun::Object& object = *laser->GetObject();
    // Components already marked as removed are left out of the count, so a stopped rotation
    // doesn't count while it is still in the list.
    auto count = [&] {
        int found = 0;
        for (const auto& component : object.GetComponents()) {
            found += component->GetName() == BaseScenery::kIdleRotation && !component->IsRemoved();
        }
        return found;
    };
    // The whole-base walk turns the weapons of buildings only.
    tower.SetCategory(UnitCategory::Building);
    made.GetScenery().InitModulesPeriodicalRotation();
    // The walk above has already started this laser, so a second start has to leave one rotation
    // and not two.
    BaseScenery::StartModulePeriodicalRotation(*laser);
    Frames(1);
    EXPECT_EQ(count(), 1);
    made.GetScenery().StopPeriodicalModuleRotation();
    Frames(1);
    EXPECT_EQ(count(), 0);
}

TEST_F(BaseTest, DeveloperKeysChangeTheGridsDebugResolution) {
    Base& made = MakeBase(Records(kIsland));
    Grid& grid = *made.GetGridScript();
    // The event goes straight to the base without a frame in between, so each key's effect can be
    // read at once.
    auto key = [&](const char* name) {
        made.OnInputEvent(zun::InputEvent{.kind = zun::InputEvent::Kind::KeyDown, .key = name});
    };
    // F steps the resolution down and H steps it up: F gives 1, two presses of H give 3, and F
    // again gives 2.
    key("F");
    EXPECT_EQ(grid.GetDebugModeResolution(), 1);
    key("H");
    key("H");
    EXPECT_EQ(grid.GetDebugModeResolution(), 3);
    key("F");
    EXPECT_EQ(grid.GetDebugModeResolution(), 2);
    key("G");
    EXPECT_TRUE(grid.IsDebugModeEnabled());
    key("G");
    EXPECT_FALSE(grid.IsDebugModeEnabled());
}

TEST_F(BaseTest, AnEmptyBaseIsReady) {
    MakeBase({});
    // The whole list is compared, so an empty base may announce no unit and no island, yet it
    // still has to report that it is ready.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"OnBaseReady"}));
}

TEST_F(BaseTest, TheOpeningMoveCentresTheBuildings) {
    Base& made = MakeBase(Records(kIsland));
    Frames(100);
    EXPECT_NEAR(made.GetCamera()->GetObject()->GetScale().x, 0.7, 1e-9);
    // The mean of the two buildings' positions has to lie within 1 of the screen's centre on both
    // axes. The island and the pillars don't count, and the division by 2 matches the two names in
    // the loop.
    zun::Vector sum;
    for (const char* name : {"HQ", "Tower"}) sum += GetUnit(UnitsNamed(name).at(0))->GetGlobalPosition();
    zun::Vector centre = zun::Application::GetScreenOriginalSize() / 2;
    EXPECT_NEAR(sum.x / 2, centre.x, 1);
    EXPECT_NEAR(sum.y / 2, centre.y, 1);
}

}  // namespace
}  // namespace game::testing
