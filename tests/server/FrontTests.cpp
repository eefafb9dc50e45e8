// The HTTP front under clients that send too much or too slowly: each is refused or waited for on its own, and the
// other players are still answered at once.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

#include "server/Identity.h"
#include "server/ServerClients.h"

namespace server::testing {
namespace {

// A server on a loopback port, with the front's settings that a test asks for.
class Served {
public:
    // The members are built in the order of their declaration, not of this list: the folder has to
    // exist before the game opens its database in it, and the game before the front that refers to
    // it.
    explicit Served(FrontSettings settings = {})
        : game_({.database = folder_.Path() / "server.db", .data_folder = MakeFixtureData(folder_.Path())}),
          front_(game_, settings) {
        // Bound before the thread starts, so Port() is right as soon as the object exists. If Bind
        // gives no port, value() throws while there is no thread to join yet.
        port_ = front_.Bind("127.0.0.1", 0).value();
        serving_ = std::thread([this] { front_.Run(); });
    }
    ~Served() {
        // Stop has to come before the join, which waits for Run to return. Both happen before any
        // member is destroyed, so the thread does not use a front or game that is gone.
        front_.Stop();
        serving_.join();
    }
    int Port() const { return port_; }
    GameServer& Game() { return game_; }

private:
    TempFolder folder_;
    GameServer game_;
    HttpFront front_;
    int port_ = 0;
    std::thread serving_;
};

// A connected loopback socket, closed with the object.
class Socket {
public:
    // A failed connect does not throw; it leaves connected_ false for the test to look at.
    explicit Socket(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(std::uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Socket() { close(fd_); }
    // A copy would close the same descriptor a second time, perhaps after the system has given its
    // number to another socket.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool Connected() const { return connected_; }
    bool Send(std::string_view bytes) {
        // True only if every byte was taken. MSG_NOSIGNAL turns a write to a closed connection
        // into a false result, where SIGPIPE would end the whole test program.
        return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }
    // What arrives within the time, up to the server's close.
    std::string Receive(std::chrono::milliseconds within) {
        std::string got;
        // One deadline for all the reads together: each turn waits only for the time that is left,
        // so an answer that trickles in cannot stretch the call.
        auto deadline = std::chrono::steady_clock::now() + within;
        while (true) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // Also keeps a negative time from poll, which would take it as leave to wait without
            // end.
            if (left.count() <= 0) break;
            pollfd waiting{fd_, POLLIN, 0};
            if (poll(&waiting, 1, int(left.count())) <= 0) break;
            char buffer[4096];
            ssize_t size = recv(fd_, buffer, sizeof buffer, 0);
            if (size <= 0) break;
            got.append(buffer, std::size_t(size));
        }
        return got;
    }
    // Whether an answer has begun to arrive, without waiting.
    bool Answered() {
        char byte = 0;
        // MSG_PEEK leaves the byte in place, so a later Receive still gets the whole answer. A
        // close without an answer gives 0 and counts as no answer.
        return recv(fd_, &byte, 1, MSG_DONTWAIT | MSG_PEEK) > 0;
    }

private:
    int fd_;
    bool connected_ = false;
};

// Each line in extra has to bring its own line end, as in "Connection: close\r\n", because the
// blank line that ends the header follows it directly.
std::string Request(const std::string& action, const std::string& body, const std::string& extra = {}) {
    return fmt::format("POST /{} HTTP/1.1\r\nHost: x\r\nContent-Length: {}\r\n{}\r\n{}", action, body.size(), extra,
                       body);
}

std::string PingBody() {
    return nlohmann::json{{"version", std::string(kServedVersion)}}.dump();
}

// Takes the whole answer, header included. -1 covers an answer without a blank line, a body that
// is no JSON object and a record without an errorCode.
int ErrorCodeOf(const std::string& answer) {
    std::size_t body = answer.find("\r\n\r\n");
    if (body == std::string::npos) return -1;
    nlohmann::json record = nlohmann::json::parse(answer.substr(body + 4), nullptr, false);
    return record.is_object() ? record.value("errorCode", -1) : -1;
}

// Three requests go out in one write: one in chunks, two with a length. To answer the second, the
// front has to find exactly where the chunked body of the first ends.
TEST(FrontTest, ChunkedAndPipelinedRequestsAreAnswered) {
    Served served;
    Socket client(served.Port());
    std::string body = PingBody();
    // The body is cut after 5 bytes, and each chunk's size is written in hexadecimal, as HTTP
    // asks; the chunk of size 0 ends the body.
    std::string chunked = "POST /Ping HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
    chunked +=
        fmt::format("{:x}\r\n{}\r\n{:x}\r\n{}\r\n0\r\n\r\n", 5, body.substr(0, 5), body.size() - 5, body.substr(5));
    // Only the last request asks for a close, so the connection has to stay open through the first
    // two, and Receive then ends without using up its 5 seconds.
    ASSERT_TRUE(client.Send(chunked + Request("Ping", body) + Request("Ping", body, "Connection: close\r\n")));
    std::string answers = client.Receive(std::chrono::seconds(5));
    std::size_t count = 0;
    for (std::size_t at = answers.find("HTTP/1.1 200 OK"); at != std::string::npos;
         at = answers.find("HTTP/1.1 200 OK", at + 1))
        ++count;
    EXPECT_EQ(count, 3u) << answers;
    EXPECT_TRUE(answers.ends_with("\r\n\r\nOK")) << answers;
}

TEST(FrontTest, RequestsThatTwoReadersCouldTakeApartDifferentlyAreRefused) {
    Served served;
    std::string body = PingBody();
    struct Case {
        const char* name;
        std::string request;
        const char* status;
    };
    // In the rows that are not built by fmt::format, {} is simply a body of two bytes. The last
    // row declares 1048577 bytes, one more than 1 MiB, and sends none of them: the declared length
    // alone brings the 413.
    const Case cases[] = {
        {"a length and a chunked body",
         fmt::format("POST /Ping HTTP/1.1\r\nContent-Length: {}\r\nTransfer-Encoding: chunked\r\n\r\n{}", body.size(),
                     body),
         "HTTP/1.1 400"},
        {"two lengths",
         fmt::format("POST /Ping HTTP/1.1\r\nContent-Length: {}\r\nContent-Length: 2\r\n\r\n{}", body.size(), body),
         "HTTP/1.1 400"},
        {"a length that is no number", "POST /Ping HTTP/1.1\r\nContent-Length: +5\r\n\r\n{}", "HTTP/1.1 400"},
        {"a coding other than chunked", "POST /Ping HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", "HTTP/1.1 501"},
        {"a chunk size that is no number",
         "POST /Ping HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n-5\r\nhello\r\n0\r\n\r\n", "HTTP/1.1 400"},
        {"a chunk without its line end", "POST /Ping HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}XX0\r\n\r\n",
         "HTTP/1.1 400"},
        {"a folded header line", "POST /Ping HTTP/1.1\r\nHost: x\r\n Content-Length: 2\r\n\r\n{}", "HTTP/1.1 400"},
        {"another protocol", "POST /Ping HTTP/2.0\r\nContent-Length: 2\r\n\r\n{}", "HTTP/1.1 400"},
        {"a header without end", "POST /Ping HTTP/1.1\r\nX: " + std::string(20000, 'a'), "HTTP/1.1 431"},
        {"a declared body over the limit", "POST /Ping HTTP/1.1\r\nContent-Length: 1048577\r\n\r\n", "HTTP/1.1 413"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A connection for each case, since every one of these refusals also closes it.
        Socket client(served.Port());
        ASSERT_TRUE(client.Send(c.request));
        std::string answer = client.Receive(std::chrono::seconds(5));
        EXPECT_TRUE(answer.starts_with(c.status)) << answer;
        EXPECT_EQ(ErrorCodeOf(answer), int(ErrorCode::BadRequest)) << answer;
        // After such a request nobody can say where the next one would begin, so the connection
        // must not be used again.
        EXPECT_NE(answer.find("Connection: close"), std::string::npos);
    }
}

TEST(FrontTest, ChunkedBodyOverTheLimitIsRefusedWhileItIsRead) {
    Served served;
    std::string uid = NewUid();
    std::string save =
        nlohmann::json{
            {"version", std::string(kServedVersion)}, {"uid", uid}, {"base_model", Encoded(MarkedBase("kept"))}}
            .dump();
    // Saved directly through the game, past the front, so that the last check has a known base to
    // compare with.
    ASSERT_EQ(served.Game().HandleRequest("SaveBaseState", save).status, 200);

    Socket client(served.Port());
    ASSERT_TRUE(client.Send("POST /SaveBaseState HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"));
    // A chunked body declares no total length, so the front can notice the excess only by counting
    // as the chunks arrive. Each is 65536 bytes, written as 10000 in hexadecimal.
    std::string chunk = fmt::format("{:x}\r\n{}\r\n", 64 * 1024, std::string(64 * 1024, 'A'));
    // Far more than the limit could be sent; the answer comes after little more than the limit and what the
    // sockets' buffers hold.
    constexpr std::size_t kMostSent = 256u * 1024 * 1024;
    std::size_t sent = 0;
    while (sent < kMostSent && !client.Answered() && client.Send(chunk)) sent += chunk.size();
    // A quarter of what the loop would send at most. A front that read the body to its end before
    // refusing would go past this.
    EXPECT_LT(sent, 64u * 1024 * 1024);
    std::string answer = client.Receive(std::chrono::seconds(5));
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 413")) << answer.substr(0, 200);
    EXPECT_EQ(ErrorCodeOf(answer), int(ErrorCode::BadRequest));

    std::string read = nlohmann::json{{"version", std::string(kServedVersion)}, {"uid", uid}}.dump();
    EXPECT_EQ(served.Game().HandleRequest("GetPlayerHomeBase", read).body, MarkedBase("kept"));
}

TEST(FrontTest, SlowClientsCostOnlyThemselves) {
    FrontSettings settings;
    settings.max_connections_per_address = 400;  // every client of the test comes from the loopback address
    // Long enough that the slow clients are not cut off for lateness: their header of 50 bytes
    // takes about 2.5 seconds at one byte every 50 milliseconds, and it never comes to the blank
    // line that would end it.
    settings.request_deadline = std::chrono::seconds(60);
    Served served(settings);

    // 200 clients that send a header one byte at a time.
    std::vector<std::unique_ptr<Socket>> slow;
    for (int i = 0; i < 200; ++i) slow.push_back(std::make_unique<Socket>(served.Port()));
    std::string header = "POST /Ping HTTP/1.1\r\nHost: x\r\nContent-Length: 40\r\n";
    // Written by the test's thread and read by the trickling one, hence atomic.
    std::atomic<bool> done = false;
    std::thread trickle([&] {
        for (std::size_t at = 0; !done && at < header.size(); ++at) {
            for (auto& socket : slow) socket->Send(header.substr(at, 1));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });

    std::shared_ptr<zun::net::ITransport> transport = zun::net::MakeHttpTransport("127.0.0.1", served.Port());
    zun::net::WebClient client(transport, 10);
    std::string uid = NewUid();
    std::chrono::steady_clock::duration slowest{};
    for (int i = 0; i < 20; ++i) {
        auto start = std::chrono::steady_clock::now();
        std::optional<zun::net::Answer> answer;
        client.Send("GetPlayerAttributes", {{"version", std::string(kServedVersion)}, {"uid", uid}},
                    [&answer](const zun::net::Answer& given) { answer = given; });
        // The answer comes through the callback, so the loop keeps polling until it is set. After
        // 10 seconds it gives up, and the assertion below names the request.
        while (!answer && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            client.Poll();
        }
        ASSERT_TRUE(answer && answer->text) << "request " << i;
        // The slowest request is kept and not the average, in which a single stalled one could
        // vanish among 20.
        slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    done = true;
    trickle.join();
    EXPECT_LT(slowest, std::chrono::seconds(2));
    for (auto& socket : slow) EXPECT_TRUE(socket->Connected());
}

// Four unfinished requests take all the places of the address; a fifth connection is refused, the
// four run out of time, and once they are gone a new one is served.
TEST(FrontTest, AnAddressKeepsFewConnectionsAndARequestHasOneDeadline) {
    FrontSettings settings;
    settings.max_connections_per_address = 4;
    settings.request_deadline = std::chrono::milliseconds(600);
    Served served(settings);

    std::vector<std::unique_ptr<Socket>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<Socket>(served.Port()));
        ASSERT_TRUE(held.back()->Send("POST /Ping HTTP/1.1\r\n"));
    }
    {
        Socket over(served.Port());
        // Nothing is sent on this connection: the 503 has to come for the connection itself, not
        // for a request.
        std::string refused = over.Receive(std::chrono::seconds(2));
        EXPECT_TRUE(refused.starts_with("HTTP/1.1 503")) << refused;
    }
    // Still sending, but too slowly: the request's time runs out however it trickles.
    auto start = std::chrono::steady_clock::now();
    // Goes on for twice the 600 milliseconds of the deadline, with a byte every 100. A limit on
    // silence alone would be renewed by each byte and never run out. The result of Send is
    // ignored, since the server may close in between.
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1200)) {
        for (auto& socket : held) socket->Send("X");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (auto& socket : held) {
        std::string late = socket->Receive(std::chrono::seconds(2));
        EXPECT_NE(late.find("HTTP/1.1 408"), std::string::npos) << late;
    }
    held.clear();
    // Gives the front time to notice the closed connections and free their places; a connection
    // made at once could still be counted as a fifth.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Socket after(served.Port());
    ASSERT_TRUE(after.Send(Request("Ping", PingBody(), "Connection: close\r\n")));
    EXPECT_TRUE(after.Receive(std::chrono::seconds(5)).ends_with("\r\n\r\nOK"));
}

}  // namespace
}  // namespace server::testing
