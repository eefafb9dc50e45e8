// The demo scene on the real content, drawn offscreen and driven by real pointer events: camera drag, glide, pinch,
// wheel, pan and shake, the buttons, bars, warnings, list and particles. With WIDGETS_SHOTS set to a folder it writes
// a picture of each step there, to be looked at.
#include "game/common/WidgetsDemo.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "game/common/Camera.h"
#include "game/common/WarningMessages.h"
#include "zun/core/Log.h"
#include "zun/input/InputSystem.h"
#include "zun/platform/Window.h"
#include "zun/render/FontLibrary.h"
#include "zun/render/ParticleSystem.h"
#include "zun/render/Png.h"
#include "zun/render/Renderer.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Application.h"
#include "zun/scene/Drawing.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Scene.h"

namespace game {
namespace {

using Kind = zun::InputEvent::Kind;

// Each test gets an application, window, renderer and demo scene of its own, and steps game time
// by hand through Frames. A test also fails when the engine logs an error during it, even if its
// own checks hold.
class WidgetsDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Data and assets are looked up beside the test binary, so the folder the test is started
        // from does not matter.
        std::filesystem::path programs = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        app_ = std::make_unique<zun::Application>(
            zun::Application::Settings{.data_folder = (programs / "data").string(),
                                       .assets_folder = (programs / "assets").string(),
                                       .audio = false});
        app_->SetSprites(std::make_unique<zun::SpriteLibrary>((programs / "assets").string()));
        app_->SetFonts(std::make_unique<zun::FontLibrary>());
        // The last argument 0 keeps a driver that the environment already names. The variable has
        // to be set before the window opens, because SDL reads it when its video part starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window_ = zun::Window::Open({.width = 1024, .height = 768, .vsync = false, .hidden = true});
        renderer_ = zun::MakeGlRenderer(app_->GetSprites());
        // From here to the end of TearDown errors are collected and lines of other levels are
        // dropped. The sink captures this fixture, so it must be taken out again before the
        // fixture is destroyed.
        previous_sink_ = zun::SetLogSink([this](zun::LogLevel level, std::string_view line) {
            if (level == zun::LogLevel::Error) errors_.emplace_back(line);
        });
        demo_object_ = zun::CreateObject(WidgetsDemo::kModelPath);
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so the
        // tests can use demo_ without checking it.
        ASSERT_TRUE(demo_object_);
        demo_object_->AttachTo(app_->GetGame());
        demo_ = demo_object_->GetScript<WidgetsDemo>();
        ASSERT_TRUE(demo_);
        if (const char* folder = getenv("WIDGETS_SHOTS")) shots_ = folder;
    }
    void TearDown() override {
        // The order matters: the scene object goes while the application still lives, and the
        // renderer goes before the window it draws to and the application whose sprites it was
        // given. The sink is restored last, so errors logged during this shutdown count too.
        demo_object_.reset();
        renderer_.reset();
        window_.reset();
        app_.reset();
        zun::SetLogSink(previous_sink_);
        EXPECT_EQ(errors_, std::vector<std::string>{});
    }

    // Time is simulated: 60 frames at the default step are one second of game time, however long
    // they take to run. A count of 0 does nothing.
    void Frames(int count, double dt = 1.0 / 60) {
        for (int i = 0; i < count; ++i) {
            renderer_->BeginFrame(window_->GetPixelSize(), zun::Color::FromArgb(0xFF000000));
            app_->GetScene().Frame(dt, renderer_.get());
            renderer_->EndFrame();
        }
    }
    // Callers run at least one frame after pushing before they read any result.
    void Push(Kind kind, zun::Vector position, int cursor = 0, double wheel = 0) {
        app_->GetInputSystem().Push(
            zun::InputEvent{.kind = kind, .cursor = cursor, .position = position, .wheel = wheel});
    }
    // A real drag: press, moves spread over `frames` frames, `hold` frames at rest, release.
    void Drag(zun::Vector from, zun::Vector to, int frames, int hold = 0, int cursor = 0) {
        Push(Kind::MouseDown, from, cursor);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            // From x 1000 to 1300 in 30 frames the pointer moves 10 a frame: 1010 first, exactly
            // 1300 last. Without the cast the integer division would give 0 until the last frame,
            // and the drag would be one jump.
            Push(Kind::MouseMove, from + (to - from) * (static_cast<double>(i) / frames), cursor);
            Frames(1);
        }
        Frames(hold);
        Push(Kind::MouseUp, to, cursor);
        Frames(1);
    }
    void Tap(zun::Vector at) {
        Push(Kind::MouseDown, at);
        Frames(3);
        Push(Kind::MouseUp, at);
        Frames(1);
    }
    void Shot(const std::string& name) {
        // Without a folder nothing is drawn.
        if (shots_.empty()) return;
        renderer_->BeginFrame(window_->GetPixelSize(), zun::Color::FromArgb(0xFF000000));
        // Only drawing happens here, with no scene frame, so a picture advances no game time and
        // the checks after it see the same state with or without pictures.
        zun::DrawScene(app_->GetScene().GetRoot(), *renderer_);
        int width = 0, height = 0;
        // The pixels are read while the frame is still open; the call also fills in the width and
        // height that the PNG needs.
        std::vector<std::uint8_t> pixels = renderer_->ReadPixels(width, height);
        renderer_->EndFrame();
        std::filesystem::create_directories(shots_);
        EXPECT_TRUE(zun::WritePng(shots_ + "/" + name + ".png", width, height, pixels));
    }
    zun::Object& World() { return *demo_object_->GetChild("BaseCamera->CameraAttachments->World"); }
    zun::Object& CameraObject() { return *demo_object_->GetChild("BaseCamera"); }

    std::unique_ptr<zun::Application> app_;
    std::unique_ptr<zun::Window> window_;
    std::unique_ptr<zun::Renderer> renderer_;
    zun::LogSink previous_sink_;
    std::vector<std::string> errors_;
    zun::ObjectPtr demo_object_;
    // Does not own the script, which belongs to demo_object_; it must not be used once TearDown
    // has reset that object.
    WidgetsDemo* demo_ = nullptr;
    std::string shots_;
};

TEST_F(WidgetsDemoTest, CameraGesturesThroughRealInput) {
    Camera& camera = *demo_->GetCamera();
    Frames(30);
    Shot("01-start");
    EXPECT_EQ(camera.GetPosition(), zun::Vector(0, 0));

    // A drag that stops before the release follows the finger exactly and leaves no glide.
    Drag({1000, 700}, {1300, 800}, 30, 30);
    // One second without input, in which a leftover glide would carry the camera away from 300,
    // 100.
    Frames(60);
    EXPECT_NEAR(camera.GetPosition().x, 300, 0.1);
    EXPECT_NEAR(camera.GetPosition().y, 100, 0.1);
    Shot("02-dragged");

    // A flick glides on past where the finger stopped, and comes to rest.
    zun::Vector before = camera.GetPosition();
    // 200 to the left in 4 frames is 50 a frame, and with no hold the pointer is still moving when
    // it is released.
    Drag({1000, 700}, {800, 700}, 4);
    zun::Vector at_release = camera.GetPosition();
    Frames(240);
    EXPECT_LT(camera.GetPosition().x, at_release.x - 20);
    EXPECT_LT(camera.GetPosition().x, before.x - 200);
    EXPECT_EQ(*camera.GetMovementSpeed(), zun::Vector{});

    // The wheel zooms in steps, within the limits.
    Push(Kind::Wheel, {1024, 768}, 0, 2);
    Frames(1);
    EXPECT_DOUBLE_EQ(CameraObject().GetScale().x, 1.2);
    Push(Kind::Wheel, {1024, 768}, 0, 10);
    Frames(1);
    // Ten more notches from 1.2 stop at the upper limit.
    EXPECT_DOUBLE_EQ(CameraObject().GetScale().x, 1.6);
    Shot("03-wheel");

    // A pinch: two fingers move apart and the world grows about their midpoint.
    Push(Kind::Wheel, {1024, 768}, 0, -10);
    // Zooming out to 0.6 first leaves the pinch room to double the scale without meeting the 1.6
    // limit.
    Frames(1);
    EXPECT_DOUBLE_EQ(CameraObject().GetScale().x, 0.6);
    Push(Kind::MouseDown, {900, 700}, 0);
    Push(Kind::MouseDown, {1100, 700}, 1);
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        Push(Kind::MouseMove, {900.0 - 10 * i, 700}, 0);
        Push(Kind::MouseMove, {1100.0 + 10 * i, 700}, 1);
        Frames(1);
    }
    // The fingers start 200 apart and end at 800 and 1200, 400 apart, so the scale doubles from
    // 0.6 to 1.2.
    EXPECT_NEAR(CameraObject().GetScale().x, 1.2, 1e-9);
    Push(Kind::MouseUp, {1200, 700}, 1);
    Push(Kind::MouseUp, {800, 700}, 0);
    Frames(30);
    Shot("04-pinched");
}

TEST_F(WidgetsDemoTest, ButtonsDriveThePanShakeWarningsBarsAndEffects) {
    Camera& camera = *demo_->GetCamera();
    zun::Object& buttons = *demo_object_->GetChild("Buttons");
    // Looks the button up on every call, so a press goes to where it stands at that moment.
    auto at = [&](const char* name) { return buttons.GetChild(name)->GetGlobalPosition(); };
    Frames(10);

    // A press shrinks the button; the release runs its action.
    Push(Kind::MouseDown, at("Pan"));
    Frames(6);
    EXPECT_NEAR(buttons.GetChild("Pan")->GetScale().x, 0.9, 1e-9);
    Shot("05-pressed");
    Push(Kind::MouseUp, at("Pan"));
    Frames(1);
    EXPECT_DOUBLE_EQ(buttons.GetChild("Pan")->GetScale().x, 1);
    // The pan switches the camera off while it runs. After 70 more frames, about 1.17 s, it is on
    // again and the zoom has reached 1.4.
    EXPECT_FALSE(camera.GetEnabled());
    Frames(70);
    EXPECT_TRUE(camera.GetEnabled());
    EXPECT_DOUBLE_EQ(CameraObject().GetScale().x, 1.4);
    Shot("06-panned");

    // Pressing, leaving and releasing elsewhere runs nothing.
    Push(Kind::MouseDown, at("Warn"));
    Frames(2);
    Push(Kind::MouseMove, {1024, 600});
    Frames(2);
    Push(Kind::MouseUp, {1024, 600});
    Frames(1);
    EXPECT_TRUE(GetWarningMessages(*demo_object_).empty());

    for (int i = 0; i < 3; ++i) Tap(at("Warn"));
    Frames(40);
    std::vector<zun::ObjectPtr> warnings = GetWarningMessages(*demo_object_);
    // Fatal, because the next lines index into the list.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_DOUBLE_EQ(warnings[0]->GetGlobalPosition().y, 1536.0 / 4);
    // y grows downwards, so the second warning in the list stands above the first, which is at
    // 384.
    EXPECT_LT(warnings[1]->GetGlobalPosition().y, warnings[0]->GetGlobalPosition().y);
    Tap(at("Damage"));
    Tap(at("Damage"));
    Tap(at("Damage"));
    EXPECT_DOUBLE_EQ(demo_->GetTowerHP(), 130);
    Tap(at("Pulse"));
    Tap(at("Drop"));
    Frames(14);
    Shot("07-warnings-bars-drop");

    Tap(at("Shake"));
    Frames(8);
    // The shake is looked for on the attachments inside the camera; it must return them to exactly
    // 0, 0, or repeated shakes would add up to an offset.
    zun::Object& attachments = *camera.GetAttachments();
    EXPECT_NE(attachments.GetPosition(), zun::Vector(0, 0));
    Shot("08-shaking");
    Frames(90);
    EXPECT_EQ(attachments.GetPosition(), zun::Vector(0, 0));
    Frames(360);
    EXPECT_TRUE(GetWarningMessages(*demo_object_).empty());
    Tap(at("Pulse"));
    EXPECT_DOUBLE_EQ(buttons.GetChild("Pulse")->GetScale().x, 1);
}

TEST_F(WidgetsDemoTest, TheListScrollsAndPullsBack) {
    zun::Object& content = *demo_object_->GetChild("List->Content");
    Frames(5);
    Drag({700, 1130}, {200, 1130}, 20);
    Frames(80);
    // The drag is released without a hold, so the tolerance of 30 leaves room for movement after
    // the release.
    EXPECT_NEAR(content.GetPosition().x, -500, 30);
    EXPECT_DOUBLE_EQ(CameraObject().GetPosition().x, 1024);  // the world did not move
    Shot("09-list-scrolled");
    // Dragged past its start, it comes back on release.
    Drag({300, 1130}, {1200, 1130}, 20);
    // 900 to the right from about -500 carries the content past its start at 0, and it is still
    // out there one frame after the release.
    EXPECT_GT(content.GetPosition().x, 0);
    Frames(80);
    EXPECT_DOUBLE_EQ(content.GetPosition().x, 0);
}

TEST_F(WidgetsDemoTest, SharedModelsLoadWithTheirPictures) {
    for (const char* path :
         {"Common/ProgressBar", "Common/ProgressBar/Divider", "Common/ProgressBarWithText", "Common/SimpleProgressBar",
          "Common/WarningMessage", "Common/TextObject", "Common/Sprites/Dust", "Common/Empty/ObjectWithSprite"})
        EXPECT_TRUE(zun::CreateObject(path)) << path;
    for (const char* path : {"Common/ParticleSystem/Smoke", "Common/ParticleSystem/Flare",
                             "Common/ParticleSystem/MagicLand", "Common/ParticleSystem/Reward",
                             "CameraAttachments/Background/Islands", "CameraAttachments/Background/AsteroidsBack",
                             "CameraAttachments/Background/Fog", "CameraAttachments/Background/AsteroidsFront"}) {
        std::shared_ptr<zun::ParticleSystem> system = zun::CreateParticleSystem(path);
        // Fatal, since the system is dereferenced below, whereas the models above are only
        // reported so that one run names all that are missing.
        ASSERT_TRUE(system) << path;
        EXPECT_TRUE(app_->GetSprites().Find(system->GetSettings().texture)) << path;
        // The sky's systems last for ever; the others burn out.
        bool endless = !system->GetSettings().duration;
        // Smoke is endless as well, though it is not part of the sky.
        EXPECT_EQ(endless,
                  std::string(path).find("Background") != std::string::npos || std::string(path).ends_with("Smoke"))
            << path;
    }
    // MagicLand's emission and last particles take about 14 s.
    std::shared_ptr<zun::ParticleSystem> magic = zun::CreateParticleSystem("Common/ParticleSystem/MagicLand");
    const zun::ParticleSettings& settings = magic->GetSettings();
    // A particle born as the emission ends can live for life plus life_spread, so the three
    // together bound the whole effect.
    EXPECT_NEAR(*settings.duration + *settings.life + settings.life_spread, 14, 0.5);
}

}  // namespace
}  // namespace game
