/*
 * Queues requests from the game, posts them one at a time on a worker thread and keeps the answers
 * until Poll runs their callbacks. A request goes from queue_ through the transport, and its
 * answer goes to answered_. mutex_ guards both queues and the two flags, but is released while the
 * transport runs, so that Send and Poll do not wait for the network.
 */
#include "zun/net/WebClient.h"

#include <fmt/core.h>
#include <chrono>
#include <cstdio>

namespace zun::net {

Answer ReadAnswer(int http_status, std::string_view content_type, std::string body) {
    Answer answer;
    // These codes are settled before the body is looked at: a 503 with a JSON body is still a bare
    // status, while a 404 with a JSON object goes on and becomes a record.
    if (http_status >= 500 || http_status < 200 || (http_status >= 300 && http_status < 400)) {
        answer.status = {http_status, fmt::format("the server answered with HTTP status {}", http_status)};
        return answer;
    }
    if (content_type.starts_with("application/json")) {
        // With exceptions off, malformed text gives a discarded value, which is not an object, so
        // it ends as kStatusBadAnswer just as a JSON array does.
        nlohmann::json record = nlohmann::json::parse(body, nullptr, false);
        if (record.is_object()) {
            answer.record = std::move(record);
            return answer;
        }
        answer.status = {kStatusBadAnswer, "the server's answer is not a JSON object"};
        return answer;
    }
    if (http_status >= 400) {
        answer.status = {http_status, fmt::format("the server refused the request with HTTP status {}", http_status)};
        return answer;
    }
    answer.text = std::move(body);
    return answer;
}

// The worker starts inside the constructor. worker_ is the last member declared, so the mutex,
// conditions and queues it uses already exist.
WebClient::WebClient(std::shared_ptr<ITransport> transport, double timeout_seconds)
    : transport_(std::move(transport)), timeout_seconds_(timeout_seconds), worker_([this] { Work(); }) {}

WebClient::~WebClient() {
    // Flush comes before stopping_ is set, because the worker leaves its loop on that flag even
    // with requests queued. A Post already running is not interrupted: join waits for it to
    // return.
    Flush(kExitFlushSeconds);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void WebClient::Send(std::string action, std::map<std::string, std::string> fields,
                     std::function<void(const Answer&)> on_answer) {
    nlohmann::json object = nlohmann::json::object();
    for (auto& [name, value] : fields) object[name] = std::move(value);
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(action), std::move(object), std::move(on_answer)});
    }
    wake_.notify_one();
}

void WebClient::Poll() {
    std::deque<Delivery> ready;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole batch lets callbacks run without the lock, so one may call Send.
        // Answers that arrive meanwhile wait for the next Poll.
        ready.swap(answered_);
    }
    for (Delivery& delivery : ready) {
        if (!delivery.on_answer) continue;
        // Each answer is its own callback: one that throws must not cost the others theirs.
        try {
            delivery.on_answer(delivery.answer);
        } catch (const std::exception& fault) {
            fmt::print(stderr, "A server answer's callback failed: {}\n", fault.what());
        }
    }
}

void WebClient::Flush(double max_seconds) {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, since the worker removes a request before posting it.
    // Callbacks are not run here; their answers stay in answered_ for Poll.
    drained_.wait_for(lock, std::chrono::duration<double>(max_seconds),
                      [this] { return queue_.empty() && !in_flight_; });
}

std::size_t WebClient::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + (in_flight_ ? 1 : 0);
}

void WebClient::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) break;
        Request request = std::move(queue_.front());
        queue_.pop_front();
        // Set under the same lock as the pop, so Pending never misses the request between the two.
        in_flight_ = true;
        lock.unlock();

        Answer answer;
        // For example "save_2" passes, while "save game" fails for its space.
        bool sendable = !request.action.empty() && request.action.size() <= 64 &&
                        request.action.find_first_not_of(
                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
        if (!sendable) {
            answer.status = {kStatusBadAction, "the action's name is not one that can be sent"};
        } else {
            try {
                answer = transport_->Post(request.action, request.fields, timeout_seconds_);
            } catch (const std::exception& fault) {
                answer = {};
                answer.status = {kStatusUnreachable, fault.what()};
            }
        }

        lock.lock();
        answered_.push_back({std::move(request.on_answer), std::move(answer)});
        in_flight_ = false;
        if (queue_.empty()) drained_.notify_all();
    }
    // What is still queued is never sent; its callbacks die with the client.
    queue_.clear();
    drained_.notify_all();
}

}  // namespace zun::net
