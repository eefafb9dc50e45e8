// The real game killed with SIGKILL at random moments of real play (building, upgrading, collecting, a won battle),
// then started again on the same profile: everything that the server had acknowledged before the kill is what the
// game loads, nothing is half written, no unit record is doubled, and the game reaches the home base with no error.
// Once with the game's own server, which dies with the game, and once with a server program of its own, which lives on.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include <fmt/core.h>

#include "played/GameProcesses.h"

namespace playtest::testing {
namespace {

namespace fs = std::filesystem;

// 2026-01-05 12:00 UTC, where every scenario's clock starts; the game that starts again does so ten days later, past
// every clock move of the scenarios, so that its clock never runs back.
constexpr double kPlayStart = 1767614400;
constexpr double kReloadStart = kPlayStart + 10 * 86400;
constexpr double kRunSeconds = 240;

// Played scenarios that change what the server holds, each killed at a random moment.
const char* const kScenarios[] = {
    "build_every_kind", "processes_restart", "collect_liquids", "battle_victory", "long_run", "modules_menu",
};

struct Round {
    bool killed = false;
    std::size_t answers_at_kill = 0;
};

class KilledGameTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        folder_ = MakeScratchFolder("killed-game");
        ASSERT_FALSE(folder_.empty());
        unsigned seed = std::random_device{}();
        if (const char* given = std::getenv("KILL_SEED")) seed = static_cast<unsigned>(std::stoul(given));
        std::printf("kill seed %u (KILL_SEED=%u repeats the kill moments)\n", seed, seed);
        random_.seed(seed);
    }
    void TearDown() override { RemoveScratchFolder(folder_, HasFailure()); }

    // Plays the scenario and kills the game after a random number of answers and a random fraction of a frame more.
    Round PlayAndKill(const fs::path& scenario, const fs::path& profile, const fs::path& journal,
                      const std::optional<std::string>& server, const fs::path& log) {
        std::size_t answers = std::uniform_int_distribution<std::size_t>(2, 60)(random_);
        int delay_ms = std::uniform_int_distribution<int>(0, 40)(random_);
        Process game(DriverArguments(scenario, profile, journal, kPlayStart, server), folder_, log);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kRunSeconds);
        Round round;
        while (game.Running() && CountAnswered(journal) < answers && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        if (game.Running()) {
            game.Kill(SIGKILL);
            round.killed = true;
            round.answers_at_kill = CountAnswered(journal);
        } else {
            EXPECT_EQ(game.Wait(0), 0) << "the scenario failed before the kill:\n" << Tail(log, 40);
        }
        return round;
    }

    // Starts the game again on the profile and checks what it loads against what was acknowledged.
    void ReloadAndCheck(const fs::path& profile, const fs::path& played_journal,
                        const std::optional<std::string>& server, const std::string& name) {
        fs::path journal = folder_ / (name + ".reload.journal");
        fs::path log = folder_ / (name + ".reload.log");
        fs::path reload = SourceFolder() / "tests/played/scenarios/reload.play";
        Process game(DriverArguments(reload, profile, journal, kReloadStart, server), folder_, log);
        std::optional<int> status = game.Wait(kRunSeconds);
        ASSERT_EQ(status, 0) << "the game did not come back to its home base:\n" << Tail(log, 60);

        Acknowledged acknowledged = FindAcknowledged(ReadJournal(played_journal));
        Loaded loaded = FindLoaded(ReadJournal(journal));
        for (Saved saved : kAllSaved) {
            SCOPED_TRACE(SavedName(saved));
            ASSERT_TRUE(loaded.models.contains(saved)) << "the game that started again never loaded it";
            const std::string& now = loaded.models[saved];
            if (auto possible = acknowledged.models.find(saved); possible != acknowledged.models.end()) {
                bool found = std::find(possible->second.begin(), possible->second.end(), now) != possible->second.end();
                EXPECT_TRUE(found) << "the server holds another " << SavedName(saved)
                                   << " than the last one it acknowledged (" << possible->second.size()
                                   << " possible). Acknowledged:\n"
                                   << possible->second.front() << "\nLoaded:\n"
                                   << now;
            }
        }
        for (const std::string& duplicate : FindDuplicateUnits(loaded.models[Saved::Base]))
            ADD_FAILURE() << "a unit record twice in the base: " << duplicate;
        if (!acknowledged.scores.empty()) {
            ASSERT_TRUE(loaded.score) << "the game that started again never asked for its score";
            EXPECT_NE(std::find(acknowledged.scores.begin(), acknowledged.scores.end(), *loaded.score),
                      acknowledged.scores.end())
                << "score " << *loaded.score << ", acknowledged " << acknowledged.scores.front();
        }
        acknowledged_saves_ += acknowledged.saves;
    }

    fs::path folder_;
    std::mt19937 random_;
    int acknowledged_saves_ = 0;
};

TEST_P(KilledGameTest, EveryAcknowledgedChangeSurvivesAKill) {
    bool own_server = GetParam();
    int killed = 0;
    for (const char* scenario_name : kScenarios) {
        for (int repeat = 0; repeat < 2; ++repeat) {
            std::string name = fmt::format("{}-{}", scenario_name, repeat);
            SCOPED_TRACE(name);
            fs::path scenario = SourceFolder() / "tests/scenarios" / (std::string(scenario_name) + ".play");
            fs::path profile = folder_ / (name + ".profile");
            fs::path journal = folder_ / (name + ".journal");
            std::optional<std::string> player = GivenPlayer(scenario);
            ASSERT_TRUE(player);

            // A server program of its own plays on a copy of the saved player's database.
            std::unique_ptr<ServerProcess> server;
            std::optional<std::string> address;
            if (own_server) {
                fs::path database = folder_ / (name + ".server") / "server.db";
                fs::create_directories(database.parent_path());
                fs::copy_file(SourceFolder() / "tests/players" / *player / "server.sqlite3", database);
                server = std::make_unique<ServerProcess>(database, folder_ / (name + ".server.log"));
                address = server->Address();
            }
            Round round = PlayAndKill(scenario, profile, journal, address, folder_ / (name + ".log"));
            if (round.killed) ++killed;
            ReloadAndCheck(profile, journal, address, name);
            if (HasFatalFailure()) return;
        }
    }
    std::printf("%d of %zu runs killed; %d acknowledged changes checked\n", killed, 2 * std::size(kScenarios),
                acknowledged_saves_);
    EXPECT_GE(killed, static_cast<int>(std::size(kScenarios))) << "most runs should have been killed in mid-play";
}

INSTANTIATE_TEST_SUITE_P(Servers, KilledGameTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "SeparateServer" : "EmbeddedServer";
                         });

}  // namespace
}  // namespace playtest::testing
