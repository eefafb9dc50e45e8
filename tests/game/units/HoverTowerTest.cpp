// The hover tower's float and shake, on its real model, and the cell costs of its path searches.
#include <gtest/gtest.h>

#include "game/units/BuildingFixture.h"
#include "game/units/platforms/HoverTowerPlatform.h"
#include "zun/animation/Timeline.h"
#include "zun/scene/Rectangle.h"

namespace game::testing {
namespace {

class HoverTowerTest : public BuildingTest {
protected:
    // The cast gives null when the unit's platform is of another type, so this suits only units
    // made as "HoverTower". The cell cost test uses PlatformOf instead, because it also looks at a
    // plain tower.
    std::shared_ptr<Component_HoverTowerPlatform> Tower(const UnitObject& unit) {
        return std::dynamic_pointer_cast<Component_HoverTowerPlatform>(PlatformOf(unit));
    }
};

TEST_F(HoverTowerTest, ItSinksAndRisesOnATwentySecondCycle) {
    UnitObject unit = MakeBuilding("HoverTower", 1);
    auto tower = Tower(unit);
    zun::Object& object = *tower->GetObject();
    const zun::Vector p = object.GetPosition();
    // The depth already contains p, so low comes to 2p + (0, 30). With p.y = 10 the visual layer
    // swings between y = 50 and y = 10: it starts at 50, passes 30 after 5 s, reaches 10 after 10
    // s and is back at 50 after 20 s.
    const zun::Vector depth = p + zun::Vector{0, 30};
    const zun::Vector low = p + depth;
    auto* hover = object.GetComponent<zun::Timeline>(Component_HoverTowerPlatform::kHoverAnimation);
    ASSERT_TRUE(hover);
    EXPECT_DOUBLE_EQ(hover->GetDuration(), 20);
    zun::ObjectPtr visual = tower->GetVusialLayer();
    EXPECT_EQ(visual->GetPosition(), low);
    Frames(50, 0.1);  // 5 s: half way up, on a symmetric curve
    EXPECT_NEAR(visual->GetPosition().y, (low.y + p.y) / 2, 1e-6);
    Frames(50, 0.1);
    EXPECT_NEAR(visual->GetPosition().y, p.y, 1e-6);
    Frames(100, 0.1);
    EXPECT_NEAR(visual->GetPosition().y, low.y, 1e-6);
    zun::ObjectPtr shadow = visual->GetChild("Shadow->SpriteProjection");
    ASSERT_TRUE(shadow) << "the shadow that the cycle stretches";
    // At the bottom (d = 1) the corners stand at S + c(k), S = P − D + (−30, 100): the shadow stays on the ground.
    const zun::Vector s = p - depth + zun::Vector{-30, 100};
    // The tower's position cancels out of s, which is (-30, 70) wherever it stands. The first
    // corner is therefore expected at (-20, 90) and the third at (-40, 50).
    const zun::Vector corners[4] = {{10, 20}, {-10, 20}, {-10, -20}, {10, -20}};
    auto* projection = shadow->GetComponent<zun::Projection>();
    ASSERT_NE(projection, nullptr);
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_NEAR(projection->GetCornerOffset(corner).x, (s + corners[corner]).x, 1e-6) << corner;
        EXPECT_NEAR(projection->GetCornerOffset(corner).y, (s + corners[corner]).y, 1e-6) << corner;
    }
}

TEST_F(HoverTowerTest, EveryHitPointChangeRestartsTheShake) {
    UnitObject unit = MakeBuilding("HoverTower", 1);
    auto tower = Tower(unit);
    zun::Object& object = *tower->GetObject();
    using zun::Timeline;
    EXPECT_FALSE(object.GetComponent<Timeline>(Component_HoverTowerPlatform::kShakeAnimation));

    // With n = 4: moves of 0, 0.16, 0.32, 0.48 and 0.64 s, then 1.2 s back.
    tower->StartShake(4);
    auto* shake = object.GetComponent<Timeline>(Component_HoverTowerPlatform::kShakeAnimation);
    ASSERT_TRUE(shake);
    EXPECT_NEAR(shake->GetDuration(), 2.8, 1e-9);
    for (int n = 4; n <= 8; ++n) {
        tower->StartShake(n);
        // Move i of 0..n lasts i * s * s, which sums to s * s * n * (n + 1) / 2, and the way back
        // takes 2 - 2s. For n = 8, s is 2/9: about 1.78 s of moves and 1.56 s back, 3.33 s in all.
        const double s = 2.0 / (n + 1);
        const double moves = s * s * n * (n + 1) / 2;
        EXPECT_NEAR(object.GetComponent<Timeline>(Component_HoverTowerPlatform::kShakeAnimation)->GetDuration(),
                    moves + 2 - 2 * s, 1e-9);
    }

    auto* hp = tower->GetService<Service_HP>();
    hp->SetHPBy(-10);
    // Looked up again, so that the check does not lean on a timeline from an earlier start still
    // being there.
    shake = object.GetComponent<Timeline>(Component_HoverTowerPlatform::kShakeAnimation);
    ASSERT_TRUE(shake);
    Frames(1, 0.05);
    const zun::Vector moved = tower->GetVusialLayer()->GetPosition();
    // The bound is on the layer's own position, not on its distance from where it stood before the
    // hit.
    EXPECT_LE(std::abs(moved.x), 5);
    EXPECT_LE(std::abs(moved.y), 5);
    hp->SetHPBy(5);  // healing shakes it too, with one shake at a time
    int shakes = 0;
    // A lookup by name yields one component and would hide a second shake, so the whole list is
    // counted.
    for (const auto& component : object.GetComponents())
        if (component->GetName() == Component_HoverTowerPlatform::kShakeAnimation) ++shakes;
    EXPECT_EQ(shakes, 1);
    // These 4 s outlast even the 3.33 s shake of n = 8, and the extra frame leaves room for the
    // ended timeline to be removed.
    Frames(40, 0.1);
    Frames(1);
    EXPECT_FALSE(object.GetComponent<Timeline>(Component_HoverTowerPlatform::kShakeAnimation)) << "removed at its end";
    EXPECT_TRUE(object.GetComponent<Timeline>(Component_HoverTowerPlatform::kHoverAnimation));
}

TEST_F(HoverTowerTest, ItsPathsMayCrossCellsWithoutLand) {
    UnitObject hover = MakeBuilding("HoverTower", 1);
    UnitObject tower = MakeBuilding("Tower", 1);
    const CellCosts flying = PlatformOf(hover)->GetPlatformCellCosts();
    // With no impassable character nothing is barred to the search: 'x', which stops the ground
    // tower below, costs the hover tower 1, while '#' stays passable at 100.
    EXPECT_EQ(flying.impassable, std::nullopt);
    EXPECT_EQ(flying.costs.at('x'), 1);
    EXPECT_EQ(flying.costs.at('#'), 100);
    EXPECT_EQ(flying.costs.at(' '), 0);
    const CellCosts ground = PlatformOf(tower)->GetPlatformCellCosts();
    EXPECT_EQ(ground.impassable, 'x');
}

}  // namespace
}  // namespace game::testing
