// Serves a GameServer over HTTP: `POST /<Action>` with the request's JSON body. Each connection keeps its own thread
// for as long as it stays open, so that many players on kept-alive connections are served at once.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace server {

class GameServer;

class HttpFront {
public:
    explicit HttpFront(GameServer& server, int threads = 96);
    ~HttpFront();

    // Binds to the address; port 0 takes any free port. Returns the port, or absent when binding failed.
    std::optional<int> Bind(const std::string& host, int port);
    // Serves until Stop; returns false when it could not.
    bool Run();
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace server
