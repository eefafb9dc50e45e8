// The server program killed with SIGKILL in the middle of a stream of saves, again and again: every save that it
// acknowledged is there when it starts again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <regex>
#include <thread>

#include "server/Identity.h"
#include "server/ServerFixture.h"
#include "zun/net/WebClient.h"

extern char** environ;

namespace server::testing {
namespace {

constexpr int kRounds = 4;
constexpr int kPlayers = 4;

// One run of tessaron-server on a loopback port of its choosing.
class ServerProcess {
public:
    ServerProcess(const std::filesystem::path& database, const std::filesystem::path& data) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string program = (ProgramFolder() / "tessaron-server").string();
        std::vector<std::string> arguments = {program,  "--db", database.string(), "--data", data.string(),
                                              "--port", "0"};
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            throw std::runtime_error("could not start " + program);
        }
        // The first line names the port: "tessaron-server listening on 127.0.0.1:PORT".
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        std::smatch match;
        if (!std::regex_search(line, match, std::regex(R"(:(\d+)$)"))) throw std::runtime_error("no port in: " + line);
        port_ = std::stoi(match[1]);
    }
    ~ServerProcess() { Kill(); }

    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    int Port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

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
