#include "playtest/driver/ServerGate.h"

namespace playtest {

void ServerGate::SetServer(std::shared_ptr<zun::net::ITransport> server) {
    std::lock_guard lock(mutex_);
    server_ = std::move(server);
}

void ServerGate::Refuse(int error_code) {
    error_code_ = error_code;
    state_ = State::Refusing;
}

zun::net::Answer ServerGate::Post(const std::string& action, const nlohmann::json& fields, double timeout_seconds) {
    switch (state_.load()) {
        case State::Unreachable:
            return {.status = {.value = zun::net::kStatusUnreachable, .message = "the server cannot be reached"}};
        case State::Refusing:
            return zun::net::ReadAnswer(
                400, "application/json",
                nlohmann::json{{"errorCode", error_code_.load()}, {"message", "refused by the test driver"}}.dump());
        case State::Open:
            break;
    }
    std::shared_ptr<zun::net::ITransport> server;
    {
        std::lock_guard lock(mutex_);
        server = server_;
    }
    if (!server) return {.status = {.value = zun::net::kStatusUnreachable, .message = "no server"}};
    return server->Post(action, fields, timeout_seconds);
}

}  // namespace playtest
