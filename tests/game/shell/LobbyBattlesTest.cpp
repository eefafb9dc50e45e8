// Battles from the lobby on the real content: a shipped base loads behind the clouds, which open on it in the Battle
// state, and the battle's return brings the clouds back over the home base; a base that cannot be loaded opens the
// clouds on the home base again, with no score charged. The player's game reports its screens and gem changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "app/host/Host.h"
#include "game/base/Base.h"
#include "game/battle/BattleMode.h"
#include "game/shell/HostFixture.h"
#include "game/shell/StartUp.h"
#include "game/shell/lobby/GameLobby.h"
#include "game/shell/lobby/TransitionSequence.h"
#include "zun/Fixture.h"
#include "zun/platform/PhoneServices.h"
#include "zun/scene/Application.h"
#include "zun/scene/Scene.h"

namespace game {
namespace {

// The fixture runs the whole game on a hidden host and hands each test a lobby whose home base is
// already on screen. Tests start a battle through the lobby, let game time pass, and then look up
// objects by their path from the root to see which base is shown. Errors are checked after
// shutdown, so a test that provokes one has to take it from the log itself.
class LobbyBattlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The home base greets a player who has played the tutorials.
        testing::GiveSavedPlayer(profile_.GetPath() + "/profile", "veteran");
        // The wrapper is empty unless a derived fixture has set it in its constructor, which runs
        // before SetUp; this is the point where it takes effect.
        host_ = testing::MakeHiddenHost(profile_.GetPath() + "/profile", wrap_server_);
        ASSERT_TRUE(host_->Open()) << host_->GetError();
        // The host has opened its own first scene, which is taken off the root so that the game
        // starts on an empty one.
        for (const zun::ObjectPtr& child : Root().GetChildren()) child->Detach();
        StartGame({"-e", "Default"});
        // The wait ends as soon as the home base is shown, or after 3000 frames, which are 50
        // seconds of game time.
        for (int frame = 0; frame < 3000 && !Shown("Game->Lobby->ScreenContainer->HomeBase"); ++frame) Frame();
        ASSERT_TRUE(Shown("Game->Lobby->ScreenContainer->HomeBase"));
        lobby = Find("Game->Lobby")->GetScript<GameLobby>();
        ASSERT_TRUE(lobby);
    }
    void TearDown() override {
        // The game is stopped while the host that holds its scene still exists. The log is read
        // last, so errors from the shutdown count too.
        StopGame();
        host_.reset();
        EXPECT_EQ(log_.TakeErrors(), std::vector<std::string>{});
    }
    zun::Object& Root() { return host_->GetApplication().GetScene().GetRoot(); }
    zun::ObjectPtr Find(std::string_view path) { return Root().GetChild(path); }
    // A missing object and a hidden one both give false; a test that must tell them apart uses
    // Find.
    bool Shown(std::string_view path) {
        zun::ObjectPtr object = Find(path);
        return object && object->IsShown();
    }
    void Frame() {
        host_->RunFrame(1.0 / 60, true);
        // A frame advances the game by 1/60 of a second without taking that long, so this short
        // real pause gives work on other threads, such as a server's answer, a chance to finish.
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    void Seconds(double seconds) {
        // Three seconds make 180 frames; a fraction of a frame is dropped.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) Frame();
    }
    bool Logged(std::string_view text) const {
        for (const std::string& line : log_.GetLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    double BattleScore() { return lobby->GetResourceValues()->Get("BattleScore")->Get(); }

    zun::testing::LogCatcher log_;
    zun::testing::TemporaryFolder profile_;
    std::function<std::shared_ptr<zun::net::ITransport>(std::shared_ptr<zun::net::ITransport>)> wrap_server_;
    std::unique_ptr<app::Host> host_;
    GameLobby* lobby = nullptr;
};

TEST_F(LobbyBattlesTest, AShippedBaseOpensInBattleAndTheReturnGoesHome) {
    const double score = BattleScore();
    lobby->CreateNonRankedOpponentBase(std::nullopt, "Anvil");
    // Fully open means out and at rest. Right after the call the clouds must be either closing or
    // no longer out, so the base is not swapped in plain view.
    EXPECT_FALSE(lobby->GetTransition()->IsOut() && !lobby->GetTransition()->IsMoving()) << "the clouds close first";
    Seconds(3);
    ASSERT_TRUE(Shown("Game->Lobby->ScreenContainer->EnemyBase"));
    EXPECT_FALSE(Shown("Game->Lobby->ScreenContainer->HomeBase"));
    EXPECT_EQ(lobby->GetStateMachine().GetCurrentState(), std::optional<std::string>("Battle"));
    EXPECT_TRUE(lobby->GetTransition()->IsOut()) << "the clouds opened on the battle";
    Base* enemy = Base::Of(*Find("Game->Lobby->ScreenContainer->EnemyBase"));
    ASSERT_TRUE(enemy && enemy->GetBattleMode());
    EXPECT_TRUE(enemy->IsBattleModeEnabled());

    // Calling the hook directly ends the battle the way the lobby expects to hear of it, without
    // playing the battle through.
    enemy->Hooks().OnBattleModeExit();
    Seconds(3);
    EXPECT_TRUE(Shown("Game->Lobby->ScreenContainer->HomeBase"));
    // Find is used instead of Shown, because the enemy base has to be gone from the container, not
    // just hidden.
    EXPECT_FALSE(Find("Game->Lobby->ScreenContainer->EnemyBase"));
    EXPECT_EQ(lobby->GetStateMachine().GetCurrentState(), std::optional<std::string>("Home"));
    EXPECT_TRUE(lobby->GetTransition()->IsOut());
    EXPECT_EQ(BattleScore(), score) << "a non-ranked battle leaves the score alone";
}

TEST_F(LobbyBattlesTest, ABaseThatCannotLoadOpensTheCloudsOnTheHomeBaseAgain) {
    const double score = BattleScore();
    lobby->CreateNonRankedOpponentBase(std::nullopt, "NoSuchBase");
    Seconds(3);
    EXPECT_TRUE(Logged("Error loading enemy base. Error code:No model at path: Bases/NPC/NoSuchBase"));
    EXPECT_TRUE(Logged("Error creating enemy base. Error code: No model at path: Bases/NPC/NoSuchBase"));
    // The failure also logs one real error, which must be taken here, or the check in TearDown
    // would fail the test.
    EXPECT_EQ(log_.TakeErrors(), std::vector<std::string>{"Base: no base model Bases/NPC/NoSuchBase"});
    EXPECT_TRUE(lobby->GetTransition()->IsOut());
    // Out and not moving together mean that the clouds have finished opening; a transition stuck
    // halfway would fail one of the two.
    EXPECT_FALSE(lobby->GetTransition()->IsMoving());
    EXPECT_TRUE(Shown("Game->Lobby->ScreenContainer->HomeBase"));
    EXPECT_EQ(lobby->GetStateMachine().GetCurrentState(), std::optional<std::string>("Home"));
    EXPECT_EQ(BattleScore(), score);
    // A battle can be started again.
    lobby->CreateNonRankedOpponentBase(std::nullopt, "Anvil");
    Seconds(3);
    EXPECT_TRUE(Shown("Game->Lobby->ScreenContainer->EnemyBase"));
}

TEST_F(LobbyBattlesTest, ThePlayersGameReportsItsScreensAndGemChangesOnly) {
    // The cast is to a reference, so a host with other phone services throws here instead of
    // giving a null pointer.
    auto& phone = dynamic_cast<zun::DesktopPhoneServices&>(host_->GetApplication().GetPhoneServices());
    auto count = [&phone](zun::AnalyticsReport::Kind kind, std::string_view name) {
        return std::ranges::count_if(phone.GetAnalyticsReports(), [kind, name](const zun::AnalyticsReport& report) {
            return report.kind == kind && report.name == name;
        });
    };
    EXPECT_GE(count(zun::AnalyticsReport::Kind::Screen, "HomeBase"), 1);
    Base* home = Base::Of(*Find("Game->Lobby->ScreenContainer->HomeBase"));
    // The hook is checked before use, since calling an empty function would throw.
    ASSERT_TRUE(home && home->Hooks().ChangeResourceAmmountBy);
    // Starting the game has already produced reports, so the new ones are counted from here. The
    // Gem change must add one and the RedLiquid change none.
    const std::size_t before = phone.GetAnalyticsReports().size();
    home->Hooks().ChangeResourceAmmountBy("Gem", -50);
    home->Hooks().ChangeResourceAmmountBy("RedLiquid", 10);
    ASSERT_EQ(phone.GetAnalyticsReports().size(), before + 1) << "a liquid's change reports nothing";
    // The reference points into the phone's own list, so it is read before the battle below adds
    // more reports.
    const zun::AnalyticsReport& gems = phone.GetAnalyticsReports().back();
    EXPECT_EQ(gems.name, "SetGemsBy");
    EXPECT_EQ(gems.parameters, (std::map<std::string, std::string>{{"Amount", "-50"}}));

    lobby->CreateNonRankedOpponentBase(std::nullopt, "Anvil");
    Seconds(3);
    // The screen is reported once for the battle, although the lobby has been through closing,
    // loading and opening the clouds.
    EXPECT_EQ(count(zun::AnalyticsReport::Kind::Screen, "Battle"), 1);
}

// The game's own server in front, with the score answers of a server that writes thousands with "_" and gives a win
// of 25 and a loss of 10; every score change the game asks for is kept.
class ScriptedScores : public zun::net::ITransport {
public:
    explicit ScriptedScores(std::shared_ptr<zun::net::ITransport> server) : server_(std::move(server)) {}

    // Two score actions are answered here and the others go on to the real server, so bases and
    // progress still load as usual.
    zun::net::Answer Post(const std::string& action, const nlohmann::json& fields, double timeout) override {
        if (action == "GetBattleScoresDeltaForWinAndLose") return {.text = "25,-10"};
        if (action == "SetBattleScoreBy") {
            // Requests may arrive on another thread while the test reads the list, so both sides
            // take the lock.
            std::lock_guard lock(mutex_);
            changes_.push_back(fields.value("bs_delta", ""));
            return {.text = "1_250"};
        }
        return server_->Post(action, fields, timeout);
    }
    std::vector<std::string> Changes() {
        // The list is returned as a copy made under the lock, which the test can read while
        // further requests come in.
        std::lock_guard lock(mutex_);
        return changes_;
    }

private:
    std::shared_ptr<zun::net::ITransport> server_;
    std::mutex mutex_;
    std::vector<std::string> changes_;
};

// A lobby test whose server is reached through a scripted transport of type T, kept for the test to read.
template <class T>
class ScriptedServerTest : public LobbyBattlesTest {
protected:
    ScriptedServerTest() {
        // The constructor just stores the wrapper; the transport is made when the host calls it
        // with the real server. Until SetUp has opened the host, scripted_ is therefore null.
        wrap_server_ = [this](std::shared_ptr<zun::net::ITransport> server) {
            scripted_ = std::make_shared<T>(std::move(server));
            return scripted_;
        };
    }
    std::shared_ptr<T> scripted_;
};

using RankedBattleTest = ScriptedServerTest<ScriptedScores>;

TEST_F(RankedBattleTest, TheLoseChangeIsChargedOnArrivalAndTheCleanedScoreSetsTheRewards) {
    lobby->StartRankedBattle("npc-Anvil");
    Seconds(3);
    ASSERT_TRUE(Shown("Game->Lobby->ScreenContainer->EnemyBase"));
    // Of the answer "25,-10" just the second number is sent, and it is sent while the battle is
    // still open. A player who leaves in the middle has thus already paid for the defeat.
    EXPECT_EQ(scripted_->Changes(), std::vector<std::string>{"-10"}) << "the defeat's change, before any outcome";
    // The score is taken from the server's answer, with "1_250" read as 1250; it is not the old
    // score less 10.
    EXPECT_EQ(BattleScore(), 1250);
    Base* enemy = Base::Of(*Find("Game->Lobby->ScreenContainer->EnemyBase"));
    ASSERT_TRUE(enemy && enemy->GetBattleMode());
    // Each liquid's loot lies between none and twice the score's half: at most 1 for a score misread as 1.
    const std::optional<std::map<std::string, int>>& rewards = enemy->GetBattleMode()->GetRewards();
    ASSERT_TRUE(rewards);
    // The upper bound alone would also pass if each amount were 0 or 1, so the largest is kept to
    // check the other side.
    int largest = 0;
    for (const auto& [liquid, amount] : *rewards) {
        // Half of 1250 is 625, and twice that is the limit for one liquid.
        EXPECT_LE(amount, 1250) << liquid;
        largest = std::max(largest, amount);
    }
    EXPECT_GT(largest, 1) << "the loot is reckoned from the score 1250";
}

// A matched player whose base no one could have built: 5,500 towers on one cell. The match after it is a shipped
// opponent.
class HostileOpponent : public zun::net::ITransport {
public:
    static constexpr const char* kHostileUid = "pub-0123456789abcdef01234567";

    explicit HostileOpponent(std::shared_ptr<zun::net::ITransport> server) : server_(std::move(server)) {}

    zun::net::Answer Post(const std::string& action, const nlohmann::json& fields, double timeout) override {
        // The impossible base is given for this one id; requests for other bases reach the real
        // server.
        if (action == "GetBaseByUID" && fields.value("base_uid", "") == kHostileUid) {
            std::string units;
            // The towers share one cell, so the second already overlaps the first. That is why the
            // refusal logged below names unit 2 and the remaining thousands need not be looked at.
            for (int i = 0; i < 5500; ++i) units += R"(<Item PlatformName="Tower" Level="1" I="50" J="50"/>)";
            return {.text = R"(<Object Script="Base"><Units>)" + units + "</Units></Object>"};
        }
        // The lobby asks for a new match after refusing the first base, and gets an opponent that
        // can be loaded.
        if (action == "GetMatchingEnemyUID") return {.text = "npc-Anvil"};
        // The id is noted and the request then goes on to the real server for its answer. The
        // inner block releases the lock before that call.
        if (action == "GetBattleScoresDeltaForWinAndLose") {
            std::lock_guard lock(mutex_);
            priced_.push_back(fields.value("enemy_uid", ""));
        }
        return server_->Post(action, fields, timeout);
    }
    std::vector<std::string> Priced() {
        std::lock_guard lock(mutex_);
        return priced_;
    }

private:
    std::shared_ptr<zun::net::ITransport> server_;
    std::mutex mutex_;
    std::vector<std::string> priced_;
};

using HostileOpponentTest = ScriptedServerTest<HostileOpponent>;

TEST_F(HostileOpponentTest, ABaseThatBreaksTheRulesIsRefusedAndAnotherOpponentFound) {
    lobby->StartRankedBattle(HostileOpponent::kHostileUid);
    // This measures real time, not game time: 180 frames pause for about 54 milliseconds in total,
    // so a run near 20 seconds would mean that the towers were being built.
    auto start = std::chrono::steady_clock::now();
    Seconds(3);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "no frame builds the towers";
    EXPECT_TRUE(Logged("The opponent's base breaks the game's rules: unit 2 (Tower) overlaps another"));
    ASSERT_TRUE(Shown("Game->Lobby->ScreenContainer->EnemyBase"));
    // The battle is priced against the opponent found in its place.
    EXPECT_EQ(scripted_->Priced(), std::vector<std::string>{"npc-Anvil"});
}

}  // namespace
}  // namespace game
