// The windows that the server policies open. The no-connection window lets the player retry until the server answers
// and then restarts the game; the version window sends the player to the game's page in the store; the refusal window,
// for any other error of the server, starts the game again (as a new player, when the server refused the player's
// id). They hang on the engine's root, so that stopping the environment does not remove them, and none can be
// dismissed without its button. Every connection error and every version error opens a window of its own: several
// failing requests stack several windows, each of which acts by itself. At most one refusal window is open.
#pragma once

#include <functional>
#include <string>
#include <vector>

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

    // The latest window of each kind that is still open (the one on top), or nothing.
    ServerWindow* GetNoConnectionWindow() const;
    ServerWindow* GetVersionWindow() const;
    ServerWindow* GetRefusedWindow() const;

    // Where a refused player's id is kept in the profile when the player goes on as a new one.
    static constexpr const char* kRefusedUserIdKey = "RefusedUserID";

private:
    using Windows = std::vector<zun::WeakObject>;
    ServerWindow* OpenWindow(Windows& opened, const char* icon, const char* title_key, const char* message_key,
                             const char* button_key, std::function<void(const zun::WeakObject&)> on_press);
    void Retry(const zun::WeakObject& window);
    void StartAgain(const zun::WeakObject& window, bool as_new_player);

    Server& server_;
    EnvironmentManager& environments_;
    std::string store_page_url_;
    Windows no_connection_windows_;
    Windows version_windows_;
    Windows refused_windows_;
};

}  // namespace game
