/*
 * Sends named actions to the game server and sorts each answer into one outcome. RequestAction
 * builds the envelope, sends it and leaves a callback that finds this client again through a weak
 * handle. Dispatch then looks at the connection status first, at an error code in the record
 * second, and takes what is left as a success. A server error sets requests_stopped_, which
 * RequestAction tests before anything else, so new requests are dropped until ResumeRequests
 * clears it.
 */
#include "game/shell/Server.h"

#include <fmt/core.h>

#include <iostream>

#include "game/shell/UserIdentity.h"
#include "game/shell/Version.h"
#include "zun/core/Debug.h"
#include "zun/core/Log.h"
#include "zun/scene/Application.h"

namespace game {

namespace {

// A string comes back without quotes and other JSON as its dump, so the number 3 and the string
// "3" both give the text 3. A missing field gives an empty text.
std::string TextOfField(const nlohmann::json& record, const char* name) {
    auto found = record.find(name);
    if (found == record.end()) return "";
    return found->is_string() ? found->get<std::string>() : found->dump();
}

}  // namespace

Server::Server(WebClientSource web_client) : web_client_(std::move(web_client)) {
    if (!web_client_) web_client_ = [] { return zun::GetApplication().GetWebClient(); };
}

ServerFields Server::MakeEnvelope(const ServerFields& fields) {
    zun::Assert(!fields.contains("version"), "the version is added by the server client");
    // Works on a copy, so the caller's map stays as it was. The profile's user id, when there is
    // one, replaces a "uid" from the caller.
    ServerFields sent = fields;
    sent["version"] = kVersion;
    if (std::optional<std::string> uid = UserIDHelper::GetUID()) sent["uid"] = *uid;
    return sent;
}

// The presence of the field makes an error, not its value: Dispatch treats 0 like the other codes.
// "3" gives 3, while "abc", null or true give 0.
std::optional<int> Server::FindErrorCode(const ServerAnswer& answer) {
    if (!answer.record || !answer.record->is_object()) return std::nullopt;
    auto found = answer.record->find("errorCode");
    if (found == answer.record->end()) return std::nullopt;
    if (found->is_number()) return found->get<int>();
    if (found->is_string()) {
        // Compared as numbers: "3" and 3 are the same code.
        try {
            return std::stoi(found->get<std::string>());
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

void Server::RequestAction(const std::string& action, const ServerFields& fields, OnResponse on_response,
                           OnTimeout on_timeout) {
    // Neither callback runs for a request dropped here.
    if (requests_stopped_) return;
    ServerFields sent = MakeEnvelope(fields);
    zun::net::WebClient* web = web_client_();
    if (!web) {
        // No client at all is a connection that cannot be made.
        zun::Log("Server: no web client; request " + action + " not sent");
        return;
    }
    // The answer may come after this object is gone. The weak handle expires with self_, so the
    // lock fails and the pointer is not used.
    std::weak_ptr<Server*> self = self_;
    web->Send(action, sent,
              [self, action, sent, on_response = std::move(on_response),
               on_timeout = std::move(on_timeout)](const ServerAnswer& answer) {
                  if (std::shared_ptr<Server*> server = self.lock())
                      (*server)->Dispatch(action, sent, answer, on_response, on_timeout);
              });
}

void Server::Dispatch(const std::string& action, const ServerFields& sent, const ServerAnswer& answer,
                      const OnResponse& on_response, const OnTimeout& on_timeout) {
    if (show_server_log_) Trace(action, sent, answer, web_client_());
    if (answer.status.value != 0) {
        zun::LogError(fmt::format("Server: Connection Error: ({}) {}\nTrying to connect...", answer.status.value,
                                  answer.status.message));
        // The stop flag is left alone, so the caller can try again. Both callbacks may run for one
        // failure, and on_response has to test the status itself.
        if (on_timeout) on_timeout();
        if (on_response) on_response(answer);
        return;
    }
    if (std::optional<int> code = FindErrorCode(answer)) {
        // Set before the policy runs, because the policy may call ResumeRequests: setting it
        // afterwards would stop the requests again. Answers to requests already under way are
        // still dispatched.
        requests_stopped_ = true;
        zun::LogError(fmt::format("Server: Error: ({}) {}", *code, TextOfField(*answer.record, "message")));
        if (server_error_policy_) {
            // The policy may restart the environment from in here; it runs on a copy so that it may replace itself.
            ServerErrorPolicy policy = server_error_policy_;
            policy(*code);
        }
        return;
    }
    if (on_response) on_response(answer);
}

bool Server::HandleConnectionError(const ServerStatus& status) const {
    if (!connection_error_policy_) return true;
    ConnectionErrorPolicy policy = connection_error_policy_;
    return policy(status);
}

void Server::Trace(const std::string& action, const ServerFields& sent, const ServerAnswer& answer,
                   const zun::net::WebClient* web) const {
    std::string fields = "{";
    bool first = true;
    for (const auto& [name, value] : sent) {
        // The user id is the player's only credential: the trace names it but never prints it.
        fields += fmt::format("{}{}={}", first ? "" : ", ", name, name == "uid" ? "<hidden>" : value);
        first = false;
    }
    fields += "}";
    std::string code = answer.record ? TextOfField(*answer.record, "errorCode") : "";
    // The raw text wins over the record's message; with neither, the response is printed empty.
    std::string response = answer.text ? *answer.text : answer.record ? TextOfField(*answer.record, "message") : "";
    std::cout << "Server Request: " << action << "\n    -> Host: " << (web ? web->Address() : std::string())
              << "\n    -> Data: " << fields << "\n    <- Error Codes: " << answer.status.value << ", " << code
              << "\n    <- Response: " << response << "\n";
}

}  // namespace game
