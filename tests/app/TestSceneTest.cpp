// The host in this process, on a hidden window of the offscreen video driver, running the engine's test scene.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/host/Host.h"
#include "app/host/TestScene.h"
#include "zun/Fixture.h"
#include "zun/core/Clock.h"
#include "zun/input/InputSystem.h"
#include "zun/platform/Window.h"
#include "zun/render/Renderer.h"
#include "zun/scene/Application.h"
#include "zun/scene/Object.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Scene.h"
#include "zun/scene/Text.h"

namespace app {
namespace {

class TestSceneTest : public ::testing::Test {
protected:
    // Assertions in the tests rely on an open host: a failed ASSERT here makes GoogleTest skip the
    // test body, so host_ can be used there without a check.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        HostOptions options{
            .profile_folder = profile_.GetPath() + "/profile", .debug = true, .game_arguments = {"-e", "Scene"}};
        host_ = std::make_unique<Host>(Host::Settings{.options = options,
                                                      .hidden_window = true,
                                                      .audio = false,
                                                      .clock = std::make_shared<zun::ManualClock>(1767614400),
                                                      .seed = 7});
        ASSERT_TRUE(host_->Open()) << host_->GetError();
    }
    void TearDown() override {
        // The host is destroyed before the errors are taken, so that those logged during its
        // shutdown also fail the test.
        host_.reset();
        EXPECT_EQ(log_.TakeErrors(), std::vector<std::string>{});
    }
    void Frames(int count) {
        // The step is given, not measured: 30 frames stand for half a second however long they
        // take.
        for (int i = 0; i < count; ++i) host_->RunFrame(1.0 / 60, true);
    }
    zun::Object& Scene() { return *host_->GetApplication().GetGame().GetChild("Scene"); }
    // The RGBA pixel under a point of the design screen, in the last frame (the window is 1024 x 768: half size).
    std::array<int, 4> PixelAt(zun::Vector design) {
        int width = 0, height = 0;
        std::vector<std::uint8_t> pixels = host_->GetApplication().GetRenderer()->ReadPixels(width, height);
        // Scales design units to window pixels: the design point (1690, 470) becomes (845, 235) at
        // 1024 x 768. The point must lie within 2048 x 1536, since the index below is not checked.
        int x = static_cast<int>(design.x * width / 2048), y = static_cast<int>(design.y * height / 1536);
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    // Members are destroyed in reverse order, so the log catcher and the profile folder outlive
    // the host even if a test leaves early.
    zun::testing::LogCatcher log_;
    zun::testing::TemporaryFolder profile_;
    std::unique_ptr<Host> host_;
};

TEST_F(TestSceneTest, DrawsItsPartsWithoutAnError) {
    Frames(30);
    auto red = PixelAt({100 + 70 + 30, 230 + 150 + 30});
    EXPECT_GT(red[0], red[1] + 80) << "a red tile";
    auto grey = PixelAt({1440 + 250, 230 + 240});
    EXPECT_NEAR(grey[0], grey[1], 6) << "the orange button is grey";
    EXPECT_NEAR(grey[1], grey[2], 6);
    // Black has equal channels too, so the brightness check tells a grey button from an empty
    // place.
    EXPECT_GT(grey[0], 40);

    // Clipping: below the box's edge the big tank is cut away; without the clip it shows there.
    zun::Vector below_edge{800 + 40 + 300, 230 + 110 + 290};
    auto clipped = PixelAt(below_edge);
    Scene().GetChild("Clipping->Window")->RemoveComponents<zun::RenderClipping>();
    // The earlier pixel was read with the clip on; new frames must be drawn before the window
    // shows the scene without it.
    Frames(2);
    EXPECT_NE(PixelAt(below_edge), clipped);
}

TEST_F(TestSceneTest, TheButtonCountsClicks) {
    Frames(5);
    zun::InputSystem& input = host_->GetApplication().GetInputSystem();
    // Press and release go into separate frames, so one click takes two. The positions are in
    // design units: 1180 would lie below a window 768 pixels high.
    for (int click = 0; click < 2; ++click) {
        input.Push({.kind = zun::InputEvent::Kind::MouseDown, .position = {1024, 1180}});
        Frames(1);
        input.Push({.kind = zun::InputEvent::Kind::MouseUp, .position = {1024, 1180}});
        Frames(1);
    }
    // A release beside the button counts nothing.
    input.Push({.kind = zun::InputEvent::Kind::MouseUp, .position = {1024, 1400}});
    // The release has no press before it in this round, and the count must stay at 2 both in the
    // script and in the text on screen.
    Frames(1);
    EXPECT_EQ(Scene().GetScript<TestScene>()->GetClicks(), 2);
    EXPECT_EQ(Scene().GetChild("Clicks")->GetComponent<zun::Text>()->GetText(), "Clicks: 2");
}

TEST_F(TestSceneTest, RestartsOnTheSameProfileAsAClosedWindowWould) {
    Frames(3);
    // Counted after three frames, as it is again after reopening, so both counts are taken at the
    // same point of the scene's life.
    std::size_t objects = zun::Scene::CountLiveObjects();
    host_->Close();
    EXPECT_FALSE(host_->IsOpen());
    // The count covers the whole process, so an object still held anywhere after Close shows up
    // here.
    EXPECT_EQ(zun::Scene::CountLiveObjects(), 0u);
    ASSERT_TRUE(host_->Open()) << host_->GetError();
    Frames(3);
    EXPECT_EQ(zun::Scene::CountLiveObjects(), objects);
    EXPECT_EQ(Scene().GetScript<TestScene>()->GetClicks(), 0);
}

TEST(HostWindowTest, AShownWindowKeepsItsSizeInTheProfile) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    zun::testing::TemporaryFolder folder;
    HostOptions options{.profile_folder = folder.GetPath() + "/profile", .game_arguments = {"-e", "Scene"}};
    Host host(Host::Settings{.options = options, .audio = false, .seed = 7});
    ASSERT_TRUE(host.Open()) << host.GetError();
    // The offscreen desktop is small: a new window is the smallest.
    EXPECT_EQ(host.GetWindow()->GetSize(), (zun::Window::Size{1024, 768}));
    // The new size differs from the 1024 x 768 of a fresh profile, so the size found after
    // reopening can only be the one that was kept.
    host.GetWindow()->SetSize(1200, 900);
    host.Close();
    ASSERT_TRUE(host.Open()) << host.GetError();
    EXPECT_EQ(host.GetWindow()->GetSize(), (zun::Window::Size{1200, 900}));
    host.Close();
}

}  // namespace
}  // namespace app
