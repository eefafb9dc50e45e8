#include "server/HttpFront.h"

#include <httplib.h>
#include <sys/socket.h>
#include <nlohmann/json.hpp>

#include "server/GameServer.h"
#include "server/Protocol.h"

namespace server {

namespace {

// The library listens with a queue of five connections, too few when many players connect at once: a connection
// dropped from a full queue fails later as a broken read. Listening again on the same socket lengthens the queue.
constexpr int kListenQueue = 1024;

}  // namespace

struct HttpFront::Impl {
    GameServer& game;
    httplib::Server http;
    int listening_socket = -1;
};

HttpFront::HttpFront(GameServer& server, int threads) : impl_(new Impl{server, {}}) {
    httplib::Server& http = impl_->http;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(std::size_t(threads)); };
    http.set_socket_options([this](socket_t socket) {
        httplib::default_socket_options(socket);
        impl_->listening_socket = socket;
    });
    http.set_tcp_nodelay(true);  // an answer leaves at once, not after the player's next packet
    http.set_keep_alive_max_count(100000);
    http.set_keep_alive_timeout(10);
    http.set_read_timeout(30);
    http.set_write_timeout(30);
    // One byte over the limit still reaches the handler, which answers with an error record.
    http.set_payload_max_length(kMaxRequestBytes + 1);
    http.Post(R"(/([A-Za-z0-9_]{1,64}))", [this](const httplib::Request& request, httplib::Response& response) {
        Response answer = impl_->game.HandleRequest(request.matches[1].str(), request.body);
        response.status = answer.status;
        response.set_content(answer.body, answer.content_type.c_str());
    });
    // httplib's own refusals (no route, a body over the limit) also get an error record; answers of the handler that
    // already carry a body stay as they are.
    http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&,
                                                                   httplib::Response& response) {
        if (!response.body.empty() || response.status >= 500) return httplib::Server::HandlerResponse::Unhandled;
        nlohmann::json record;
        if (response.status == 413)
            record = {{"errorCode", int(ErrorCode::BadRequest)}, {"message", "the request is larger than 1 MiB"}};
        else if (response.status == 404 || response.status == 405)
            record = {{"errorCode", int(ErrorCode::UnknownAction)}, {"message", "no such action"}};
        else
            record = {{"errorCode", int(ErrorCode::BadRequest)}, {"message", "the request is not well-formed HTTP"}};
        response.set_content(record.dump(), std::string(kJsonType).c_str());
        return httplib::Server::HandlerResponse::Handled;
    }));
}

HttpFront::~HttpFront() {
    Stop();
}

std::optional<int> HttpFront::Bind(const std::string& host, int port) {
    std::optional<int> bound;
    if (port == 0) {
        int any = impl_->http.bind_to_any_port(host);
        if (any > 0) bound = any;
    } else if (impl_->http.bind_to_port(host, port)) {
        bound = port;
    }
    if (bound && impl_->listening_socket >= 0) ::listen(impl_->listening_socket, kListenQueue);
    return bound;
}

bool HttpFront::Run() {
    return impl_->http.listen_after_bind();
}

void HttpFront::Stop() {
    impl_->http.stop();
}

}  // namespace server
