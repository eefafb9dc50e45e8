// The application shell's context: the game-wide singletons behind one accessor. It is made when the game starts
// (after the profile has been settled against the build's version) and dropped when the game ends; a test makes and
// drops its own. It holds the game-server client, the environment manager, the local-notification manager, the two
// server windows, the developer console's progress reset and, under "Default" only, the analytics adapter.
#pragma once

#include <memory>
#include <string>

#include "game/shell/Environment.h"
#include "game/shell/PushNotificationManager.h"
#include "game/shell/Server.h"
#include "game/shell/ServerWindows.h"

namespace game {

class Analytics;
class ProgressReset;

class Shell {
public:
    struct Settings {
        // Where the server client sends; the application's web client when empty.
        Server::WebClientSource web_client;
        // The game's page in the platform store (the version window opens it).
        std::string store_page_url = "https://play.google.com/store/apps/details?id=org.tessaron.game";
    };

    Shell() : Shell(Settings{}) {}
    explicit Shell(Settings settings);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    static Shell& Get();
    static bool Exists();

    Server& GetServer() { return server_; }
    EnvironmentManager& GetEnvironmentManager() { return environments_; }
    PushNotificationManager& GetPushNotificationManager() { return *push_notifications_; }
    ServerWindows& GetServerWindows() { return windows_; }
    // Nothing outside "Default": callers test for it.
    Analytics* GetAnalytics() { return analytics_.get(); }
    void SetAnalytics(std::unique_ptr<Analytics> analytics);
    // The developer console's progress reset, held here so that it goes with the shell.
    const std::shared_ptr<ProgressReset>& GetProgressReset() const { return progress_reset_; }

    // Flags that environments set before they start.
    bool test_interface_enabled = false;
    // True: the player's progress models are not downloaded from the server.
    bool use_local_player_attributes = false;

private:
    Server server_;
    EnvironmentManager environments_;
    std::unique_ptr<PushNotificationManager> push_notifications_;
    ServerWindows windows_;
    std::unique_ptr<Analytics> analytics_;
    std::shared_ptr<ProgressReset> progress_reset_;
};

}  // namespace game
