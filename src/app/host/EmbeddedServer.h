// The game server inside the game: what a player gets without starting a server of their own. It keeps its database
// in the profile folder and answers the web client's requests on the client's worker thread, through the very
// handler that the standalone server puts behind HTTP, so the frame thread never waits for it.
#pragma once

#include <filesystem>
#include <memory>

#include "zun/net/WebClient.h"

namespace server {
class GameServer;
}

namespace app {

class EmbeddedServer : public zun::net::ITransport {
public:
    static constexpr const char* kDatabaseName = "server.sqlite3";

    // Creates the profile folder when it is missing; throws std::runtime_error when the database or the data cannot
    // be opened. The data folder defaults to the one beside the program; the busy time-out is how long a request waits
    // for the database file while another program holds it.
    explicit EmbeddedServer(const std::filesystem::path& profile_folder, std::filesystem::path data_folder = {},
                            int busy_timeout_ms = 5000);
    ~EmbeddedServer() override;

    zun::net::Answer Post(const std::string& action, const nlohmann::json& fields, double timeout_seconds) override;

private:
    std::unique_ptr<server::GameServer> server_;
};

}  // namespace app
