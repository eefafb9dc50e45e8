// The game's window: an SDL window with a GL ES 2 context (through EGL and Mesa where there is no GPU), resizable,
// with the design screen letterboxed into it. It turns the window's events into the engine's input events in design
// units, reports focus changes and closing, paces frames at up to 60 a second, and writes screenshots. With
// SDL_VIDEODRIVER=offscreen it runs with no X server (tests and the test driver). Its GL context is current from
// Open on: make the renderer after it, drop the renderer before it, and read pixels before Present.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "zun/input/InputEvent.h"
#include "zun/math/Vector.h"

namespace zun {

class Renderer;

// Opening failed: no display, no GL ES 2. Its text is one line for the player.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Window {
public:
    // The smallest window, and the one where the desktop leaves no room for more.
    static constexpr int kMinWidth = 1024;
    static constexpr int kMinHeight = 768;
    // Of the desktop's usable area, what a new window takes at most.
    static constexpr double kDesktopShare = 0.9;

    struct Settings {
        std::string title = "Tessaron";
        // Window pixels; none: the largest 4:3 size that fits the desktop's share (FitToDesktop).
        std::optional<int> width = kMinWidth;
        std::optional<int> height = kMinHeight;
        bool resizable = true;
        bool vsync = true;  // with a cap of 60 frames a second where the driver gives none
        bool hidden = false;
    };
    // Throws WindowError.
    static std::unique_ptr<Window> Open(const Settings& settings);

    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };
    // The largest 4:3 window within kDesktopShare of a desktop of that size, in whole multiples of 4 by 3 pixels;
    // never below kMinWidth x kMinHeight.
    static Size FitToDesktop(Size desktop);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    struct Handlers {
        std::function<void(const InputEvent&)> input;
        std::function<void(bool gained)> focus;
        std::function<void()> close;
    };
    // Runs the window's pending events through the handlers.
    void PollEvents(const Handlers& handlers);
    // Shows the frame drawn and waits, where vsync does not, so that frames come at most 60 a second.
    void Present();

    // The drawable size in pixels (what the renderer's BeginFrame takes).
    Vector GetPixelSize() const;
    // A point in window coordinates (as events give them) to design units, through the letterbox.
    Vector ToDesign(Vector window_point) const;
    void SetSize(int width, int height);
    // The window's size in window coordinates, as SetSize and Settings take it.
    Size GetSize() const;
    // A window (not full screen) over the usable area of its display, with or without vsync (the editors' mode).
    void FitToDesktopWorkArea(bool vsync);

    // Writes the last frame that `renderer` drew as PNG; false and the reason when it cannot.
    static bool SaveScreenshot(Renderer& renderer, const std::string& file, std::string* error = nullptr);

    struct Impl;

private:
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace zun
