/*
 * Checks the helpers that work on whole object trees: the recursive walk, mouse callbacks, showing
 * and hiding, fitting a sprite into a box, measuring children and the brightness blink. Small
 * trees are built under the test scene, then clicks or frames are run and the effect is read back.
 * Lifetime matters in several tests: callbacks and removers may run while the unit is leaving or
 * after it has gone.
 */
#include "game/common/SceneUtilities.h"

#include "game/common/CommonFixture.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Sprite.h"

namespace game {
namespace {

using Kind = zun::InputEvent::Kind;

class SceneUtilitiesTest : public testing::CommonTest {
protected:
    // A unit with a hit area on itself and on a nested part.
    zun::ObjectPtr MakeUnit() {
        zun::ObjectPtr unit = Attached("Unit");
        unit->SetPosition({500, 500});
        // The unit's area covers 450 to 550 on both axes. The part, 300 to the right, covers x 750
        // to 850, so a click at 800 hits only the part and one at 500 only the unit.
        unit->AddComponent<zun::Rectangle>("", zun::Rect{-50, -50, 100, 100});
        zun::ObjectPtr part = Attached("Part", Attached("Visual", unit.get()).get());
        part->SetPosition({300, 0});
        part->AddComponent<zun::Rectangle>("", zun::Rect{-50, -50, 100, 100});
        return unit;
    }
};

TEST_F(SceneUtilitiesTest, WalkIsDepthFirstParentFirst) {
    zun::ObjectPtr a = Attached("a");
    zun::ObjectPtr b = Attached("b", a.get());
    Attached("c", b.get());
    Attached("d", a.get());
    std::string order;
    // The child c of b comes before b's sibling d, so a walk level by level would give abdc
    // instead.
    ForEachChildRecursively(*a, [&](zun::Object& object) { order += object.GetName(); });
    EXPECT_EQ(order, "abcd");
}

TEST_F(SceneUtilitiesTest, MouseCallbacksRunOncePerClickInOrderOnEveryPart) {
    zun::ObjectPtr unit = MakeUnit();
    std::string calls;
    AddMouseDownCallback(*unit, [&] { calls += "A"; });
    AddMouseDownCallback(*unit, [&] { calls += "B"; });
    AddMouseUpCallback(*unit, [&] { calls += "u"; });
    Click({800, 500});
    EXPECT_EQ(calls, "ABu");
    calls.clear();
    Click({500, 500});
    EXPECT_EQ(calls, "ABu");

    // A callback that ends the unit: the click still runs the rest of its list, and the unit goes after.
    calls.clear();
    // The callback holds a plain pointer, since a shared one kept inside the unit's own callback
    // list would keep the unit alive and the weak pointer would never expire.
    AddMouseUpCallback(*unit, [&calls, self = unit.get()] {
        calls += "x";
        self->Detach();
    });
    AddMouseUpCallback(*unit, [&] { calls += "y"; });
    zun::WeakObject weak = unit;
    // With the test's own reference dropped, the Detach in the callback takes the unit out of the
    // scene in the middle of the click.
    unit.reset();
    Click({500, 500});
    EXPECT_EQ(calls, "ABuxy");
    EXPECT_TRUE(weak.expired());
}

TEST_F(SceneUtilitiesTest, SetVisibleStopsAtTheFirstAbsentAndCalls) {
    zun::ObjectPtr a = Attached("a"), b = Attached("b");
    int called = 0;
    std::vector<zun::ObjectPtr> list{a, nullptr, b};
    // The null entry ends the pass, so b behind it stays visible, yet the callback still runs, as
    // it does for the empty list below.
    SetVisible(list, false, [&] { ++called; });
    EXPECT_FALSE(a->RenderSwitch().Get() || a->UpdateSwitch().Get() || a->InputSwitch().Get());
    EXPECT_TRUE(b->RenderSwitch().Get());
    SetVisible({}, true, [&] { ++called; });
    EXPECT_EQ(called, 2);
}

TEST_F(SceneUtilitiesTest, SpriteSizedIntoABoxAndChildrenSize) {
    WriteModel("Test/Wide", R"(<Object><Sprite Path="Nothing" Size="200 100"/></Object>)");
    zun::Object& root = Root();
    zun::ObjectPtr icon = CreateObjectWithSpriteSize("Test/Wide", {50, 50});
    ASSERT_TRUE(icon);
    // The smaller ratio is used on both axes, keeping the proportions: 50 / 200 = 0.25 against 50
    // / 100 = 0.5. The hot spot is the middle of the unscaled 200 by 100 sprite.
    EXPECT_EQ(icon->GetScale(), zun::Scale(0.25, 0.25));
    EXPECT_EQ(icon->GetComponent<zun::Sprite>()->GetHotSpot(), zun::Vector(100, 50));

    zun::ObjectPtr tall = zun::Object::Create("Tall");
    tall->AddComponent<zun::Sprite>("", "Tall")->SetSize(zun::Vector{30, 300});
    std::vector<zun::ObjectPtr> children{icon, zun::Object::Create("Empty"), tall};
    // Each axis takes its own largest value: 200 from the icon, whose scale is not counted, and
    // 300 from the tall sprite. The child without a sprite adds nothing.
    EXPECT_EQ(GetObjectChildrenSize(children), zun::Vector(200, 300));
    (void)root;
}

TEST_F(SceneUtilitiesTest, BlinkGreysTheSpritesAndGivesTheirColoursBack) {
    zun::ObjectPtr unit = Attached("Unit");
    unit->AddComponent<zun::Sprite>("", "Body");
    zun::ObjectPtr turret = Attached("Turret", unit.get());
    turret->AddComponent<zun::Sprite>("", "Turret");
    const zun::Color red{1, 1, 0, 0};
    turret->SetColor(red);

    std::function<void()> stop = AddBrightnessChanger(*unit);
    Frames(20, 0.05);
    zun::Color grey = turret->GetColor();
    // Equal channels on a turret that was red show that the blink replaces the colour and does not
    // merely darken it.
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_LT(grey.r, 1);
    EXPECT_GE(grey.r, 150.0 / 255);
    stop();
    EXPECT_EQ(turret->GetColor(), red);
    EXPECT_FALSE(unit->GetComponentByName(kBrightnessChangerName));

    // With a duration it ends by itself; a later remover changes nothing.
    std::function<void()> timed = AddBrightnessChanger(*unit, 1.0);
    // 25 steps of 0.05 s make 1.25 s, past the duration of 1.
    Frames(25, 0.05);
    EXPECT_EQ(turret->GetColor(), red);
    EXPECT_EQ(unit->GetColor(), zun::Color::White());
    // A new colour is set after the blink has ended, so a late remover that restored red again
    // would be noticed.
    turret->SetColor(zun::Color{1, 0, 0, 1});
    timed();
    EXPECT_EQ(turret->GetColor(), zun::Color(1, 0, 0, 1));

    // A remover run after the sprites were replaced, or the unit has gone, is harmless.
    std::function<void()> late = AddBrightnessChanger(*unit);
    turret->Detach();
    turret.reset();
    unit->Detach();
    unit.reset();
    Frames(2);
    late();
}

}  // namespace
}  // namespace game
