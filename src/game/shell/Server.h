// The game's one client of the game server. A request is a named action with text fields; the client adds the
// build's version and the player's user id and sends it through the engine's web client. Each answer is one of three
// outcomes: a connection error, which goes to the caller (who asks HandleConnectionError whether to go on); a server
// error, which stops every later request and goes to the environment's server-error policy; or a success, which goes
// to the caller. A text answer is always a success.
//
// Answers arrive on the frame thread, later, and outlive whoever asked: a caller guards its callbacks with a weak
// owner. The code-4 restart lifts the stop (ResumeRequests) before it starts again; nothing else does.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "zun/net/WebClient.h"

namespace game {

using ServerFields = std::map<std::string, std::string>;
using ServerAnswer = zun::net::Answer;
using ServerStatus = zun::net::ConnectionStatus;

namespace server_codes {
inline constexpr int kVersionMismatch = 3;  // the game shows its update window
inline constexpr int kRestart = 4;          // the game restarts its environment
inline constexpr int kBadCredential = 5;    // the player's id is not one the server accepts
}  // namespace server_codes

class Server {
public:
    // Takes the status and answers whether the caller goes on.
    using ConnectionErrorPolicy = std::function<bool(const ServerStatus& status)>;
    using ServerErrorPolicy = std::function<void(int code)>;
    using OnResponse = std::function<void(const ServerAnswer& answer)>;
    using OnTimeout = std::function<void()>;
    // Where requests go; the application's web client when empty.
    using WebClientSource = std::function<zun::net::WebClient*()>;

    explicit Server(WebClientSource web_client = {});

    // Does nothing at all while requests are stopped. On a connection error OnTimeout runs first, then OnResponse;
    // a server error calls neither.
    void RequestAction(const std::string& action, const ServerFields& fields = {}, OnResponse on_response = {},
                       OnTimeout on_timeout = {});

    // A later call replaces the earlier policy. Without one a connection error goes on and a server error only stops
    // the requests.
    void SetConnectionErrorPolicy(ConnectionErrorPolicy policy) { connection_error_policy_ = std::move(policy); }
    void SetServerErrorPolicy(ServerErrorPolicy policy) { server_error_policy_ = std::move(policy); }
    // True when no policy is installed. The client never calls it itself.
    bool HandleConnectionError(const ServerStatus& status) const;

    bool AreRequestsStopped() const { return requests_stopped_; }
    void ResumeRequests() { requests_stopped_ = false; }

    // A console trace of every exchange, for developers.
    void SetShowServerLog(bool show) { show_server_log_ = show; }

    // The fields that reach the web client: the caller's, the version and, when the profile has one, the user id.
    static ServerFields MakeEnvelope(const ServerFields& fields);
    // A record's "errorCode" as a number; nothing for a text answer or a record without one.
    static std::optional<int> FindErrorCode(const ServerAnswer& answer);

private:
    void Dispatch(const std::string& action, const ServerFields& sent, const ServerAnswer& answer,
                  const OnResponse& on_response, const OnTimeout& on_timeout);
    void Trace(const std::string& action, const ServerFields& sent, const ServerAnswer& answer,
               const zun::net::WebClient* web) const;

    WebClientSource web_client_;
    ConnectionErrorPolicy connection_error_policy_;
    ServerErrorPolicy server_error_policy_;
    bool requests_stopped_ = false;
    bool show_server_log_ = false;
    // Answers that come after the client has gone are dropped.
    std::shared_ptr<Server*> self_ = std::make_shared<Server*>(this);
};

}  // namespace game
