/*
 * Settles which user id this player has with the server and keeps it in the profile. Init picks
 * one of two routes: without a store a kept id is good enough, while a signed-in store player must
 * also match the kept store id. When the profile does not suffice, both routes send
 * "GetUIDForStoreID" and pass the answer through KeepAnsweredUID. The caller's callback runs only
 * once an id is known, either inside the call or when the answer arrives.
 */
#include "game/shell/UserIdentity.h"

#include "game/shell/Server.h"
#include "zun/core/Log.h"
#include "zun/data/Model.h"
#include "zun/data/Profile.h"
#include "zun/scene/Application.h"

namespace game {

// The pointer may be null. The methods then report no phone, no sign-in and no player, which leads
// Init to the route without a store.
PlayStore::PlayStore() : services_(zun::GetApplication().FindPhoneServices()) {}

void PlayStore::AuthenticatePlayer(std::function<void()> on_player_authentication_changed) {
    // Without services the handler is dropped and never called, so Init asks IsPhone before it
    // relies on a report.
    if (services_) services_->AuthenticatePlayer(std::move(on_player_authentication_changed));
}

bool PlayStore::IsPlayerAuthenticated() const {
    return services_ && services_->IsPlayerAuthenticated();
}

std::optional<zun::StorePlayer> PlayStore::GetPlayerInfo() const {
    return services_ ? services_->GetPlayerInfo() : std::nullopt;
}

bool PlayStore::IsPhone() const {
    return services_ && services_->IsPhone();
}

namespace UserIDHelper {

namespace {

zun::Profile* CurrentProfile() {
    return zun::Application::Exists() ? zun::GetApplication().GetProfile() : nullptr;
}

std::optional<std::string> Read(std::string_view key) {
    zun::Profile* profile = CurrentProfile();
    // A key that is present with an empty text still counts as a value; only an absent key gives
    // nothing.
    if (!profile || !profile->GetRecord()->HasValue(key)) return std::nullopt;
    return profile->GetString(key);
}

void Write(std::string_view key, std::string_view value) {
    if (zun::Profile* profile = CurrentProfile()) profile->SetString(key, value);
}

std::optional<std::string> TextField(const ServerAnswer& answer, const char* name) {
    if (!answer.record) return std::nullopt;
    auto found = answer.record->find(name);
    // Converting a JSON value of another type to a string would throw, so a numeric "uid" is
    // treated like a missing one.
    if (found == answer.record->end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// The desktop way, also after a failed sign-in: a fresh id only when the profile has none.
// The user id of an answer to "GetUIDForStoreID", kept in the profile; nothing after a connection error (handed to
// the policy) or an answer without one.
std::optional<std::string> KeepAnsweredUID(Server& client, const ServerAnswer& answer) {
    if (answer.status.value != 0) {
        client.HandleConnectionError(answer.status);
        return std::nullopt;
    }
    std::optional<std::string> uid = TextField(answer, "uid");
    if (!uid) {
        zun::LogError("The server gave no user id");
        return std::nullopt;
    }
    // Compares two optionals: with no kept id they differ and the new one is written, while an
    // equal id spares the profile a rewrite.
    if (GetUID() != uid) SaveUIDToProfile(*uid);
    return uid;
}

void InitWithoutStore(Server& server, std::function<void()> on_got_actual_uid) {
    // Any kept id is accepted here without a request, and the callback runs before this function
    // returns.
    if (GetUID()) {
        on_got_actual_uid();
        return;
    }
    // The answer's handler keeps this plain pointer, so the server object must outlive the
    // request.
    Server* client = &server;
    server.RequestAction("GetUIDForStoreID", {}, [client, on_got_actual_uid](const ServerAnswer& answer) {
        std::optional<std::string> uid = KeepAnsweredUID(*client, answer);
        if (!uid) return;
        // With no store account the user id doubles as the store id. An answer "u7" leaves both
        // keys at "u7"; if the player later signs in to a store as "p3", InitWithStore finds no
        // match and asks the server again.
        SaveStoreIDToProfile(*uid);
        if (std::optional<std::string> nickname = TextField(answer, "nickname")) SaveStoreNicknameToProfile(*nickname);
        on_got_actual_uid();
    });
}

void InitWithStore(Server& server, const PlayStore& store, std::function<void()> on_got_actual_uid) {
    // Falls back to the route without a store both when sign-in failed and when the store gives no
    // player details.
    std::optional<zun::StorePlayer> player = store.IsPlayerAuthenticated() ? store.GetPlayerInfo() : std::nullopt;
    if (!player) {
        InitWithoutStore(server, std::move(on_got_actual_uid));
        return;
    }
    // Saved ahead of the check below, so a changed alias reaches the profile even when no request
    // is needed.
    SaveStoreNicknameToProfile(player->alias);
    // Both parts are needed: a kept user id alone may belong to another store account used on this
    // device.
    if (GetUID() && GetStoreID() == player->player_id) {
        on_got_actual_uid();
        return;
    }
    Server* client = &server;
    std::string player_id = player->player_id;
    server.RequestAction("GetUIDForStoreID", {{"store_id", player->player_id}, {"nickname", player->alias}},
                         [client, player_id, on_got_actual_uid](const ServerAnswer& answer) {
                             // The store id is written only after a user id has arrived. Written
                             // earlier, a failed request would leave the old user id paired with
                             // the new account, and the next check would accept that pair.
                             if (!KeepAnsweredUID(*client, answer)) return;
                             if (GetStoreID() != player_id) SaveStoreIDToProfile(player_id);
                             on_got_actual_uid();
                         });
}

}  // namespace

std::optional<std::string> GetUID() {
    return Read(profile_keys::kUserId);
}
std::optional<std::string> GetStoreID() {
    return Read(profile_keys::kStoreId);
}
std::optional<std::string> GetStoreNickname() {
    return Read(profile_keys::kStoreNickname);
}
void SaveUIDToProfile(std::string_view uid) {
    Write(profile_keys::kUserId, uid);
}
void SaveStoreIDToProfile(std::string_view store_id) {
    Write(profile_keys::kStoreId, store_id);
}
void SaveStoreNicknameToProfile(std::string_view nickname) {
    Write(profile_keys::kStoreNickname, nickname);
}

std::optional<std::string> GetNickname() {
    if (!zun::Application::Exists()) return std::nullopt;
    zun::ModelPtr model = zun::GetApplication().GetModelManager().GetModel("Nickname");
    // Reads the model alone; the store nickname kept in the profile plays no part here.
    if (!model || !model->GetData()->HasValue("Nickname")) return std::nullopt;
    return model->GetData()->Get("Nickname");
}

void Init(Server& server, std::shared_ptr<PlayStore> store, std::function<void()> on_got_actual_uid) {
    if (!store || !store->IsPhone()) {
        InitWithoutStore(server, std::move(on_got_actual_uid));
        return;
    }
    // Every report of a change of sign-in state settles the id again.
    Server* client = &server;
    // The handler may be called long after Init returns. Holding the store weakly keeps the
    // handler from prolonging its life, and a report after the store has gone does nothing. As
    // each report runs the whole route again, on_got_actual_uid can be called more than once.
    std::weak_ptr<PlayStore> weak_store = store;
    store->AuthenticatePlayer([client, weak_store, on_got_actual_uid] {
        if (std::shared_ptr<PlayStore> held = weak_store.lock()) InitWithStore(*client, *held, on_got_actual_uid);
    });
}

}  // namespace UserIDHelper

}  // namespace game
