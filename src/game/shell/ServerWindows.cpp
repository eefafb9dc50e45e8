/*
 * Builds the shell's three kinds of server window and carries out what their buttons do. Each Show
 * method goes through OpenWindow, which makes the object, fills it in, attaches it to the scene's
 * root and records a weak handle in the list for its kind. A press comes back with the handle of
 * its own window: Retry asks the server with a ping before it restarts, StartAgain restarts at
 * once, and the version window opens the store page. The lists own nothing, so a window lives only
 * as long as the scene or another holder keeps it.
 */
#include "game/shell/ServerWindows.h"

#include "game/shell/Environment.h"
#include "game/shell/Server.h"
#include "game/shell/ServerWindow.h"
#include "game/shell/UserIdentity.h"
#include "zun/core/Log.h"
#include "zun/data/Localization.h"
#include "zun/data/Profile.h"
#include "zun/platform/PhoneServices.h"
#include "zun/scene/Application.h"
#include "zun/scene/Scene.h"

namespace game {

namespace {

std::string Text(const char* key) {
    return zun::GetApplication().GetLocalization().GetWord(key);
}

// Gives null for a window that is destroyed or has no parent, so callers need no separate test for
// either.
ServerWindow* ScriptOf(const zun::WeakObject& held) {
    zun::ObjectPtr window = held.lock();
    // A window that has begun to close no longer counts as open.
    if (!window || !window->GetParent()) return nullptr;
    return window->GetScript<ServerWindow>();
}

// Searches from the newest entry back: with three windows opened and the third detached, the
// second is the answer.
ServerWindow* Latest(const std::vector<zun::WeakObject>& opened) {
    for (auto it = opened.rbegin(); it != opened.rend(); ++it)
        if (ServerWindow* open = ScriptOf(*it)) return open;
    return nullptr;
}

}  // namespace

ServerWindows::ServerWindows(Server& server, EnvironmentManager& environments, std::string store_page_url)
    : server_(server), environments_(environments), store_page_url_(std::move(store_page_url)) {}

ServerWindow* ServerWindows::GetNoConnectionWindow() const {
    return Latest(no_connection_windows_);
}

ServerWindow* ServerWindows::GetVersionWindow() const {
    return Latest(version_windows_);
}

ServerWindow* ServerWindows::GetRefusedWindow() const {
    return Latest(refused_windows_);
}

ServerWindow* ServerWindows::OpenWindow(Windows& opened, const char* icon, const char* title_key,
                                        const char* message_key, const char* button_key,
                                        std::function<void(const zun::WeakObject&)> on_press) {
    // Closed windows leave the list as new ones come.
    std::erase_if(opened, [](const zun::WeakObject& held) { return !ScriptOf(held); });
    // This local pointer keeps the new object alive until it is attached to the root below; the
    // list takes only a weak handle.
    zun::ObjectPtr window = zun::CreateObject(ServerWindow::kModelPath);
    ServerWindow* script = window ? window->GetScript<ServerWindow>() : nullptr;
    if (!script) {
        zun::LogError("The server window cannot be made");
        return nullptr;
    }
    // Each window's button acts on its own window.
    zun::WeakObject held = window;
    script->SetIcon(icon);
    // The action is stored in the window's own script, so it holds the window weakly. A strong
    // pointer there would make the window keep itself alive.
    script->Setup(
        Text(title_key), Text(message_key), [held, on_press = std::move(on_press)] { on_press(held); },
        Text(button_key));
    window->AttachTo(zun::GetApplication().GetScene().GetRoot());
    script->StartWindowShowAnimation();
    // Recorded after attaching, because ScriptOf takes a window without a parent for a closed one.
    opened.push_back(held);
    return script;
}

void ServerWindows::ShowNoInternetConnectionWindow() {
    OpenWindow(no_connection_windows_, "UI/Shell/NoConnection", "NoConnectionHeader", "TryToReconnectText",
               "TryToConnectButtonText", [this](const zun::WeakObject& window) { Retry(window); });
}

void ServerWindows::ShowVersionMismatchWindow() {
    // The press leaves the window open, so the player can go to the store page again. Without
    // phone services it does nothing.
    OpenWindow(version_windows_, "UI/Shell/Update", "OldVersionHeader", "OldVersionMessage", "UpdateVersionButton",
               [this](const zun::WeakObject&) {
                   if (zun::PhoneServices* services = zun::GetApplication().FindPhoneServices())
                       services->OpenUrl(store_page_url_);
               });
}

void ServerWindows::ShowServerRefusedWindow(int code) {
    // While one refusal window is open, a further error is ignored even if its code differs, and
    // the first window keeps its text and action.
    if (GetRefusedWindow()) return;
    // A refused id cannot come right by asking again: the way on is a new player.
    bool player_refused = code == server_codes::kBadCredential;
    OpenWindow(refused_windows_, "UI/Shell/NoConnection", "ServerRefusedHeader",
               player_refused ? "ServerRefusedPlayerMessage" : "ServerRefusedMessage",
               player_refused ? "NewPlayerButtonText" : "TryAgainButtonText",
               [this, player_refused](const zun::WeakObject& window) { StartAgain(window, player_refused); });
}

void ServerWindows::StartAgain(const zun::WeakObject& window, bool as_new_player) {
    if (ServerWindow* script = ScriptOf(window)) script->HideAndDetachWindow();
    if (as_new_player) {
        if (zun::Profile* profile = zun::GetApplication().GetProfile()) {
            // The id is read before it is removed, and an empty one is not copied, so it cannot
            // overwrite a refused id kept earlier. With code 5 this branch runs; with another
            // code, such as 7, the player keeps the id.
            std::string refused = profile->GetString(profile_keys::kUserId);
            if (!refused.empty()) profile->SetString(kRefusedUserIdKey, refused);
            profile->Remove(profile_keys::kUserId);
        }
    }
    // The error stopped every request; the new start begins with a request of its own.
    server_.ResumeRequests();
    environments_.Restart();
}

void ServerWindows::Retry(const zun::WeakObject& weak_window) {
    ServerWindow* window = ScriptOf(weak_window);
    if (!window) return;
    window->SetOkButtonText(Text("PlaseWaitButtonText"));
    // PressButton ignores a disabled button, so one window has at most one ping under way.
    window->SetButtonEnabled(false);
    server_.RequestAction("Ping", {}, [this, weak_window](const ServerAnswer& answer) {
        // The window may have been destroyed while the ping was under way; then nothing is left to
        // update and no restart follows.
        zun::ObjectPtr held = weak_window.lock();
        ServerWindow* script = held ? held->GetScript<ServerWindow>() : nullptr;
        if (!script) return;
        // This callback gets connection errors as well as successes, so the status decides. On a
        // failure the button works again, now with the try-again caption.
        if (answer.status.value != 0) {
            script->SetOkButtonText(Text("TryAgainButtonText"));
            script->SetButtonEnabled(true);
            return;
        }
        // The fade only begins here and the restart does not wait for it; the window can finish
        // fading because it hangs on the root, outside the environment.
        script->HideAndDetachWindow();
        environments_.Restart();
    });
}

}  // namespace game
