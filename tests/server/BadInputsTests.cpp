// Bad input gets an error record with a clear message and changes nothing; a write that fails is a 5xx, which the
// player's client reports as a connection error, never as a success.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>

#include "server/Identity.h"
#include "server/ServerClients.h"

namespace server::testing {
namespace {

// Each element that is opened is closed again, so the result is well-formed and only its depth is
// unusual: a depth of 2 gives <A><A></A></A>.
std::string Nested(int depth) {
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += "<A>";
    for (int i = 0; i < depth; ++i) xml += "</A>";
    return xml;
}

// One row of the table: what is sent and the errorCode that has to come back. The name goes into
// the trace, so that a failure inside the loop tells which row it belongs to.
struct BadInput {
    const char* name;
    std::string action;
    // A function rather than a finished text, because the player's uid exists only once the test
    // has run NewUid().
    std::function<std::string(const std::string& uid)> body;
    ErrorCode code;
};

// Builds a JSON object whose values are all strings. A name given twice would keep only its last
// value, since each field is assigned by key. Rows that need a number, a nested object or a
// repeated key therefore write their JSON out by hand.
std::string Body(std::initializer_list<std::pair<const char*, std::string>> fields) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [name, value] : fields) object[name] = value;
    return object.dump();
}

std::string V() {
    return std::string(kServedVersion);
}

// Most rows are good requests but for one fault, so that the expected code can come from that
// fault alone. The order of the rows carries no meaning, because none of them may change the
// player's state.
std::vector<BadInput> BadInputs() {
    return {
        {"unknown action", "Fly",
         [](auto& uid) {
             // Version and uid are good, which leaves the action's name as the only reason to
             // refuse.
             return Body({{"version", V()}, {"uid", uid}});
         },
         ErrorCode::UnknownAction},
        {"not JSON", "Ping", [](auto&) { return std::string("{\"version\":"); }, ErrorCode::BadRequest},
        {"empty body", "Ping", [](auto&) { return std::string(); }, ErrorCode::BadRequest},
        {"JSON array", "Ping", [](auto&) { return std::string("[\"1.0.11\"]"); }, ErrorCode::BadRequest},
        {"deeply nested JSON", "Ping", [](auto&) { return std::string(200000, '['); }, ErrorCode::BadRequest},
        {"field that is a number", "SetBattleScoreBy",
         [](auto& uid) { return fmt::format(R"({{"version":"{}","uid":"{}","bs_delta":5}})", V(), uid); },
         ErrorCode::BadRequest},
        {"field that is an object", "GetBaseByUID",
         [](auto& uid) { return fmt::format(R"({{"version":"{}","uid":"{}","base_uid":{{"a":"b"}}}})", V(), uid); },
         ErrorCode::BadRequest},
        {"field given twice", "SaveBaseState",
         [](auto& uid) { return fmt::format(R"({{"version":"{}","uid":"{}","uid":"{}"}})", V(), uid, NewUid()); },
         ErrorCode::BadRequest},
        {"missing version", "Ping", [](auto&) { return std::string("{}"); }, ErrorCode::BadRequest},
        {"another version", "SaveBaseState",
         [](auto& uid) {
             // The uid and the model are those of a good save; were the version not checked, this
             // request would overwrite the base that the test reads back at its end.
             return Body({{"version", "1.0.10"}, {"uid", uid}, {"base_model", Encoded(MarkedBase("x"))}});
         },
         ErrorCode::WrongVersion},
        {"missing uid", "GetPlayerAttributes",
         [](auto&) {
             return Body({{"version", V()}});
         },
         ErrorCode::BadRequest},
        {"uid too short", "GetPlayerAttributes",
         [](auto&) {
             return Body({{"version", V()}, {"uid", "abc"}});
         },
         ErrorCode::BadCredential},
        {"uid in capitals", "GetPlayerAttributes",
         [](auto& uid) {
             // The player's own uid with its letters raised. It has to be refused as a credential,
             // not taken as another spelling of the same player.
             std::string upper = uid;
             // std::toupper is undefined for negative values, and a plain char may be negative;
             // hence the cast to unsigned char first.
             for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
             return Body({{"version", V()}, {"uid", upper}});
         },
         ErrorCode::BadCredential},
        {"missing model", "SaveBaseState",
         [](auto& uid) {
             return Body({{"version", V()}, {"uid", uid}});
         },
         ErrorCode::BadRequest},
        {"model not Base64", "SaveBaseState",
         [](auto& uid) {
             // The text has 12 characters, a multiple of 4, so its length is fine and the @, which
             // is outside the Base64 alphabet, is the fault.
             return Body({{"version", V()}, {"uid", uid}, {"base_model", "PE9i@mplY3Q+"}});
         },
         ErrorCode::BadRequest},
        {"model Base64 without padding", "SaveBaseState",
         [](auto& uid) {
             // 11 characters: one = is wanting to fill the last group of four. The decoder takes
             // no unpadded text, as "Zg" in Base64Tests.cpp also shows.
             return Body({{"version", V()}, {"uid", uid}, {"base_model", "PE9iamVjdC8"}});
         },
         ErrorCode::BadRequest},
        {"model not XML", "SavePlayerAttributesState",
         [](auto& uid) {
             // The Base64 is good here. The fault shows only after decoding, when Model is closed
             // while A is still open.
             return Body({{"version", V()}, {"uid", uid}, {"attributes_model", Encoded("<Model><A></Model>")}});
         },
         ErrorCode::BadRequest},
        {"model empty", "SavePlayerTutorialState",
         [](auto& uid) {
             return Body({{"version", V()}, {"uid", uid}, {"tutorial_model", ""}});
         },
         ErrorCode::BadRequest},
        {"model nested absurdly deep", "SaveBaseState",
         [](auto& uid) {
             // 100000 levels take 7 bytes each, 700000 in all, which Base64 turns into 933336
             // characters. That is below 1 MiB (1048576), so the size limit is not what refuses
             // this row.
             return Body({{"version", V()}, {"uid", uid}, {"base_model", Encoded(Nested(100000))}});
         },
         ErrorCode::BadRequest},
        {"body over 1 MiB", "SaveBaseState",
         [](auto& uid) {
             // 800 * 1024 bytes would fit into 1 MiB as they are, but Base64 makes 4 characters of
             // every 3 bytes: 819200 bytes become 1092268 characters, which is more than 1048576.
             return Body({{"version", V()}, {"uid", uid}, {"base_model", Encoded(MarkedBase("big", 800 * 1024))}});
         },
         ErrorCode::BadRequest},
        {"score change that is a word", "SetBattleScoreBy",
         [](auto& uid) {
             return Body({{"version", V()}, {"uid", uid}, {"bs_delta", "ten"}});
         },
         ErrorCode::BadRequest},
        {"score change that is empty", "SetBattleScoreBy",
         [](auto& uid) {
             return Body({{"version", V()}, {"uid", uid}, {"bs_delta", ""}});
         },
         ErrorCode::BadRequest},
        {"score change out of range", "SetBattleScoreBy",
         [](auto& uid) {
             // The text is a well-formed number, but the largest double is about 1.8e308, so it
             // cannot be held as a finite value.
             return Body({{"version", V()}, {"uid", uid}, {"bs_delta", "1e400"}});
         },
         ErrorCode::BadRequest},
        {"score change not finite", "SetBattleScoreBy",
         [](auto& uid) {
             // Every ordered comparison with NaN is false, so a check that only asks whether the
             // value is below the least or above the greatest change would let it through. It
             // needs a refusal of its own.
             return Body({{"version", V()}, {"uid", uid}, {"bs_delta", "nan"}});
         },
         ErrorCode::BadRequest},
        {"score change with two signs", "SetBattleScoreBy",
         [](auto& uid) {
             return Body({{"version", V()}, {"uid", uid}, {"bs_delta", "+-5"}});
         },
         ErrorCode::BadRequest},
        {"score change above what a victory gives", "SetBattleScoreBy",
         [](auto& uid) {
             // A finite and well-formed number, refused for its size alone; the row after it does
             // the same on the negative side.
             return Body({{"version", V()}, {"uid", uid}, {"bs_delta", "46"}});
         },
         ErrorCode::BadRequest},
        {"score change below what a defeat costs", "SetBattleScoreBy",
         [](auto& uid) {
             return Body({{"version", V()}, {"uid", uid}, {"bs_delta", "-41"}});
         },
         ErrorCode::BadRequest},
        {"score change of a billion", "SetBattleScoreBy",
         [](auto& uid) {
             // The exponent has to be read as part of the number. A reader that stopped at the e
             // would see a change of 1.
             return Body({{"version", V()}, {"uid", uid}, {"bs_delta", "1e9"}});
         },
         ErrorCode::BadRequest},
        {"base of two roots", "SaveBaseState",
         [](auto& uid) {
             // Each element is well-formed by itself, but an XML document has exactly one root.
             return Body({{"version", V()}, {"uid", uid}, {"base_model", Encoded("<A/><B/>")}});
         },
         ErrorCode::BadRequest},
        {"score change with a tail", "SetBattleScoreBy",
         [](auto& uid) {
             // The whole text has to be a number. A reader that took the leading digits and
             // ignored the rest would see 5, a change that this test's own setup gets accepted.
             return Body({{"version", V()}, {"uid", uid}, {"bs_delta", "5; DROP TABLE players"}});
         },
         ErrorCode::BadRequest},
        {"target that is no id", "GetBaseByUID",
         [](auto& uid) {
             // The sender's uid is good and the malformed id is the target's, so the code is
             // BadRequest and not BadCredential.
             return Body({{"version", V()}, {"uid", uid}, {"base_uid", "' OR 1=1 --"}});
         },
         ErrorCode::BadRequest},
        {"built-in base outside its folder", "GetEnemyBase",
         [](auto& uid) {
             // The name is an ordinary string in a complete request; it is refused because no
             // built-in base goes by it, hence NotFound.
             return Body({{"version", V()}, {"uid", uid}, {"enemy_base_name", "../BaseTemplate"}});
         },
         ErrorCode::NotFound},
    };
}

// Gives one player a known base and score, sends every bad input under that player's uid, then
// reads both back. HandleRequest is called directly, so the refusals here are the game server's
// own and need no HTTP front.
TEST(BadInputsTest, EachGetsItsErrorAndChangesNothing) {
    TempFolder folder;
    // The folder is declared before the server, so it is destroyed after it and the database file
    // has its place for as long as the server lives.
    GameServer server({.database = folder.Path() / "server.db", .data_folder = MakeFixtureData(folder.Path())});
    std::string uid = NewUid();
    std::string base_body = Body({{"version", V()}, {"uid", uid}, {"base_model", Encoded(MarkedBase("kept"))}});
    ASSERT_EQ(server.HandleRequest("SaveBaseState", base_body).status, 200);
    // A new player stands at 100, so a change of 5 answers 105. The same 105 at the end shows that
    // no refused change was added.
    ASSERT_EQ(server.HandleRequest("SetBattleScoreBy", Body({{"version", V()}, {"uid", uid}, {"bs_delta", "5"}})).body,
              "105");

    for (const BadInput& input : BadInputs()) {
        SCOPED_TRACE(input.name);
        Response response = server.HandleRequest(input.action, input.body(uid));
        EXPECT_GE(response.status, 400);
        EXPECT_LT(response.status, 500);
        // With exceptions turned off, text that is not JSON parses to a discarded value, which is
        // no object. The assertion after it has to stop the test then, because value() throws on
        // anything but an object.
        nlohmann::json record = nlohmann::json::parse(response.body, nullptr, false);
        ASSERT_TRUE(record.is_object()) << response.body;
        EXPECT_EQ(record.value("errorCode", 0), int(input.code)) << response.body;
        EXPECT_FALSE(record.value("message", "").empty());
    }
    Response base = server.HandleRequest("GetPlayerHomeBase", Body({{"version", V()}, {"uid", uid}}));
    EXPECT_EQ(base.body, MarkedBase("kept"));
    Response score =
        server.HandleRequest("GetBattleScoreByUID", Body({{"version", V()}, {"uid", uid}, {"request_uid", uid}}));
    // The score travels as a string inside the record, so it is compared with "105" and not with a
    // number.
    EXPECT_EQ(nlohmann::json::parse(score.body).value("battle_score", ""), "105");
}

// Sends 20 fresh uids through each of five actions, 100 requests in all, then one score read, and
// counts the rows in the database. All are answered with 200, yet no row may be left behind.
TEST(BadInputsTest, ReadsOfUnseenUidsKeepNoPlayer) {
    TempFolder folder;
    std::filesystem::path database = folder.Path() / "server.db";
    GameServer server({.database = database, .data_folder = MakeFixtureData(folder.Path())});
    for (const char* action :
         {"GetPlayerAttributes", "GetPlayerHomeBase", "GetMatchingEnemyUID", "GetRandomEnemyBase", "ResetPlayerBase"}) {
        SCOPED_TRACE(action);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(server.HandleRequest(action, Body({{"version", V()}, {"uid", NewUid()}})).status, 200);
    }
    // This uid is kept for the whole test: it is only read at first, and later makes the one
    // write.
    std::string uid = NewUid();
    Response score =
        server.HandleRequest("GetBattleScoreByUID", Body({{"version", V()}, {"uid", uid}, {"request_uid", uid}}));
    // The starting score is answered for a player who has no row, so it does not depend on one
    // being stored.
    EXPECT_EQ(nlohmann::json::parse(score.body).value("battle_score", ""), "100");

    // Looks into the file through a connection of its own, apart from the server's, and so counts
    // only what has been committed.
    auto count_players = [&database] {
        sqlite3* db = nullptr;
        sqlite3_open(database.c_str(), &db);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM players", -1, &statement, nullptr);
        // A query that fails gives -1, never 0. If the table is missing, the statement stays null
        // and sqlite3_step reports misuse, so the check for no players cannot pass by accident.
        int players = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        // The statement has to go first: sqlite3_close refuses to close a connection that still
        // has one.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return players;
    };
    EXPECT_EQ(count_players(), 0);
    // A write is where an unseen uid becomes a player, so that a profile survives a change of server.
    ASSERT_EQ(server.HandleRequest("SetBattleScoreBy", Body({{"version", V()}, {"uid", uid}, {"bs_delta", "5"}})).body,
              "105");
    // Exactly one row: the uid that wrote. The uids that only read are still not there.
    EXPECT_EQ(count_players(), 1);
}

// One HTTP exchange on its own connection, written by hand so that the request can be any bytes at all; the body of
// the answer, or empty when there is none.
std::string RawExchange(int port, const std::string& request) {
    int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The limit holds for each single call, not for the whole exchange. A server that falls silent
    // ends the read loop after 5 seconds instead of hanging the test.
    timeval timeout{5, 0};
    setsockopt(socket_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(socket_fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    std::string answer;
    if (connect(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // The server may answer and close before it has read all; what it has sent is still readable.
        send(socket_fd, request.data(), request.size(), MSG_NOSIGNAL);
        char buffer[4096];
        while (true) {
            ssize_t got = recv(socket_fd, buffer, sizeof buffer, 0);
            // 0 is the server's close and a negative value an error or the timeout; either way,
            // what has come so far is kept. Requests ask for "Connection: close" so that the loop
            // ends at once.
            if (got <= 0) break;
            answer.append(buffer, std::size_t(got));
        }
    }
    close(socket_fd);
    // The first blank line ends the header; the 4 skipped below are its two line ends.
    std::size_t body = answer.find("\r\n\r\n");
    return body == std::string::npos ? std::string() : answer.substr(body + 4);
}

// -1 stands both for a body that is no JSON object and for a record without an errorCode, so a
// wrong answer shows up as a failed comparison and not as an exception.
int ErrorCodeIn(const std::string& body) {
    nlohmann::json record = nlohmann::json::parse(body, nullptr, false);
    return record.is_object() ? record.value("errorCode", -1) : -1;
}

TEST(BadInputsTest, HttpRefusalsAlsoCarryAnErrorRecord) {
    TempFolder folder;
    GameServer game({.database = folder.Path() / "server.db", .data_folder = MakeFixtureData(folder.Path())});
    HttpFront front(game);
    // Port 0 lets the system pick a free one, so that test runs side by side do not collide; Bind
    // returns the port that was picked.
    int port = front.Bind("127.0.0.1", 0).value();
    // Run occupies this thread until Stop. The checks up to the join are EXPECT, not ASSERT: an
    // early return would destroy a thread that is still joinable, which ends the whole program.
    std::thread serving([&front] { front.Run(); });

    std::string huge = fmt::format(
        "POST /SaveBaseState HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: {}\r\n"
        "Connection: close\r\n\r\n",
        3 * 1024 * 1024);
    // The announced 3 MiB are really sent, so the front has to give its answer while a client is
    // still writing.
    huge += std::string(3 * 1024 * 1024, ' ');
    EXPECT_EQ(ErrorCodeIn(RawExchange(port, huge)), int(ErrorCode::BadRequest));
    EXPECT_EQ(ErrorCodeIn(RawExchange(port, "GET /Ping HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")),
              int(ErrorCode::UnknownAction));
    // The path goes out exactly as written. Were it resolved to /Ping, the body without a version
    // would bring BadRequest; UnknownAction shows that Ping was not reached.
    EXPECT_EQ(ErrorCodeIn(RawExchange(port,
                                      "POST /Save/../Ping HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n"
                                      "Connection: close\r\n\r\n{}")),
              int(ErrorCode::UnknownAction));
    front.Stop();
    serving.join();
}

// Runs once for each route, because a failed write has to look the same to the client over HTTP
// and embedded.
class FailedWriteTest : public ::testing::TestWithParam<Route> {};

TEST_P(FailedWriteTest, IsAConnectionErrorAndNoSuccess) {
    ServerClients server(GetParam(), 50);
    Player player = server.NewPlayer();
    // Gives the player a saved base first, so that the last check can tell an untouched row from
    // an overwritten one.
    server.Text("SaveBaseState", {{"base_model", Encoded(MarkedBase("before"))}}, player.uid);

    // Another program holds the database file for writing.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(server.Database().c_str(), &holder), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and
    // leave the server free to save.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    zun::net::Answer answer = server.Ask("SaveBaseState", {{"base_model", Encoded(MarkedBase("after"))}}, player.uid);
    EXPECT_GE(answer.status.value, 500);
    // Neither a text nor an error record may be there: a text would be read as success, and a
    // record as the game's refusal of the request.
    EXPECT_FALSE(answer.text);
    EXPECT_FALSE(answer.record);
    // Releases the lock without having changed anything, so the base read below is what the server
    // itself left in the file.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    EXPECT_EQ(server.Text("GetPlayerHomeBase", {}, player.uid), MarkedBase("before"));
}

INSTANTIATE_TEST_SUITE_P(Routes, FailedWriteTest, ::testing::Values(Route::Http, Route::Embedded), RouteName);

}  // namespace
}  // namespace server::testing
