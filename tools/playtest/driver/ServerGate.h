// What the driver puts between the game and its server, so that a scenario can take the server away and bring it
// back, or have it refuse every request with an error code (an old game's version, a server fault), without a second
// program. While open it passes every request on unchanged.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "zun/net/WebClient.h"

namespace playtest {

class ServerGate : public zun::net::ITransport {
public:
    enum class State { Open, Unreachable, Refusing };

    // Each start of the game brings its own server.
    void SetServer(std::shared_ptr<zun::net::ITransport> server);
    void Open() { state_ = State::Open; }
    // Requests fail as a refused connection does.
    void MakeUnreachable() { state_ = State::Unreachable; }
    // Every request gets the server's error record with this code.
    void Refuse(int error_code);

    // Runs on the web client's worker thread.
    zun::net::Answer Post(const std::string& action, const nlohmann::json& fields, double timeout_seconds) override;

private:
    std::mutex mutex_;
    std::shared_ptr<zun::net::ITransport> server_;
    std::atomic<State> state_ = State::Open;
    std::atomic<int> error_code_ = 0;
};

}  // namespace playtest
