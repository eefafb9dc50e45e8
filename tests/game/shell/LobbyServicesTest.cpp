// What the lobby and the bases take from the shell: the base's server channel, an owner's holdings, the storage
// callbacks, the report of a home base that failed to load, and the developer's trace, which never prints the uid.
#include <gtest/gtest.h>

#include "game/shell/AttributesManager.h"
#include "game/shell/BaseChannels.h"
#include "game/shell/DefaultEnvironment.h"
#include "game/shell/ServerWindow.h"
#include "game/shell/ShellFixture.h"
#include "game/shell/UserIdentity.h"

namespace game::testing {
namespace {

using LobbyServicesTest = ShellTest;

TEST_F(LobbyServicesTest, TheBaseChannelAnswersWithTheStatusAndTheHoldingsAreThePlayersLiveOnes) {
    TheShell();
    UserIDHelper::SaveUIDToProfile("00112233445566778899aabbccddeeff");
    BaseServerChannel channel = MakeBaseServerChannel(TheShell().GetServer());
    std::vector<int> answers;
    channel.RequestServerAction("SaveBaseState", {{"base_model", channel.EncodeBase64("<Object/>")}},
                                [&](int code) { answers.push_back(code); });
    // The transport looks at its reachable switch only when a request gets to it, so the save has
    // to be answered before the line is cut; otherwise it too could come back as unreachable
    // instead of 0.
    Settle();
    Transport().SetReachable(false);
    channel.RequestServerAction("Ping", {}, [&](int code) { answers.push_back(code); });
    Settle();
    EXPECT_EQ(answers, (std::vector<int>{0, zun::net::kStatusUnreachable}));
    EXPECT_TRUE(channel.HandleConnectionError(1)) << "no policy: go on";
    // Taking the one error of the cut line also empties the list, which TearDown expects to find
    // empty.
    EXPECT_EQ(TakeErrors().size(), 1u);

    OwnerAttributes holdings =
        MakeOwnerAttributes(MakeBaseOwnerAttributesManager("Player", SerializationManager{}, TheShell().GetServer()));
    // The handles themselves are compared, so the holdings must give out the loaded model's own
    // node, not a copy with equal values.
    EXPECT_EQ(holdings.Get("Shelve"),
              App().GetModelManager().GetModel("PlayerAttributes")->GetData()->GetData("Shelve"));
    auto units =
        MakeElementGetter(SerializationManager{})(*App().GetModelManager().GetModel("Bases/BaseTemplate"), "Units");
    // The fixture's BaseTemplate has a Units array without items, so the getter must return a
    // value that holds an empty list; a missing element would be no value at all.
    ASSERT_TRUE(units);
    EXPECT_TRUE(units->empty());
}

TEST_F(LobbyServicesTest, AHomeBaseThatFailsToLoadOpensTheRetryWindowForAConnectionErrorAndIsLoggedOtherwise) {
    TheShell();
    InstallServerPolicies(false);
    ReportHomeBaseLoadFailure({.text = "No model at path: Bases/NPC/x"});
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"The home base cannot be loaded: No model at path: Bases/NPC/x"});
    EXPECT_FALSE(TheShell().GetServerWindows().GetNoConnectionWindow());
    // With a connection status set, the failure goes to the window instead of the log. No
    // TakeErrors follows, so an error logged on this path would fail the test in TearDown.
    ReportHomeBaseLoadFailure({.connection = ServerStatus{zun::net::kStatusTimedOut, "slow"}, .text = "2"});
    EXPECT_TRUE(TheShell().GetServerWindows().GetNoConnectionWindow());
}

TEST_F(LobbyServicesTest, TheTraceNamesEveryFieldButNeverPrintsTheUserId) {
    TheShell();
    UserIDHelper::SaveUIDToProfile("00112233445566778899aabbccddeeff");
    TheShell().GetServer().SetShowServerLog(true);
    ::testing::internal::CaptureStdout();
    TheShell().GetServer().RequestAction("Ping");
    // Output is still being captured while the answer is delivered, so the search for the uid
    // below covers whatever is printed then as well.
    Settle();
    std::string trace = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(trace.find("Server Request: Ping\n    -> Host: the game's own server\n    -> Data: {"), std::string::npos)
        << trace;
    EXPECT_NE(trace.find("uid=<hidden>"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("00112233445566778899aabbccddeeff"), std::string::npos) << trace;
}

}  // namespace
}  // namespace game::testing
