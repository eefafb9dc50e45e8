// A separate server killed with SIGKILL while the real game plays on it: the game's next request brings the
// no-connection window, the server starts again on the same file and port, a retry reloads the player, and what the
// server had acknowledged before it died is what the game finds (the scenario checks the base on screen too).
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include <fmt/core.h>

#include <functional>

#include "played/GameProcesses.h"

namespace playtest::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 3;
constexpr double kRunSeconds = 240;

bool WaitFor(const std::function<bool()>& condition, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(ServerDeathTest, RetryWindowThenNothingAcknowledgedLost) {
    fs::path folder = MakeScratchFolder("server-death");
    ASSERT_FALSE(folder.empty());
    std::mt19937 random(std::random_device{}());
    fs::path scenario = SourceFolder() / "tests/played/scenarios/server_dies.play";

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        fs::path run = folder / fmt::format("round-{}", round);
        fs::create_directories(run);
        fs::path database = run / "server.db";
        fs::copy_file(SourceFolder() / "tests/players/builder/server.sqlite3", database);
        fs::path journal = run / "journal";
        fs::path log = run / "game.log";

        auto server = std::make_unique<ServerProcess>(database, run / "server-1.log");
        int port = server->Port();
        Process game(DriverArguments(scenario, run / "profile", journal, 1767614400, server->Address()), run, log);

        // Mid-play: a random moment while the tower is being built.
        ASSERT_TRUE(WaitFor([&] { return HasMark(journal, "building") || !game.Running(); }, kRunSeconds))
            << Tail(log, 40);
        ASSERT_TRUE(game.Running()) << "the game ended before the server died:\n" << Tail(log, 40);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 300)(random)));
        server->Kill();
        std::size_t before_death = ReadJournal(journal).size();

        // The game asks, fails and shows its window; then the server comes back on the same file and port.
        ASSERT_TRUE(WaitFor(
            [&] {
                for (const Exchange& exchange : ReadJournal(journal))
                    if (exchange.answered && exchange.status != 0) return true;
                return !game.Running();
            },
            60))
            << Tail(log, 40);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        server.reset();
        for (int attempt = 0; attempt < 50 && !server; ++attempt) {
            try {
                server =
                    std::make_unique<ServerProcess>(database, run / fmt::format("server-{}.log", attempt + 2), port);
            } catch (const std::exception&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        ASSERT_TRUE(server) << "the server could not listen on its port again";
        std::optional<int> status = game.Wait(kRunSeconds);
        ASSERT_EQ(status, 0) << "the game did not go on after the retry:\n" << Tail(log, 80);

        // What the server acknowledged before it died against what the game loaded after the retry.
        std::vector<Exchange> exchanges = ReadJournal(journal);
        std::size_t last_failed = 0;
        for (std::size_t i = 0; i < exchanges.size(); ++i)
            if (exchanges[i].answered && exchanges[i].status != 0) last_failed = i;
        ASSERT_GE(last_failed, before_death > 0 ? before_death - 1 : 0) << "no request failed after the death";
        std::vector<Exchange> before(exchanges.begin(), exchanges.begin() + last_failed + 1);
        std::vector<Exchange> after(exchanges.begin() + last_failed + 1, exchanges.end());
        Acknowledged acknowledged = FindAcknowledged(before);
        Loaded loaded = FindLoaded(after);
        EXPECT_GT(acknowledged.saves, 0);
        for (Saved saved : kAllSaved) {
            SCOPED_TRACE(SavedName(saved));
            ASSERT_TRUE(loaded.models.contains(saved)) << "not loaded again after the retry";
            if (auto possible = acknowledged.models.find(saved); possible != acknowledged.models.end()) {
                EXPECT_NE(std::find(possible->second.begin(), possible->second.end(), loaded.models[saved]),
                          possible->second.end())
                    << "not the last one acknowledged:\n"
                    << loaded.models[saved];
            }
        }
        EXPECT_TRUE(FindDuplicateUnits(loaded.models[Saved::Base]).empty());
    }
    RemoveScratchFolder(folder, ::testing::Test::HasFailure());
}

}  // namespace
}  // namespace playtest::testing
