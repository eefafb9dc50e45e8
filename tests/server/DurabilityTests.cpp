// The server program killed with SIGKILL in the middle of a stream of saves, again and again: every save that it
// acknowledged is there when it starts again.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <regex>
#include <thread>

#include "server/Identity.h"
#include "server/ServerFixture.h"
#include "server/ServerProcess.h"
#include "zun/net/WebClient.h"

namespace server::testing {
namespace {

constexpr int kRounds = 4;
constexpr int kPlayers = 4;

std::map<std::string, std::string> SaveFields(const std::string& uid, int player, int sequence) {
    return {{"version", std::string(kServedVersion)},
            {"uid", uid},
            {"base_model", Encoded(MarkedBase(fmt::format("{}:{}", player, sequence), 2000))}};
}

int SavedSequence(const std::string& base) {
    std::smatch match;
    if (!std::regex_search(base, match, std::regex(R"(Mark="\d+:(\d+)\")"))) return 0;
    return std::stoi(match[1]);
}

TEST(DurabilityTest, EveryAcknowledgedSaveSurvivesSigkill) {
    TempFolder folder;
    std::filesystem::path data = MakeFixtureData(folder.Path());
    std::filesystem::path database = folder.Path() / "server.db";
    std::vector<std::string> uids;
    for (int i = 0; i < kPlayers; ++i) uids.push_back(NewUid());
    std::vector<int> acknowledged(kPlayers, 0);

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        ServerProcess process(database, data);
        std::vector<std::thread> writers;
        std::atomic<int> saves_this_round = 0;
        for (int player = 0; player < kPlayers; ++player) {
            writers.emplace_back([&, player] {
                auto transport = zun::net::MakeHttpTransport("127.0.0.1", process.Port());
                // Sends until the server is gone; a save counts only once its answer came back.
                for (int sequence = acknowledged[player] + 1;; ++sequence) {
                    nlohmann::json fields(SaveFields(uids[player], player, sequence));
                    zun::net::Answer answer = transport->Post("SaveBaseState", fields, 2);
                    if (answer.status.value != 0 || answer.text != "OK") break;
                    acknowledged[player] = sequence;
                    ++saves_this_round;
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + 70 * round));
        process.Kill();
        for (std::thread& writer : writers) writer.join();
        EXPECT_GT(saves_this_round.load(), kPlayers) << "the stream had hardly begun";

        ServerProcess restarted(database, data);
        auto transport = zun::net::MakeHttpTransport("127.0.0.1", restarted.Port());
        for (int player = 0; player < kPlayers; ++player) {
            nlohmann::json fields = {{"version", std::string(kServedVersion)}, {"uid", uids[player]}};
            zun::net::Answer answer = transport->Post("GetPlayerHomeBase", fields, 5);
            ASSERT_TRUE(answer.text) << answer.status.message;
            int saved = SavedSequence(*answer.text);
            // The save in flight at the kill may have been written without its answer reaching the player.
            EXPECT_GE(saved, acknowledged[player]) << "player " << player;
            EXPECT_LE(saved, acknowledged[player] + 1) << "player " << player;
            acknowledged[player] = saved;
        }
    }
}

}  // namespace
}  // namespace server::testing
