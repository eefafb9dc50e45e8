/*
 * Stands between the game and its transport and decides for each request whether to forward it,
 * fail it as unreachable or answer it with a made-up error. Post is the entry: without a journal
 * it goes straight to Pass, with one it writes a line before and after that call. The state and
 * error code are atomics, so they can change while the worker thread posts; the server pointer is
 * guarded by the mutex.
 */
#include "playtest/driver/ServerGate.h"

#include <fcntl.h>
#include <unistd.h>

namespace playtest {

ServerGate::~ServerGate() {
    if (journal_ >= 0) ::close(journal_);
}

void ServerGate::SetServer(std::shared_ptr<zun::net::ITransport> server) {
    std::lock_guard lock(mutex_);
    server_ = std::move(server);
}

void ServerGate::Refuse(int error_code) {
    // The code goes in before the state, so a request that finds the gate newly Refusing does not
    // pick up the previous code.
    error_code_ = error_code;
    state_ = State::Refusing;
}

bool ServerGate::OpenJournal(const std::string& file) {
    std::lock_guard lock(mutex_);
    // A journal already open is closed first, so its descriptor does not leak. If opening then
    // fails, journal_ is negative and journaling stops. Earlier content of the file is kept.
    if (journal_ >= 0) ::close(journal_);
    journal_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    return journal_ >= 0;
}

// Dumping without indentation escapes newlines inside strings, so a record takes one line. Bytes
// that are not valid UTF-8 are replaced, where the default handler would throw.
void ServerGate::Write(const nlohmann::json& line) {
    if (journal_ < 0) return;
    // One write a line: the kernel keeps it whole however the process ends afterwards.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    std::size_t done = 0;
    // A write may accept fewer bytes than offered; the rest then follows from where it stopped.
    while (done < text.size()) {
        ssize_t written = ::write(journal_, text.data() + done, text.size() - done);
        if (written <= 0) return;
        done += static_cast<std::size_t>(written);
    }
}

// Goes past both the state and the journal, so the probe leaves no trace there. No server, or no
// success within the one-second timeout, gives false.
bool ServerGate::Probe() {
    std::shared_ptr<zun::net::ITransport> server;
    {
        std::lock_guard lock(mutex_);
        server = server_;
    }
    return server && server->Post("Ping", nlohmann::json::object(), 1).status.value == 0;
}

void ServerGate::WriteMark(const std::string& text) {
    Write({{"mark", text}});
}

zun::net::Answer ServerGate::Post(const std::string& action, const nlohmann::json& fields, double timeout_seconds) {
    if (journal_ < 0) return Pass(action, fields, timeout_seconds);
    // The number ties the two lines of an exchange together. Requests posted without a journal
    // take none.
    std::int64_t number = ++exchanges_;
    nlohmann::json shown = nlohmann::json::object();
    const nlohmann::json* uid = fields.contains("uid") ? &fields["uid"] : nullptr;
    // With uid "u1", the fields {"uid":"u1","owner":"u1","n":3} are shown as {"n":3}. The request
    // itself still carries them all.
    for (const auto& [name, value] : fields.items())
        if (!uid || value != *uid) shown[name] = value;
    Write({{"n", number}, {"sent", action}, {"fields", shown}});
    zun::net::Answer answer = Pass(action, fields, timeout_seconds);
    nlohmann::json line = {{"n", number}, {"answered", action}, {"status", answer.status.value}};
    if (answer.text) line["text"] = *answer.text;
    if (answer.record) line["record"] = *answer.record;
    Write(line);
    return answer;
}

zun::net::Answer ServerGate::Pass(const std::string& action, const nlohmann::json& fields, double timeout_seconds) {
    switch (state_.load()) {
        case State::Unreachable:
            return {.status = {.value = zun::net::kStatusUnreachable, .message = "the server cannot be reached"}};
        case State::Refusing:
            // The refusal is made as a raw 400 reply, and its status and record are whatever
            // ReadAnswer makes of it.
            return zun::net::ReadAnswer(
                400, "application/json",
                nlohmann::json{{"errorCode", error_code_.load()}, {"message", "refused by the test driver"}}.dump());
        case State::Open:
            break;
    }
    // The pointer is copied under the lock and used outside it: a slow request does not hold up
    // SetServer, and the copy keeps the transport alive if it is replaced meanwhile.
    std::shared_ptr<zun::net::ITransport> server;
    {
        std::lock_guard lock(mutex_);
        server = server_;
    }
    if (!server) return {.status = {.value = zun::net::kStatusUnreachable, .message = "no server"}};
    return server->Post(action, fields, timeout_seconds);
}

}  // namespace playtest
