/*
 * Takes a start through a chain of callbacks: the answer to the ping leads to the identity, the
 * identity to the game object and loading screen, and the screen's operations to the lobby. The
 * chain shares loading_screen_, a weak reference to the screen under the game object, and
 * home_base_loaded_, which the lobby's callback sets and the last operation checks. The two server
 * policies are installed from the constructor and not from Start, and the developers' environment
 * installs them too, with the other flag.
 */
#include "game/shell/DefaultEnvironment.h"

#include <optional>
#include <vector>

#include "game/base/Base.h"
#include "game/shell/Analytics.h"
#include "game/shell/LoadingScreen.h"
#include "game/shell/Shell.h"
#include "game/shell/StartUp.h"
#include "game/world/grid/Grid.h"
#include "zun/core/Log.h"
#include "zun/render/Renderer.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Application.h"

namespace game {

namespace {
// The collector's settings of this environment.
constexpr double kCollectorPeriod = 0.016;
constexpr double kCollectorStep = 200;
}  // namespace

void InstallServerPolicies(bool go_on_after_connection_error) {
    Server& server = Shell::Get().GetServer();
    // The flag is captured by value because the policy runs after this function has returned. With
    // false it opens the window and answers false; with true it only logs and answers true.
    server.SetConnectionErrorPolicy([go_on_after_connection_error](const ServerStatus& status) {
        zun::Log("Something went worng during connection. Error code : " + std::to_string(status.value));
        // Dev goes on where it can; the player's game waits for the retry.
        if (!go_on_after_connection_error && Shell::Exists())
            Shell::Get().GetServerWindows().ShowNoInternetConnectionWindow();
        return go_on_after_connection_error;
    });
    server.SetServerErrorPolicy([](int code) {
        zun::Log("Something went worng on server. Error code : " + std::to_string(code));
        if (!Shell::Exists()) return;
        Shell& shell = Shell::Get();
        if (code == server_codes::kVersionMismatch) {
            shell.GetServerWindows().ShowVersionMismatchWindow();
        } else if (code == server_codes::kRestart) {
            Environment* current = shell.GetEnvironmentManager().GetCurrent();
            if (!current) return;
            // Spelled out instead of calling EnvironmentManager::Restart, which leaves no room for
            // a step between Stop and Start.
            current->Stop();
            // Only this code lifts the stop: the restart begins with a request of its own.
            shell.GetServer().ResumeRequests();
            current->Start();
        } else {
            shell.GetServerWindows().ShowServerRefusedWindow(code);
        }
    });
}

DefaultEnvironment::DefaultEnvironment() {
    Shell& shell = Shell::Get();
    shell.SetAnalytics(std::make_unique<Analytics>());
    shell.use_local_player_attributes = false;
    InstallServerPolicies(false);
}

void DefaultEnvironment::Start() {
    BeginStart();
    // The same object starts again on a restart; a true left over from the last run would take the
    // new loading screen away before the new base is loaded.
    home_base_loaded_ = false;
    Shell::Get().GetServer().RequestAction("Ping", {},
                                           WhileStarted([this](const ServerAnswer& answer) { OnPing(answer); }));
}

void DefaultEnvironment::Stop() {
    // The screen hangs under the game object, which the base Stop detaches; clearing the weak
    // reference makes GetLoadingScreen answer nothing from here on.
    loading_screen_.reset();
    GameEnvironment::Stop();
}

void DefaultEnvironment::OnPing(const ServerAnswer& answer) {
    // A failed ping ends this start before there is an identity or a game object; it takes another
    // Start to go on.
    if (answer.status.value != 0) {
        Shell::Get().GetServer().HandleConnectionError(answer.status);
        return;
    }
    SettleIdentity([this] { OnIdentity(); });
}

void DefaultEnvironment::OnIdentity() {
    SetupGarbageCollection(kCollectorPeriod, kCollectorStep);
    SetupRandomSeed();
    // Has to come before the operations are queued: it makes the object that the screen attaches
    // to and the picture cache that they fill.
    zun::Object& game = CreateGame();
    zun::ObjectPtr screen_object = zun::CreateObject(kLoadingScreenModel);
    auto* screen = screen_object ? screen_object->GetScript<LoadingScreen>() : nullptr;
    if (!screen) {
        zun::LogError("The loading screen cannot be made");
        return;
    }
    screen_object->AttachTo(game);
    loading_screen_ = screen_object;
    zun::Log("Load screen start");
    if (zun::SpriteLibrary* sprites = zun::GetApplication().FindSprites()) {
        // The prepared sheets ride along with the pictures' operations, one each, so that loading takes no more
        // frames for them.
        std::vector<int> prepared;
        if (zun::GetApplication().GetRenderer())
            for (std::string_view folder : kPreparedSheetFolders)
                for (int sheet : sprites->ListSheets(folder)) prepared.push_back(sheet);
        // Counts across all the folders. With 3 pictures and 5 sheets, the pictures carry the
        // first three sheets and one last operation prepares the other two; with 5 pictures and 3
        // sheets, the last two pictures carry none.
        std::size_t next = 0;
        auto prepare = [](int sheet) {
            if (zun::Renderer* renderer = zun::GetApplication().GetRenderer()) renderer->PrepareSheet(sheet);
        };
        for (std::string_view folder : kPrecachedFolders) {
            for (const std::string& path : sprites->ListFolder(folder)) {
                std::optional<int> sheet = next < prepared.size() ? std::optional(prepared[next++]) : std::nullopt;
                screen->AddOperation(WhileStarted([this, path, sheet, prepare] {
                    // The cache keeps the picture named for the run.
                    PrepareSheetOf(path);
                    if (textures_global_cache_) textures_global_cache_->push_back(path);
                    if (sheet) prepare(*sheet);
                }));
            }
        }
        if (next < prepared.size()) {
            // A copy, because the local list is gone when the operation runs.
            std::vector<int> rest(prepared.begin() + static_cast<std::ptrdiff_t>(next), prepared.end());
            screen->AddOperation(WhileStarted([rest, prepare] {
                for (int sheet : rest) prepare(sheet);
            }));
        }
    }
    screen->AddOperation(WhileStarted([this] {
        CreateLobby(LobbySetup{.sm_state = "Home",
                               .create_world_map = false,
                               .set_environment_features = &DefaultEnvironment::SetEnvironmentFeatures,
                               .on_base_loaded = WhileStarted([this] { home_base_loaded_ = true; })},
                    true);
    }));
    QueueWaitingForBase();
}

void DefaultEnvironment::QueueWaitingForBase() {
    LoadingScreen* screen = GetLoadingScreen();
    if (!screen) return;
    // Until the base is loaded, each check queues the next one. Queueing in place of a loop hands
    // control back between checks and keeps the screen up meanwhile.
    screen->AddOperation(WhileStarted([this] {
        if (!home_base_loaded_) {
            QueueWaitingForBase();
            return;
        }
        zun::Log("Load screen finish");
        if (zun::ObjectPtr screen_object = loading_screen_.lock()) screen_object->Detach();
        loading_screen_.reset();
    }));
}

LoadingScreen* DefaultEnvironment::GetLoadingScreen() const {
    zun::ObjectPtr screen = loading_screen_.lock();
    return screen ? screen->GetScript<LoadingScreen>() : nullptr;
}

void DefaultEnvironment::SetEnvironmentFeatures(const EnvironmentFeatures& features) {
    // A missing base, button or grid is skipped without an error.
    if (!features.home_base_object) return;
    if (zun::ObjectPtr map_button = features.home_base_object->GetChild("HomeControllers->MapButton"))
        map_button->SetVisible(false);
    // Players never see the grid's debug overlay, not even while they drag a unit; its tiles still show.
    if (zun::ObjectPtr grid_object = features.home_base_object->GetChild(Base::kGrid))
        if (auto* grid = grid_object->GetScript<Grid>()) grid->SetDebugModeSuppressed(true);
    zun::Log("++++");
}

}  // namespace game
