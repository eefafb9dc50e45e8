// The web client's promises to the frame loop: answers only from Poll, in the order sent, one request at a time;
// what is queued leaves before the client goes; a time-out and an unreachable server are statuses, never waits.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "zun/net/WebClient.h"

namespace zun::net {
namespace {

// Answers each request with its "n" field as text, after a pause, and records how many requests it held at once.
class RecordingTransport : public ITransport {
public:
    explicit RecordingTransport(std::chrono::milliseconds pause = {}) : pause_(pause) {}

    Answer Post(const std::string& action, const nlohmann::json& fields, double) override {
        // The count includes this call: a second Post that enters during another's pause gets 2,
        // which would fail the test that expects a maximum of 1.
        int now = ++inside_;
        most_inside_ = std::max(most_inside_.load(), now);
        // The pause is taken outside the lock, so that overlapping calls can really overlap and be
        // counted.
        std::this_thread::sleep_for(pause_);
        {
            std::lock_guard lock(mutex_);
            seen_.push_back(action + ":" + fields.value("n", ""));
        }
        --inside_;
        Answer answer;
        // The "n" field must be a string when present, since value() with a string default throws
        // on a number. That is why the tests send std::to_string(n).
        answer.text = fields.value("n", "");
        return answer;
    }

    // Returns a copy made under the lock, so the caller can read it while Post may still be adding
    // entries.
    std::vector<std::string> Seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    int MostInside() const { return most_inside_; }

private:
    std::chrono::milliseconds pause_;
    std::atomic<int> inside_ = 0;
    std::atomic<int> most_inside_ = 0;
    std::mutex mutex_;
    std::vector<std::string> seen_;
};

// Returns when done() holds or after ten seconds, without saying which, so callers must check the
// result themselves. Callbacks run inside Poll on the test's own thread, which is why they can
// write to plain local variables.
void PollUntil(WebClient& client, const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(WebClientTest, AnswersComeFromPollInTheOrderSentOneRequestAtATime) {
    auto transport = std::make_shared<RecordingTransport>(std::chrono::milliseconds(2));
    WebClient client(transport);
    std::vector<std::string> answered;
    for (int n = 0; n < 20; ++n) {
        client.Send("Save", {{"n", std::to_string(n)}},
                    [&answered](const Answer& answer) { answered.push_back(answer.text.value_or("?")); });
        EXPECT_TRUE(answered.empty()) << "an answer ran inside Send";
    }
    // Twenty requests at 2 ms each need about 40 ms, so by now there has been time for answers to
    // be ready. They must still wait for Poll.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(answered.empty()) << "an answer ran without Poll";
    PollUntil(client, [&answered] { return answered.size() == 20; });
    // An assertion that stops the test, as the loop below would otherwise index past the end of a
    // short list.
    ASSERT_EQ(answered.size(), 20u);
    for (int n = 0; n < 20; ++n) EXPECT_EQ(answered[std::size_t(n)], std::to_string(n));
    EXPECT_EQ(transport->MostInside(), 1);
}

TEST(WebClientTest, QueuedRequestsLeaveBeforeTheClientIsGone) {
    auto transport = std::make_shared<RecordingTransport>(std::chrono::milliseconds(5));
    {
        // The inner scope destroys the client before the list is read. Ten pauses of 5 ms take far
        // longer than ten calls to Send, so most requests are still queued at that moment. Nobody
        // polls here, and the callbacks are null, so only the sending is tested.
        WebClient client(transport);
        for (int n = 0; n < 10; ++n) client.Send("Save", {{"n", std::to_string(n)}}, nullptr);
    }
    std::vector<std::string> seen = transport->Seen();
    ASSERT_EQ(seen.size(), 10u);
    EXPECT_EQ(seen.front(), "Save:0");
    EXPECT_EQ(seen.back(), "Save:9");
}

TEST(WebClientTest, AThrowingCallbackCostsTheOthersNothing) {
    WebClient client(std::make_shared<RecordingTransport>());
    int later = 0;
    // The exception must not come out of Poll: PollUntil does not catch it, so it would end the
    // test before the second callback is counted.
    client.Send("A", {}, [](const Answer&) { throw std::runtime_error("a fault of the caller"); });
    client.Send("B", {}, [&later](const Answer&) { ++later; });
    PollUntil(client, [&later] { return later == 1; });
    EXPECT_EQ(later, 1);
}

TEST(WebClientTest, AnswersAreSortedByTheirForm) {
    // The last three fields are the expected result. A row with status_value 0 expects either a
    // record or a text, and a row with any other value expects neither.
    struct Case {
        int status;
        const char* type;
        const char* body;
        int status_value;
        bool record;
        bool text;
    };
    // The status code is weighed before the body: an error object sent with 400 is a record with
    // status 0, but the same kind of object sent with 503 is only the status 503. The array is
    // valid JSON yet no record, so it gives kStatusBadAnswer.
    const Case cases[] = {
        {200, "application/json", R"({"uid":"x"})", 0, true, false},
        {400, "application/json", R"({"errorCode":1,"message":"m"})", 0, true, false},
        {200, "text/plain; charset=utf-8", "1_250", 0, false, true},
        {200, "text/plain", R"({"errorCode":3})", 0, false,
         true},  // a text is a text, even one that reads like a record
        {200, "application/json", "[1,2]", kStatusBadAnswer, false, false},
        {500, "text/plain", "fault", 500, false, false},
        {503, "application/json", R"({"errorCode":1})", 503, false, false},
        {404, "text/html", "not here", 404, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} {} {}", c.status, c.type, c.body));
        Answer answer = ReadAnswer(c.status, c.type, c.body);
        EXPECT_EQ(answer.status.value, c.status_value);
        EXPECT_EQ(answer.record.has_value(), c.record);
        EXPECT_EQ(answer.text.has_value(), c.text);
    }
}

// A loopback port that accepts connections and never answers.
class SilentListener {
public:
    // The address starts zeroed, so the port is 0 and the system picks a free one at bind;
    // getsockname then reads back which. accept is never called: the system completes connections
    // up to the backlog by itself, so a client connects and then waits for an answer.
    SilentListener() {
        socket_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(socket_, 8);
        socklen_t size = sizeof address;
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~SilentListener() { close(socket_); }
    int Port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

TEST(WebClientTest, SilentOrMissingServerGivesAStatusInTime) {
    SilentListener silent;
    int free_port = 0;
    {
        // The system has just handed out this port, and the end of the scope closes it, which
        // leaves a number where a connection should be refused.
        SilentListener closed;  // a port that nobody listens on once this closes
        free_port = closed.Port();
    }
    WebClient client(MakeHttpTransport("127.0.0.1", silent.Port()), 0.3);
    WebClient nowhere(MakeHttpTransport("127.0.0.1", free_port), 0.3);
    std::optional<Answer> silent_answer;
    std::optional<Answer> nowhere_answer;
    auto start = std::chrono::steady_clock::now();
    client.Send("Ping", {}, [&](const Answer& answer) { silent_answer = answer; });
    nowhere.Send("Ping", {}, [&](const Answer& answer) { nowhere_answer = answer; });
    // Each client delivers answers only from its own Poll. PollUntil polls the first, so the
    // condition has to poll the second.
    PollUntil(client, [&] {
        nowhere.Poll();
        return silent_answer && nowhere_answer;
    });
    // Checked first because the lines below dereference both optionals. PollUntil waits up to ten
    // seconds, longer than the three allowed next, so a slow answer fails on the time and not as a
    // missing one.
    ASSERT_TRUE(silent_answer && nowhere_answer);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(silent_answer->status.value, kStatusTimedOut) << silent_answer->status.message;
    EXPECT_EQ(nowhere_answer->status.value, kStatusUnreachable) << nowhere_answer->status.message;
    EXPECT_FALSE(silent_answer->status.message.empty());
}

}  // namespace
}  // namespace zun::net
