// Fifty players on loopback HTTP, each saving a base of some 20 KB as fast as its web client delivers: the rate of
// saves the server sustains, and how many failed (none may).
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "server/GameServer.h"
#include "server/HttpFront.h"
#include "server/Identity.h"
#include "server/ServerFixture.h"
#include "zun/net/WebClient.h"

namespace server::testing {
namespace {

// One benchmark iteration is 50 x 100 = 5,000 saves, and the four registered iterations make
// 20,000.
constexpr int kClients = 50;
constexpr int kSavesPerClient = 100;
constexpr std::size_t kBaseBytes = 20 * 1024;

// Each client queues its saves and polls, as the frame loop would, until every answer is in; returns the failures.
int SaveMany(zun::net::WebClient& client, const std::string& uid, const std::string& base_model) {
    // The callbacks below hold both counters by reference, so this function must not return while
    // an answer is still due.
    int answered = 0;
    int failed = 0;
    for (int i = 0; i < kSavesPerClient; ++i) {
        client.Send(
            "SaveBaseState", {{"version", std::string(kServedVersion)}, {"uid", uid}, {"base_model", base_model}},
            [&](const zun::net::Answer& answer) {
                ++answered;
                // A save counts as good only with status 0 and the exact text "OK"; any other
                // text, or an answer without text, is a failure.
                if (answer.status.value == 0 && answer.text == "OK") return;
                // Only a client's first failure in each iteration is printed, so a broken server
                // cannot flood the output; the rest are still counted.
                if (++failed == 1)
                    fmt::print(stderr, "A save failed: ({}) {} {}\n", answer.status.value, answer.status.message,
                               answer.record ? answer.record->dump() : answer.text.value_or(""));
            });
    }
    // Failed saves are answered too, so the loop ends on the number of answers, not of successes.
    while (answered < kSavesPerClient) {
        client.Poll();
        // The pause keeps fifty polling threads from taking the processor time the server needs.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return failed;
}

void FiftyClientsSaveBases(benchmark::State& state) {
    TempFolder folder;
    GameServer game({.database = folder.Path() / "server.db", .data_folder = MakeFixtureData(folder.Path())});
    HttpFront front(game);
    // Port 0 lets the system pick a free port, which the clients need, so binding comes before the
    // serving thread starts.
    int port = front.Bind("127.0.0.1", 0).value();
    std::thread serving([&front] { front.Run(); });

    std::string xml = MarkedBase("bench");
    // The first build only gives the size to subtract: 480 bytes would make the second argument
    // 20,480 - 480 = 20,000.
    xml = MarkedBase("bench", kBaseBytes - xml.size());
    std::string base_model = Encoded(xml);
    std::vector<std::string> uids;
    std::vector<std::unique_ptr<zun::net::WebClient>> clients;
    for (int i = 0; i < kClients; ++i) {
        uids.push_back(NewUid());
        clients.push_back(std::make_unique<zun::net::WebClient>(zun::net::MakeHttpTransport("127.0.0.1", port)));
    }

    std::atomic<int> failures = 0;
    std::int64_t saves = 0;
    for (auto _ : state) {
        std::vector<std::thread> players;
        // The index is copied into each thread because the loop variable moves on; everything else
        // is shared by reference until the joins below.
        for (int i = 0; i < kClients; ++i)
            players.emplace_back(
                [&, i] { failures += SaveMany(*clients[std::size_t(i)], uids[std::size_t(i)], base_model); });
        for (std::thread& player : players) player.join();
        saves += kClients * kSavesPerClient;
    }
    state.counters["saves_per_second"] = benchmark::Counter(double(saves), benchmark::Counter::kIsRate);
    state.counters["failures"] = failures.load();
    state.counters["base_bytes"] = double(xml.size());

    // The clients go before the server stops, and the thread must be joined before its destructor
    // runs, or the program would terminate.
    clients.clear();
    front.Stop();
    serving.join();
}

// The work runs in other threads, so wall time is measured, not the main thread's processor time.
BENCHMARK(FiftyClientsSaveBases)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
}  // namespace server::testing
