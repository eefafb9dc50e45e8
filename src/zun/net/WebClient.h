// The engine's client of the game server. The game sends a named action with text fields and gets the answer later,
// from Poll on the frame thread: a record, a text, or a connection status other than 0. One worker thread delivers a
// client's requests one at a time, in the order sent, so that a later save always reaches the server after an earlier
// one. The transport decides where a request goes: HTTP to a host and port, or a server inside the game.
#pragma once

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace zun::net {

struct ConnectionStatus {
    int value = 0;  // 0: the exchange succeeded; see the constants below, or an HTTP status of a server fault
    std::string message;
};

inline constexpr int kStatusUnreachable = 1;  // no connection could be made or it broke
inline constexpr int kStatusTimedOut = 2;
inline constexpr int kStatusBadAnswer = 3;  // the answer was neither a JSON object nor a text
inline constexpr int kStatusBadAction = 4;  // the action's name cannot be sent
inline constexpr int kStatusStopped = 5;    // the client was gone before the request could be sent

struct Answer {
    ConnectionStatus status;
    std::optional<nlohmann::json> record;  // a JSON object answer
    std::optional<std::string> text;       // a text/plain answer
};

// Sorts what a server sent back into an Answer: a 5xx is a connection status, a JSON object (also the error record of
// a 4xx) is a record, any other 2xx is a text. Shared by every transport.
Answer ReadAnswer(int http_status, std::string_view content_type, std::string body);

// How a request reaches a server: HTTP to host:port, or a call into an embedded server.
class ITransport {
public:
    virtual ~ITransport() = default;
    // Runs on the client's worker thread. Returns the answer, or a status other than 0 on failure or time-out.
    virtual Answer Post(const std::string& action, const nlohmann::json& fields, double timeout_seconds) = 0;
    // Where requests go, for traces: host and port, or the server inside the game.
    virtual std::string Address() const { return "the game's own server"; }
};

std::shared_ptr<ITransport> MakeHttpTransport(std::string host, int port);

class WebClient {
public:
    explicit WebClient(std::shared_ptr<ITransport> transport, double timeout_seconds = 15);
    ~WebClient();  // sends what is queued (bounded wait), then stops the worker
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // fields are text values. The answer callback never runs inside Send: it runs from Poll on the frame thread,
    // in the order sent.
    void Send(std::string action, std::map<std::string, std::string> fields,
              std::function<void(const Answer&)> on_answer);
    void Poll();                     // the engine calls this first thing every frame
    void Flush(double max_seconds);  // blocks until the queue is empty or the time is up (used at exit)

    // Requests sent and not yet answered by the transport.
    std::size_t Pending() const;
    // The transport's address, for traces.
    std::string Address() const { return transport_ ? transport_->Address() : std::string(); }

    // How long the destructor waits for queued requests.
    static constexpr double kExitFlushSeconds = 5;

private:
    struct Request {
        std::string action;
        nlohmann::json fields;
        std::function<void(const Answer&)> on_answer;
    };
    struct Delivery {
        std::function<void(const Answer&)> on_answer;
        Answer answer;
    };

    void Work();

    std::shared_ptr<ITransport> transport_;
    double timeout_seconds_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;     // the worker: a request queued, or stop
    std::condition_variable drained_;  // Flush: the queue emptied
    std::deque<Request> queue_;
    bool in_flight_ = false;
    bool stopping_ = false;
    std::deque<Delivery> answered_;
    std::thread worker_;
};

}  // namespace zun::net
