// The shell's screens drawn by the real host on an offscreen window, from the shipped models and baked pictures: the
// loading screen with its bar part full, and the no-connection window over it. Every picture and text key must
// resolve (an unknown one is an error). With TESSARON_SHELL_SHOTS set to a folder, the frames are written there.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "app/host/Host.h"
#include "game/shell/HostFixture.h"
#include "game/shell/LoadingScreen.h"
#include "game/shell/ServerWindow.h"
#include "game/shell/Shell.h"
#include "game/shell/StartUp.h"
#include "zun/Fixture.h"
#include "zun/core/Clock.h"
#include "zun/input/InputSystem.h"
#include "zun/render/Png.h"
#include "zun/render/Renderer.h"
#include "zun/scene/Application.h"
#include "zun/scene/Scene.h"

namespace game {
namespace {

class ShellPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = testing::MakeHiddenHost(profile_.GetPath() + "/profile");
        ASSERT_TRUE(host_->Open()) << host_->GetError();
        // Only the shell's screens on the root.
        for (const zun::ObjectPtr& child : Root().GetChildren()) child->Detach();
    }
    void TearDown() override {
        host_.reset();
        EXPECT_EQ(log_.TakeErrors(), std::vector<std::string>{});
    }
    zun::Object& Root() { return host_->GetApplication().GetScene().GetRoot(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) host_->RunFrame(1.0 / 60, true);
    }
    std::array<int, 4> PixelAt(const std::vector<std::uint8_t>& pixels, int width, int height, zun::Vector design) {
        int x = static_cast<int>(design.x * width / 2048), y = static_cast<int>(design.y * height / 1536);
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    std::vector<std::uint8_t> Shot(const std::string& name, int& width, int& height) {
        std::vector<std::uint8_t> pixels = host_->GetApplication().GetRenderer()->ReadPixels(width, height);
        if (const char* folder = std::getenv("TESSARON_SHELL_SHOTS"))
            zun::WritePng(std::string(folder) + "/" + name + ".png", width, height, pixels);
        return pixels;
    }

    zun::testing::LogCatcher log_;
    zun::testing::TemporaryFolder profile_;
    std::unique_ptr<app::Host> host_;
};

TEST_F(ShellPicturesTest, LoadingScreenAndNoConnectionWindowDrawFromTheShippedContent) {
    zun::ObjectPtr screen = zun::CreateObject("LoadingScreen");
    ASSERT_TRUE(screen);
    screen->AttachTo(Root());
    auto* loading = screen->GetScript<LoadingScreen>();
    for (int i = 0; i < 4; ++i) loading->AddOperation([] {});
    Frames(3);
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels = Shot("LoadingScreen", width, height);
    auto filled = PixelAt(pixels, width, height, {424 + 200, 1200});
    auto empty = PixelAt(pixels, width, height, {424 + 1100, 1200});
    EXPECT_GT(filled[2], 180) << "the bar's glowing blue at three quarters";
    EXPECT_GT(filled[2], empty[2] + 60) << "the trough past the share done is dark";

    zun::ObjectPtr window = zun::CreateObject(ServerWindow::kModelPath);
    ASSERT_TRUE(window);
    auto* script = window->GetScript<ServerWindow>();
    int pressed = 0;
    script->Setup(
        "No connection", "Tessaron cannot reach its server. Check your connection, then try again.", [&] { ++pressed; },
        std::string("Connect"));
    window->AttachTo(Root());
    script->StartWindowShowAnimation();
    Frames(40);
    pixels = Shot("NoConnectionWindow", width, height);
    auto button = PixelAt(pixels, width, height, {1024 - 200, 1030 + 20});
    EXPECT_GT(button[1], button[0] + 40) << "a green button";

    // A tap on the button through the real input path presses it; a tap beside the panel does nothing.
    zun::InputSystem& input = host_->GetApplication().GetInputSystem();
    for (zun::Vector at : {zun::Vector{1024, 1030}, zun::Vector{200, 200}}) {
        input.Push({.kind = zun::InputEvent::Kind::MouseDown, .position = at});
        input.Push({.kind = zun::InputEvent::Kind::MouseUp, .position = at});
        Frames(2);
    }
    EXPECT_EQ(pressed, 1);
}

TEST_F(ShellPicturesTest, TheDefaultStartRunsOnTheRealContentAndServerUpToTheLobby) {
    auto started = std::chrono::steady_clock::now();
    StartGame({"-e", "Default"});
    bool lobby_asked = false;
    for (int frame = 0; frame < 600 && !lobby_asked; ++frame) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lobby_asked = !log_.GetLines().empty() && log_.GetLines().back() == "Lobby created";
        for (const std::string& error : log_.TakeErrors()) {
            // Until the lobby lands its model is the one thing missing.
            EXPECT_EQ(error, "no model Lobby");
            lobby_asked = true;
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_TRUE(lobby_asked);
    EXPECT_FALSE(Shell::Get().GetServer().AreRequestsStopped());
    std::cout << "From the start to the lobby: " << seconds << " s\n";
    int width = 0, height = 0;
    Shot("DefaultStart", width, height);
    StopGame();
    Frames(1);
}

}  // namespace
}  // namespace game
