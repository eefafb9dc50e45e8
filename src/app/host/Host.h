// The host: what the program is before the game starts and after it ends. It opens the player's profile (one process
// per profile), makes the engine's application and installs its services (pictures, fonts, sound, phone services,
// the window and its renderer, the web client to a server or to the embedded one), hands the game its arguments,
// runs the frame loop, and at the end sends what the web client still holds and writes the profile.
//
// The program runs it whole (Run); the test driver opens it without a display of its own and steps frames by hand.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/host/HostOptions.h"

namespace zun {
class Application;
class Clock;
class Profile;
class Window;
namespace net {
class ITransport;
}
}  // namespace zun

namespace toolbox {
class Console;
class ConsoleInput;
class DeveloperCommands;
}  // namespace toolbox

namespace app {

class Host {
public:
    struct Settings {
        HostOptions options;
        // Where data/ and assets/ are: beside the program unless given.
        std::string program_folder;
        bool window = true;  // false: no window, no renderer (nothing is drawn)
        bool hidden_window = false;
        bool audio = true;
        std::shared_ptr<zun::Clock> clock;  // the machine's clock when empty
        std::uint64_t seed = 0;             // 0: from the clock
        // In the debug mode the developer console reads standard input; the test driver passes its lines itself.
        bool console_input = true;
        // Put in front of the server the game talks to (the test driver's gate); the server itself when empty.
        std::function<std::shared_ptr<zun::net::ITransport>(std::shared_ptr<zun::net::ITransport> server)> wrap_server;
    };

    explicit Host(Settings settings);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Makes everything and starts the game. False, with one line for the player in GetError, when the profile is
    // held by another process, or there is no display, no GL, no font or no server database.
    bool Open();
    const std::string& GetError() const { return error_; }
    bool IsOpen() const { return application_ != nullptr; }

    // One frame of `dt` seconds (clamped into (0, 0.1]), drawn when `draw` and there is a renderer.
    void RunFrame(double dt, bool draw = true);
    // Draws the scene as it stands, without stepping it (the test driver's shots); nothing without a renderer.
    void Draw();
    // Takes the window's events: input to the input system, focus to the application, closing to Quit.
    void PollEvents();
    // Frames at up to 60 a second until the window closes or the game quits; the exit status.
    int Run();
    // Ends the game as closing the window does: the game's stop, the web client's last requests, the profile
    // written, everything dropped. Open may follow, on the same profile.
    void Close();

    zun::Application& GetApplication() { return *application_; }
    zun::Window* GetWindow() { return window_.get(); }
    const Settings& GetSettings() const { return settings_; }
    // The developer console: there in the debug mode only.
    toolbox::Console* GetConsole() { return console_.get(); }

    // The folder of the running program.
    static std::string ProgramFolder();

private:
    bool Fail(std::string line);
    bool OpenProfile(std::unique_ptr<zun::Profile>& profile);
    bool InstallWindow();
    bool InstallWebClient();
    void StartGame();
    void InstallConsole();

    Settings settings_;
    std::string error_;
    std::unique_ptr<zun::Window> window_;
    std::unique_ptr<zun::Application> application_;
    bool game_started_ = false;
    std::unique_ptr<toolbox::Console> console_;
    std::unique_ptr<toolbox::DeveloperCommands> developer_commands_;
    std::unique_ptr<toolbox::ConsoleInput> console_input_;
};

// main(): parses the flags, runs the host, and gives the exit status (0, 1 when it cannot start, 2 for wrong flags).
int RunProgram(int argc, char** argv);

}  // namespace app
