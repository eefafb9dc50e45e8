// The game server inside the game: what a player gets without starting a server of their own. It keeps its database
// in the profile folder and answers the web client's requests on the client's worker thread, through the very
// handler that the standalone server puts behind HTTP, so the frame thread never waits for it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "zun/net/WebClient.h"

namespace server {
class GameServer;
}

namespace app {

class EmbeddedServer : public zun::net::ITransport {
public:
    static constexpr const char* kDatabaseName = "server.sqlite3";

    static constexpr const char* kGoodCopySuffix = ".good";
    static constexpr int kBusyTimeoutMs = 5000;

    // Creates the profile folder when it is missing; throws std::runtime_error when the database or the data cannot
    // be opened. The data folder defaults to the one beside the program; the busy time-out is how long a request waits
    // for the database file while another program holds it. The database is checked first (see GuardDatabase).
    explicit EmbeddedServer(const std::filesystem::path& profile_folder, std::filesystem::path data_folder = {},
                            int busy_timeout_ms = kBusyTimeoutMs,
                            const std::optional<std::string>& player_uid = std::nullopt);
    ~EmbeddedServer() override;

    zun::net::Answer Post(const std::string& action, const nlohmann::json& fields, double timeout_seconds) override;

    // Checks the profile's database before the server opens it. A sound one (that knows the player whom the profile
    // names, if any) is copied to its good copy; a damaged one is set aside and reported, and the good copy, when there
    // is a sound one, takes its place, so that the player comes back rather than starting anew. Without a good copy
    // the server starts on a new database, and that is reported too.
    static void GuardDatabase(const std::filesystem::path& database, const std::optional<std::string>& player_uid);

private:
    std::unique_ptr<server::GameServer> server_;
};

}  // namespace app
