// Serves a GameServer over HTTP/1.1: `POST /<Action>` with the request's JSON body. One thread watches every
// connection and reads what each one sends as it comes, so that a slow client holds no thread and costs only itself;
// a few workers answer the requests that have arrived whole. A request has one deadline for its header and body, a
// body over the limit is refused while it is read however it is sent, and each address may keep only so many
// connections open.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace server {

class GameServer;

struct FrontSettings {
    int workers = 8;                                    // threads that answer requests
    int max_connections = 4096;                         // open at once, from all addresses
    int max_connections_per_address = 32;               // open at once from one address
    std::chrono::milliseconds request_deadline{10000};  // from a request's first byte to the last of its body
    std::chrono::milliseconds idle_timeout{15000};      // a kept-alive connection with no request begun
    std::chrono::milliseconds write_timeout{30000};     // for the client to take an answer
};

class HttpFront {
public:
    explicit HttpFront(GameServer& server, FrontSettings settings = {});
    ~HttpFront();

    // Binds to the address; port 0 takes any free port. Returns the port, or absent when binding failed.
    std::optional<int> Bind(const std::string& host, int port);
    // Serves until Stop; returns false when it could not.
    bool Run();
    // May be called from any thread, also before Run.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace server
