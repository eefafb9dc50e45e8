/*
 * Serves HTTP on one thread with epoll and leaves the game's work to a pool of threads. Bind has
 * to succeed before Run, which stays in Serve until Stop. Bytes go from Read to Take, which
 * gathers header and body and queues a Job; a worker calls HandleRequest, queues an Answer and
 * wakes the loop, where TakeAnswers hands it to Send. While it runs, the loop's thread alone
 * touches the connections, so they need no lock; the two queues share queue_mutex. A request that
 * breaks the rules is thrown as Refused, answered, and followed by the end of the connection.
 */
#include "server/HttpFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/core.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/GameServer.h"
#include "server/Protocol.h"

namespace server {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kListenQueue = 1024;
constexpr std::size_t kMaxHeaderBytes = 16 * 1024;
constexpr std::size_t kMaxChunkLineBytes = 1024;
// The buffer for one recv, on the loop thread's stack.
constexpr std::size_t kReadBytes = 64 * 1024;
constexpr std::chrono::milliseconds kLingerTime{2000};  // reading what a refused client still sends, then closing
constexpr std::size_t kMostLingerBytes = 4 * 1024 * 1024;
constexpr int kReadsPerTurn = 16;  // then the other connections have their turn; the rest is read on the next
constexpr int kWakeKey = -1;       // the epoll key of the wake-up event

// The casts matter: tolower is undefined for a negative char, which bytes above 127 are where char
// is signed.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Compares whole items of a comma-separated list: "Keep-Alive, Upgrade" has the token keep-alive,
// "closed" does not have close.
bool HasToken(std::string_view list, std::string_view token) {
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        if (EqualsIgnoringCase(Trimmed(list.substr(0, comma)), token)) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

// The action of a target `/<Action>`, or empty when the target names none.
std::string ActionOf(std::string_view target) {
    // The slash and at most 64 characters. Just letters, digits and underscores may follow the
    // slash, so "/Ping?x=1" and "/a/b" name no action.
    if (target.size() < 2 || target.size() > 65 || target.front() != '/') return {};
    for (char c : target.substr(1))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return {};
    return std::string(target.substr(1));
}

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 408:
            return "Request Timeout";
        case 413:
            return "Payload Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        default:
            return status >= 500 ? "Internal Server Error" : "Bad Request";
    }
}

// The length is in bytes and has to be exact: on a kept connection it is all that tells the client
// where this answer ends and the next begins.
std::string Serialized(const Response& response, bool keep_alive) {
    return fmt::format("HTTP/1.1 {} {}\r\nContent-Type: {}\r\nContent-Length: {}\r\nConnection: {}\r\n\r\n{}",
                       response.status, Reason(response.status), response.content_type, response.body.size(),
                       keep_alive ? "keep-alive" : "close", response.body);
}

Response ErrorAnswer(int status, ErrorCode code, std::string_view message) {
    return {status, std::string(kJsonType),
            nlohmann::json{{"errorCode", int(code)}, {"message", std::string(message)}}.dump()};
}

// The text is the key under which connections are counted, without the port, so that all
// connections of one host fall together. Another address family gives an empty text.
std::string AddressOf(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
    else if (address.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
    return text;
}

// A refusal of the front: the answer, after which the connection closes.
struct Refused {
    int status;
    ErrorCode code;
    std::string message;
};

// A request takes a connection from Idle through Header, Body, Handling and Writing and back to
// Idle. A refusal goes from Header or Body straight to Writing, and an answer that closes the
// connection leads on to Lingering.
enum class Phase {
    Idle,      // kept alive, no request begun
    Header,    // reading a request's header
    Body,      // reading its body
    Handling,  // a worker answers it; nothing more is read meanwhile
    Writing,   // sending the answer
    Lingering  // refused: what the client still sends is read and dropped until it stops or time is up
};

struct Connection {
    int socket = -1;
    // Its key in the map and in epoll. Unlike a descriptor, which the system gives out again after
    // a close, a serial is not used twice, so a late event or answer cannot reach the wrong
    // client.
    std::uint64_t serial = 0;
    std::string address;
    Phase phase = Phase::Idle;
    // When Expire ends the current phase; it is not looked at while Handling.
    Clock::time_point deadline;
    std::string input;        // read and not yet taken
    std::size_t dropped = 0;  // read and dropped while lingering
    std::size_t scanned = 0;  // of the input, searched for the header's end already: a trickle costs no rescan

    // The request being read.
    std::string action;
    bool keep_alive = true;
    bool chunked = false;
    std::size_t body_length = 0;  // declared; for a chunked body, the bytes left of the current chunk
    bool in_chunk = false;
    bool in_trailer = false;
    std::string body;

    std::string output;
    std::size_t sent = 0;
    // Set by Send; tells Write whether to linger or to go back to Idle.
    bool close_after_output = false;
};

// Holds its own strings and a serial instead of a pointer, because the loop may close the
// connection while a worker is busy with the job.
struct Job {
    std::uint64_t serial;
    std::string action;
    std::string body;
    bool keep_alive;
};

struct Answer {
    std::uint64_t serial;
    std::string bytes;
    bool keep_alive;
};

}  // namespace

struct HttpFront::Impl {
    GameServer& game;
    FrontSettings settings;
    int listening = -1;
    int poll = -1;
    int wake = -1;
    // Goes from false to true once and is not set back.
    std::atomic<bool> stopping = false;

    // This map, the counts and the next serial belong to the loop's thread and have no lock;
    // workers must not touch them.
    std::unordered_map<std::uint64_t, Connection> connections;
    std::map<std::string, int, std::less<>> per_address;
    std::uint64_t next_serial = 1;

    // Guards jobs and answers, and is held just to move entries in or out.
    std::mutex queue_mutex;
    std::condition_variable queue_ready;
    std::deque<Job> jobs;
    std::deque<Answer> answers;
    std::vector<std::thread> workers;

    // A failed epoll or eventfd call leaves a negative descriptor, for which Serve returns false.
    Impl(GameServer& game, FrontSettings settings) : game(game), settings(settings) {
        poll = epoll_create1(EPOLL_CLOEXEC);
        wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        epoll_event event{};
        event.events = EPOLLIN;
        // Widened through a signed type, -1 becomes the largest 64-bit value, far beyond any
        // serial that counts up from 1.
        event.data.u64 = std::uint64_t(std::int64_t(kWakeKey));
        epoll_ctl(poll, EPOLL_CTL_ADD, wake, &event);
    }

    // Serve must have returned by now, as it uses these descriptors; it joins its workers before
    // it does.
    ~Impl() {
        for (auto& [serial, connection] : connections) close(connection.socket);
        if (listening >= 0) close(listening);
        close(wake);
        close(poll);
    }

    // Adds one to the eventfd's counter, so several wakes before the loop reads it come as one
    // event. TakeAnswers therefore empties the whole queue.
    void Wake() {
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t written = write(wake, &one, sizeof one);
    }

    // The new mask replaces the old one, so callers name all they want to hear of. Events are
    // level-triggered: whatever is left unread is reported again at the next wait.
    void Watch(const Connection& connection, std::uint32_t events, int operation = EPOLL_CTL_MOD) {
        epoll_event event{};
        event.events = events;
        event.data.u64 = connection.serial;
        epoll_ctl(poll, operation, connection.socket, &event);
    }

    void Work() {
        while (true) {
            Job job;
            {
                std::unique_lock lock(queue_mutex);
                // The predicate covers spurious wakes and a job queued before this thread began to
                // wait.
                queue_ready.wait(lock, [this] { return stopping || !jobs.empty(); });
                // Tested before the queue, so on a stop the jobs still waiting are dropped.
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // Outside the lock, so that workers answer side by side and the loop can queue more
            // meanwhile. Serializing here too leaves just the sending to the loop.
            Response response = game.HandleRequest(job.action, job.body);
            Answer answer{job.serial, Serialized(response, job.keep_alive), job.keep_alive};
            {
                std::lock_guard lock(queue_mutex);
                answers.push_back(std::move(answer));
            }
            // After the push, so that the loop finds the answer when it wakes.
            Wake();
        }
    }

    // Accepts until nothing is waiting, since one event can stand for many clients.
    void Accept() {
        while (true) {
            sockaddr_storage address{};
            socklen_t length = sizeof address;
            int socket =
                accept4(listening, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (socket < 0) return;  // none left, or out of descriptors: those wait in the queue
            int on = 1;
            setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // an answer leaves at once
            std::string from = AddressOf(address);
            auto count = per_address.find(from);
            int open_from = count == per_address.end() ? 0 : count->second;
            // Both counts are of connections already open. With a limit of 2 per address, the
            // third from that address is turned away and leaves no trace in either map.
            if (int(connections.size()) >= settings.max_connections ||
                open_from >= settings.max_connections_per_address) {
                // Told in passing, without waiting for the client: the answer fits any empty socket buffer.
                std::string busy = Serialized(
                    {503, std::string(kTextType), "The server has too many connections open; try again later."}, false);
                [[maybe_unused]] ssize_t written = send(socket, busy.data(), busy.size(), MSG_NOSIGNAL);
                close(socket);
                continue;
            }
            // Paired with the decrement in Close. A connection registered here must end through
            // Close, or its address would stay charged for it.
            ++per_address[from];
            Connection& connection = connections[next_serial];
            connection.socket = socket;
            // The element was made under this same number; it is raised just after the copy is
            // taken.
            connection.serial = next_serial++;
            connection.address = std::move(from);
            // A client that connects and sends nothing is closed when this runs out.
            connection.deadline = Clock::now() + settings.idle_timeout;
            Watch(connection, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_ADD);
        }
    }

    // Destroys the connection, so the reference is dead on return. Functions that may get here
    // return false, and their callers must then leave the connection alone.
    void Close(Connection& connection) {
        epoll_ctl(poll, EPOLL_CTL_DEL, connection.socket, nullptr);
        close(connection.socket);
        auto count = per_address.find(connection.address);
        // The entry goes with the last connection, so the map holds just addresses that are
        // connected now.
        if (count != per_address.end() && --count->second <= 0) per_address.erase(count);
        std::uint64_t serial = connection.serial;  // a copy: the key must outlive the element that holds it
        connections.erase(serial);
    }

    // Reads what has arrived and takes what it can; returns false once the connection is closed.
    bool Read(Connection& connection) {
        char buffer[kReadBytes];
        // At most 16 reads of 64 KiB, so 1 MiB a turn. As epoll is level-triggered, the rest
        // raises a new event.
        for (int turn = 0; turn < kReadsPerTurn; ++turn) {
            ssize_t got = recv(connection.socket, buffer, sizeof buffer, 0);
            // The client has ended its side. Whatever part of a request has arrived is dropped
            // with the connection.
            if (got == 0) {
                Close(connection);
                return false;
            }
            if (got < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
                Close(connection);
                return false;
            }
            // Nothing is parsed after a refusal; the bytes are just counted, up to 4 MiB, and
            // dropped.
            if (connection.phase == Phase::Lingering) {
                connection.dropped += std::size_t(got);
                if (connection.dropped > kMostLingerBytes) {
                    Close(connection);
                    return false;
                }
                continue;
            }
            connection.input.append(buffer, std::size_t(got));
            // False means that the connection no longer exists, so not even its phase may be read.
            if (!Take(connection)) return false;
            // A request that has arrived whole stops the reading until it is answered.
            if (connection.phase == Phase::Handling || connection.phase == Phase::Writing ||
                connection.phase == Phase::Lingering)
                return true;
        }
        return true;
    }

    // Takes what the input holds of the current request; returns false once the connection is closed.
    bool Take(Connection& connection) {
        try {
            // The first byte starts the clock for the whole request. Later bytes do not renew it,
            // so sending slowly gains no time.
            if (connection.phase == Phase::Idle && !connection.input.empty()) {
                connection.phase = Phase::Header;
                connection.deadline = Clock::now() + settings.request_deadline;
            }
            // Falls through the phases in one call when enough has arrived: a small request that
            // came in one read goes from Idle to Handling here.
            if (connection.phase == Phase::Header && !TakeHeader(connection)) return true;
            if (connection.phase == Phase::Body && !TakeBody(connection)) return true;
            if (connection.phase != Phase::Body) return true;
            connection.phase = Phase::Handling;
            // Without EPOLLIN, what the client sends next stays in the socket, so a connection has
            // at most one job at a time. A hang-up is still reported.
            Watch(connection, EPOLLRDHUP);
            {
                std::lock_guard lock(queue_mutex);
                jobs.push_back({connection.serial, std::move(connection.action), std::move(connection.body),
                                connection.keep_alive});
            }
            // A moved-from string has no certain content; this makes the buffer empty for the next
            // request.
            connection.body.clear();
            queue_ready.notify_one();
            return true;
        } catch (const Refused& refused) {
            // After a fault there is no telling where the next request would begin, so the rest of
            // the input is useless and the connection is not kept.
            connection.input.clear();
            return Send(connection, Serialized(ErrorAnswer(refused.status, refused.code, refused.message), false),
                        false);
        }
    }

    // Reads the header once it is whole; false while it is not.
    bool TakeHeader(Connection& connection) {
        // The end mark may be split between two reads, so the search resumes three bytes before
        // the end of what was already seen. After 100 bytes without it, the next search starts at
        // 97.
        std::size_t end = connection.input.find("\r\n\r\n", connection.scanned);
        if (end == std::string::npos) {
            if (connection.input.size() > kMaxHeaderBytes)
                throw Refused{431, ErrorCode::BadRequest, "the request header is too large"};
            connection.scanned = connection.input.size() < 3 ? 0 : connection.input.size() - 3;
            return false;
        }
        connection.scanned = 0;
        // The test above is for a header still incomplete; this one is for a header that arrives
        // whole but too large in a single read.
        if (end > kMaxHeaderBytes) throw Refused{431, ErrorCode::BadRequest, "the request header is too large"};
        // This and the views cut from it point into the input and are dead once the header is
        // erased from it below.
        std::string_view header = std::string_view(connection.input).substr(0, end);
        std::size_t line_end = header.find("\r\n");
        std::string_view request_line = header.substr(0, line_end);
        // In "POST /Ping HTTP/1.1" the spaces are at 4 and 10, so the target is the 5 characters
        // from 5 on. A further space would end up in the target, where ActionOf refuses it.
        std::size_t first = request_line.find(' ');
        std::size_t last = request_line.rfind(' ');
        if (first == std::string_view::npos || first == last)
            throw Refused{400, ErrorCode::BadRequest, "the request is not well-formed HTTP"};
        std::string_view method = request_line.substr(0, first);
        std::string_view target = request_line.substr(first + 1, last - first - 1);
        std::string_view version = request_line.substr(last + 1);
        if (version != "HTTP/1.1" && version != "HTTP/1.0")
            throw Refused{400, ErrorCode::BadRequest, "the request is not well-formed HTTP"};

        // HTTP/1.1 keeps the connection unless told otherwise, HTTP/1.0 closes it unless asked to
        // keep it.
        bool keep_alive = version == "HTTP/1.1";
        std::optional<std::size_t> length;
        bool chunked = false;
        bool expects_continue = false;
        std::string_view rest = line_end == std::string_view::npos ? std::string_view() : header.substr(line_end + 2);
        while (!rest.empty()) {
            std::size_t next = rest.find("\r\n");
            std::string_view line = rest.substr(0, next);
            rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 2);
            std::size_t colon = line.find(':');
            // A folded line or a name with space before its colon is refused, as two readers could take it apart
            // in two ways.
            if (colon == std::string_view::npos || colon == 0 || line.front() == ' ' || line.front() == '\t' ||
                line[colon - 1] == ' ' || line[colon - 1] == '\t')
                throw Refused{400, ErrorCode::BadRequest, "the request is not well-formed HTTP"};
            std::string_view name = line.substr(0, colon);
            std::string_view value = Trimmed(line.substr(colon + 1));
            if (EqualsIgnoringCase(name, "Content-Length")) {
                std::size_t declared = 0;
                // Digits alone: a sign, or a list such as "5, 5", is refused. Fifteen digits
                // cannot overflow a 64-bit size in the sum below.
                if (value.empty() || value.size() > 15 ||
                    !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                    throw Refused{400, ErrorCode::BadRequest, "the request's length is not a number"};
                for (char c : value) declared = declared * 10 + std::size_t(c - '0');
                // The same length given twice is let through; two different ones would leave the
                // body's end open to dispute.
                if (length && *length != declared)
                    throw Refused{400, ErrorCode::BadRequest, "the request declares two lengths"};
                length = declared;
            } else if (EqualsIgnoringCase(name, "Transfer-Encoding")) {
                // Also refuses a second such header, even if it says chunked again.
                if (chunked || !EqualsIgnoringCase(value, "chunked"))
                    throw Refused{501, ErrorCode::BadRequest, "only a chunked transfer coding is understood"};
                chunked = true;
            } else if (EqualsIgnoringCase(name, "Connection")) {
                if (HasToken(value, "close")) keep_alive = false;
                // On HTTP/1.1 this cannot undo a close seen before it; on HTTP/1.0 it turns
                // keeping on.
                if (HasToken(value, "keep-alive")) keep_alive = keep_alive || version == "HTTP/1.0";
            } else if (EqualsIgnoringCase(name, "Expect")) {
                expects_continue = EqualsIgnoringCase(value, "100-continue");
            }
        }
        // Either one could mark the end of the body, and a proxy in front might choose the other
        // and see different requests in the same bytes.
        if (chunked && length)
            throw Refused{400, ErrorCode::BadRequest, "the request declares a length and a chunked body"};
        std::string action = ActionOf(target);
        // Refused from the header alone, so no body is gathered for a GET or for a target that is
        // no action's name. Whether the action exists is for the game server to say.
        if (method != "POST" || action.empty()) throw Refused{404, ErrorCode::UnknownAction, "no such action"};
        // Judged by the declared length, before any of the body is kept.
        if (length && *length > kMaxRequestBytes)
            throw Refused{413, ErrorCode::BadRequest, "the request is larger than 1 MiB"};

        // The connection is reused from request to request, so all that TakeBody relies on is set
        // anew here.
        connection.action = std::move(action);
        connection.keep_alive = keep_alive;
        connection.chunked = chunked;
        connection.body_length = length.value_or(0);
        connection.in_chunk = false;
        connection.in_trailer = false;
        connection.body.clear();
        // Drops the header with its blank line. What remains is the start of the body or, when
        // there is none, perhaps the next request.
        connection.input.erase(0, end + 4);
        connection.phase = Phase::Body;
        // Sent just when the client may be waiting for it: a body is due and none of it has come.
        // The client would otherwise hold the body back for a while.
        if (expects_continue && connection.input.empty() && (chunked || connection.body_length > 0)) {
            static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            [[maybe_unused]] ssize_t written =
                send(connection.socket, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
        }
        return true;
    }

    // Takes the body once it is whole; false while it is not. A chunked body is refused as soon as its chunks pass
    // the limit, before the rest is read.
    bool TakeBody(Connection& connection) {
        std::string& input = connection.input;
        if (!connection.chunked) {
            // With no declared length this is 0, so the body is empty and whole at once.
            if (input.size() < connection.body_length) return false;
            connection.body = input.substr(0, connection.body_length);
            // Removes this body alone; a request sent right behind it stays for the next Take.
            input.erase(0, connection.body_length);
            return true;
        }
        // Counts what has been used, and the input is erased once at the end instead of at each
        // chunk. "5\r\nhello\r\n0\r\n\r\n" moves it to 3 after the size, 10 after the data, 13
        // after the zero and 15 after the blank line, with "hello" as the body.
        std::size_t at = 0;
        while (true) {
            if (connection.in_chunk) {
                // A chunk is taken when its data and the line end behind it are all there. The
                // size was held to the request limit when it was read, so adding 2 cannot
                // overflow.
                if (input.size() - at < connection.body_length + 2) break;
                if (input.compare(at + connection.body_length, 2, "\r\n") != 0)
                    throw Refused{400, ErrorCode::BadRequest, "a chunk of the request is not well-formed"};
                connection.body.append(input, at, connection.body_length);
                at += connection.body_length + 2;
                connection.in_chunk = false;
                continue;
            }
            std::size_t line_end = input.find("\r\n", at);
            if (line_end == std::string::npos) {
                if (input.size() - at > kMaxChunkLineBytes)
                    throw Refused{400, ErrorCode::BadRequest, "a chunk of the request is not well-formed"};
                break;
            }
            std::string_view line = std::string_view(input).substr(at, line_end - at);
            at = line_end + 2;
            // Lines after the zero chunk are header fields again; they are read and dropped until
            // the blank line that ends the request.
            if (connection.in_trailer) {
                if (line.empty()) {
                    input.erase(0, at);
                    return true;
                }
                if (connection.body.size() + line.size() > kMaxRequestBytes)
                    throw Refused{413, ErrorCode::BadRequest, "the request is larger than 1 MiB"};
                continue;
            }
            // Whatever follows a semicolon is an extension and is ignored: "1A;x=y" is a chunk of
            // 26 bytes.
            std::string_view digits = Trimmed(line.substr(0, line.find(';')));
            std::size_t size = 0;
            auto [parsed_end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size, 16);
            // At most 8 hexadecimal digits, so the sum with the body's size below cannot wrap on a
            // 64-bit size. "0x1A" is refused, as the number ends at the x.
            if (digits.empty() || digits.size() > 8 || error != std::errc() ||
                parsed_end != digits.data() + digits.size())
                throw Refused{400, ErrorCode::BadRequest, "a chunk of the request is not well-formed"};
            if (connection.body.size() + size > kMaxRequestBytes)
                throw Refused{413, ErrorCode::BadRequest, "the request is larger than 1 MiB"};
            if (size == 0) {
                connection.in_trailer = true;
            } else {
                connection.body_length = size;
                connection.in_chunk = true;
            }
        }
        // An unfinished line or chunk stays in the input, and in_chunk, in_trailer and body_length
        // tell the next call where to go on.
        input.erase(0, at);
        return false;
    }

    // Starts sending bytes; returns false once the connection is closed.
    bool Send(Connection& connection, std::string bytes, bool keep_alive) {
        connection.output = std::move(bytes);
        connection.sent = 0;
        // Lets Write decide, possibly several events later, what follows the last byte.
        connection.close_after_output = !keep_alive;
        connection.phase = Phase::Writing;
        // One deadline for the whole answer; partial progress does not extend it.
        connection.deadline = Clock::now() + settings.write_timeout;
        return Write(connection);
    }

    // Sends until the socket is full or all is out, and picks up at sent when the loop calls it
    // again.
    bool Write(Connection& connection) {
        while (connection.sent < connection.output.size()) {
            // MSG_NOSIGNAL makes a lost client an error code; otherwise SIGPIPE would by default
            // end the process.
            ssize_t put = send(connection.socket, connection.output.data() + connection.sent,
                               connection.output.size() - connection.sent, MSG_NOSIGNAL);
            if (put < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    // Asks for EPOLLOUT just while the socket is full, since a socket with room
                    // would otherwise raise it at every wait.
                    Watch(connection, EPOLLOUT);
                    return true;
                }
                Close(connection);
                return false;
            }
            connection.sent += std::size_t(put);
        }
        connection.output.clear();
        if (connection.close_after_output) {
            // Closing at once with unread input would reset the connection, and the client could lose the answer:
            // the rest of what it sends is read and dropped for a while first.
            shutdown(connection.socket, SHUT_WR);
            // From here the connection ends when the client closes, when it has sent too much, or
            // when the linger time is over.
            connection.phase = Phase::Lingering;
            connection.input.clear();
            connection.dropped = 0;
            connection.deadline = Clock::now() + kLingerTime;
            Watch(connection, EPOLLIN | EPOLLRDHUP);
            return true;
        }
        connection.phase = Phase::Idle;
        connection.deadline = Clock::now() + settings.idle_timeout;
        // Comes before Take, which narrows the mask again if a whole request is already waiting.
        // The other order would turn reading back on in the middle of Handling.
        Watch(connection, EPOLLIN | EPOLLRDHUP);
        // A request sent right behind the last one may wait in the input already.
        if (!Take(connection)) return false;
        return true;
    }

    void TakeAnswers() {
        // Swapped out under the lock and sent without it, so that workers need not wait for the
        // sockets.
        std::deque<Answer> ready;
        {
            std::lock_guard lock(queue_mutex);
            ready.swap(answers);
        }
        for (Answer& answer : ready) {
            auto found = connections.find(answer.serial);
            if (found == connections.end()) continue;  // the client went away meanwhile
            Send(found->second, std::move(answer.bytes), answer.keep_alive);
        }
    }

    // Gathers the serials first, because Close and Send can erase from the map that the loop walks
    // through.
    void Expire() {
        Clock::time_point now = Clock::now();
        std::vector<std::uint64_t> expired;
        // A connection in Handling is left alone: the wait is the server's doing, and its deadline
        // still dates from the request's arrival.
        for (auto& [serial, connection] : connections)
            if (connection.phase != Phase::Handling && connection.deadline <= now) expired.push_back(serial);
        for (std::uint64_t serial : expired) {
            // Handling one serial can close that connection alone, so the others on the list are
            // still there.
            Connection& connection = connections.at(serial);
            if (connection.phase == Phase::Header || connection.phase == Phase::Body) {
                // The whole request had its time: the client is told, and the connection closes.
                connection.input.clear();
                Send(connection,
                     Serialized(ErrorAnswer(408, ErrorCode::BadRequest, "the request took too long to arrive"), false),
                     false);
            } else {
                // Idle, Writing and Lingering end without a word: there is no request to answer,
                // or the client is not taking the answer.
                Close(connection);
            }
        }
    }

    bool Serve() {
        // Also false when no Bind has succeeded.
        if (listening < 0 || poll < 0 || wake < 0) return false;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = 0;  // serials start at 1
        epoll_ctl(poll, EPOLL_CTL_ADD, listening, &event);
        // At least one worker, even with a setting of 0 or less, as otherwise no request would be
        // answered.
        for (int i = 0; i < std::max(1, settings.workers); ++i) workers.emplace_back([this] { Work(); });

        std::vector<epoll_event> events(256);
        Clock::time_point last_sweep = Clock::now();
        while (!stopping) {
            // Waits 100 ms at most, so that deadlines are looked at even when nothing arrives.
            int ready = epoll_wait(poll, events.data(), int(events.size()), 100);
            for (int i = 0; i < ready && !stopping; ++i) {
                std::uint64_t key = events[std::size_t(i)].data.u64;
                std::uint32_t flags = events[std::size_t(i)].events;
                if (key == 0) {
                    Accept();
                } else if (key == std::uint64_t(std::int64_t(kWakeKey))) {
                    std::uint64_t count = 0;
                    // The counter is cleared before the answers are taken. An answer queued after
                    // the swap then raises a new event; in the other order its wake could be wiped
                    // out and the answer left lying.
                    [[maybe_unused]] ssize_t got = read(wake, &count, sizeof count);
                    TakeAnswers();
                } else {
                    // An event earlier in the same batch may have led to this connection's end, so
                    // it is looked up rather than assumed.
                    auto found = connections.find(key);
                    if (found == connections.end()) continue;
                    Connection& connection = found->second;
                    if (flags & EPOLLERR) {
                        Close(connection);
                    } else if (connection.phase == Phase::Writing) {
                        // A hang-up counts too: the next send then fails, and Write closes the
                        // connection.
                        if (flags & (EPOLLOUT | EPOLLHUP)) Write(connection);
                    } else if (connection.phase == Phase::Handling) {
                        // The client hung up: its answer is dropped when it comes.
                        if (flags & (EPOLLHUP | EPOLLRDHUP)) Close(connection);
                    } else if (flags & (EPOLLIN | EPOLLHUP | EPOLLRDHUP)) {
                        // Hang-ups go through here as well, and recv finds the end of the stream
                        // or the error. Bytes that came before it are still read first.
                        Read(connection);
                    }
                }
            }
            // Measured by the clock, so a busy loop that never waits its 100 ms sweeps too, yet
            // does not walk all connections at every wake.
            if (Clock::now() - last_sweep >= std::chrono::milliseconds(100)) {
                Expire();
                last_sweep = Clock::now();
            }
        }
        {
            // Taking the lock also makes sure that no worker is between testing stopping and
            // falling asleep, where it would miss the notification below.
            std::lock_guard lock(queue_mutex);
            jobs.clear();
        }
        queue_ready.notify_all();
        // Waits for requests already in a worker's hands to finish; their answers are no longer
        // sent.
        for (std::thread& worker : workers) worker.join();
        workers.clear();
        return true;
    }
};

HttpFront::HttpFront(GameServer& server, FrontSettings settings) : impl_(new Impl(server, settings)) {}

HttpFront::~HttpFront() {
    Stop();
}

// Gives the port that is really bound, or nothing when the host does not resolve or none of its
// addresses can be listened on. Clients can queue from here on, but are accepted once Run is
// called.
std::optional<int> HttpFront::Bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // With an empty host, passed as null below, AI_PASSIVE gives the wildcard address, which means
    // all interfaces.
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found) != 0) return std::nullopt;
    // The first address that works is kept and the rest are not tried, so a name with several
    // addresses is served on one.
    for (addrinfo* address = found; address; address = address->ai_next) {
        int socket =
            ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol);
        if (socket < 0) continue;
        int on = 1;
        // Lets a restarted server take its port again while connections of the last run are still
        // in TIME_WAIT.
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(socket, address->ai_addr, address->ai_addrlen) == 0 && ::listen(socket, kListenQueue) == 0) {
            sockaddr_storage bound{};
            socklen_t length = sizeof bound;
            // Asked of the system because port 0 means any free port, and the caller needs to
            // learn which.
            getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &length);
            int bound_port = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6&>(bound).sin6_port)
                                                         : ntohs(reinterpret_cast<sockaddr_in&>(bound).sin_port);
            freeaddrinfo(found);
            // A second Bind replaces the first listener, but only after the new one is listening.
            // It belongs before Run, as Serve registers the socket with epoll once.
            if (impl_->listening >= 0) close(impl_->listening);
            impl_->listening = socket;
            return bound_port;
        }
        close(socket);
    }
    freeaddrinfo(found);
    return std::nullopt;
}

// Blocks the calling thread, which becomes the loop's thread.
bool HttpFront::Run() {
    return impl_->Serve();
}

// May be called from another thread than the loop's: it touches just the atomic, the condition
// variable and the eventfd. The flag is set before the wake, so that the loop sees it on waking.
// As it stays set, a later Run stops at once.
void HttpFront::Stop() {
    impl_->stopping = true;
    impl_->queue_ready.notify_all();
    impl_->Wake();
}

}  // namespace server
