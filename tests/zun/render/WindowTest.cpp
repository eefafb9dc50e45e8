// The window under SDL's offscreen driver: opening, failing with one clear message, and events in design units
// through the letterbox.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "zun/platform/Window.h"
#include "zun/render/Renderer.h"

namespace zun {
namespace {

// Sets an environment variable for the length of a test.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Each in a process of its own: a window opened before would have set the video up already.
TEST(WindowTest, WithoutADisplayOpeningFailsWithOneLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto open = [](bool fallback) {
        if (fallback) {
            // No display at all: SDL would fall back to its offscreen driver, which shows nothing.
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        } else {
            setenv("SDL_VIDEODRIVER", "no-such-display", 1);
        }
        try {
            Window::Open({.hidden = true});
        } catch (const WindowError& error) {
            std::string message = error.what();
            std::fprintf(stderr, "%s|%s\n", message.c_str(), message.find('\n') == std::string::npos ? "one" : "many");
            std::exit(3);
        }
        std::exit(0);
    };
    EXPECT_EXIT(open(false), ::testing::ExitedWithCode(3), "cannot open a window.*\\|one");
    EXPECT_EXIT(open(true), ::testing::ExitedWithCode(3), "cannot open a window: no display found.*\\|one");
}

TEST(WindowTest, EventsArriveInDesignUnitsThroughTheLetterbox) {
    ScopedVariable driver("SDL_VIDEODRIVER", "offscreen");
    // 1000 x 500: the design screen is scaled by 500 / 1536 and centred across.
    auto window = Window::Open({.width = 1000, .height = 500, .vsync = false, .hidden = true});
    EXPECT_EQ(window->GetPixelSize(), Vector(1000, 500));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 500;
    press.button.y = 250;
    SDL_PushEvent(&press);
    SDL_Event corner{};
    corner.type = SDL_MOUSEMOTION;
    corner.motion.x = static_cast<int>(500 - 1024 * 500.0 / 1536);
    corner.motion.y = 0;
    SDL_PushEvent(&corner);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    key.key.keysym.mod = KMOD_LSHIFT;
    SDL_PushEvent(&key);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);

    std::vector<InputEvent> events;
    std::vector<bool> focus_changes;
    bool closed = false;
    window->PollEvents({.input = [&](const InputEvent& event) { events.push_back(event); },
                        .focus = [&](bool gained) { focus_changes.push_back(gained); },
                        .close = [&] { closed = true; }});
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::MouseDown);
    EXPECT_NEAR(events[0].position.x, 1024, 0.01);
    EXPECT_NEAR(events[0].position.y, 768, 0.01);
    EXPECT_EQ(events[1].kind, InputEvent::Kind::MouseMove);
    EXPECT_NEAR(events[1].position.x, 0, 3.1);  // one window pixel is about three design units
    EXPECT_NEAR(events[1].position.y, 0, 0.01);
    EXPECT_EQ(events[2].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(events[2].key, "Escape");
    EXPECT_TRUE(events[2].modifiers.shift);
    EXPECT_EQ(focus_changes, std::vector<bool>{false});
    EXPECT_TRUE(closed);

    // The renderer letterboxes alike: black bars beside the design screen.
    testing::TestSheet sheet;
    SpriteLibrary sprites(sheet.GetFolder());
    auto renderer = MakeGlRenderer(sprites);
    renderer->BeginFrame(window->GetPixelSize(), Color::FromArgb(0xFF336699));
    renderer->EndFrame();
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels = renderer->ReadPixels(width, height);
    ASSERT_EQ(width, 1000);
    auto at = [&](int x, int y) { return pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 2]; };
    EXPECT_EQ(at(100, 250), 0);     // the bar on the left
    EXPECT_EQ(at(170, 250), 0x99);  // just inside the design screen
    EXPECT_EQ(at(900, 250), 0);
}

TEST(WindowTest, ANewWindowIsTheLargestFourByThreeWithinTheDesktopsShare) {
    struct Case {
        Window::Size desktop;
        Window::Size window;
    };
    for (const Case& c : std::vector<Case>{
             {{1920, 1080}, {1296, 972}},  // the height bounds it: 0.9 x 1080 = 972
             {{2560, 1440}, {1728, 1296}},
             {{1280, 1024}, {1152, 864}},  // the width bounds it
             {{3840, 2160}, {2592, 1944}},
             {{1280, 800}, {1024, 768}},  // too small for more than the smallest
             {{800, 600}, {1024, 768}},
         }) {
        Window::Size fitted = Window::FitToDesktop(c.desktop);
        EXPECT_EQ(fitted, c.window) << c.desktop.width << " x " << c.desktop.height;
        EXPECT_EQ(fitted.width * 3, fitted.height * 4);
    }
}

}  // namespace
}  // namespace zun
