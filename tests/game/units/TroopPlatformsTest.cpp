// The seven troop platforms on their real models: each is a troop with a machine's health bar and a path search of
// its kind, may be dragged or not as its kind says, and the drone sees with its own acquirer; the quadrocopter hovers
// on a cycle of its own.
#include <gtest/gtest.h>

#include <string>

#include "game/units/BuildingFixture.h"
#include "game/units/platforms/TroopPlatforms.h"
#include "game/world/entity/Flagger.h"
#include "game/world/entity/Rotation.h"
#include "zun/animation/FrameAnimation.h"
#include "zun/animation/Timeline.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Sprite.h"

namespace game::testing {
namespace {

class TroopPlatformsTest : public BuildingTest {};

TEST_F(TroopPlatformsTest, EachPlatformIsATroopOfItsKind) {
    struct Case {
        const char* platform;
        bool dragged;
        bool flies;
    };
    for (const Case& troop : {Case{"Defensive", false, false}, Case{"Drone", true, true}, Case{"Heavy", true, false},
                              Case{"Minion", true, false}, Case{"Quadrocopter", false, true},
                              Case{"Tracked", false, false}, Case{"Wheeled", false, false}}) {
        SCOPED_TRACE(troop.platform);
        UnitObject unit = MakeBuilding(troop.platform, 1);
        auto platform = std::dynamic_pointer_cast<TroopPlatform>(PlatformOf(unit));
        ASSERT_TRUE(platform);
        EXPECT_EQ(GetUnit(unit)->GetCategory(), std::optional(UnitCategory::Troops));
        EXPECT_TRUE(platform->GetObject()->GetChild("ProgressBar")) << "a machine's health bar";
        EXPECT_TRUE(platform->GetService<Service_PathFinding>());
        EXPECT_FALSE(platform->GetService<Service_SelectionByClick>()) << "a click on a troop opens nothing";
        ASSERT_TRUE(platform->GetService<Service_DragAndDrop>());
        EXPECT_EQ(platform->GetService<Service_DragAndDrop>()->IsEnabled(), troop.dragged);
        const CellCosts costs = platform->GetPlatformCellCosts();
        // A ground troop never enters a cell without land; a flyer crosses it at cost 1. Mines cost nothing extra,
        // obstacles and buildings 100.
        EXPECT_EQ(costs.impassable, troop.flies ? std::nullopt : std::optional<char>('x'));
        if (troop.flies) {
            EXPECT_EQ(costs.costs.at('x'), 1);
        }
        EXPECT_EQ(costs.costs.at('*'), 0);
        EXPECT_EQ(costs.costs.at('#'), 100);
        EXPECT_EQ(costs.costs.at('%'), 100);
        EXPECT_EQ(costs.costs.at('='), 1);
        EXPECT_EQ(platform->GetService<Service_TargetAcquirer>() != nullptr, std::string(troop.platform) == "Drone");
        unit->Detach();
    }
}

// Tracks roll while the unit drives and stand when it stops; the quadrocopter's rotors spin all the time.
TEST_F(TroopPlatformsTest, TracksRollWhileTheUnitMovesAndRotorsAlwaysSpin) {
    for (const auto& [name, always] : {std::pair{"Tracked", false}, {"Heavy", false}, {"Quadrocopter", true}}) {
        SCOPED_TRACE(name);
        UnitObject unit = MakeBuilding(name, 1);
        auto platform = PlatformOf(unit);
        zun::ObjectPtr shown = platform->GetService<Service_Rotation>()->GetState();
        ASSERT_TRUE(shown);
        auto* motion = shown->GetComponent<zun::FrameAnimation>();
        ASSERT_NE(motion, nullptr);
        ASSERT_EQ(motion->GetFrames().size(), 3u);
        const std::string still = shown->GetComponent<zun::Sprite>()->GetPath();
        auto played = [&] {
            Frames(10);
            return shown->GetComponent<zun::Sprite>()->GetPath() != still;
        };
        EXPECT_EQ(played(), always);
        platform->GetService<Service_PathMoving>()->SetWheelsAnimationEnabled(true);
        EXPECT_TRUE(played());
        platform->GetService<Service_PathMoving>()->SetWheelsAnimationEnabled(false);
        const std::string stopped = shown->GetComponent<zun::Sprite>()->GetPath();
        Frames(10);
        EXPECT_EQ(shown->GetComponent<zun::Sprite>()->GetPath() != stopped, always);
        EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
        unit->Detach();
    }
}

TEST_F(TroopPlatformsTest, QuadrocoptersHoverEachOnItsOwnCycle) {
    UnitObject first = MakeBuilding("Quadrocopter", 1);
    zun::ObjectPtr visual = PlatformOf(first)->GetObject()->GetChild("Visual");
    ASSERT_TRUE(
        PlatformOf(first)->GetObject()->GetComponent<zun::Timeline>(Component_QuadrocopterPlatform::kHoverAnimation));
    Frames(1);
    const double top = visual->GetPosition().y;
    Frames(static_cast<int>(Component_QuadrocopterPlatform::kHoverHalfCycle / kFrame));
    EXPECT_NEAR(top - visual->GetPosition().y, Component_QuadrocopterPlatform::kHoverLift, 0.2)
        << "it has moved by the lift at the middle of the cycle";
    UnitObject second = MakeBuilding("Quadrocopter", 1);
    zun::ObjectPtr second_visual = PlatformOf(second)->GetObject()->GetChild("Visual");
    Frames(30);
    EXPECT_GT(std::abs(visual->GetPosition().y - second_visual->GetPosition().y), 1) << "out of step";
}

// At every step of the hover the visual stands at P0 + L·d and the shadow's corners at B + corner + spread·(1 − d),
// with L = P0 + (0, 6) and B = P0 − L·d + (−30, 100): the shadow keeps its place on the ground while the visual under
// which it hangs moves, and it is wider at the bottom of the cycle.
TEST_F(TroopPlatformsTest, TheQuadrocoptersShadowIsSetFromTheHoverAtEveryStep) {
    UnitObject unit = MakeBuilding("Quadrocopter", 1);
    zun::ObjectPtr visual = PlatformOf(unit)->GetObject()->GetChild("Visual");
    zun::ObjectPtr shadow = PlatformOf(unit)->GetObject()->GetChild("Visual->Shadow->SpriteProjection");
    ASSERT_TRUE(visual && shadow);
    auto* projection = shadow->GetComponent<zun::Projection>();
    ASSERT_NE(projection, nullptr);
    const zun::Vector corners[4] = {{15, 15}, {-15, 15}, {-15, -15}, {15, -15}};
    const zun::Vector spreads[4] = {{6, 6}, {-6, 6}, {-6, -6}, {6, -6}};
    auto expect_step = [&](double d, const zun::Vector& rest) {
        const zun::Vector lift = rest + zun::Vector{0, Component_QuadrocopterPlatform::kHoverLift};
        EXPECT_NEAR(visual->GetPosition().y, (rest + lift * d).y, 0.05);
        const zun::Vector base = rest - lift * d + zun::Vector{-30, 100};
        for (int corner = 0; corner < 4; ++corner) {
            const zun::Vector want = base + corners[corner] + spreads[corner] * (1 - d);
            EXPECT_NEAR(projection->GetCornerOffset(corner).x, want.x, 0.05) << corner << " at " << d;
            EXPECT_NEAR(projection->GetCornerOffset(corner).y, want.y, 0.05) << corner << " at " << d;
            // Where the shadow lands: the visual's move and the corners' cancel out.
            EXPECT_NEAR((visual->GetPosition() + projection->GetCornerOffset(corner)).y,
                        (rest * 2 + zun::Vector{-30, 100} + corners[corner] + spreads[corner] * (1 - d)).y, 0.05);
        }
    };
    // The rest position is the visual's own at the bottom of the cycle; the model places it at the origin.
    const zun::Vector rest{0, 0};
    Frames(static_cast<int>(Component_QuadrocopterPlatform::kHoverHalfCycle / kFrame));
    EXPECT_NEAR(projection->GetCornerOffset(0).x - projection->GetCornerOffset(1).x, 30 + 12, 0.2)
        << "at the bottom the corners stand 6 further out on each side";
    // Read d back from the visual's height, then test the whole step against it.
    for (int step = 0; step < 3; ++step) {
        const double d = (visual->GetPosition().y - rest.y) / (rest.y + Component_QuadrocopterPlatform::kHoverLift);
        expect_step(d, rest);
        Frames(37);
    }
}

}  // namespace
}  // namespace game::testing
