// The game's own data folder starts a server, and matching there always finds an opponent for a new player.
#include <gtest/gtest.h>

#include "server/Content.h"
#include "server/GameServer.h"
#include "server/Identity.h"
#include "server/ServerFixture.h"

namespace server::testing {
namespace {

TEST(ShippedDataTest, StartsAServerWithAnOpponentToMatch) {
    std::filesystem::path data = ProgramFolder() / "data";
    Content content = Content::Load(data);
    EXPECT_FALSE(content.Opponents().empty()) << "matching needs a built-in opponent in Bases/NPC";

    TempFolder folder;
    GameServer server({.database = folder.Path() / "server.db", .data_folder = data});
    std::string body = fmt::format(R"({{"version":"{}","uid":"{}"}})", kServedVersion, NewUid());
    Response match = server.HandleRequest("GetMatchingEnemyUID", body);
    EXPECT_EQ(match.status, 200) << match.body;
    EXPECT_TRUE(BuiltInBaseName(match.body)) << match.body;
}

}  // namespace
}  // namespace server::testing
