/*
 * Sends each action as a JSON POST to one server and turns the outcome, a reply or a failure, into
 * an Answer.
 */
#include <fmt/core.h>
#include <httplib.h>

#include <chrono>
#include <mutex>

#include "zun/net/WebClient.h"

namespace zun::net {
namespace {

// HTTP/1.1 to one host and port, on a kept-alive connection that is made again when it breaks.
class HttpTransport : public ITransport {
public:
    HttpTransport(std::string host, int port)
        : address_(fmt::format("{}:{}", host, port)), client_(std::move(host), port) {
        client_.set_keep_alive(true);
        client_.set_tcp_nodelay(true);  // a request's headers and body leave together, not a round trip apart
    }

    Answer Post(const std::string& action, const nlohmann::json& fields, double timeout_seconds) override {
        // Held for the whole request, because the timeouts are set on the one shared client. A
        // second caller waits here first, and that wait is not part of its own timeout.
        std::lock_guard lock(mutex_);
        // Zero or a negative timeout becomes one millisecond.
        auto seconds = std::chrono::duration<double>(std::max(timeout_seconds, 0.001));
        auto timeout = std::chrono::duration_cast<std::chrono::microseconds>(seconds);
        client_.set_connection_timeout(timeout);
        client_.set_read_timeout(timeout);
        client_.set_write_timeout(timeout);
        auto start = std::chrono::steady_clock::now();
        httplib::Result result = client_.Post("/" + action, fields.dump(), "application/json");
        if (!result) {
            Answer answer;
            httplib::Error error = result.error();
            // The elapsed time is checked as well, since a read that runs out of time has a
            // different error code. With a 2 s limit, a failure after 2 s counts as timed out, a
            // refusal after 0.1 s as unreachable.
            bool timed_out =
                error == httplib::Error::ConnectionTimeout || std::chrono::steady_clock::now() - start >= seconds;
            answer.status = {timed_out ? kStatusTimedOut : kStatusUnreachable,
                             fmt::format("no answer from the server: {}", httplib::to_string(error))};
            return answer;
        }
        return ReadAnswer(result->status, result->get_header_value("Content-Type"), std::move(result->body));
    }

    std::string Address() const override { return address_; }

private:
    // Must stay declared before client_: members are initialised in this order, and client_ moves
    // host away.
    std::string address_;
    std::mutex mutex_;
    httplib::Client client_;
};

}  // namespace

std::shared_ptr<ITransport> MakeHttpTransport(std::string host, int port) {
    return std::make_shared<HttpTransport>(std::move(host), port);
}

}  // namespace zun::net
