/*
 * Checks the mapping from preset directions to isometric angles and the short animations of units,
 * menus and modules. The animation tests start an effect, run frames to just before and just after
 * its end, and look for the change between the two, so they fix the duration as well as the
 * result. What happens with explosions, wreckage and the finished unit is left to callbacks, which
 * the tests fill in to record the call and attach or detach objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "game/common/ReusablesMap.h"
#include "game/world/entity/IsoAngles.h"
#include "game/world/entity/UnitAnimations.h"
#include "game/world/entity/UnitFixture.h"

namespace game::testing {
namespace {

constexpr double kDegree = std::numbers::pi / 180;

TEST(IsoAngleTest, PresetDirectionsMapToTheAnglesOfACellsEdgePoints) {
    zun::SetDebugMode(true);
    struct Case {
        double degrees;
        double iso;
    };
    const double pi = std::numbers::pi;
    // The input is rounded to a whole degree before the lookup, so 22.4 is found as 22. Other
    // quadrants mirror or shift the first: 135 gives pi minus the angle for 45, and 202 gives pi
    // plus the angle for 22.
    for (const Case& each : {Case{0, 0}, Case{22.4, std::atan(0.2)}, Case{45, std::atan(0.6)}, Case{67, std::atan(1.8)},
                             Case{90, pi / 2}, Case{135, pi - std::atan(0.6)}, Case{202, pi + std::atan(0.2)},
                             Case{292, 2 * pi - std::atan(1.8)}, Case{337, 2 * pi - std::atan(0.2)}}) {
        std::optional<double> iso = GetIsoAngle(each.degrees * kDegree);
        ASSERT_TRUE(iso) << each.degrees;
        EXPECT_NEAR(*iso, each.iso, 1e-9) << each.degrees;
    }
    EXPECT_THROW(GetIsoAngle(30 * kDegree), zun::AssertionError);
    EXPECT_THROW(GetIsoAngle(22.5 * kDegree), zun::AssertionError) << "22.5 rounds to 23";
    zun::SetDebugMode(false);
    // Outside debug mode an unknown direction gives an empty optional instead of throwing, so
    // callers have to test the result.
    EXPECT_EQ(GetIsoAngle(30 * kDegree), std::nullopt);
    zun::SetDebugMode(true);
}

class UnitAnimationsTest : public UnitTest {
protected:
    // Tracked is a troop platform with a wreckage model, while Rock is an island without one,
    // which gives the destroy test its two outcomes. The pools come after the base setup and are
    // released before its teardown.
    void SetUp() override {
        UnitTest::SetUp();
        WriteModel("Units/_Components/Platforms/Tracked/1",
                   R"(<Object Script="TestPlatform" Platform="Tracked" Category="Troops">
                        <SpatialGridElement SizeI="1" SizeJ="1" State="="/></Object>)");
        WriteModel("Units/_Components/Platforms/Tracked/Wreckage", R"(<Object Name="Wreckage"/>)");
        WriteModel("Units/_Components/Platforms/Rock/1",
                   R"(<Object Script="TestPlatform" Platform="Rock" Category="Island">
                        <SpatialGridElement SizeI="1" SizeJ="1" State="%"/></Object>)");
        CreateReusablePools();
    }
    void TearDown() override {
        ReleaseReusablePools();
        UnitTest::TearDown();
    }
};

TEST_F(UnitAnimationsTest, ADestroyedUnitFadesThenLeavesTheWreckageOfItsPlatformWhereItStood) {
    struct Seen {
        int explosions = 0;
        int finishes = 0;
        zun::ObjectPtr wreckage;
    };
    // The callbacks keep a reference to seen, so the record must outlive the animation. OnFinish
    // holds its own unit handle and detaches the unit, which the animation leaves to its caller.
    auto destroy = [this](const UnitObject& unit, Seen& seen) {
        StartDestroyAnimation(unit, {.AttachDestroyAnimation =
                                         [&seen, this](const zun::ObjectPtr& explosion) {
                                             ++seen.explosions;
                                             explosion->AttachTo(Root());
                                         },
                                     .AttachWreckage =
                                         [&seen, this](const zun::ObjectPtr& wreckage) {
                                             seen.wreckage = wreckage;
                                             wreckage->AttachTo(Root());
                                         },
                                     .OnFinish =
                                         [&seen, unit] {
                                             ++seen.finishes;
                                             unit->Detach();
                                         }});
    };
    UnitObject tracked = MakeUnit("Tracked", 1);
    tracked->SetPosition({120, 60});
    UnitObject island = MakeUnit("Rock", 1);
    Seen tracked_seen;
    Seen island_seen;
    destroy(tracked, tracked_seen);
    destroy(island, island_seen);
    EXPECT_EQ(tracked_seen.explosions, 1) << "troops explode";
    EXPECT_EQ(island_seen.explosions, 0) << "islands only fade";

    // No finish after 29 frames and one finish after 31 puts the fade at about half a second. The
    // alpha is still above 0 just before the end.
    Frames(29);
    EXPECT_EQ(tracked_seen.finishes, 0);
    EXPECT_GT(tracked->GetAlpha(), 0);
    Frames(2);
    EXPECT_EQ(tracked_seen.finishes, 1);
    EXPECT_EQ(island_seen.finishes, 1);
    EXPECT_FALSE(tracked->GetParent()) << "the base detached the unit";
    ASSERT_TRUE(tracked_seen.wreckage);
    EXPECT_EQ(tracked_seen.wreckage->GetPosition(), (zun::Vector{120, 60}));
    // Wreckage appears faint, at 0.3, and is fully opaque after the 70 frames below.
    EXPECT_DOUBLE_EQ(tracked_seen.wreckage->GetAlpha(), 0.3);
    EXPECT_FALSE(island_seen.wreckage) << "only tracked and wheeled platforms leave wreckage";
    Frames(70);
    EXPECT_DOUBLE_EQ(tracked_seen.wreckage->GetAlpha(), 1);
}

TEST_F(UnitAnimationsTest, SpawnMenuAndModuleAnimationsEndOnTimeAndCallBackOnce) {
    zun::ObjectPtr unit = Attached("Unit");
    int spawned = 0;
    // The unit turns invisible at once, before any frame runs. The callback comes between frames
    // 74 and 76, about 1.25 s in, and by then the animation component has been removed.
    StartSpawnAnimation(*unit, [&] { ++spawned; });
    EXPECT_EQ(unit->GetAlpha(), 0);
    Frames(74);
    EXPECT_EQ(spawned, 0);
    Frames(2);
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(unit->GetAlpha(), 1);
    EXPECT_EQ(unit->GetComponentByName(animation_names::kSpawn), nullptr);

    zun::ObjectPtr menu = Attached("Menu");
    ShowContextMenuAnimation(*menu);
    auto* first = menu->GetComponentByName(animation_names::kContextMenuShow);
    // A second call during the pop-in must leave the running component in place; comparing the
    // pointers shows that it was not replaced.
    ShowContextMenuAnimation(*menu);
    EXPECT_EQ(menu->GetComponentByName(animation_names::kContextMenuShow), first) << "one pop-in at a time";
    Frames(31);
    EXPECT_EQ(menu->GetScale(), (zun::Scale{1, 1}));
    // Input goes off immediately, so a closing menu takes no clicks, but the menu stays attached
    // until the animation ends between frames 17 and 19.
    HideContextMenuAnimation(*menu);
    EXPECT_FALSE(menu->InputSwitch().Get());
    Frames(17);
    EXPECT_TRUE(menu->GetParent());
    Frames(2);
    EXPECT_FALSE(menu->GetParent());

    zun::ObjectPtr module = Attached("Module");
    int built = 0;
    FinishModuleBuildingAnimation(*module, [&] { ++built; });
    // Frames 119 and 121 bracket two seconds. The module must end fully opaque, with the callback
    // run once.
    Frames(119);
    EXPECT_EQ(built, 0);
    Frames(2);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(module->GetAlpha(), 1);
}

}  // namespace
}  // namespace game::testing
