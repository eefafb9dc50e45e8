/*
 * Builds small worlds of units with markers over their heads and checks where the layout puts the
 * markers and which object a tap at their place finds. The layout tests move units or add a
 * blocked rectangle, call LayOutWorldMarkers again and compare screen boxes, so they also show
 * that a marker's own place survives being pushed away. The tap test asks the input system
 * directly and needs no layout.
 */
#include "game/common/WorldMarkers.h"

#include "game/common/CommonFixture.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Application.h"
#include "zun/scene/Rectangle.h"

namespace game {
namespace {

class WorldMarkersTest : public testing::CommonTest {
protected:
    // A unit standing at `foot` with a marker of 100 x 40 centred 150 above it.
    zun::ObjectPtr MarkedUnit(zun::Object& world, zun::Vector foot) {
        // Only the marker is returned; the tests reach its unit through GetParent.
        zun::ObjectPtr unit = Attached("Unit", &world);
        unit->SetPosition(foot);
        zun::ObjectPtr marker = Attached("Marker", unit.get());
        marker->SetPosition({0, -150});
        marker->AddComponent<zun::Rectangle>("", zun::Rect{-50, -20, 100, 40}, zun::Color::White());
        MarkAsWorldMarker(*marker);
        return marker;
    }
    // Dereferences the bounds unchecked, so the marker must have something with a size, such as
    // the rectangle added above.
    static zun::Rect Box(const zun::ObjectPtr& marker) { return *GetScreenBounds(*marker); }
};

TEST_F(WorldMarkersTest, MarkersBehindRiseClearOfThoseInFrontAndOfTheMenuAndComeBackWhenClear) {
    zun::ObjectPtr world = Attached("World");
    world->SetScale(zun::Scale{2, 2});  // a zoomed camera: the layout works in screen units
    zun::ObjectPtr front = MarkedUnit(*world, {300, 400});
    zun::ObjectPtr behind = MarkedUnit(*world, {310, 390});
    zun::ObjectPtr far_behind = MarkedUnit(*world, {290, 380});
    zun::ObjectPtr apart = MarkedUnit(*world, {600, 380});
    LayOutWorldMarkers(*world, {});
    // The foot at 400, less 150 for the marker and 20 for half its height, gives 230, doubled by
    // the world's scale to 460.
    EXPECT_EQ(Box(front).y, 460) << "the front keeps its place";
    EXPECT_EQ(Box(apart).y, 420) << "a marker that overlaps nothing stays";
    EXPECT_LE(Box(behind).Bottom(), Box(front).y);
    EXPECT_LE(Box(far_behind).Bottom(), Box(behind).y);
    for (const auto& [a, b] : {std::pair{front, behind}, {front, far_behind}, {behind, far_behind}})
        EXPECT_FALSE(Box(a).Intersects(Box(b)));

    // The menu over the front marker's place pushes all three above it.
    const zun::Rect menu{400, 420, 500, 200};
    LayOutWorldMarkers(*world, std::vector<zun::Rect>{menu});
    for (const zun::ObjectPtr& marker : {front, behind, far_behind}) EXPECT_LE(Box(marker).Bottom(), menu.y);
    EXPECT_EQ(Box(apart).y, 420) << "beside the menu";

    // Apart again, each goes back to its own place.
    behind->GetParent()->SetPosition({800, 390});
    far_behind->GetParent()->SetPosition({100, 380});
    LayOutWorldMarkers(*world, {});
    EXPECT_EQ(Box(front).y, 460);
    EXPECT_EQ(Box(behind).y, 440);
    EXPECT_EQ(Box(far_behind).y, 420);
}

TEST_F(WorldMarkersTest, MarkersDrawAndTakeTapsAboveTheWorldAndBelowTheScreensLayers) {
    zun::ObjectPtr world = Attached("World");
    zun::ObjectPtr marker = MarkedUnit(*world, {300, 400});
    // A building in front, later in the world's order, over the marker's place.
    zun::ObjectPtr building = Attached("Building", world.get());
    building->SetPosition({300, 250});
    building->AddComponent<zun::Rectangle>("", zun::Rect{-100, -100, 200, 200}, zun::Color::White());
    zun::InputSystem& input = zun::GetApplication().GetInputSystem();
    // The point is the marker's centre and also lies inside the building.
    EXPECT_EQ(input.GetObjectAt({300, 250}), marker);
    zun::ObjectPtr hud = Attached("HUD");
    hud->SetRenderOrder(draw_layers::kScreen);
    zun::ObjectPtr bar = Attached("Bar", hud.get());
    bar->AddComponent<zun::Rectangle>("", zun::Rect{0, 200, 1000, 100}, zun::Color::White());
    EXPECT_EQ(input.GetObjectAt({300, 250}), bar);
    // The bar has no order of its own set and takes that of its parent.
    EXPECT_EQ(GetEffectiveRenderOrder(*bar), draw_layers::kScreen);
}

}  // namespace
}  // namespace game
