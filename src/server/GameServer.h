// The game server: answers every action that the game sends, from one function that both the HTTP front and the
// in-process transport call. A request is the action's name and a JSON object of text fields; the answer is a text,
// a record, an error record (errorCode and message, nothing changed) or a fault of status 500 when the store fails.
// Safe to call from many threads at once.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/Protocol.h"

namespace server {

struct ServerSettings {
    std::filesystem::path database;
    std::filesystem::path data_folder;
    // Told of every fault of the server itself (a 5xx answer), with the action's name and no field.
    std::function<void(std::string_view)> log;
    // How long a request waits for the database file while another program holds it, before it fails.
    int busy_timeout_ms = 5000;
    // Whether a saved base must keep the game's rules. A server that players share checks, so that no player meets a
    // base that could not have been built; the game's own server, whose bases only their player meets, need not.
    bool checks_bases = true;
};

class GameServer {
public:
    // Opens or creates the database and reads the data folder; throws std::runtime_error when either fails.
    explicit GameServer(const ServerSettings& settings);
    ~GameServer();

    Response HandleRequest(std::string_view action, std::string_view body);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace server
