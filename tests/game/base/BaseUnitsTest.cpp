// Units in battle and through the island manager: destruction with its shake and fade, islands placed and saved once,
// and the hovercraft button's round of the hovercraft.
#include <gtest/gtest.h>

#include "game/base/BaseFixture.h"
#include "game/base/BaseScenery.h"
#include "game/base/UnitFactory.h"
#include "game/common/Camera.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/CommonServices.h"
#include "game/world/grid/Grid.h"
#include "game/world/grid/IslandManager.h"

namespace game::testing {
namespace {

// The base the tests here start from: one island with a level 1 headquarters and a level 1 tower
// on it. It is raw record text, so a test can append further items before it goes through Records,
// as the hovercraft test does.
const char* const kBase =
    R"(<Item ModelPath="Units/TerrainObjects/GrassIsland1" I="80" J="80"/>
       <Item PlatformName="HQ" Level="1" I="80" J="80"/>
       <Item PlatformName="Tower" Level="1" I="76" J="86"/>)";

TEST_F(BaseTest, ADestroyedUnitLeavesTheIndexShakesTheCameraAndFades) {
    // Units are destroyed in battle, on a base that does not save.
    Base& made = MakeBase(Records(kBase), /*home=*/false);
    Frames(100);
    zun::Object& attachments = *made.GetCamera()->GetAttachments();
    recorder->created.clear();
    for (const char* name : {"HQ", "Tower"}) {
        UnitObject unit = UnitsNamed(name).at(0);
        // Watches the unit without keeping it alive. Once the local strong pointer is reset below,
        // an expired weak pointer proves that no other holder kept the unit after its fade.
        std::weak_ptr<zun::Object> weak = unit;
        made.GetUnits().DestroyUnit(unit);
        // Checked with no frame in between: the unit must leave the index inside DestroyUnit
        // itself, while its object stays on the grid until the fade is over.
        EXPECT_FALSE(made.GetUnits().IsListedUnder("HP", unit)) << name;
        ASSERT_TRUE(attachments.GetComponentByName(Camera::kShakeName)) << name;
        // Still on the grid during its fade, then gone.
        EXPECT_TRUE(unit->GetParent()) << name;
        unit.reset();
        recorder->removed.clear();
        Frames(150);
        EXPECT_TRUE(weak.expired()) << name;
    }
    // The island is still standing, so a count of zero also shows that it was never listed under
    // HP.
    EXPECT_EQ(made.GetUnits().GetUnitsByService("HP").size(), 0u);
}

TEST_F(BaseTest, ASchemesTestRecordSetsTheOwnerSizeHitPointsAndSpeedOfTheUnitMade) {
    Base& made = MakeBase(Records(kBase));
    UnitScheme scheme{.platform = "Tracked", .level = 1, .modules = {{1, "YellowGun"}}};
    // The size is a percentage of the normal scale, so 70 gives a scale of 0.7. The one hp value
    // sets both the current and the maximum hit points, 55 each.
    scheme.test = UnitScheme::Test{.owner = "Enemy", .size = 70, .hp = 55, .speed = 12};
    UnitObject unit = made.GetUnitFactory()->CreatePlatformWithModules(scheme);
    ASSERT_TRUE(unit);
    Unit* script = GetUnit(unit);
    EXPECT_EQ(script->GetOwner(), "Enemy");
    EXPECT_DOUBLE_EQ(unit->GetScale().x, 0.7);
    auto* hp = script->GetPlatform()->GetService<Service_HP>();
    ASSERT_TRUE(hp);
    EXPECT_DOUBLE_EQ(hp->GetHP(), 55);
    EXPECT_DOUBLE_EQ(hp->GetMaxHP(), 55);
    auto* moving = script->GetPlatform()->GetService<Service_PathMoving>();
    ASSERT_TRUE(moving);
    EXPECT_DOUBLE_EQ(moving->GetMovementSpeed(), 12);
}

TEST_F(BaseTest, TheIslandManagerPlacesAnIslandAndSavesOnce) {
    Base& made = MakeBase(Records(kBase));
    // Cleared after the base is built, so that the count of "IslandAdded" below covers the
    // placement alone.
    recorder->events.clear();
    auto placed = made.GetIslandManager()->PlaceIslandToRandomPosition("Island2");
    ASSERT_TRUE(placed);
    EXPECT_TRUE(made.GetSavedStateManager()->HasUnit(placed->island));
    EXPECT_TRUE(made.GetSavedStateManager()->HasUnit(placed->bridge));
    EXPECT_EQ(std::count(recorder->events.begin(), recorder->events.end(), "IslandAdded"), 1);
    // The island and its bridge are two new units but must go out in a single save.
    ASSERT_EQ(sent.size(), 1u) << "one save at the end";
    EXPECT_EQ(TempUnits().size(), made.GetSavedStateManager()->GetUnits().size());
    // The held record is the base's own copy, with the island's final cell.
    zun::CellIndex cell = GetUnit(placed->island)->GetCellIndex();
    bool found = false;
    // One matching record is enough; the flag gathers over all records because the island's place
    // in the list is not fixed here.
    for (const zun::DataPtr& record : TempUnits())
        found |= record->GetInt("I") == cell.i && record->GetInt("J") == cell.j;
    EXPECT_TRUE(found);
}

TEST_F(BaseTest, TheHovercraftButtonVisitsEveryHovercraftInTurn) {
    Base& made = MakeBase(Records(std::string(kBase) + R"(
        <Item PlatformName="Hovercraft" Level="1" I="110" J="60"/>
        <Item PlatformName="Hovercraft" Level="1" I="110" J="80"/>
        <Item PlatformName="Hovercraft" Level="1" I="110" J="100"/>)"));
    Frames(100);
    std::vector<UnitObject> hovercraft = UnitsNamed("Hovercraft");
    ASSERT_EQ(hovercraft.size(), 3u);
    // Takes the index of each hovercraft found at the screen centre after a press. A pan that
    // misses adds nothing and two craft at the centre add two entries, so the final comparison
    // also checks that there is one per press.
    std::vector<int> visited;
    zun::Vector centre = zun::Application::GetScreenOriginalSize() / 2;
    // Four presses for three hovercraft: the fourth has to wrap round to index 0.
    for (int press = 0; press < 4; ++press) {
        made.GetScenery().PanToNextHovercraft();
        // Gives the pan time to finish before the positions are read.
        Frames(40);
        for (int k = 0; k < 3; ++k) {
            zun::Vector at = GetUnit(hovercraft[k])->GetGlobalPosition();
            if (std::abs(at.x - centre.x) < 2 && std::abs(at.y - centre.y) < 2) visited.push_back(k);
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_TRUE(made.GetCamera()->GetEnabled());
}

}  // namespace
}  // namespace game::testing
