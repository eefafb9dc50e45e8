// A ray launch: the beam rises from the module, the sky beam lands within 50 px of the target, shakes the camera and
// burns every unit within "DamageRadius" cells of its landing cell, both sides alike, and goes on burning when the
// launching unit falls, whose own beam goes with it.
#include <gtest/gtest.h>

#include "game/systems/UtilityFixture.h"
#include "game/units/modules/Component_Ray.h"
#include "game/world/components/PlatformServices.h"

namespace game::testing {
namespace {

class RayStrikeTest : public UtilityTest {
protected:
    int Count(std::string_view name) {
        int count = 0;
        // Looks at the direct children of the front air layer only, so a beam nested deeper is not
        // counted.
        for (const zun::ObjectPtr& child : grid_object->GetChild("Air->Front")->GetChildren())
            count += child->GetName() == name;
        return count;
    }
    zun::ObjectPtr Landing() { return grid_object->GetChild("Air->Front")->GetChild("RayExplosion"); }
    static double HP(const UnitObject& unit) { return GetUnit(unit)->GetService<Service_HP>()->GetHP(); }
    // Runs whole frames of 1/60 s; adding 0.5 rounds to the nearest frame, so 3.9 s become 234.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5), 1.0 / 60); }
};

TEST_F(RayStrikeTest, TheSkyBeamBurnsBothSidesAroundItsLandingAndOutlivesItsLauncher) {
    // Forty cells from the target on both axes, well outside the burn, so the launcher falls when
    // the test destroys it and not earlier.
    UnitObject launcher = PlaceUnit("Wheeled", {{1, "Ray"}}, {60, 60}, "Player");
    const zun::Vector target = grid->GetPositionByCellIndex(1, {20, 20});
    int shakes = 0;
    GetUnit(launcher)->GetService<Service_Ray>()->LaunchRayFromModules(target, [&shakes] { ++shakes; });
    Seconds(0.1);
    EXPECT_EQ(Count("ModuleRay"), 1);
    EXPECT_EQ(Count("RayOutput"), 1);

    Seconds(1.5);
    zun::ObjectPtr landing = Landing();
    ASSERT_TRUE(landing);
    EXPECT_LE(std::abs(landing->GetPosition().x - target.x), 50);
    EXPECT_LE(std::abs(landing->GetPosition().y - target.y), 50);
    // The landing point scatters by up to 50 pixels on each axis, so the units are placed around
    // the cell it really hit and not around the target.
    const CellIndex centre = grid->GetCellIndexByPosition(1, landing->GetPosition());
    UnitObject friend_near = PlaceUnit("Tracked", {}, centre, "Player");
    UnitObject enemy_near = PlaceUnit("Tracked", {}, {centre.i + 1, centre.j + 1}, "Enemy");
    UnitObject enemy_far = PlaceUnit("Tracked", {}, {centre.i + 3, centre.j}, "Enemy");

    Seconds(0.5);
    EXPECT_EQ(shakes, 1);
    Seconds(0.4);
    // Two beams share this name now: the launcher's own and the one from the sky. Destroying the
    // launcher must remove exactly the first.
    EXPECT_EQ(Count("ModuleRay"), 2);
    GetUnit(launcher)->Destroy();
    Frames(1);
    EXPECT_EQ(Count("ModuleRay"), 1) << "the launcher's beam goes with it";
    EXPECT_EQ(Count("RayOutput"), 0);

    Seconds(3);
    EXPECT_EQ(Count("ModuleRay"), 0);
    EXPECT_FALSE(Landing());
    const double damage = 30;  // level 1
    for (const UnitObject& hit : {friend_near, enemy_near}) {
        const double lost = 520 - HP(hit);
        EXPECT_GE(lost, damage);
        // The number of burns is left open: a loss has to be a whole multiple of 30, such as 60
        // after two.
        EXPECT_EQ(std::fmod(lost, damage), 0);
    }
    // Three cells away lies outside the radius, while the diagonal neighbour above was inside it.
    EXPECT_EQ(HP(enemy_far), 520);
}

TEST_F(RayStrikeTest, TheReadyLookComesWithTheEnabledServiceAndALaunchSwitchesItOff) {
    UnitObject carrier = PlaceUnit("Wheeled", {{1, "Ray"}}, {30, 30}, "Player");
    auto ray = GetUnit(carrier)->GetService<Service_Ray>();
    zun::Object* module = ModuleOf(carrier, 1)->GetObject();
    EXPECT_FALSE(ray->IsEnabled());
    EXPECT_FALSE(module->GetChild(Component_Ray::kActiveState)) << "made disabled, without a look";
    ray->SetEnabled(true);
    EXPECT_TRUE(module->GetChild(Component_Ray::kActiveState));
    ray->LaunchRayFromModules(grid->GetPositionByCellIndex(1, {20, 20}), {});
    // 234 frames now and 12 more below, 3.9 s and 4.1 s in all, close in on the 4 s from both
    // sides. The service stays enabled while the beam runs.
    Seconds(3.9);
    EXPECT_TRUE(ray->IsEnabled());
    Seconds(0.2);
    EXPECT_FALSE(ray->IsEnabled()) << "level 1 lasts 4 s";
    EXPECT_FALSE(module->GetChild(Component_Ray::kActiveState));
}

}  // namespace
}  // namespace game::testing
