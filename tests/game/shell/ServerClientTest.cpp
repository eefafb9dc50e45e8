// The server client against the game's own embedded server and a cut line: the envelope, and the three outcomes of
// an answer (connection error, server error that stops every later request, success).
#include <gtest/gtest.h>

#include "game/shell/Base64.h"
#include "game/shell/DefaultEnvironment.h"
#include "game/shell/ShellFixture.h"
#include "game/shell/UserIdentity.h"
#include "game/shell/Version.h"

namespace game::testing {
namespace {

using ServerClientTest = ShellTest;

TEST_F(ServerClientTest, EnvelopeAddsVersionAndTheProfilesUserIdAndLeavesTheCallersFieldsAlone) {
    TheShell();
    ServerFields fields = {{"base_uid", "npc-tutorial_attack_1"}};
    // No uid has been saved yet, so the version is the only field; the request sent below, after
    // the save, carries the uid as well.
    EXPECT_EQ(Server::MakeEnvelope({}), (ServerFields{{"version", kVersion}}));

    UserIDHelper::SaveUIDToProfile("0123456789abcdef0123456789abcdef");
    TheShell().GetServer().RequestAction("GetBaseByUID", fields);
    Settle();
    EXPECT_EQ(fields, (ServerFields{{"base_uid", "npc-tutorial_attack_1"}}));
    auto sent = Transport().Sent();
    ASSERT_EQ(sent.size(), 1u);
    // The version is spelled out here rather than taken from kVersion, so a change of that
    // constant must be repeated on the next line.
    EXPECT_EQ(sent[0].second, (nlohmann::json{{"base_uid", "npc-tutorial_attack_1"},
                                              {"version", "1.0.11"},
                                              {"uid", "0123456789abcdef0123456789abcdef"}}));
}

TEST_F(ServerClientTest, SuccessGoesToTheCallerAndATextIsAlwaysASuccess) {
    Server& server = TheShell().GetServer();
    std::vector<std::string> seen;
    int timeouts = 0;
    server.RequestAction(
        "Ping", {}, [&](const ServerAnswer& answer) { seen.push_back(answer.text.value_or("(record)")); },
        [&] { ++timeouts; });
    // A new player: a record without an error code.
    server.RequestAction("GetUIDForStoreID", {}, [&](const ServerAnswer& answer) {
        // A record counts as an error through its error code; this one has none, so it reaches the
        // caller like a text does, but in record and not in text.
        seen.push_back(answer.record && answer.record->contains("uid") ? "uid" : "?");
    });
    Settle();
    EXPECT_EQ(seen, (std::vector<std::string>{"OK", "uid"}));
    EXPECT_EQ(timeouts, 0);
    EXPECT_FALSE(server.AreRequestsStopped());
}

TEST_F(ServerClientTest, ConnectionErrorCallsTimeoutThenResponseAndAsksThePolicyOnlyWhenTheCallerDoes) {
    Server& server = TheShell().GetServer();
    Transport().SetReachable(false);
    std::vector<std::string> calls;
    int policy_calls = 0;
    // The policy's false is what HandleConnectionError hands back to the caller; with no policy
    // set it returns true.
    server.SetConnectionErrorPolicy([&](const ServerStatus&) {
        ++policy_calls;
        return false;
    });
    server.RequestAction(
        "Ping", {},
        [&](const ServerAnswer& answer) {
            calls.push_back("response " + std::to_string(answer.status.value));
            EXPECT_FALSE(server.HandleConnectionError(answer.status));
        },
        [&] { calls.push_back("timeout"); });
    Settle();
    EXPECT_EQ(calls, (std::vector<std::string>{"timeout", "response 1"}));
    // The single call comes from HandleConnectionError inside the response callback. A count of 2
    // would mean that the client also asks the policy by itself.
    EXPECT_EQ(policy_calls, 1);
    EXPECT_FALSE(server.AreRequestsStopped()) << "a connection error stops nothing";
    EXPECT_EQ(TakeErrors(),
              std::vector<std::string>{"Server: Connection Error: (1) no route to the server\nTrying to connect..."});
}

TEST_F(ServerClientTest, ServerErrorOfTheRealServerStopsEveryLaterRequestSilently) {
    Server& server = TheShell().GetServer();
    std::vector<int> codes;
    server.SetServerErrorPolicy([&](int code) { codes.push_back(code); });
    // A public id is refused as a uid: code 5.
    UserIDHelper::SaveUIDToProfile("pub-0123456789abcdef01234567");
    bool called = false;
    // Both callbacks set the same flag, so one check covers the response and the timeout.
    server.RequestAction(
        "GetPlayerAttributes", {}, [&](const ServerAnswer&) { called = true; }, [&] { called = true; });
    Settle();
    EXPECT_EQ(codes, std::vector<int>{5});
    EXPECT_FALSE(called) << "a server error calls neither callback";
    EXPECT_TRUE(server.AreRequestsStopped());
    ASSERT_EQ(TakeErrors().size(), 1u);

    server.RequestAction("Ping", {}, [&](const ServerAnswer&) { called = true; });
    Settle();
    // The transport records a request before anything else, so a count of 0 means that the Ping
    // never left the client.
    EXPECT_EQ(Transport().CountSent("Ping"), 0) << "nothing is sent once stopped";
    EXPECT_FALSE(called);
    EXPECT_TRUE(log_.GetLines().empty() || log_.GetLines().back().find("Ping") == std::string::npos);
}

TEST_F(ServerClientTest, RestartCodeLiftsTheStopSoThatTheRestartedGameCanPing) {
    TheShell().GetEnvironmentManager().Set(std::make_shared<DefaultEnvironment>());
    Settle();
    // One code is queued, so only the next Ping fails; the Pings after it are answered by the
    // embedded server.
    Transport().ForceErrorCodes("Ping", {4});
    TheShell().GetEnvironmentManager().Restart();
    // A client that is still stopped sends nothing, so the count could not grow after the failed
    // Ping. Settle alone may return too early, because it ends as soon as nothing is pending, even
    // if the restart has yet to send its next request.
    ASSERT_TRUE(RunUntil([&] { return Transport().CountSent("Ping") >= 3; }));
    Settle();
    EXPECT_FALSE(TheShell().GetServer().AreRequestsStopped());
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Server: Error: (4) made to fail"});
    EXPECT_TRUE(Logged("Something went worng on server. Error code : 4"));

    // Any other code leaves the stop set.
    Transport().ForceErrorCodes("Ping", {7});
    TheShell().GetServer().RequestAction("Ping");
    Settle();
    EXPECT_TRUE(TheShell().GetServer().AreRequestsStopped());
    // The error of code 7 is expected but not examined; it is taken so that TearDown finds an
    // empty list.
    TakeErrors();
}

TEST(Base64Test, EncodesByTheStandardAlphabetWithPaddingAndDecodesBack) {
    struct Case {
        std::string data, text;
    };
    // The lengths cover each padding case: one byte gives two characters and "==", two bytes give
    // three and "=", three bytes give four. For "f", 0x66 is 01100110: the first six bits are 25,
    // "Z", and the last two, filled up with zeros, are 32, "g". The last case ends in 0xff, a byte
    // that is negative where char is signed.
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"<Model A=\"1\"/>\xff", "PE1vZGVsIEE9IjEiLz7/"}}) {
        EXPECT_EQ(Base64Encode(c.data), c.text) << c.data;
        EXPECT_EQ(Base64Decode(c.text), c.data) << c.text;
    }
    // Blanks and strangers are dropped; a group that lost its padding still decodes, a lone last character does not.
    EXPECT_EQ(Base64Decode("Zm9v\nYmFy!"), "foobar");
    // The two characters "Yg" carry 12 bits, enough for one byte; the single "Y" of the next check
    // carries only 6, so it yields nothing.
    EXPECT_EQ(Base64Decode("Zm9vYg"), "foob");
    EXPECT_EQ(Base64Decode("Zm9vY"), "foo");
}

}  // namespace
}  // namespace game::testing
