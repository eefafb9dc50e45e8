// Effects, warnings, the particle carrier, the trajectory and the path render: the shared motion of the interface.
#include "game/common/Effects.h"

#include "game/common/CommonFixture.h"
#include "game/common/ParticleCarrier.h"
#include "game/common/PathRender.h"
#include "game/common/ProjectileTrajectory.h"
#include "game/common/WarningMessages.h"
#include "zun/animation/Timeline.h"
#include "zun/render/FontLibrary.h"
#include "zun/render/Renderer.h"
#include "zun/scene/Text.h"

namespace game {
namespace {

class EffectsTest : public testing::CommonTest {};

TEST_F(EffectsTest, FallDrawsFromAboveLandsThenRaisesDust) {
    // The dust is created from this model, so it has to be in the test's data folder before the
    // fall starts.
    UseShippedModel(kDustModel);
    zun::ObjectPtr layer = Attached("Layer");
    zun::ObjectPtr unit = Attached("Unit");
    unit->SetPosition({300, 400});
    std::vector<std::string> order;
    StartFallFromSkyAnimation(*unit, {.start_dy = -500,
                                      .dust_offset = {0, 44},
                                      .attach_dust =
                                          [&](zun::Object& dust) {
                                              order.push_back("dust");
                                              dust.AttachTo(*layer);
                                          },
                                      .on_land = [&] { order.push_back("land"); }});
    Frames(1, 0.05);
    EXPECT_GT(unit->GetAnchor().y, 0);  // drawn above its place
    // Only the anchor moves during the fall, so whatever reads the unit's position already finds
    // it where it will land.
    EXPECT_EQ(unit->GetPosition(), zun::Vector(300, 400));
    unit->SetPosition({320, 400});  // the dust goes where the unit is when it lands
    // With the frame above this makes 5 * 0.05 = 0.25 s, by which the fall is over.
    Frames(4, 0.05);
    EXPECT_DOUBLE_EQ(unit->GetAnchor().y, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"land", "dust"}));
    ASSERT_EQ(layer->GetChildCount(), 1u);
    // (320, 400) plus the dust_offset of (0, 44), compared in global coordinates because the dust
    // is a child of the layer and not of the unit.
    EXPECT_EQ(layer->GetChildren()[0]->GetGlobalPosition(), zun::Vector(320, 444));
    Frames(45, 0.05);
    EXPECT_EQ(layer->GetChildCount(), 0u);

    // Without a landing callback the dust still rises.
    StartFallFromSkyAnimation(*unit,
                              {.start_dy = -500, .attach_dust = [&](zun::Object& dust) { dust.AttachTo(*layer); }});
    Frames(5, 0.05);
    EXPECT_EQ(layer->GetChildCount(), 1u);
}

TEST_F(EffectsTest, PulseRemoverLeavesScaleOneWhateverThePhase) {
    zun::ObjectPtr button = Attached("Button");
    Remover stop = AddZoomingButtonAnimation(*button);
    Frames(20, 0.02);
    EXPECT_GT(button->GetScale().x, 1);
    // Stopped at 0.4 s, in mid-pulse with the scale above 1, so the remover has to put the scale
    // back as well as take the component off.
    stop();
    EXPECT_EQ(button->GetScale(), zun::Scale(1, 1));
    EXPECT_FALSE(button->GetComponentByName(kZoomingButtonName));
    button->Detach();
    button.reset();
    Frames(1);
    // This is the second call, and the button's handles are gone: the remover has to cope with a
    // missing object and with having run before.
    stop();  // after the button has gone
    AddBlurEffect (*Attached("Blur"))();
}

TEST_F(EffectsTest, WarningsStackUpwardsAndLeave) {
    // The stacking goes by the height of the text, which takes a font to measure, so the library
    // is set before the first message.
    App().SetFonts(std::make_unique<zun::FontLibrary>());
    UseShippedModel(kWarningMessageModel);
    zun::ObjectPtr parent = Attached("Lobby");
    zun::ObjectPtr first = AddWarningMessageAndShiftToTop("First", *parent);
    zun::ObjectPtr second = AddWarningMessageAndShiftToTop("Second", *parent);
    double height = first->GetComponent<zun::Text>()->GetTextSize().y;
    ASSERT_GT(height, 0);
    // The new message takes the line at 1536 / 4 = 384 and pushes the older one up by the height
    // of a text; the list has the newest first.
    EXPECT_DOUBLE_EQ(second->GetGlobalPosition().y, 1536.0 / 4);
    EXPECT_DOUBLE_EQ(first->GetGlobalPosition().y, 1536.0 / 4 - height);
    EXPECT_EQ(GetWarningMessages(*parent), (std::vector<zun::ObjectPtr>{second, first}));

    // One that would reach past the top edge goes at once.
    first->SetGlobalPosition({1024, height * 1.5});
    AddWarningMessageAndShiftToTop("Third", *parent);
    EXPECT_FALSE(first->GetParent());
    EXPECT_EQ(GetWarningMessages(*parent).size(), 2u);

    // 6 s outlast the messages, which leave the parent by themselves. The next one then starts a
    // fresh stack.
    Frames(60, 0.1);
    EXPECT_TRUE(GetWarningMessages(*parent).empty());
    EXPECT_EQ(parent->GetChildCount(), 0u);
    zun::ObjectPtr alone = AddWarningMessageAndShiftToTop("Alone", *parent);
    EXPECT_EQ(GetWarningMessages(*parent), std::vector<zun::ObjectPtr>{alone});
}

TEST_F(EffectsTest, RelativeParticlesHearOfTheirParentsMoves) {
    // Births end at 0.2 s and a particle lives for 0.5 s, so the burst is empty after about 0.7 s.
    // The other model has no Duration and goes on emitting.
    WriteModel("Test/Burst", R"(<Model Rate="100" Duration="0.2" Life="0.5"/>)");
    WriteModel("Test/Endless", R"(<Model Rate="10" Life="1"/>)");
    zun::ObjectPtr parent = Attached("Parent");
    std::shared_ptr<zun::ParticleSystem> burst = CreateParticleSystem("Test/Burst", std::nullopt, false, *parent);
    std::shared_ptr<zun::ParticleSystem> endless =
        CreateParticleSystem("Test/Endless", ParticleEmitter::CreateFilledCircleEmitter(5), true, *parent);
    ASSERT_TRUE(burst && endless);
    // The flag passed to CreateParticleSystem is the reverse of IsRelative: false made this one
    // relative, true made the other one not.
    EXPECT_TRUE(burst->IsRelative());
    EXPECT_FALSE(endless->IsRelative());
    EXPECT_EQ(parent->GetChildCount(), 2u);
    Frames(2, 0.05);
    parent->SetPosition({10, 0});
    Frames(1, 0.05);
    std::vector<zun::Vector> moved = burst->GetPositions();
    ASSERT_FALSE(moved.empty());
    // A relative system keeps its positions in the parent's frame. Once the parent has moved 10 to
    // the right, a particle born at its origin has to read -10 to stay put on the scene.
    EXPECT_EQ(moved.front(), zun::Vector(-10, 0));  // an old particle stays where it was born
    // The burst is gone within a second or two of its last particle; the endless one stays.
    Frames(60, 0.05);
    EXPECT_EQ(parent->GetChildCount(), 1u);
    EXPECT_GT(endless->GetParticleCount(), 0u);
    burst->Step(1);  // the caller's handle outlives its carrier
}

// Draws lines and nothing else, and counts them.
class LineCounter : public zun::Renderer {
public:
    struct Line {
        zun::Vector from, to;
        zun::Color colour;
    };
    std::vector<Line> lines;
    void BeginFrame(zun::Vector, zun::Color) override {}
    void EndFrame() override {}
    void DrawSprite(const zun::SpriteFrame&, const zun::Affine&, zun::Vector, zun::Color,
                    const zun::QuadEffects&) override {}
    void DrawQuad(const zun::SpriteFrame&, zun::Rect, const zun::Vector[4], const zun::Color[4],
                  const zun::QuadEffects&) override {}
    void FillQuad(const zun::Vector[4], const zun::Color[4], const zun::QuadEffects&) override {}
    void FillRect(const zun::Affine&, zun::Rect, zun::Color) override {}
    void DrawLine(zun::Vector from, zun::Vector to, double, zun::Color colour) override {
        lines.push_back({from, to, colour});
    }
    void DrawGlyphs(int, const std::vector<float>&) override {}
    int CreateTexture(int, int, const std::uint8_t*) override { return 0; }
    void UpdateTexture(int, int, int, int, int, const std::uint8_t*) override {}
    void PushClip(zun::Rect) override {}
    void PopClip() override {}
    void Flush() override {}
    void Clear(zun::Color) override {}
    int GetDrawCalls() const override { return 0; }
    zun::Letterbox GetLetterbox() const override { return {}; }
    std::vector<std::uint8_t> ReadPixels(int& width, int& height) override {
        // An empty buffer goes with a size of 0 x 0, so the size and the data agree.
        width = height = 0;
        return {};
    }
};

TEST_F(EffectsTest, PathRenderDrawsFiveStripesASegmentInTheUnitsFrame) {
    zun::ObjectPtr grid = Attached("Grid");
    // The path's points are in the grid's frame, so x = 10 ends up at 100 + 2 * 10 = 120. The
    // unit's own offset of (10, 10) must not show in the lines.
    grid->SetPosition({100, 0});
    grid->SetScale(2);
    zun::ObjectPtr unit = Attached("Unit", grid.get());
    unit->SetPosition({10, 10});
    std::vector<zun::Vector> points{{0, 0}, {10, 0}, {10, 10}};
    PathRender render = CreatePathRender(points);
    points.clear();  // the mover drops passed points; the drawing keeps its copy
    LineCounter renderer;
    render(*unit, renderer);
    // Three points make two segments, each drawn as five stripes. Stripe 2, the middle one, lies
    // on the path itself.
    ASSERT_EQ(renderer.lines.size(), 10u);
    EXPECT_EQ(renderer.lines[2].from, zun::Vector(100, 0));
    EXPECT_EQ(renderer.lines[2].to, zun::Vector(120, 0));
    EXPECT_EQ(renderer.lines[0].colour, zun::Color(1, 0, 0, 0));
    EXPECT_EQ(renderer.lines[4].colour, zun::Color::White());
    LineCounter none;
    // A single point makes no segment, so nothing may be drawn.
    CreatePathRender({{5, 5}})(*unit, none);
    EXPECT_TRUE(none.lines.empty());
}

class TrajectoryTest : public testing::CommonTest {
protected:
    // The explosion is a bare object here: the tests look at when and where it appears, not at
    // what it shows.
    void SetUp() override { WriteModel(kTrajectoryExplosionModel, "<Object/>"); }
};

TEST_F(TrajectoryTest, FliesTheArcTurnsOnTheSpotAndBursts) {
    zun::ObjectPtr layer = Attached("Layer");
    zun::ObjectPtr shell = Attached("Shell", layer.get());
    std::vector<std::string> calls;
    double lowest = 0;
    AddProjectileTrajectoryAnimation(*shell, {.start = {2000, 0},
                                              .end = {0, 0},
                                              .velocity = 2000,
                                              .attach_to_top =
                                                  [&](zun::Object& explosion) {
                                                      calls.push_back("explosion");
                                                      explosion.AttachTo(*layer);
                                                  },
                                              .on_start = [&] { calls.push_back("start"); },
                                              .on_hit = [&] { calls.push_back("hit"); },
                                              .on_finish = [&] { calls.push_back("finish"); }});
    // on_start runs inside the call that adds the animation, before any frame.
    EXPECT_EQ(calls, std::vector<std::string>{"start"});
    // Thrown leftwards, the first heading is about half a turn; no key swings it round through a whole interval.
    auto* timeline = shell->GetComponent<zun::Timeline>(kTrajectoryName);
    ASSERT_TRUE(timeline);
    // 2000 units at 2000 a second take 1 s.
    EXPECT_NEAR(timeline->GetDuration(), 1.0, 0.01);
    double time = 0;
    while (shell->GetParent() && time < 2) {
        Frames(1, 0.01);
        time += 0.01;
        // y grows downwards on screen, so the top of the arc is the smallest y.
        lowest = std::min(lowest, shell->GetPosition().y);
    }
    EXPECT_NEAR(time, 1.0, 0.03);
    EXPECT_NEAR(lowest, -50, 3);  // about 50 units high on screen
    // on_hit comes before the explosion is handed to attach_to_top, and on_finish has not run yet
    // when the shell leaves.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "hit", "explosion"}));
    ASSERT_EQ(layer->GetChildCount(), 1u);
    EXPECT_EQ(layer->GetChildren()[0]->GetPosition(), zun::Vector(0, 0));
    Frames(40, 0.01);
    EXPECT_EQ(calls.back(), "finish");
    EXPECT_EQ(layer->GetChildCount(), 0u);
}

TEST_F(TrajectoryTest, ThrowOntoItsOwnStartBurstsAtOnce) {
    zun::ObjectPtr layer = Attached("Layer");
    zun::ObjectPtr shell = Attached("Shell", layer.get());
    bool hit = false;
    // The distance is 0, so the flight takes no time and has no direction. The hit and the removal
    // of the shell must still follow, within one frame.
    AddProjectileTrajectoryAnimation(*shell, {.start = {50, 50},
                                              .end = {50, 50},
                                              .velocity = 100,
                                              .attach_to_top = [&](zun::Object& e) { e.AttachTo(*layer); },
                                              .on_hit = [&] { hit = true; }});
    Frames(1);
    EXPECT_TRUE(hit);
    EXPECT_FALSE(shell->GetParent());
}

}  // namespace
}  // namespace game
