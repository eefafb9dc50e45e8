// What the driver puts between the game and its server, so that a scenario can take the server away and bring it
// back, or have it refuse every request with an error code (an old game's version, a server fault), without a second
// program. While open it passes every request on unchanged.
//
// It can also keep a journal of the exchanges for a program that watches the game from outside: a line
// {"n":N,"sent":ACTION,"fields":{...}} before a request goes out and {"n":N,"answered":ACTION,"status":S,...} with
// the text or record once its answer is back, each written whole by one call, so that a game killed at any moment
// leaves every answer it had received in the journal. The user id is left out of the fields, and so is any field that
// repeats it: it is the player's only credential.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "zun/net/WebClient.h"

namespace playtest {

class ServerGate : public zun::net::ITransport {
public:
    enum class State { Open, Unreachable, Refusing };

    ServerGate() = default;
    ~ServerGate() override;
    ServerGate(const ServerGate&) = delete;
    ServerGate& operator=(const ServerGate&) = delete;

    // Each start of the game brings its own server.
    void SetServer(std::shared_ptr<zun::net::ITransport> server);
    void Open() { state_ = State::Open; }
    // Requests fail as a refused connection does.
    void MakeUnreachable() { state_ = State::Unreachable; }
    // Every request gets the server's error record with this code.
    void Refuse(int error_code);
    // Appends to the file from now on; false when it cannot be opened.
    bool OpenJournal(const std::string& file);

    // Whether the server behind the gate answers a Ping now, whatever the gate's state; the game sees nothing of it.
    bool Probe();
    // A line {"mark":TEXT} in the journal, for a program that waits for the scenario to reach a point.
    void WriteMark(const std::string& text);

    // Runs on the web client's worker thread.
    zun::net::Answer Post(const std::string& action, const nlohmann::json& fields, double timeout_seconds) override;

private:
    zun::net::Answer Pass(const std::string& action, const nlohmann::json& fields, double timeout_seconds);
    void Write(const nlohmann::json& line);

    std::mutex mutex_;
    std::shared_ptr<zun::net::ITransport> server_;
    std::atomic<State> state_ = State::Open;
    std::atomic<int> error_code_ = 0;
    int journal_ = -1;
    std::int64_t exchanges_ = 0;
};

}  // namespace playtest
