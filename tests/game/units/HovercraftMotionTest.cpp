// The hovercraft's idle motion on its real model: the body bobbing with its ground shadow left in place, stopping
// where it stands, and the engines' whirls fading in and out, also when one fade cuts another short.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/units/ProducerFixture.h"
#include "zun/animation/FrameAnimation.h"

namespace game::testing {
namespace {

class HovercraftMotionTest : public ProducerTest {
protected:
    // Adding the two positions is enough for a direct child of a parent that is neither turned nor
    // scaled. The result is in the space of the parent's own parent.
    static zun::Vector Global(const zun::Object& parent, const zun::Object& child) {
        return parent.GetPosition() + child.GetPosition();
    }
};

TEST_F(HovercraftMotionTest, TheBodyBobsTwentyFivePointsWhileItsGroundShadowStaysAndStopsWhereItStands) {
    UnitObject unit = MakeProducer("Hovercraft", 1);
    auto hovercraft = As<Component_Hovercraft>(unit);
    ASSERT_TRUE(hovercraft);
    zun::ObjectPtr visual = hovercraft->GetObject()->GetChild("Visual");
    ASSERT_TRUE(visual);
    zun::ObjectPtr shadow = visual->GetChild("Shadow");
    zun::ObjectPtr no_field = visual->GetChild("ShadowNoField");
    ASSERT_TRUE(shadow && no_field);
    Frames(1);
    // Taken after one frame, when the bobbing may already have begun, which is one reason the
    // extremes below are compared within half a point.
    const zun::Vector rest = visual->GetPosition();
    const zun::Vector ground = Global(*visual, *shadow);

    // One round lasts 6 to 8 seconds: over 8 the body goes up the whole offset and comes back.
    double lowest = rest.y;
    double highest = rest.y;
    // Frames run at 60 a second here, so the loop covers 8 s, enough for the slowest round to show
    // both of its ends.
    for (int frame = 0; frame < 8 * 60; ++frame) {
        Frames(1);
        const zun::Vector at = visual->GetPosition();
        EXPECT_NEAR(at.x, rest.x, 1e-9);
        lowest = std::min(lowest, at.y);
        highest = std::max(highest, at.y);
        // The shadow is a child of the moving body, so it must shift the opposite way to stay put:
        // with the body 10 up, its local y has to be 10 lower.
        EXPECT_NEAR(Global(*visual, *shadow).x, ground.x, 1e-9);
        EXPECT_NEAR(Global(*visual, *shadow).y, ground.y, 1e-9);
        // The other shadow is not held to the ground: its local y equals the body's y in each
        // frame.
        EXPECT_NEAR(no_field->GetPosition().y, at.y, 1e-9);
    }
    EXPECT_NEAR(lowest, rest.y, 0.5);
    EXPECT_NEAR(highest, rest.y + Component_Hovercraft::kFloatingOffset.y, 0.5);
    // Ground is the sum of two positions, and the shadow's own one at rest is rest.y plus the
    // drop, hence rest.y counts twice.
    EXPECT_NEAR(ground.y, 2 * rest.y + Component_Hovercraft::kShadowDrop.y, 0.5);

    // Another 1.5 s carry the body on before it is stopped. The position is read right after the
    // call, so a jump back to rest in the following 2 s would show.
    Frames(90);
    hovercraft->DisableFloatingAnimation();
    const zun::Vector stopped = visual->GetPosition();
    Frames(120);
    EXPECT_EQ(visual->GetPosition().y, stopped.y);
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(HovercraftMotionTest, TheFourWhirlsFadeInTurningAndFadeOutToStillAndHiddenAlsoWhenAFadeIsCutShort) {
    UnitObject unit = MakeProducer("Hovercraft", 1);
    auto hovercraft = As<Component_Hovercraft>(unit);
    ASSERT_TRUE(hovercraft);
    zun::ObjectPtr bottom = hovercraft->GetObject()->GetChild("Visual->BottomAnimation");
    ASSERT_TRUE(bottom);
    const auto& whirls = hovercraft->GetEngineWhirls();
    ASSERT_EQ(whirls.size(), 4u);
    // The places are local to the bottom animation and follow the order of the whirls' list, so
    // reordering either one breaks the match.
    const zun::Vector places[] = {{-28, 447}, {-368, 239}, {13, 13}, {376, 233}};
    for (std::size_t i = 0; i < whirls.size(); ++i) {
        EXPECT_EQ(whirls[i]->GetParent(), bottom.get());
        EXPECT_EQ(whirls[i]->GetPosition().x, places[i].x);
        EXPECT_EQ(whirls[i]->GetPosition().y, places[i].y);
        EXPECT_FALSE(whirls[i]->InputSwitch().Get());
        EXPECT_FALSE(whirls[i]->RenderSwitch().Get());
        ASSERT_TRUE(whirls[i]->GetComponent<zun::FrameAnimation>());
        EXPECT_FALSE(whirls[i]->GetComponent<zun::FrameAnimation>()->IsEnabled());
        // A whirl without width would draw nothing even with its switches on.
        EXPECT_FALSE(whirls[i]->GetSize().x == 0);
    }
    // Drawing and turning are checked as a pair: a whirl has both on or both off, also in the
    // middle of a fade.
    const auto running = [&](bool expected) {
        for (const auto& whirl : whirls) {
            EXPECT_EQ(whirl->RenderSwitch().Get(), expected);
            EXPECT_EQ(whirl->GetComponent<zun::FrameAnimation>()->IsEnabled(), expected);
        }
    };

    // Both switches go on with the call itself, before any frame has run; only the alpha takes
    // time. After 60 frames it rests at 0.8, and the component that ran the fade is gone.
    hovercraft->SetEngineWindAnimationsVisible(true);
    running(true);
    Frames(60);
    for (const auto& whirl : whirls) {
        EXPECT_NEAR(whirl->GetAlpha(), 0.8, 1e-9);
        EXPECT_FALSE(whirl->GetComponentByName(Component_Hovercraft::kEngineWindName));
    }
    // An enabled animation could still stand on one picture, so the frame number itself has to
    // change.
    const int frame = whirls[0]->GetComponent<zun::FrameAnimation>()->GetFrame();
    Frames(5);
    EXPECT_NE(whirls[0]->GetComponent<zun::FrameAnimation>()->GetFrame(), frame);
    running(true);

    // Fading out, they are drawn until the fade ends.
    hovercraft->SetEngineWindAnimationsVisible(false);
    // Half a second in, the fade is still running; after a full second it has ended and switched
    // both off.
    Frames(30);
    running(true);
    Frames(30);
    running(false);
    for (const auto& whirl : whirls) EXPECT_NEAR(whirl->GetAlpha(), 0, 1e-9);

    // A fade-in cut short by a fade-out ends hidden, and the other way round ends shown.
    hovercraft->SetEngineWindAnimationsVisible(true);
    // The fade-in gets a third of a second, too little to finish. If its ending still took effect
    // later, the whirls would be left switched on.
    Frames(20);
    hovercraft->SetEngineWindAnimationsVisible(false);
    Frames(60);
    running(false);
    // The whirls are already hidden here, so this also covers hiding twice; five frames later the
    // fade-in takes over.
    hovercraft->SetEngineWindAnimationsVisible(false);
    Frames(5);
    hovercraft->SetEngineWindAnimationsVisible(true);
    Frames(60);
    running(true);
    for (const auto& whirl : whirls) EXPECT_NEAR(whirl->GetAlpha(), 0.8, 1e-9);
    EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
}  // namespace game::testing
