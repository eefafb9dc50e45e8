// Every action the game sends, through the real web client, over loopback HTTP and on the embedded server.
#include <gtest/gtest.h>

#include "server/Identity.h"
#include "server/ServerClients.h"

namespace server::testing {
namespace {

// The parameter picks the route, so each test body runs once over HTTP and once on the embedded
// server. GoogleTest builds a new fixture for every run, and server_ with it.
class ActionsTest : public ::testing::TestWithParam<Route> {
protected:
    ServerClients server_{GetParam()};
};

TEST_P(ActionsTest, NewPlayerStartsFromTheDataAndKeepsWhatItSaves) {
    // Ping goes out with an empty uid, so it has to be answered before any player exists.
    EXPECT_EQ(server_.Text("Ping", {}, {}), "OK");
    Player player = server_.NewPlayer();
    EXPECT_TRUE(IsWellFormedUid(player.uid));
    EXPECT_FALSE(player.nickname.empty());

    EXPECT_EQ(server_.Text("GetPlayerAttributes", {}, player.uid), kStartingAttributes);
    EXPECT_EQ(server_.Text("GetPlayerTutorial", {}, player.uid), kStartingTutorial);
    EXPECT_EQ(server_.Text("GetBaseByUID", {{"base_uid", player.uid}}, player.uid), kStartingBase);
    EXPECT_EQ(server_.Text("GetPlayerHomeBase", {}, player.uid), kStartingBase);
    nlohmann::json score = server_.Record("GetBattleScoreByUID", {{"request_uid", player.uid}}, player.uid);
    // The score has to arrive as text: value() with a string default throws on a JSON number, and
    // a missing key gives an empty string, which fails the comparison.
    EXPECT_EQ(score.value("battle_score", ""), "100");  // the starting holdings' BattleScore
    EXPECT_EQ(score.value("nickname", ""), player.nickname);

    std::string attributes = R"(<Model><Resources><Gem Value="7"/></Resources></Model>)";
    std::string tutorial = R"(<Model SkipAll="true"/>)";
    // Models are sent encoded but read back as the plain XML, so the checks below compare with the
    // unencoded strings.
    server_.Text("SavePlayerAttributesState", {{"attributes_model", Encoded(attributes)}}, player.uid);
    server_.Text("SavePlayerTutorialState", {{"tutorial_model", Encoded(tutorial)}}, player.uid);
    server_.Text("SaveBaseState", {{"base_model", Encoded(MarkedBase("one"))}}, player.uid);
    // The second save replaces the first; two different marks show that the last one wins.
    server_.Text("SaveBaseState", {{"base_model", Encoded(MarkedBase("two"))}}, player.uid);
    EXPECT_EQ(server_.Text("GetPlayerAttributes", {}, player.uid), attributes);
    EXPECT_EQ(server_.Text("GetPlayerTutorial", {}, player.uid), tutorial);
    EXPECT_EQ(server_.Text("GetBaseByUID", {{"base_uid", player.uid}}, player.uid), MarkedBase("two"));

    // The reset drops the saved base "two" and brings back the starting one.
    server_.Text("ResetPlayerBase", {}, player.uid);
    EXPECT_EQ(server_.Text("GetPlayerHomeBase", {}, player.uid), kStartingBase);
}

TEST_P(ActionsTest, BattleScoreMovesByTheDeltasAndNeverBelowZero) {
    Player player = server_.NewPlayer();
    // Near is a built-in opponent 20 above the starting 100: the deltas are even.
    EXPECT_EQ(server_.Text("GetBattleScoresDeltaForWinAndLose", {{"enemy_uid", "npc-Near"}}, player.uid), "20,-20");
    // The one at 9000 is far stronger: more to win, less to lose.
    EXPECT_EQ(server_.Text("GetBattleScoresDeltaForWinAndLose", {{"enemy_uid", "npc-Far"}}, player.uid), "40,-5");
    // From here on each call works on the score that the one before left: 100 - 20 = 80, then 80 +
    // 40 = 120.
    EXPECT_EQ(server_.Text("SetBattleScoreBy", {{"bs_delta", "-20"}}, player.uid), "80");
    EXPECT_EQ(server_.Text("SetBattleScoreBy", {{"bs_delta", "40"}}, player.uid), "120");
    // 120 falls to 80, 40 and 0; the fourth loss would give -40 and is held at 0.
    for (int loss = 0; loss < 4; ++loss) server_.Text("SetBattleScoreBy", {{"bs_delta", "-40"}}, player.uid);
    EXPECT_EQ(server_.Text("SetBattleScoreBy", {{"bs_delta", "-40"}}, player.uid), "0");
    // An explicit plus sign is accepted. The answer 3 also shows that the losses cut off at zero
    // were not remembered as a debt.
    EXPECT_EQ(server_.Text("SetBattleScoreBy", {{"bs_delta", "+3"}}, player.uid), "3");
    // The most a victory sends: the highest win against the smallest loss.
    EXPECT_EQ(server_.Text("SetBattleScoreBy", {{"bs_delta", "45"}}, player.uid), "48");
}

TEST_P(ActionsTest, PlayersMeetByPublicIdAndNeverSeeEachOthersUid) {
    Player attacker = server_.NewPlayer();
    Player defender = server_.NewPlayer();
    // The mark sets this base apart from the starting one, so the check below can tell whose base
    // was served.
    server_.Text("SaveBaseState", {{"base_model", Encoded(MarkedBase("defender"))}}, defender.uid);

    std::vector<std::string> answers;
    std::string defender_id;
    // Matchmaking may also name a built-in opponent, so it is asked until a player's id turns up;
    // the bound turns a defender who is never matched into a failure instead of a hang.
    for (int attempt = 0; attempt < 200 && defender_id.empty(); ++attempt) {
        std::string match = server_.Text("GetMatchingEnemyUID", {}, attacker.uid);
        // Every answer the attacker receives from here on is collected, to be searched for the
        // defender's uid at the end.
        answers.push_back(match);
        ASSERT_TRUE(IsPlayerPublicId(match) || match == "npc-Near" || match == "npc-Far") << match;
        if (IsPlayerPublicId(match)) defender_id = match;
    }
    ASSERT_FALSE(defender_id.empty()) << "the other player was never matched";

    answers.push_back(server_.Text("GetBaseByUID", {{"base_uid", defender_id}}, attacker.uid));
    // This also proves that the id is the defender's: the attacker has saved no base with this
    // mark.
    EXPECT_EQ(answers.back(), MarkedBase("defender"));
    nlohmann::json score = server_.Record("GetBattleScoreByUID", {{"request_uid", defender_id}}, attacker.uid);
    answers.push_back(score.dump());
    EXPECT_EQ(score.value("nickname", ""), defender.nickname);
    EXPECT_EQ(score.value("battle_score", ""), "100");
    answers.push_back(server_.Text("GetBattleScoresDeltaForWinAndLose", {{"enemy_uid", defender_id}}, attacker.uid));
    // Both players still stand at 100, so the deltas are even.
    EXPECT_EQ(answers.back(), "20,-20");
    answers.push_back(server_.Text("GetRandomEnemyBase", {}, attacker.uid));
    for (const std::string& answer : answers) EXPECT_EQ(answer.find(defender.uid), std::string::npos) << answer;

    // Another player's uid is answered like an id that nobody has.
    EXPECT_EQ(server_.ErrorCodeOf("GetBaseByUID", {{"base_uid", defender.uid}}, attacker.uid),
              int(ErrorCode::NotFound));
    EXPECT_EQ(server_.ErrorCodeOf("GetBattleScoreByUID", {{"request_uid", defender.uid}}, attacker.uid),
              int(ErrorCode::NotFound));
}

// Public ids can be learned through matchmaking, so they must not work as the credential that a
// uid is. The test sends two saves and a read under such ids, then looks at the defender's data.
TEST_P(ActionsTest, PublicIdIsRefusedAsUidAndWritesNothing) {
    Player attacker = server_.NewPlayer();
    Player defender = server_.NewPlayer();
    server_.Text("SaveBaseState", {{"base_model", Encoded(MarkedBase("defender"))}}, defender.uid);
    std::string defender_id;
    while (defender_id.empty()) {
        std::string match = server_.Text("GetMatchingEnemyUID", {}, attacker.uid);
        if (IsPlayerPublicId(match)) defender_id = match;
    }

    // One id belongs to a real player and one to a built-in opponent; both must be refused in the
    // same way.
    for (const std::string& id : {defender_id, std::string("npc-Near")}) {
        EXPECT_EQ(server_.ErrorCodeOf("SaveBaseState", {{"base_model", Encoded(MarkedBase("forged"))}}, id),
                  int(ErrorCode::BadCredential));
        EXPECT_EQ(server_.ErrorCodeOf("SetBattleScoreBy", {{"bs_delta", "-100"}}, id), int(ErrorCode::BadCredential));
        EXPECT_EQ(server_.ErrorCodeOf("GetPlayerAttributes", {}, id), int(ErrorCode::BadCredential));
    }
    // The error code alone does not prove that nothing was stored, so the defender reads its own
    // data back: a forged save would show another mark, and the -100 would have left a score of 0.
    EXPECT_EQ(server_.Text("GetBaseByUID", {{"base_uid", defender.uid}}, defender.uid), MarkedBase("defender"));
    EXPECT_EQ(
        server_.Record("GetBattleScoreByUID", {{"request_uid", defender.uid}}, defender.uid).value("battle_score", ""),
        "100");
}

TEST_P(ActionsTest, BuiltInBasesAreServedByNameAndByPublicId) {
    Player player = server_.NewPlayer();
    // GetEnemyBase takes the plain base name, while GetBaseByUID takes the npc- id.
    EXPECT_EQ(server_.Text("GetEnemyBase", {{"enemy_base_name", "tutorial_attack_1"}}, player.uid), kTutorialBase);
    EXPECT_EQ(server_.Text("GetBaseByUID", {{"base_uid", "npc-Near"}}, player.uid), kNearOpponentBase);
    nlohmann::json near = server_.Record("GetBattleScoreByUID", {{"request_uid", "npc-Near"}}, player.uid);
    EXPECT_EQ(near.value("nickname", ""), "Near");
    EXPECT_EQ(near.value("battle_score", ""), "120");
    // With no other player's base saved, a random base is one of the two opponents, never the tutorial base.
    for (int i = 0; i < 20; ++i) {
        std::string base = server_.Text("GetRandomEnemyBase", {}, player.uid);
        EXPECT_TRUE(base == kNearOpponentBase || base == kFarOpponentBase) << base;
    }
    // A name with a parent folder step must be answered as unknown, not with the contents of a
    // file outside the bases.
    EXPECT_EQ(server_.ErrorCodeOf("GetEnemyBase", {{"enemy_base_name", "../PlayerAttributes"}}, player.uid),
              int(ErrorCode::NotFound));
    EXPECT_EQ(server_.ErrorCodeOf("GetBaseByUID", {{"base_uid", "npc-Nobody"}}, player.uid), int(ErrorCode::NotFound));
}

TEST_P(ActionsTest, StoreAccountGivesEveryDeviceAUidOfTheSamePlayer) {
    // No uid is sent here: the store id alone identifies the player, and the answer carries the
    // uid to use from then on.
    nlohmann::json first = server_.Record("GetUIDForStoreID", {{"store_id", "G:123"}, {"nickname", "Ann"}}, {});
    nlohmann::json second = server_.Record("GetUIDForStoreID", {{"store_id", "G:123"}, {"nickname", "Ann"}}, {});
    std::string first_uid = first.value("uid", "");
    std::string second_uid = second.value("uid", "");
    // Two devices get different uids for one player, so a base saved under the first must be read
    // under the second.
    EXPECT_NE(first_uid, second_uid);
    EXPECT_EQ(second.value("nickname", ""), "Ann");
    server_.Text("SaveBaseState", {{"base_model", Encoded(MarkedBase("ann"))}}, first_uid);
    EXPECT_EQ(server_.Text("GetPlayerHomeBase", {}, second_uid), MarkedBase("ann"));
    // Another store id, sent without a nickname, is a separate player and gets the starting base,
    // not Ann's.
    nlohmann::json other = server_.Record("GetUIDForStoreID", {{"store_id", "G:456"}}, {});
    EXPECT_EQ(server_.Text("GetPlayerHomeBase", {}, other.value("uid", "")), kStartingBase);
}

TEST_P(ActionsTest, UnseenUidBecomesANewPlayer) {
    // A profile that moves to another server keeps its uid.
    std::string uid = NewUid();
    EXPECT_EQ(server_.Text("GetPlayerAttributes", {}, uid), kStartingAttributes);
    server_.Text("SaveBaseState", {{"base_model", Encoded(MarkedBase("moved"))}}, uid);
    EXPECT_EQ(server_.Text("GetPlayerHomeBase", {}, uid), MarkedBase("moved"));
}

// Both routes face the same expectations, so a difference in behaviour between them fails under
// the name of its route.
INSTANTIATE_TEST_SUITE_P(Routes, ActionsTest, ::testing::Values(Route::Http, Route::Embedded), RouteName);

}  // namespace
}  // namespace server::testing
