// The matchmaking screen over its shipped model, with a server whose answers the test hands back one by one: a whole
// search, Cancel at each stage, a second search while the first still waits, an open while the screen is up, and
// connection errors at each request.
#include <gtest/gtest.h>

#include <deque>

#include "game/ui/UiFixture.h"
#include "game/ui/battle/BattleStartScreen.h"
#include "zun/scene/Button.h"

namespace game::ui {
namespace {

constexpr const char* kPlayerUid = "0123456789abcdef0123456789abcdef";
constexpr const char* kEnemyUid = "pub-0123456789abcdef01234567";

struct Sent {
    std::string action;
    MatchmakingServer::Fields fields;
    MatchmakingServer::OnAnswer on_answer;
};

class BattleStartScreenTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        object_ = Make(kBattleStartScreenModel);
        screen_ = object_->GetScript<BattleStartScreen>();
        ASSERT_TRUE(screen_);
        screen_->SetServer({
            .RequestServerAction =
                [this](const std::string& action, const MatchmakingServer::Fields& fields,
                       MatchmakingServer::OnAnswer on_answer) {
                    sent_.push_back({action, fields, std::move(on_answer)});
                },
            .HandleConnectionError =
                [this](const zun::net::ConnectionStatus& status) {
                    connection_errors_.push_back(status.value);
                    return false;
                },
            .GetUID = [] { return std::optional<std::string>(kPlayerUid); },
        });
        screen_->SetOnMenuHide([this] { ++hides_; });
        screen_->SetOnOpponentFound([this](const std::string& uid) { found_.push_back(uid); });
    }

    // Hands the oldest request its answer.
    void Answer(zun::net::Answer answer) {
        ASSERT_FALSE(sent_.empty());
        Sent request = std::move(sent_.front());
        sent_.pop_front();
        request.on_answer(answer);
    }
    static zun::net::Answer Text(std::string text) { return {.text = std::move(text)}; }
    static zun::net::Answer Score(const std::string& name, const std::string& score) {
        return {.record = nlohmann::json{{"nickname", name}, {"battle_score", score}}};
    }
    static zun::net::Answer Failure() { return {.status = {.value = 7, .message = "no route"}}; }
    std::string Child(const std::string& path) { return TextOf(*object_, path); }
    bool CancelEnabled() { return object_->GetChild("CancelButton")->GetComponent<zun::Button>()->IsEnabled(); }
    void Open() {
        screen_->DisplayMenu();
        Wait(0.6);
    }
    // Open, matched, own score: the fly-in runs.
    void SearchUntilFound() {
        Open();
        ASSERT_EQ(sent_.size(), 1u);
        EXPECT_EQ(sent_.front().action, "GetMatchingEnemyUID");
        Answer(Text(kEnemyUid));
        ASSERT_EQ(sent_.size(), 1u);
        EXPECT_EQ(sent_.front().fields.at("request_uid"), kPlayerUid);
        Answer(Score("Commander", "100"));
    }
    void ExpectReset() {
        EXPECT_EQ(Child("Text"), kSearchingText);
        for (const char* path : {"PlayerInfoContainer->PlayerName", "PlayerInfoContainer->PlayerBS",
                                 "EnemyInfoContainer->EnemyName", "EnemyInfoContainer->EnemyBS"})
            EXPECT_EQ(Child(path), "") << path;
        EXPECT_EQ(object_->GetChild("Glass")->GetAlpha(), 1);
        for (const char* name : {"VS", "PlayerInfoContainer", "EnemyInfoContainer"})
            EXPECT_EQ(object_->GetChild(name)->GetAlpha(), 0) << name;
        EXPECT_TRUE(CancelEnabled());
        EXPECT_FALSE(object_->IsRendered());
        EXPECT_EQ(screen_->GetState(), BattleStartScreen::State::Hidden);
    }

    zun::ObjectPtr object_;
    BattleStartScreen* screen_ = nullptr;
    std::deque<Sent> sent_;
    std::vector<int> connection_errors_;
    std::vector<std::string> found_;
    int hides_ = 0;
};

TEST_F(BattleStartScreenTest, ACompletedSearchShowsBothPlayersAndHandsOverTheMatchedIdOnce) {
    EXPECT_FALSE(object_->IsRendered());
    SearchUntilFound();
    EXPECT_EQ(Child("Text"), kEnemyFoundText);
    EXPECT_EQ(Child("PlayerInfoContainer->PlayerName"), "Commander");
    EXPECT_EQ(Child("PlayerInfoContainer->PlayerBS"), "100");
    EXPECT_FALSE(CancelEnabled());
    // The opponent's score is asked for beside the fly-in, and comes after it has ended.
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_.front().fields.at("request_uid"), kEnemyUid);
    Wait(2.6);
    EXPECT_EQ(found_, std::vector<std::string>{kEnemyUid});
    EXPECT_EQ(object_->GetChild("PlayerInfoContainer")->GetPosition(), zun::Vector(0, -180));
    EXPECT_EQ(object_->GetChild("EnemyInfoContainer")->GetPosition(), zun::Vector(0, 180));
    Answer({.record = nlohmann::json{{"nickname", "Beacon"}, {"battle_score", 80}}});
    EXPECT_EQ(Child("EnemyInfoContainer->EnemyName"), "Beacon");
    EXPECT_EQ(Child("EnemyInfoContainer->EnemyBS"), "80");
    // 0.5 s later the screen closes over 0.3 s.
    Wait(0.4);
    EXPECT_EQ(hides_, 0);
    Wait(0.5);
    EXPECT_EQ(hides_, 1);
    ExpectReset();
    EXPECT_EQ(found_.size(), 1u);
}

TEST_F(BattleStartScreenTest, CancelIsDeafWhileOpeningAndAClosedSearchNeverStartsABattle) {
    screen_->DisplayMenu();
    Wait(0.2);
    Tap(*object_->GetChild("CancelButton"));
    EXPECT_EQ(screen_->GetState(), BattleStartScreen::State::Opening);
    Wait(0.4);
    EXPECT_EQ(screen_->GetState(), BattleStartScreen::State::Searching);
    Tap(*object_->GetChild("CancelButton"));
    // Opening again while the close plays does nothing: no second search.
    screen_->DisplayMenu();
    Wait(0.4);
    EXPECT_EQ(hides_, 1);
    ExpectReset();
    // The answers of the cancelled search still come: they ask nothing more and start nothing.
    Answer(Text(kEnemyUid));
    EXPECT_TRUE(sent_.empty());
    Wait(3.5);
    EXPECT_TRUE(found_.empty());
    EXPECT_EQ(hides_, 1);
}

TEST_F(BattleStartScreenTest, ASearchOpenedAgainDropsTheAnswersOfTheOneBefore) {
    Open();
    Tap(*object_->GetChild("CancelButton"));
    Wait(0.4);
    Open();
    ASSERT_EQ(sent_.size(), 2u);
    // The first search's answers, then the second's: only the second goes on.
    Answer(Text("pub-aaaaaaaaaaaaaaaaaaaaaaaa"));
    ASSERT_EQ(sent_.size(), 1u);
    Answer(Text(kEnemyUid));
    Answer(Score("Commander", "100"));
    Wait(2.6);
    EXPECT_EQ(found_, std::vector<std::string>{kEnemyUid});
}

TEST_F(BattleStartScreenTest, OpeningAgainWhileUpKeepsTheSearchGoing) {
    // While searching, and while the boxes fly in: the first search still hands its opponent over and closes.
    Open();
    screen_->DisplayMenu();
    Wait(0.6);
    ASSERT_EQ(sent_.size(), 1u);
    Answer(Text(kEnemyUid));
    Answer(Score("Commander", "100"));
    Wait(1);
    screen_->DisplayMenu();
    Wait(0.6);
    EXPECT_EQ(screen_->GetState(), BattleStartScreen::State::Found);
    Wait(1.5);
    EXPECT_EQ(found_, std::vector<std::string>{kEnemyUid});
    Wait(1);
    EXPECT_EQ(hides_, 1);
    ExpectReset();
}

// Which request fails: 0 the match, 1 the player's own score, 2 the opponent's score.
class BattleStartScreenErrorTest : public BattleStartScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(BattleStartScreenErrorTest, AConnectionErrorGoesToThePolicyAndOnlyTheOpponentsScoreMayFail) {
    const int failing = GetParam();
    Open();
    for (int step = 0; step <= failing; ++step) {
        if (step == failing) {
            Answer(Failure());
        } else {
            Answer(step == 0 ? Text(kEnemyUid) : Score("Commander", "100"));
        }
    }
    EXPECT_EQ(connection_errors_, std::vector<int>{7});
    Wait(3.5);
    // Without a match or the player's own score the screen closes and no battle starts; a failed opponent's score
    // leaves the box empty and the battle goes on.
    EXPECT_EQ(found_.size(), failing == 2 ? 1u : 0u);
    EXPECT_EQ(hides_, 1);
    EXPECT_TRUE(sent_.empty());
    ExpectReset();
}

INSTANTIATE_TEST_SUITE_P(EachRequest, BattleStartScreenErrorTest, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace game::ui
