// Two real games on one tessaron-server, each on its own profile: both build up (which saves their bases), then each
// attacks the other through matchmaking, which can only find the other player. The attacker fights the defender's
// base as the defender saved it, wins, and comes home with the win's score and the loot; the server leaves the
// defender's holdings, score and base as they were (it takes the attacker's word for the attacker's own holdings
// alone), and the defender finds them so when it plays next.
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "played/GameProcesses.h"
#include "zun/net/WebClient.h"

namespace playtest::testing {
namespace {

namespace fs = std::filesystem;

constexpr double kDay = 86400;
constexpr double kStart = 1767614400;
constexpr double kRunSeconds = 300;
constexpr const char* kSavedUid = "caaa8eb346835ef144d1310fe4b3e7e3";

struct Player {
    std::string name;
    fs::path profile;
    int runs = 0;
};

double LiquidTotal(const std::string& attributes) {
    double total = 0;
    static const std::regex liquid(R"re(<(Red|Green|Blue)Liquid Value="([0-9.]+)")re");
    for (auto it = std::sregex_iterator(attributes.begin(), attributes.end(), liquid); it != std::sregex_iterator();
         ++it)
        total += std::stod((*it)[2]);
    return total;
}

class TwoPlayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = MakeScratchFolder("two-players");
        ASSERT_FALSE(folder_.empty());
    }
    void TearDown() override { RemoveScratchFolder(folder_, HasFailure()); }

    // A data folder whose new players start as the saved veteran does: the starting holdings and base, and every
    // tutorial behind them, with the rules of a base. It has no built-in opponent, so that matchmaking finds the other
    // player.
    fs::path MakeData() {
        fs::path data = folder_ / "data";
        fs::create_directories(data / "Bases");
        fs::path shipped = ProgramFolder() / "data";
        fs::copy_file(shipped / "PlayerAttributes.xml", data / "PlayerAttributes.xml");
        fs::copy_file(shipped / "Bases" / "BaseTemplate.xml", data / "Bases" / "BaseTemplate.xml");
        // The rules that a saved base keeps: the grid and the units.
        fs::create_directories(data / "CameraAttachments");
        fs::copy_file(shipped / "CameraAttachments" / "Grid.xml", data / "CameraAttachments" / "Grid.xml");
        fs::copy(shipped / "Units", data / "Units", fs::copy_options::recursive);
        // The veteran's tutorial progress, from its own database.
        fs::path veteran = folder_ / "veteran.db";
        fs::copy_file(SourceFolder() / "tests/players/veteran/server.sqlite3", veteran);
        ServerProcess server(veteran, folder_ / "veteran-server.log");
        auto transport = zun::net::MakeHttpTransport("127.0.0.1", server.Port());
        zun::net::Answer answer = transport->Post("GetPlayerTutorial", {{"version", "1.0.11"}, {"uid", kSavedUid}}, 10);
        if (!answer.text) throw std::runtime_error("no tutorial progress: " + answer.status.message);
        std::ofstream(data / "TutorialProgress.xml") << *answer.text;
        return data;
    }

    Player MakePlayer(const std::string& name, const std::string& uid) {
        Player player{name, folder_ / name};
        fs::create_directories(player.profile);
        std::string profile = ReadFile(SourceFolder() / "tests/players/veteran/Profile.xml");
        profile = std::regex_replace(profile, std::regex(kSavedUid), uid);
        std::ofstream(player.profile / "Profile.xml") << profile;
        return player;
    }

    // Plays a scenario to its end; the journal of the run.
    std::vector<Exchange> Play(Player& player, const std::string& scenario, double start_time) {
        std::string run = fmt::format("{}-{}-{}", player.name, ++player.runs, scenario);
        fs::path journal = folder_ / (run + ".journal");
        fs::path log = folder_ / (run + ".log");
        Process game(DriverArguments(SourceFolder() / "tests/played/scenarios" / (scenario + ".play"), player.profile,
                                     journal, start_time, address_),
                     folder_, log);
        std::optional<int> status = game.Wait(kRunSeconds);
        EXPECT_EQ(status, 0) << run << ":\n" << Tail(log, 60);
        return ReadJournal(journal);
    }

    fs::path folder_;
    std::optional<std::string> address_;
};

const Exchange* FindAcknowledged(const std::vector<Exchange>& exchanges, const std::string& action, bool last = false) {
    const Exchange* found = nullptr;
    for (const Exchange& exchange : exchanges) {
        if (exchange.action != action || !exchange.Acknowledged()) continue;
        found = &exchange;
        if (!last) break;
    }
    return found;
}

std::int64_t Number(const std::string& text) {
    return std::stoll(text);
}

TEST_F(TwoPlayersTest, EachAttacksTheOthersBase) {
    fs::path data = MakeData();
    fs::path database = folder_ / "server" / "server.db";
    fs::create_directories(database.parent_path());
    ServerProcess server(database, folder_ / "server.log", 0, data);
    address_ = server.Address();
    Player first = MakePlayer("first", "0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    Player second = MakePlayer("second", "00112233445566778899aabbccddeeff");

    // Both build up.
    std::vector<Exchange> first_built = Play(first, "duel_build", kStart);
    std::vector<Exchange> second_built = Play(second, "duel_build", kStart);
    ASSERT_FALSE(HasFailure());
    Acknowledged second_saved = testing::FindAcknowledged(second_built);
    ASSERT_TRUE(second_saved.models.contains(Saved::Base));

    // Each attacks the other, then plays again: what each finds is checked against what the server acknowledged.
    std::vector<Exchange> first_attacked = Play(first, "duel_attack", kStart + kDay);
    ASSERT_FALSE(HasFailure());
    std::vector<Exchange> second_attacked = Play(second, "duel_attack", kStart + kDay);
    ASSERT_FALSE(HasFailure());
    std::vector<Exchange> first_again = Play(first, "reload", kStart + 2 * kDay);
    ASSERT_FALSE(HasFailure());

    auto check_attack = [](const std::vector<Exchange>& attack, const std::vector<Exchange>& defender_before,
                           const std::vector<Exchange>& defender_after, const std::string& who) {
        SCOPED_TRACE(who);
        // Matchmaking names the other player by a public id, whose base is the one that player saved last.
        const Exchange* match = FindAcknowledged(attack, "GetMatchingEnemyUID");
        ASSERT_TRUE(match && match->text);
        const Exchange* enemy = nullptr;
        for (const Exchange& exchange : attack)
            if (exchange.action == "GetBaseByUID" && exchange.fields.value("base_uid", "") == *match->text &&
                exchange.Acknowledged())
                enemy = &exchange;
        ASSERT_TRUE(enemy && enemy->text) << "the matched player's base was never asked for";
        Acknowledged defender_saved = testing::FindAcknowledged(defender_before);
        ASSERT_TRUE(defender_saved.models.contains(Saved::Base));
        EXPECT_EQ(*enemy->text, defender_saved.models[Saved::Base].front()) << "the defender's base as it saved it";

        // The score: the lose delta when the base arrives, then win minus lose on the victory.
        const Exchange* deltas = FindAcknowledged(attack, "GetBattleScoresDeltaForWinAndLose");
        ASSERT_TRUE(deltas && deltas->text);
        std::int64_t win = Number(deltas->text->substr(0, deltas->text->find(',')));
        Loaded before = FindLoaded(attack);
        ASSERT_TRUE(before.score);
        const Exchange* final_score = FindAcknowledged(attack, "SetBattleScoreBy", true);
        ASSERT_TRUE(final_score && final_score->text);
        EXPECT_GT(win, 0);
        EXPECT_EQ(Number(*final_score->text), *before.score + win);

        // The loot is in the attacker's holdings.
        Acknowledged attacker_saved = testing::FindAcknowledged(attack);
        ASSERT_TRUE(attacker_saved.models.contains(Saved::Attributes));
        EXPECT_GT(LiquidTotal(attacker_saved.models[Saved::Attributes].front()),
                  LiquidTotal(before.models[Saved::Attributes]))
            << "no loot came home";

        // The defender plays next and finds its holdings, base and score as it left them.
        Loaded defender = FindLoaded(defender_after);
        for (Saved saved : {Saved::Attributes, Saved::Base}) {
            ASSERT_TRUE(defender_saved.models.contains(saved));
            EXPECT_EQ(defender.models[saved], defender_saved.models[saved].front()) << SavedName(saved);
        }
        std::int64_t defender_score = defender_saved.scores.empty() ? 100 : defender_saved.scores.front();
        EXPECT_EQ(defender.score, defender_score);
    };
    check_attack(first_attacked, second_built, second_attacked, "first attacks second");
    // The first player's last saves may come from either of its runs.
    std::vector<Exchange> first_before = first_built;
    first_before.insert(first_before.end(), first_attacked.begin(), first_attacked.end());
    check_attack(second_attacked, first_before, first_again, "second attacks first");
}

}  // namespace
}  // namespace playtest::testing
