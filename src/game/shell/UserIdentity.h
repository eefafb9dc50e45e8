// Who the player is to the game server. The profile keeps the user id that the server issued, the store's player id
// and the player's nickname; at each start Init makes sure the id is the right one. On a phone it first signs the
// player in to the platform store and asks the server for the id of that store account; elsewhere, or when sign-in
// fails, it asks for a fresh id only when the profile has none. The environments go on only once the id is settled.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "zun/platform/PhoneServices.h"

namespace game {

class Server;

// The platform store's player service.
class PlayStore {
public:
    // The application's phone services.
    PlayStore();
    explicit PlayStore(zun::PhoneServices& services) : services_(&services) {}

    // Installs (replacing any earlier one) the handler of sign-in changes and asks the store to sign the player in.
    void AuthenticatePlayer(std::function<void()> on_player_authentication_changed);
    bool IsPlayerAuthenticated() const;
    std::optional<zun::StorePlayer> GetPlayerInfo() const;
    bool IsPhone() const;

private:
    zun::PhoneServices* services_;
};

namespace profile_keys {
inline constexpr std::string_view kUserId = "UserID";
inline constexpr std::string_view kStoreId = "StoreID";
inline constexpr std::string_view kStoreNickname = "StoreNickname";
inline constexpr std::string_view kVersion = "Version";
}  // namespace profile_keys

namespace UserIDHelper {

// The profile's keys; nothing when absent (or without a profile).
std::optional<std::string> GetUID();
std::optional<std::string> GetStoreID();
std::optional<std::string> GetStoreNickname();
// Each writes the key into the profile, which is rewritten at once.
void SaveUIDToProfile(std::string_view uid);
void SaveStoreIDToProfile(std::string_view store_id);
void SaveStoreNicknameToProfile(std::string_view nickname);
// The "Nickname" of the developer-made model "Nickname", when there is one.
std::optional<std::string> GetNickname();

// Settles the user id, then calls on_got_actual_uid. On a connection error the server's policy is asked; when it
// says go on, Init ends without calling back, as no id is known. Callers guard the callback with a weak owner.
void Init(Server& server, std::shared_ptr<PlayStore> store, std::function<void()> on_got_actual_uid);

}  // namespace UserIDHelper

}  // namespace game
