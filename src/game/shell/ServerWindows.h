// The two windows that the server policies open. The no-connection window lets the player retry until the server
// answers and then restarts the game; the version window sends the player to the game's page in the store. Both hang
// on the engine's root, so that stopping the environment does not remove them, and neither can be dismissed without
// its button. At most one of each is open: every failing request of a burst lands in the same window.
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

    // The open windows, or nothing.
    ServerWindow* GetNoConnectionWindow() const;
    ServerWindow* GetVersionWindow() const;

private:
    ServerWindow* OpenWindow(zun::WeakObject& slot, const char* icon, const char* title_key, const char* message_key,
                             const char* button_key, std::function<void()> on_press);
    void Retry();

    Server& server_;
    EnvironmentManager& environments_;
    std::string store_page_url_;
    zun::WeakObject no_connection_window_;
    zun::WeakObject version_window_;
};

}  // namespace game
