/*
 * Builds the running game around one Application, drives its frames and takes it down again. Open
 * adds the services in the order they need each other, and a step that fails goes through Fail,
 * which keeps the message and closes whatever was already made. Run then repeats polling, stepping
 * and presenting until a quit is requested, and Close undoes it all. A null application_ means
 * that the host is closed, so Close can be called at any stage and Open can follow it.
 */
#include "app/host/Host.h"

#include <fmt/core.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/host/EmbeddedServer.h"
#include "app/host/TestScene.h"
#include "app/host/trim/TrimTool.h"
#include "game/shell/StartUp.h"
#include "game/shell/UserIdentity.h"
#include "toolbox/bot/BotCommands.h"
#include "toolbox/console/Console.h"
#include "toolbox/console/ConsoleInput.h"
#include "toolbox/console/DeveloperCommands.h"
#include "toolbox/debugger/DebuggerAttach.h"
#include "zun/audio/SoundManager.h"
#include "zun/core/Clock.h"
#include "zun/core/Log.h"
#include "zun/data/Model.h"
#include "zun/data/Profile.h"
#include "zun/input/InputSystem.h"
#include "zun/net/WebClient.h"
#include "zun/platform/GameStart.h"
#include "zun/platform/PhoneServices.h"
#include "zun/platform/PinLibraries.h"
#include "zun/platform/Window.h"
#include "zun/render/FontLibrary.h"
#include "zun/render/Renderer.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Application.h"
#include "zun/scene/Drawing.h"
#include "zun/scene/Scene.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Behind the letterbox.
constexpr zun::Color kClearColor{1, 0.04, 0.05, 0.08};

// The window's size in the profile's record, kept from one game to the next.
constexpr std::string_view kWindowWidthKey = "WindowWidth";
constexpr std::string_view kWindowHeightKey = "WindowHeight";
// A remembered size below this is not taken (a damaged record, or a window shrunk to nothing).
constexpr int kMinRememberedSide = 240;

// Takes a side only when the whole text is a number of at least kMinRememberedSide: "1280" gives
// 1280, while an empty text, "1280px" and "200" give nothing.
std::optional<int> ReadSide(const zun::Profile& profile, std::string_view key) {
    std::string text = profile.GetString(key);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < kMinRememberedSide) return std::nullopt;
    return value;
}

// The time is scaled by 1000 before the fraction is cut off, so 12.345 counts as 12345 rather than
// 12. Mixing in the process id gives two processes that read the same time different seeds.
std::uint64_t SeedFromClock(const zun::Clock& clock) {
    return static_cast<std::uint64_t>(clock.UnixTime() * 1000) ^ static_cast<std::uint64_t>(::getpid());
}

}  // namespace

// Settled once here, so that the data, the assets, the embedded server and the trim tool all start
// from the same folder.
Host::Host(Settings settings) : settings_(std::move(settings)) {
    if (settings_.program_folder.empty()) settings_.program_folder = ProgramFolder();
}

Host::~Host() {
    Close();
}

std::string Host::ProgramFolder() {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path().string() : program.parent_path().string();
}

// Returns false so that a failing step can end with "return Fail(...)". Close leaves error_ alone,
// so the message is still there for GetError afterwards.
bool Host::Fail(std::string line) {
    error_ = std::move(line);
    Close();
    return false;
}

bool Host::Open() {
    // Ends an earlier run first, which writes its profile and lets go of it before the profile is
    // opened again below.
    Close();
    error_.clear();
    std::unique_ptr<zun::Profile> profile;
    if (!OpenProfile(profile)) return false;

    // One clock serves both the application and the seed, so a clock given in the settings also
    // decides the seed when none is set.
    std::shared_ptr<zun::Clock> clock = settings_.clock ? settings_.clock : zun::MakeSystemClock();
    fs::path folder = settings_.program_folder;
    application_ = std::make_unique<zun::Application>(zun::Application::Settings{
        .data_folder = (folder / "data").string(),
        .assets_folder = (folder / "assets").string(),
        .debug = settings_.options.debug,
        .seed = settings_.seed ? settings_.seed : SeedFromClock(*clock),
        .clock = clock,
        .audio = settings_.audio,
    });
    zun::Application& application = *application_;
    // The profile and the sprites go in before InstallWindow, which reads the remembered size from
    // the first and gives the second to the renderer.
    application.SetProfile(std::move(profile));
    application.SetSprites(std::make_unique<zun::SpriteLibrary>((folder / "assets").string()));
    if (!InstallWindow()) return false;
    try {
        application.SetFonts(std::make_unique<zun::FontLibrary>());
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    zun::ModelManager& models = application.GetModelManager();
    // The sound manager finds its files through the application's model manager, which it holds by
    // reference; the application owns the sound manager, so neither is used apart from it.
    application.SetSoundManager(std::make_unique<zun::SoundManager>(
        [&models](std::string_view path) { return models.FindFile(path); }, settings_.audio));
    application.SetPhoneServices(std::make_unique<zun::DesktopPhoneServices>());
    // The web client and the console are in place before StartGame, so the game's start can
    // already use them.
    if (!InstallWebClient()) return false;
    if (settings_.options.debug) InstallConsole();
    StartGame();
    return true;
}

// Hands the profile out through the parameter because the application that will own it does not
// exist yet. Warnings are logged and do not stop the start; only a missing profile does.
bool Host::OpenProfile(std::unique_ptr<zun::Profile>& profile) {
    std::string folder = settings_.options.profile_folder.value_or(zun::DefaultProfileFolder());
    zun::Profile::OpenResult opened = zun::Profile::Open(folder);
    if (!opened.profile) return Fail(opened.error);
    for (const std::string& warning : opened.warnings) zun::LogError(warning);
    zun::Log(fmt::format("Profile: {}", folder));
    profile = std::move(opened.profile);
    return true;
}

// Without a window this succeeds and sets no renderer, and RunFrame then steps the scene without
// drawing.
bool Host::InstallWindow() {
    if (!settings_.window) return true;
    try {
        // A hidden window (the test driver's) keeps the fixed size that its shots are taken at.
        zun::Window::Settings window_settings{.hidden = settings_.hidden_window};
        if (!settings_.hidden_window) {
            const zun::Profile& profile = *application_->GetProfile();
            window_settings.width = ReadSide(profile, kWindowWidthKey);
            window_settings.height = ReadSide(profile, kWindowHeightKey);
            // Both sides or neither: a record of 1280 by 100 loses its width too, because 100 is
            // refused, and the window is opened without a remembered size.
            if (!window_settings.width || !window_settings.height) window_settings.width = window_settings.height = {};
        }
        window_ = zun::Window::Open(window_settings);
        zun::PinLoadedLibraries();
        // Made after the window, whose GL context the renderer works in.
        application_->SetRenderer(zun::MakeGlRenderer(application_->GetSprites()));
        // A picture sheet first needed in play (an island of a new kind) is decoded beside the game, which goes on
        // without its pictures for those few frames rather than stopping for them. A hidden window draws whole
        // frames: what it draws is read back.
        application_->GetRenderer()->SetSheetStreaming(!settings_.hidden_window);
        // The callback keeps a bare pointer to the window, which holds because Close drops the
        // application before the window.
        zun::Window* window = window_.get();
        application_->SetVideoModeChanger([window](const zun::Application::VideoMode& mode) {
            if (mode.desktop_work_area) window->FitToDesktopWorkArea(mode.vsync);
        });
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    return true;
}

bool Host::InstallWebClient() {
    std::shared_ptr<zun::net::ITransport> transport;
    if (const std::optional<ServerAddress>& server = settings_.options.server) {
        transport = zun::net::MakeHttpTransport(server->host, server->port);
        zun::Log(fmt::format("Server: {}:{}", server->host, server->port));
    } else {
        try {
            // The database must know the player whom the profile names; the game's own key for the id.
            zun::Profile& profile = *application_->GetProfile();
            // A profile without an id passes an empty optional, and the embedded server then takes
            // a missing database for a first start instead of a loss.
            std::optional<std::string> uid = profile.GetRecord()->GetString(game::profile_keys::kUserId);
            transport = std::make_shared<EmbeddedServer>(
                profile.GetFolder(), fs::path(settings_.program_folder) / "data", EmbeddedServer::kBusyTimeoutMs, uid);
        } catch (const std::exception& error) {
            return Fail(fmt::format("The game's own server cannot start: {}", error.what()));
        }
    }
    // Wraps whichever transport was chosen, remote or embedded, so the web client sees only the
    // wrapper.
    if (settings_.wrap_server) transport = settings_.wrap_server(std::move(transport));
    application_->SetWebClient(std::make_unique<zun::net::WebClient>(std::move(transport)));
    // The server's answers come first in a frame.
    zun::Application* application = application_.get();
    // The hook lives in the application's own scene, so the bare pointer lasts as long as the hook
    // does. The client is looked up anew each frame and may be absent.
    application->GetScene().AddFrameStartHook([application] {
        if (zun::net::WebClient* web = application->GetWebClient()) web->Poll();
    });
    return true;
}

// The console comes first, since the commands and the input are built on a reference to it. When
// standard input is not read, the console and its commands are still there for GetConsole.
void Host::InstallConsole() {
    console_ = std::make_unique<toolbox::Console>();
    developer_commands_ = std::make_unique<toolbox::DeveloperCommands>(*console_);
    toolbox::RegisterBotCommands(*console_);
    toolbox::RegisterDebuggerCommands(*console_);
    if (!settings_.console_input) return;
    console_input_ = std::make_unique<toolbox::ConsoleInput>(*console_);
    // Typed commands run at the start of a frame, beside the server's answers.
    toolbox::ConsoleInput* input = console_input_.get();
    application_->GetScene().AddFrameStartHook([input] { input->Poll(); });
}

void Host::StartGame() {
    const zun::GameStart& game = zun::GetRegisteredGameStart();
    // Set before the start runs, so that Close calls the game's stop even when the start did not
    // get to its end.
    game_started_ = true;
    const std::vector<std::string>& arguments = settings_.options.game_arguments;
    // Shared because the function given to the game keeps using the tool after StartGame has
    // returned.
    auto trim = std::make_shared<TrimTool>(
        TrimTool::Settings{.data_folder = (fs::path(settings_.program_folder) / "data").string()});
    game::SetTrimTool([trim](const std::string& model_path) { trim->TrimAndSave(model_path); });
    std::optional<std::string> trim_folder = FindTrimFolder(arguments);
    // A registered game start comes first and receives the arguments as they are; the trim tool
    // and then the test scene run only when there is none. A trim folder among the arguments
    // requests the quit below in either case.
    if (game.start) {
        zun::Guarded("the game's start", [&] { game.start(arguments); });
    } else if (trim_folder) {
        zun::Guarded("the asset trim tool", [&] { trim->TrimFolder(*trim_folder); });
    } else {
        zun::Guarded("the test scene's start", [&] { StartTestScene(arguments); });
    }
    // The trim tool runs in place of the game and ends the program when it is done.
    if (trim_folder) application_->Quit();
}

// Closing the window only requests a quit here. Nothing is destroyed while events are being
// handled; Run sees the request and calls Close.
void Host::PollEvents() {
    if (!window_ || !application_) return;
    zun::Application& application = *application_;
    window_->PollEvents({
        .input = [&application](const zun::InputEvent& event) { application.GetInputSystem().Push(event); },
        .focus = [&application](bool gained) { application.NotifyFocus(gained); },
        .close = [&application] { application.Quit(); },
    });
}

// Needs an open host, since the application is used unchecked. A null renderer still lets the
// scene take its step. After a stall of 2 seconds the scene moves by at most 0.1, and the sounds
// get that same step instead of `dt`.
void Host::RunFrame(double dt, bool draw) {
    zun::Application& application = *application_;
    zun::Renderer* renderer = draw && window_ ? application.GetRenderer() : nullptr;
    if (renderer) renderer->BeginFrame(window_->GetPixelSize(), kClearColor);
    zun::Scene& scene = application.GetScene();
    scene.Frame(dt, renderer);
    if (renderer) renderer->EndFrame();
    // Sound follows game time: the step the scene took, after the frame's updates paused or resumed what they would.
    if (zun::SoundManager* sounds = application.FindSoundManager()) sounds->Update(scene.GetLastFrameTime());
}

// Goes straight to the scene's root instead of through Scene::Frame, so game time and the sounds
// stay where they are.
void Host::Draw() {
    zun::Renderer* renderer = application_ && window_ ? application_->GetRenderer() : nullptr;
    if (!renderer) return;
    renderer->BeginFrame(window_->GetPixelSize(), kClearColor);
    zun::Guarded("drawing the scene", [&] { zun::DrawScene(application_->GetScene().GetRoot(), *renderer); });
    renderer->EndFrame();
}

// Measures frames with the steady clock, so that a change of the system time cannot make a step
// jump or run backwards. Each step spans from one reading to the next and so includes the wait in
// Present: at 60 frames a second it is about 0.0167.
int Host::Run() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    while (application_ && !application_->IsQuitRequested()) {
        PollEvents();
        // Checked again because polling may just have requested the quit; the scene then takes no
        // further step.
        if (application_->IsQuitRequested()) break;
        Clock::time_point now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        RunFrame(dt, true);
        // Paces frames at up to 60 a second.
        if (window_) window_->Present();
    }
    Close();
    return 0;
}

void Host::Close() {
    if (!application_) {
        window_.reset();
        return;
    }
    if (game_started_) {
        // Cleared before the call, so that one start gets one stop even if Close is entered again
        // meanwhile.
        game_started_ = false;
        const zun::GameStart& game = zun::GetRegisteredGameStart();
        if (game.stop) zun::Guarded("the game's stop", game.stop);
    }
    // Follows the game's stop, so that requests made there are still sent.
    if (zun::net::WebClient* web = application_->GetWebClient()) web->Flush(zun::net::WebClient::kExitFlushSeconds);
    if (zun::Profile* profile = application_->GetProfile()) {
        // A hidden window's size is not recorded, or it would replace the size the player left. A
        // side below 240 is written as it is and refused by ReadSide at the next start.
        if (window_ && !settings_.hidden_window) {
            zun::Window::Size size = window_->GetSize();
            profile->SetString(kWindowWidthKey, std::to_string(size.width));
            profile->SetString(kWindowHeightKey, std::to_string(size.height));
        }
        // Comes after the sizes are set, so that they are part of what is written.
        profile->Flush();
    }
    // The renderer goes with the application, while the window's GL context is still there.
    // Before the application: the console's commands hold objects of its scene. No frame runs its input from here.
    console_input_.reset();
    // The commands go before the console, which they were built on.
    developer_commands_.reset();
    console_.reset();
    application_.reset();
    window_.reset();
}

// Errors go to the error stream and requested help to standard output, so help can be piped. Help
// is answered before a Host exists, and so without touching a profile.
int RunProgram(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string program = argc > 0 ? fs::path(argv[0]).filename().string() : "tessaron";
    ParsedArguments parsed = ParseHostArguments(arguments);
    if (!parsed.options) {
        std::cerr << program << ": " << parsed.error << "\n" << HostUsage(program);
        return 2;
    }
    if (parsed.options->help) {
        std::cout << HostUsage(program);
        return 0;
    }
    // Only the options are given; the window, audio, clock, seed and console input keep the
    // defaults of Settings.
    Host host({.options = std::move(*parsed.options)});
    if (!host.Open()) {
        std::cerr << program << ": " << host.GetError() << "\n";
        return 1;
    }
    return host.Run();
}

}  // namespace app
