/*
 * Opens an SDL window with an OpenGL ES 2 context, turns SDL's events into the engine's input
 * events and paces the frames. Open does the fallible setup and throws WindowError; after that the
 * owner calls PollEvents for input and Present to show a frame. Input positions pass through
 * ToDesign, which maps window coordinates into the letterboxed design area. Finger slots kept in
 * Impl give each touch a steady cursor number between its down and up events.
 */
#include "zun/platform/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "zun/core/Log.h"
#include "zun/render/Png.h"
#include "zun/render/Renderer.h"

namespace zun {

namespace {

// About 16.7 ms, the least time between two presents.
constexpr double kMinFrameSeconds = 1.0 / 60;

// A button of the mouse is cursor 0 whichever it is; touches count from 1 (SDL's mouse events made from touches are
// left out, the touches come themselves).
bool IsTouchMouse(Uint32 which) {
    return which == SDL_TOUCH_MOUSEID;
}

// SDL's combined masks cover the left and right keys, so either one sets the flag.
KeyModifiers Modifiers(Uint16 mod) {
    return {.shift = (mod & KMOD_SHIFT) != 0, .control = (mod & KMOD_CTRL) != 0, .alt = (mod & KMOD_ALT) != 0};
}

}  // namespace

// Owns the SDL handles. Open fills them one by one, so when a later step throws, the destructor
// releases just what was already made, the context before its window.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool vsync = false;
    std::chrono::steady_clock::time_point last_present = std::chrono::steady_clock::now();
    // A slot holding -1 is free. Slots are not erased, as that would renumber the fingers still
    // down.
    std::vector<SDL_FingerID> fingers;  // touch cursors 1, 2, ... by slot

    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        // The video subsystem and the GL driver stay for the process (see Open).
    }

    // Gives the finger's cursor, or -1 for an unknown finger when add is false. If fingers 7 and 9
    // hold cursors 1 and 2 and 7 lifts, a new finger 12 takes cursor 1 while 9 stays 2.
    int FingerCursor(SDL_FingerID finger, bool add) {
        for (std::size_t slot = 0; slot < fingers.size(); ++slot)
            if (fingers[slot] == finger) return static_cast<int>(slot) + 1;
        if (!add) return -1;
        for (std::size_t slot = 0; slot < fingers.size(); ++slot) {
            if (fingers[slot] == -1) {
                fingers[slot] = finger;
                return static_cast<int>(slot) + 1;
            }
        }
        fingers.push_back(finger);
        return static_cast<int>(fingers.size());
    }

    // In window coordinates, the units of SDL's mouse positions; on a high-density display these
    // can differ from the pixels of GetPixelSize.
    Vector WindowSize() const {
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        return {static_cast<double>(width), static_cast<double>(height)};
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const Settings& settings) {
    // GL ES through EGL under X too, as under the offscreen driver: one path to the driver everywhere.
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError(std::string("cannot open a window (no display?): ") + SDL_GetError());
    // Without a display SDL falls back to drivers that show nothing; those serve only when asked for by name.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string_view chosen = driver ? driver : "";
    // Naming a driver in SDL_VIDEODRIVER skips this refusal, so offscreen runs still work. The
    // subsystem just started is shut down again before the throw.
    if ((!asked || !*asked) && (chosen == "offscreen" || chosen == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("cannot open a window: no display found (SDL_VIDEODRIVER=offscreen draws without one)");
    }
    auto impl = std::make_unique<Impl>();
    // SDL chooses the GL library and the window's pixel format from these attributes, so they must
    // be set before the library is loaded and the window created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The GL driver is loaded once and kept: unloading it with each window would reload it for the next, and Mesa
    // does not free all that it holds when unloaded.
    static bool driver_loaded = false;
    if (!driver_loaded) {
        if (SDL_GL_LoadLibrary(nullptr) != 0)
            throw WindowError(std::string("no OpenGL ES 2 for the window: ") + SDL_GetError());
        // Set only after a successful load, so a failed one is tried again by the next Open.
        driver_loaded = true;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    // The minimum fills in for a missing side and stays if the display's usable bounds cannot be
    // read. Otherwise the fitted size replaces it, unless both sides were given.
    Size size{settings.width.value_or(kMinWidth), settings.height.value_or(kMinHeight)};
    SDL_Rect area{};
    if ((!settings.width || !settings.height) && SDL_GetDisplayUsableBounds(0, &area) == 0) {
        size = FitToDesktop({area.w, area.h});
    }
    impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                    size.height, flags);
    if (!impl->window) throw WindowError(std::string("cannot open a window: ") + SDL_GetError());
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) throw WindowError(std::string("no OpenGL ES 2 for the window: ") + SDL_GetError());
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // The swap interval belongs to the current context, so this follows SDL_GL_MakeCurrent. A
    // driver may refuse vsync; the flag is then false and the wait in Present still paces the
    // frames.
    impl->vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

// Empties SDL's queue, calling the handlers directly on this thread in the order of the events. An
// empty handler is skipped, but its events are still consumed.
void Window::PollEvents(const Handlers& handlers) {
    auto send = [&](InputEvent event) {
        if (handlers.input) handlers.input(event);
    };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                if (handlers.close) handlers.close();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && handlers.focus) handlers.focus(true);
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && handlers.focus) handlers.focus(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (IsTouchMouse(event.button.which)) break;
                send({.kind =
                          event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp,
                      .position = ToDesign({static_cast<double>(event.button.x), static_cast<double>(event.button.y)}),
                      .modifiers = Modifiers(static_cast<Uint16>(SDL_GetModState())),
                      .button = event.button.button});
                break;
            case SDL_MOUSEMOTION:
                if (IsTouchMouse(event.motion.which)) break;
                send(
                    {.kind = InputEvent::Kind::MouseMove,
                     .position = ToDesign({static_cast<double>(event.motion.x), static_cast<double>(event.motion.y)})});
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                // The position is asked for separately, as the wheel fields used here hold only
                // the scroll amount.
                SDL_GetMouseState(&x, &y);
                // SDL negates the amount when the system scrolls in the flipped direction;
                // negating it again gives one meaning to the sign.
                double steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
                send({.kind = InputEvent::Kind::Wheel,
                      .position = ToDesign({static_cast<double>(x), static_cast<double>(y)}),
                      .wheel = steps});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Only a finger going down may claim a slot. A move or lift of a finger not held
                // in a slot gives -1 and is dropped.
                int cursor = impl_->FingerCursor(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
                if (cursor < 0) break;
                Vector size = impl_->WindowSize();
                // SDL gives touch positions as fractions of the window, so they are scaled first:
                // 0.5 across a window 800 wide is 400.
                InputEvent input{.kind = event.type == SDL_FINGERDOWN ? InputEvent::Kind::MouseDown
                                         : event.type == SDL_FINGERUP ? InputEvent::Kind::MouseUp
                                                                      : InputEvent::Kind::MouseMove,
                                 .cursor = cursor,
                                 .position = ToDesign({event.tfinger.x * size.x, event.tfinger.y * size.y})};
                // The slot is freed only after the cursor is stored in the event, so the MouseUp
                // still carries the finger's number. Cursor 2 is slot 1.
                if (event.type == SDL_FINGERUP) impl_->fingers[static_cast<std::size_t>(cursor) - 1] = -1;
                send(input);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Held keys make SDL repeat the down event; dropping repeats leaves one KeyDown
                // for each press.
                if (event.key.repeat) break;
                send({.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp,
                      .key = SDL_GetKeyName(event.key.keysym.sym),
                      .modifiers = Modifiers(event.key.keysym.mod)});
                break;
            default:
                break;
        }
    }
}

void Window::Present() {
    SDL_GL_SwapWindow(impl_->window);
    // Some motion is per frame: without vsync (or under the offscreen driver) hold frames to 60 a second.
    auto now = std::chrono::steady_clock::now();
    // The cast turns fractional seconds into the clock's own ticks. A frame ready 10 ms after the
    // last present sleeps for about 6.7 ms more.
    auto earliest = impl_->last_present + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(kMinFrameSeconds));
    if (now < earliest) {
        std::this_thread::sleep_until(earliest);
        // Recording the planned time, not the real wake-up, keeps small oversleeps from adding up.
        // A frame that is already late records its actual time instead, so later frames do not
        // rush to catch up.
        now = earliest;
    }
    impl_->last_present = now;
}

Vector Window::GetPixelSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(impl_->window, &width, &height);
    return {static_cast<double>(width), static_cast<double>(height)};
}

// The letterbox is worked out from the current size at each call, so a resize needs no update
// here.
Vector Window::ToDesign(Vector window_point) const {
    return Letterbox::ForWindow(impl_->WindowSize()).ToDesign(window_point);
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(impl_->window, width, height);
}

Window::Size Window::FitToDesktop(Size desktop) {
    // In steps of 4 by 3, so that the letterbox has no bars.
    int steps = static_cast<int>(std::min(desktop.width * kDesktopShare / 4, desktop.height * kDesktopShare / 3));
    // The fraction of a step is cut off, so the result stays within the share. If the share leaves
    // 1000 by 700, the smaller of 250 and 233.3 gives 233 steps, or 932 by 699.
    Size fitted{steps * 4, steps * 3};
    // Testing the width is enough, since the height is tied to it. The minimum is returned even
    // for a desktop smaller than that.
    if (fitted.width < kMinWidth) return {kMinWidth, kMinHeight};
    return fitted;
}

Window::Size Window::GetSize() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(impl_->window, &width, &height);
    return {width, height};
}

void Window::FitToDesktopWorkArea(bool vsync) {
    // Fullscreen is left first, so that the position and size below apply to an ordinary window.
    SDL_SetWindowFullscreen(impl_->window, 0);
    SDL_Rect area{};
    // SDL gives a negative index when it cannot tell the display; the first display is used then.
    // If the bounds cannot be read, the window keeps its place and size, but vsync is still
    // applied.
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(impl_->window)), &area) == 0) {
        SDL_SetWindowPosition(impl_->window, area.x, area.y);
        SDL_SetWindowSize(impl_->window, area.w, area.h);
    }
    impl_->vsync = vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync) SDL_GL_SetSwapInterval(0);
}

bool Window::SaveScreenshot(Renderer& renderer, const std::string& file, std::string* error) {
    int width = 0, height = 0;
    // ReadPixels supplies width and height, so it needs its own statement: inside the WritePng
    // call, the two could be read before they were filled in.
    std::vector<std::uint8_t> pixels = renderer.ReadPixels(width, height);
    return WritePng(file, width, height, pixels, error);
}

}  // namespace zun
