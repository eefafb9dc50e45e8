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

ServerWindow* ScriptOf(const zun::WeakObject& slot) {
    zun::ObjectPtr window = slot.lock();
    // A window that has begun to close no longer counts as open.
    if (!window || !window->GetParent()) return nullptr;
    return window->GetScript<ServerWindow>();
}

}  // namespace

ServerWindows::ServerWindows(Server& server, EnvironmentManager& environments, std::string store_page_url)
    : server_(server), environments_(environments), store_page_url_(std::move(store_page_url)) {}

ServerWindow* ServerWindows::GetNoConnectionWindow() const {
    return ScriptOf(no_connection_window_);
}

ServerWindow* ServerWindows::GetVersionWindow() const {
    return ScriptOf(version_window_);
}

ServerWindow* ServerWindows::GetRefusedWindow() const {
    return ScriptOf(refused_window_);
}

ServerWindow* ServerWindows::OpenWindow(zun::WeakObject& slot, const char* icon, const char* title_key,
                                        const char* message_key, const char* button_key,
                                        std::function<void()> on_press) {
    if (ServerWindow* open = ScriptOf(slot)) return open;
    zun::ObjectPtr window = zun::CreateObject(ServerWindow::kModelPath);
    ServerWindow* script = window ? window->GetScript<ServerWindow>() : nullptr;
    if (!script) {
        zun::LogError("The server window cannot be made");
        return nullptr;
    }
    script->SetIcon(icon);
    script->Setup(Text(title_key), Text(message_key), std::move(on_press), Text(button_key));
    window->AttachTo(zun::GetApplication().GetScene().GetRoot());
    script->StartWindowShowAnimation();
    slot = window;
    return script;
}

void ServerWindows::ShowNoInternetConnectionWindow() {
    OpenWindow(no_connection_window_, "UI/Shell/NoConnection", "NoConnectionHeader", "TryToReconnectText",
               "TryToConnectButtonText", [this] { Retry(); });
}

void ServerWindows::ShowVersionMismatchWindow() {
    OpenWindow(version_window_, "UI/Shell/Update", "OldVersionHeader", "OldVersionMessage", "UpdateVersionButton",
               [this] {
                   if (zun::PhoneServices* services = zun::GetApplication().FindPhoneServices())
                       services->OpenUrl(store_page_url_);
               });
}

void ServerWindows::ShowServerRefusedWindow(int code) {
    // A refused id cannot come right by asking again: the way on is a new player.
    bool player_refused = code == server_codes::kBadCredential;
    OpenWindow(refused_window_, "UI/Shell/NoConnection", "ServerRefusedHeader",
               player_refused ? "ServerRefusedPlayerMessage" : "ServerRefusedMessage",
               player_refused ? "NewPlayerButtonText" : "TryAgainButtonText",
               [this, player_refused] { StartAgain(player_refused); });
}

void ServerWindows::StartAgain(bool as_new_player) {
    if (ServerWindow* window = GetRefusedWindow()) window->HideAndDetachWindow();
    refused_window_.reset();
    if (as_new_player) {
        if (zun::Profile* profile = zun::GetApplication().GetProfile()) {
            std::string refused = profile->GetString(profile_keys::kUserId);
            if (!refused.empty()) profile->SetString(kRefusedUserIdKey, refused);
            profile->Remove(profile_keys::kUserId);
        }
    }
    // The error stopped every request; the new start begins with a request of its own.
    server_.ResumeRequests();
    environments_.Restart();
}

void ServerWindows::Retry() {
    ServerWindow* window = GetNoConnectionWindow();
    if (!window) return;
    window->SetOkButtonText(Text("PlaseWaitButtonText"));
    window->SetButtonEnabled(false);
    zun::WeakObject weak_window = no_connection_window_;
    server_.RequestAction("Ping", {}, [this, weak_window](const ServerAnswer& answer) {
        zun::ObjectPtr held = weak_window.lock();
        ServerWindow* script = held ? held->GetScript<ServerWindow>() : nullptr;
        if (!script) return;
        if (answer.status.value != 0) {
            script->SetOkButtonText(Text("TryAgainButtonText"));
            script->SetButtonEnabled(true);
            return;
        }
        script->HideAndDetachWindow();
        no_connection_window_.reset();
        environments_.Restart();
    });
}

}  // namespace game
