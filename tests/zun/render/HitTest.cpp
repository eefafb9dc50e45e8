// Which object a tap at a screen point finds: the draw order read backwards, opaque pixels, clips and switches.
#include "RenderFixture.h"
#include "zun/render/Png.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Sprite.h"

namespace zun::testing {
namespace {

using HitTarget = SceneFixture;

TEST_F(HitTarget, OpaquePixelsAndHitAreas) {
    ObjectPtr below = Add({0, 0});
    below->AddComponent<Rectangle>("", Rect{0, 0, 1000, 1000});
    ObjectPtr half = Add({100, 100});
    half->AddComponent<Sprite>("", "Test/Half");
    half->SetScale(10);  // opaque from x 100 to 180, clear from 180 to 260
    EXPECT_EQ(FindHitTarget(Root(), {150, 150}), half);
    EXPECT_EQ(FindHitTarget(Root(), {220, 150}), below);  // through the clear half
    EXPECT_EQ(FindHitTarget(Root(), {1500, 150}), nullptr);
    half->SetAlpha(0);  // alpha 0 still hits
    EXPECT_EQ(FindHitTarget(Root(), {150, 150}), half);
}

TEST_F(HitTarget, NineSlicedPicturesHitByTheirSlices) {
    // A panel whose middle is clear: its borders stay 4 units wide whatever its size.
    TestSheet sheet;
    std::filesystem::create_directories(sheet.GetFolder() + "/Sheets");
    std::vector<std::uint8_t> pixels(16 * 16 * 4, 255);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) pixels[(y * 16 + x) * 4 + 3] = 0;
    ASSERT_TRUE(WritePng(sheet.GetFolder() + "/Sheets/Test.0.png", 16, 16, pixels));
    std::ofstream(sheet.GetFolder() + "/Sprites.xml") << R"(<Model><Sheets><Item File="Sheets/Test.0.png" Size="16 16">
        <Sprites><Item Path="Test/Frame" Rect="0 0 16 16" HotSpot="0 0" Slice="4 4 4 4"/></Sprites></Item></Sheets></Model>)";
    app_->SetSprites(std::make_unique<SpriteLibrary>(sheet.GetFolder()));
    ObjectPtr frame = Add({0, 0});
    frame->AddComponent<Sprite>("", "Test/Frame")->SetSize(Vector{400, 200});
    EXPECT_EQ(FindHitTarget(Root(), {2, 100}), frame);
    EXPECT_EQ(FindHitTarget(Root(), {398, 100}), frame);
    EXPECT_EQ(FindHitTarget(Root(), {200, 2}), frame);
    EXPECT_EQ(FindHitTarget(Root(), {8, 100}), nullptr);  // a stretched border would still be here
    EXPECT_EQ(FindHitTarget(Root(), {200, 100}), nullptr);
}

TEST_F(HitTarget, SwitchesThroughAllAncestors) {
    ObjectPtr below = Add({0, 0});
    below->AddComponent<Rectangle>("", Rect{0, 0, 1000, 1000});
    ObjectPtr parent = Add({0, 0});
    ObjectPtr child = Add({100, 100}, parent.get());
    child->AddComponent<Sprite>("", "Test/Red");
    child->SetScale(4);
    EXPECT_EQ(FindHitTarget(Root(), {100, 100}), child);
    parent->InputSwitch().Set(false);
    EXPECT_EQ(FindHitTarget(Root(), {100, 100}), below);
    parent->InputSwitch().Set(true);
    parent->RenderSwitch().Set(false);
    EXPECT_EQ(FindHitTarget(Root(), {100, 100}), below);
    parent->RenderSwitch().Set(true);
    child->GetComponent<Sprite>()->SetEnabled(false);
    EXPECT_EQ(FindHitTarget(Root(), {100, 100}), below);
}

TEST_F(HitTarget, ClippedAwayPartsDoNotHit) {
    ObjectPtr clip = Add({100, 100});
    clip->AddComponent<RenderClipping>("", Rect{0, 0, 50, 50});
    ObjectPtr child = Add({0, 0}, clip.get());
    child->AddComponent<Rectangle>("", Rect{0, 0, 500, 500});
    EXPECT_EQ(FindHitTarget(Root(), {120, 120}), child);
    EXPECT_EQ(FindHitTarget(Root(), {300, 300}), nullptr);
}

TEST_F(HitTarget, RenderOrderAndDepthSortFollowDrawOrder) {
    auto area = [&](Vector position, Object* parent) {
        ObjectPtr object = Add(position, parent);
        object->AddComponent<Rectangle>("", Rect{-100, -100, 200, 200});
        return object;
    };
    // Tree order: the later sibling is on top.
    ObjectPtr branch_a = Add({0, 0});
    ObjectPtr branch_b = Add({0, 0});
    ObjectPtr a = area({500, 500}, branch_a.get());
    ObjectPtr b = area({500, 500}, branch_b.get());
    EXPECT_EQ(FindHitTarget(Root(), {500, 500}), b);
    // A render order lifts a subtree above lower orders across branches.
    a->SetRenderOrder(1);
    EXPECT_EQ(FindHitTarget(Root(), {500, 500}), a);

    // A grid layer sorts by depth: the lower on the screen is nearer, though it was attached first.
    ObjectPtr layer = Add({0, 0});
    ObjectPtr near = area({1200, 560}, layer.get());
    ObjectPtr far = area({1200, 500}, layer.get());
    EXPECT_EQ(FindHitTarget(Root(), {1200, 530}), far);
    layer->AddComponent<DepthSort>("");
    EXPECT_EQ(FindHitTarget(Root(), {1200, 530}), near);
    EXPECT_EQ(layer->GetChildren().front(), near);  // child order is untouched
}

}  // namespace
}  // namespace zun::testing
