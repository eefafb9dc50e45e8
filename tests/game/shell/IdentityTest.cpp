// The player's identity: a new user id is asked for once and kept in the profile, then reused; a phone signed in to
// its store asks for the id of that store account.
#include <gtest/gtest.h>

#include <regex>

#include "game/shell/ShellFixture.h"
#include "game/shell/UserIdentity.h"

namespace game::testing {
namespace {

using IdentityTest = ShellTest;

// A phone whose store has signed a player in.
class SignedInPhone : public zun::DesktopPhoneServices {
public:
    zun::Platform GetPlatform() const override { return zun::Platform::Android; }
    // The callback runs before this returns, so the sign-in is complete at once and the tests need
    // no frames for it.
    void AuthenticatePlayer(std::function<void()> on_changed) override { on_changed(); }
    bool IsPlayerAuthenticated() const override { return true; }
    // The id and the alias given here are the values that the request to the server and the
    // profile must show later.
    std::optional<zun::StorePlayer> GetPlayerInfo() const override {
        return zun::StorePlayer{.player_id = "store-7", .alias = "Ana"};
    }
};

TEST_F(IdentityTest, ANewUserIdIsKeptInTheProfileAndReusedWithoutAskingAgain) {
    Server& server = TheShell().GetServer();
    int settled = 0;
    // No phone is passed to the store here, so there is no store account and the server is asked
    // for a plain new id.
    UserIDHelper::Init(server, std::make_shared<PlayStore>(), [&] { ++settled; });
    Settle();
    ASSERT_EQ(settled, 1);
    auto sent = Transport().Sent();
    ASSERT_EQ(sent.size(), 1u);
    // The whole set of fields is compared, so a user id, store id or nickname sent along would
    // fail the test.
    EXPECT_EQ(sent[0].second, (nlohmann::json{{"version", "1.0.11"}})) << "a new player sends only the version";
    std::optional<std::string> uid = UserIDHelper::GetUID();
    ASSERT_TRUE(uid);
    // The id must be exactly 32 lowercase hexadecimal digits; regex_match takes the whole string,
    // not a part of it.
    EXPECT_TRUE(std::regex_match(*uid, std::regex("[0-9a-f]{32}")));
    // Without a store account, the user id doubles as the store id.
    EXPECT_EQ(UserIDHelper::GetStoreID(), uid);
    EXPECT_TRUE(UserIDHelper::GetStoreNickname());

    UserIDHelper::Init(server, std::make_shared<PlayStore>(), [&] { ++settled; });
    // The count is read before any frame runs, so the callback must have come from within Init.
    // Settling afterwards then shows that no request was left on its way.
    EXPECT_EQ(settled, 2) << "a known id settles at once";
    Settle();
    EXPECT_EQ(Transport().Sent().size(), 1u);
    EXPECT_EQ(UserIDHelper::GetUID(), uid);

    // The same id serves the next request.
    server.RequestAction("GetPlayerAttributes");
    Settle();
    // The caller named just the action; the server object added the stored id to the fields by
    // itself.
    EXPECT_EQ(Transport().Sent().back().second.value("uid", ""), *uid);
}

TEST_F(IdentityTest, APhoneSignedInToItsStoreAsksForThatAccountsIdOnce) {
    Server& server = TheShell().GetServer();
    SignedInPhone phone;
    int settled = 0;
    UserIDHelper::Init(server, std::make_shared<PlayStore>(phone), [&] { ++settled; });
    Settle();
    ASSERT_EQ(settled, 1);
    auto sent = Transport().Sent();
    ASSERT_EQ(sent.size(), 1u);
    // This time the request carries the account's id and nickname, and the answer leaves the same
    // two in the profile beside the user id.
    EXPECT_EQ(sent[0].second.value("store_id", ""), "store-7");
    EXPECT_EQ(sent[0].second.value("nickname", ""), "Ana");
    EXPECT_EQ(UserIDHelper::GetStoreID(), "store-7");
    EXPECT_EQ(UserIDHelper::GetStoreNickname(), "Ana");
    ASSERT_TRUE(UserIDHelper::GetUID());

    UserIDHelper::Init(server, std::make_shared<PlayStore>(phone), [&] { ++settled; });
    EXPECT_EQ(settled, 2);
    Settle();
    EXPECT_EQ(Transport().Sent().size(), 1u) << "the profile's store id matches: nothing is sent";
}

TEST_F(IdentityTest, AConnectionErrorAsksThePolicyAndSettlesNothing) {
    Server& server = TheShell().GetServer();
    Transport().SetReachable(false);
    int asked = 0;
    // The policy counts its calls and answers false. After that the identity stays open: the
    // settled callback does not run and no id is stored, so a later attempt would have to ask
    // again.
    server.SetConnectionErrorPolicy([&](const ServerStatus&) {
        ++asked;
        return false;
    });
    int settled = 0;
    UserIDHelper::Init(server, std::make_shared<PlayStore>(), [&] { ++settled; });
    Settle();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(settled, 0);
    EXPECT_FALSE(UserIDHelper::GetUID());
    // The failed request is logged once; taking the error here also clears it from the log.
    EXPECT_EQ(TakeErrors().size(), 1u);
}

}  // namespace
}  // namespace game::testing
