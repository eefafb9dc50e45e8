// What the GL renderer and the drawing components put on screen, read back from an offscreen window.
#include <chrono>
#include <numbers>
#include <thread>

#include "RenderFixture.h"
#include "zun/render/DrawContext.h"
#include "zun/render/ParticleSystem.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace zun::testing {
namespace {

// Reading this colour back at a point means that nothing was drawn there.
constexpr Pixel kBackground{0x33, 0x66, 0x99, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};

using RenderPixels = PixelFixture;

// The picture of 16 pixels is scaled by 10 and centred on its hot spot, so it covers 320 to 480 on
// both axes. The probes lie 5 units inside those edges and 10 outside.
TEST_F(RenderPixels, SpriteSitsAtItsHotSpotAndScales) {
    ObjectPtr object = Add({400, 400});
    object->AddComponent<Sprite>("", "Test/Red");
    object->SetScale(10);  // 160 x 160 design units about the centre
    DrawFrame();
    EXPECT_TRUE(Near(At({400, 400}), kRed));
    EXPECT_TRUE(Near(At({325, 325}), kRed));
    EXPECT_TRUE(Near(At({475, 475}), kRed));
    EXPECT_TRUE(Near(At({310, 400}), kBackground));
    EXPECT_TRUE(Near(At({400, 490}), kBackground));
}

TEST_F(RenderPixels, TintAlphaAndAdditive) {
    ObjectPtr parent = Add({0, 0});
    // Alphas multiply down the tree. A child's alpha of 1 gives 0.5, so white over the
    // background's red of 0x33 is (255 + 51) / 2 = 153, or 0x99. A child's alpha of 2 brings the
    // product back to 1.
    parent->SetAlpha(0.5);
    struct Case {
        Vector position;
        std::uint32_t tint;
        double alpha;
        bool additive;
        Pixel expected;  // over the background 33 66 99
    };
    const Case cases[] = {
        {{200, 200}, 0xFF00FF00, 2, false, {0, 255, 0, 255}},         // 0.5 x 2 is clamped to opaque; tinted green
        {{600, 200}, 0xFFFFFFFF, 1, false, {0x99, 0xB2, 0xCC, 255}},  // half over the background
        {{1000, 200}, 0xFFFF0000, 2, true, {255, 0x66, 0x99, 255}},   // red added
    };
    for (const Case& c : cases) {
        ObjectPtr object = Add(c.position, parent.get());
        auto sprite = object->AddComponent<Sprite>("", "Test/White");
        // Blending belongs to the sprite, while tint and alpha belong to the object. Added red
        // raises only the red channel, which stops at 255.
        sprite->SetAdditive(c.additive);
        object->SetColor(Color::FromArgb(c.tint));
        object->SetAlpha(c.alpha);
        object->SetScale(10);
    }
    DrawFrame();
    for (const Case& c : cases) {
        Pixel seen = At(c.position + Vector{80, 80});
        EXPECT_TRUE(Near(seen, c.expected, 8)) << c.position.x << ": " << seen[0] << " " << seen[1] << " " << seen[2];
    }
}

TEST_F(RenderPixels, NineSliceKeepsItsBorders) {
    ObjectPtr object = Add({200, 200});
    auto sprite = object->AddComponent<Sprite>("", "Test/Panel");
    // The size is in the sprite's own units, before the scale. Borders of 4 become 16 on screen,
    // so the left one covers 200 to 216. If the whole picture were stretched, it would reach 4/16
    // of 400, up to 300, and the probe at 230 would be blue.
    sprite->SetSize(Vector{100, 40});
    object->SetScale(4);  // 400 x 160 design units, borders of 16
    DrawFrame();
    EXPECT_TRUE(Near(At({208, 280}), kBlue));   // inside the left border
    EXPECT_TRUE(Near(At({230, 280}), kGreen));  // a stretched border would still be blue here
    EXPECT_TRUE(Near(At({400, 280}), kGreen));
    EXPECT_TRUE(Near(At({592, 280}), kBlue));
    EXPECT_TRUE(Near(At({400, 208}), kBlue));
    EXPECT_TRUE(Near(At({610, 280}), kBackground));
}

TEST_F(RenderPixels, TextureRectCropsAndStretchesItsLastLine) {
    ObjectPtr cropped = Add({200, 600});
    // Four pixels scaled by 10 end at x 240. The picture is opaque for 8 pixels, so without the
    // crop the probe at 250 would be white.
    cropped->AddComponent<Sprite>("", "Test/Half")->SetTextureRect(Rect{0, 0, 4, 16});
    cropped->SetScale(10);
    ObjectPtr stretched = Add({800, 600});
    // The rectangle is wider than the picture. Its 30 units scaled by 10 reach from 800 to 1100,
    // between the last two probes.
    stretched->AddComponent<Sprite>("", "Test/Line")->SetTextureRect(Rect{0, 0, 30, 8});
    stretched->SetScale(10);
    DrawFrame();
    EXPECT_TRUE(Near(At({220, 680}), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(At({250, 680}), kBackground));          // cropped at 4 pixels
    EXPECT_TRUE(Near(At({1050, 640}), {255, 255, 0, 255}));  // the one-pixel line stretched to 30
    EXPECT_TRUE(Near(At({1110, 640}), kBackground));
}

TEST_F(RenderPixels, ClippingFollowsPositionAndScaleButNotAngle) {
    ObjectPtr clip = Add({300, 300});
    clip->AddComponent<RenderClipping>("", Rect{0, 0, 100, 50});
    clip->SetScale(2);                     // clips 200 x 100 from (300, 300)
    clip->SetAngle(std::numbers::pi / 2);  // the angle turns the picture, not the clip
    ObjectPtr child = Add({0, 0}, clip.get());
    child->AddComponent<Sprite>("", "Test/Red");
    // With the parent's scale of 2 the sprite is 16 x 40 x 2 = 1280 units wide, so it covers each
    // probe and only the clip can leave one empty. A clip that turned with the angle would cover x
    // 200 to 300 instead, and the probe at 250 would be red.
    child->SetScale(40);
    DrawFrame();
    EXPECT_TRUE(Near(At({350, 350}), kRed));
    EXPECT_TRUE(Near(At({490, 390}), kRed));
    EXPECT_TRUE(Near(At({350, 410}), kBackground));
    EXPECT_TRUE(Near(At({510, 350}), kBackground));
    EXPECT_TRUE(Near(At({250, 350}), kBackground));
}

TEST_F(RenderPixels, GreyScaleCoversTheSubtree) {
    ObjectPtr parent = Add({0, 0});
    // The shader sits on the parent, which draws nothing itself; both a sprite and a filled
    // rectangle below it must turn grey.
    parent->AddComponent<Shader>("");
    ObjectPtr child = Add({300, 300}, parent.get());
    child->AddComponent<Sprite>("", "Test/Red");
    child->SetScale(10);
    ObjectPtr filled = Add({300, 600}, parent.get());
    filled->AddComponent<Rectangle>("", Rect{0, 0, 100, 100}, Color::FromArgb(0xFF00FF00));
    // The same two shapes outside the parent are drawn after its subtree, so the effect must end
    // with the subtree.
    ObjectPtr filled_outside = Add({700, 600});
    filled_outside->AddComponent<Rectangle>("", Rect{0, 0, 100, 100}, Color::FromArgb(0xFF00FF00));
    ObjectPtr outside = Add({700, 300});
    outside->AddComponent<Sprite>("", "Test/Red");
    outside->SetScale(10);
    DrawFrame();
    // The grey is a weighted brightness, not an average: 0.299 x 255 is about 76 for red, and
    // 0.587 x 255 about 150 for green.
    EXPECT_TRUE(Near(At({300, 300}), {76, 76, 76, 255}));
    EXPECT_TRUE(Near(At({700, 300}), kRed));
    EXPECT_TRUE(Near(At({350, 650}), {150, 150, 150, 255}));
    EXPECT_TRUE(Near(At({750, 650}), kGreen));
}

TEST_F(RenderPixels, TeamColoursTurnOnlyTheTeamBlueOfTheirSubtree) {
    // The panel's border is pure blue round a green middle; the red picture has no blue at all.
    ObjectPtr opposing = Add({0, 0});
    opposing->AddComponent<TeamColours>("");
    ObjectPtr switched_off = Add({0, 0});
    switched_off->AddComponent<TeamColours>("")->SetEnabled(false);
    struct Case {
        Object* parent;
        const char* picture;
        Vector position;
        // Scaled by 10, the panel's border is 40 units wide, so (8, 80) falls in it and (80, 80)
        // in the middle. The red picture is probed at its hot spot, which is its centre.
        Vector probe;  // from the position
        Pixel expected;
    };
    const Case cases[] = {
        {opposing.get(), "Test/Panel", {200, 200}, {8, 80}, kRed},       // the border's blue turns
        {opposing.get(), "Test/Panel", {200, 200}, {80, 80}, kGreen},    // its green stays
        {opposing.get(), "Test/Red", {600, 280}, {0, 0}, kRed},          // red stays red
        {switched_off.get(), "Test/Panel", {200, 600}, {8, 80}, kBlue},  // a disabled one changes nothing
        {nullptr, "Test/Panel", {600, 600}, {8, 80}, kBlue},             // nor does its absence
    };
    for (const Case& c : cases) {
        ObjectPtr object = Add(c.position, c.parent);
        object->AddComponent<Sprite>("", c.picture);
        object->SetScale(10);
    }
    // The cases share one frame, so a colour change that leaked out of its subtree would show in
    // the others.
    DrawFrame();
    for (const Case& c : cases) {
        Pixel seen = At(c.position + c.probe);
        EXPECT_TRUE(Near(seen, c.expected)) << c.picture << " at " << c.position.x << " " << c.position.y << ": "
                                            << seen[0] << " " << seen[1] << " " << seen[2];
    }
}

TEST_F(RenderPixels, ProjectionDrawsTheSourceAsAColouredSilhouette) {
    ObjectPtr unit = Add({300, 300});
    unit->AddComponent<Sprite>("", "Test/Half");
    unit->SetScale(10);
    ObjectPtr shadow = Add({0, 0});
    auto projection = shadow->AddComponent<Projection>("");
    projection->SetSource(unit);
    // The same offset on each of the four corners shifts the silhouette by 400 without bending it.
    // The opaque half, at 300 to 380 in the source, lands on 700 to 780.
    for (int corner = 0; corner < 4; ++corner) projection->SetCorner(corner, {400, 0}, Color::FromArgb(0xFF000000));
    DrawFrame();
    EXPECT_TRUE(Near(At({340, 380}), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(At({740, 380}), {0, 0, 0, 255}));  // the opaque half, black
    EXPECT_TRUE(Near(At({820, 380}), kBackground));     // the clear half casts nothing
}

TEST_F(RenderPixels, TextIsWhiteWithADarkEdge) {
    ObjectPtr object = Add({400, 400});
    auto text = object->AddComponent<Text>("");
    text->SetSize(160);
    text->SetText("HH");
    DrawFrame();
    Vector size = text->GetTextSize();
    // Text that came out empty would leave the loops below little to sample, so the test stops
    // here.
    ASSERT_GT(size.x, 100);
    // The exact shape of the letters depends on the font, so pixels are counted instead of probed
    // at fixed points. The scan starts 20 units left of the text to take in its edge.
    int white = 0, dark = 0;
    for (double y = 400; y < 400 + size.y; y += 2) {
        for (double x = 380; x < 420 + size.x; x += 2) {
            Pixel p = At({x, y});
            if (Near(p, {255, 255, 255, 255}, 20)) ++white;
            // The background's green of 0x66 and blue of 0x99 are above these limits, so it is not
            // counted as dark.
            if (p[0] < 50 && p[1] < 50 && p[2] < 70) ++dark;
        }
    }
    EXPECT_GT(white, 200);
    EXPECT_GT(dark, 100);
    EXPECT_TRUE(Near(At({300, 300}), kBackground));
}

TEST_F(RenderPixels, ParticlesKeepTheColoursTheyWereBornWith) {
    ParticleSettings settings;
    settings.rate = 200;
    settings.life = 10;
    settings.speed = 200;  // to the right
    settings.start_size = settings.end_size = 30;
    settings.start_color = settings.end_color = Color::FromArgb(0xFFFF0000);
    auto system = std::make_shared<ParticleSystem>(settings, &app_->GetSprites());
    ObjectPtr emitter = Add({300, 600});
    // The lambda holds a share of the system, which therefore lives as long as the component can
    // draw it. Drawing does not advance it; the two steps here are the only ones.
    emitter->AddComponent<CustomRender>("", [system](DrawContext& context) { system->Draw(context); });
    system->Step(1);
    // The change must reach only particles born later. After the second step those are 0 to 1
    // second old and lie at 300 to 500, while the red ones lie at 500 to 700. Births one unit
    // apart with a size of 30 make each stretch solid.
    system->SetColors(Color::FromArgb(0xFF0000FF), Color::FromArgb(0xFF0000FF));
    system->Step(1);
    DrawFrame();
    EXPECT_TRUE(Near(At({300 + 300, 600}), kRed));   // born in the first second: 200 to 400 units along
    EXPECT_TRUE(Near(At({300 + 100, 600}), kBlue));  // born after the change
    EXPECT_TRUE(Near(At({300 + 100, 700}), kBackground));
}

TEST_F(RenderPixels, ThousandsOfTintedTilesTakeOneDrawCall) {
    for (int i = 0; i < 3000; ++i) {
        // The grid has 60 columns and 50 rows, 34 and 30 units apart.
        ObjectPtr tile = Add({static_cast<double>(i % 60) * 34, static_cast<double>(i / 60) * 30});
        tile->AddComponent<Sprite>("", "Test/White");
        // The tints run through 35 combinations, so a change of tint alone must not start a new
        // draw call.
        tile->SetColor(Color{1, (i % 7) / 7.0, (i % 5) / 5.0, 1});
    }
    DrawFrame();
    EXPECT_LE(stats_.draw_calls, 3);
    EXPECT_EQ(stats_.objects_drawn, 3000u);
}

TEST_F(RenderPixels, ScreenshotIsWritten) {
    Add({400, 400})->AddComponent<Sprite>("", "Test/Red");
    DrawFrame();
    std::string file = sheet_.GetFolder() + "/shot.png";
    ASSERT_TRUE(Window::SaveScreenshot(*renderer_, file));
    int width = 0, height = 0;
    auto pixels = DecodePng(file, width, height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    // The file must hold the same bytes as the frame read back, so row order, channel order and
    // alpha are checked at once.
    EXPECT_EQ(pixels, pixels_);
}

TEST_F(RenderPixels, AStreamedSheetIsLeftOutUntilItIsDecoded) {
    ObjectPtr object = Add({400, 400});
    object->AddComponent<Sprite>("", "Test/Red");
    object->SetScale(10);
    // Streaming is turned on before the first frame, because without it a picture is already there
    // in the first frame, as the other tests rely on.
    renderer_->SetSheetStreaming(true);
    DrawFrame();
    EXPECT_TRUE(Near(At({400, 400}), kBackground)) << "the frame goes on without the sheet";
    // The decoding runs beside: a later frame has it (the bound only keeps a broken decoding from hanging).
    for (int frame = 0; frame < 2000 && Near(At({400, 400}), kBackground); ++frame) {
        // The pause gives the decoding time to run; 2000 rounds of at least a millisecond allow it
        // two seconds or more.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        DrawFrame();
    }
    // The loop also ends when its bound is reached, so the picture itself is checked once more.
    EXPECT_TRUE(Near(At({400, 400}), kRed));
}

}  // namespace
}  // namespace zun::testing
