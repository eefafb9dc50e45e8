// The windows that the server policies open. The no-connection window lets the player retry until the server answers
// and then restarts the game; the version window sends the player to the game's page in the store; the refusal window,
// for any other error of the server, starts the game again (as a new player, when the server refused the player's
// id). They hang on the engine's root, so that stopping the environment does not remove them, and none can be
// dismissed without its button. At most one of each is open: every failing request of a burst lands in the same one.
#pragma once

#include <functional>
#include <string>

#include "zun/scene/Object.h"

namespace game {

class Server;
class EnvironmentManager;
class ServerWindow;

class ServerWindows {
public:
    ServerWindows(Server& server, EnvironmentManager& environments, std::string store_page_url);

    void ShowNoInternetConnectionWindow();
    void ShowVersionMismatchWindow();
    // For an error code of the server that has no window of its own.
    void ShowServerRefusedWindow(int code);

    // The open windows, or nothing.
    ServerWindow* GetNoConnectionWindow() const;
    ServerWindow* GetVersionWindow() const;
    ServerWindow* GetRefusedWindow() const;

    // Where a refused player's id is kept in the profile when the player goes on as a new one.
    static constexpr const char* kRefusedUserIdKey = "RefusedUserID";

private:
    ServerWindow* OpenWindow(zun::WeakObject& slot, const char* icon, const char* title_key, const char* message_key,
                             const char* button_key, std::function<void()> on_press);
    void Retry();
    void StartAgain(bool as_new_player);

    Server& server_;
    EnvironmentManager& environments_;
    std::string store_page_url_;
    zun::WeakObject no_connection_window_;
    zun::WeakObject version_window_;
    zun::WeakObject refused_window_;
};

}  // namespace game
