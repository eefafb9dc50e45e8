// A base that a player saves must be one that the game could have built; the shipped bases all are.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "server/BaseRules.h"
#include "server/Content.h"
#include "server/GameServer.h"
#include "server/Identity.h"
#include "server/ServerFixture.h"

namespace server::testing {
namespace {

// Wraps the units in the least that makes a base, so that each case spells out only its items.
std::string BaseOf(const std::string& units) {
    return R"(<Object Script="Base"><Units>)" + units + "</Units></Object>";
}

TEST(BaseRulesTest, RefusesWhatTheGameCouldNotHaveBuilt) {
    TempFolder folder;
    BaseRules rules = BaseRules::Load(MakeFixtureData(folder.Path()));
    // Islands share their cells with what stands on them; towers of 2 x 2 fill the grid's corners exactly.
    std::string sound = R"(<Item ModelPath="Units/TerrainObjects/Island" I="5" J="5"/>)"
                        R"(<Item PlatformName="HQ" Level="1" I="5" J="5"/>)"
                        R"(<Item PlatformName="Tower" Level="2" I="0" J="0"/>)"
                        R"(<Item PlatformName="Tower" I="18" J="18"/>)"
                        R"(<Item ModelPath="Units/TerrainObjects/Rock" I="7" J="5"/>)"
                        R"(<Item PlatformName="Extractor" I="7" J="5"/>)"
                        R"(<Item PlatformName="Mine" I="0" J="0"/><Item PlatformName="Mine" I="9" J="9"/>)";
    // The layout also shows what may share cells: an extractor stands on a rock, and a mine lies
    // under the tower at (0, 0). The tower at (18, 18) covers cells 18 and 19, the grid's last,
    // and names no Level, which is allowed.
    EXPECT_EQ(rules.FindFault(BaseOf(sound)), std::nullopt);
    // A base without any Units element is sound too.
    EXPECT_EQ(rules.FindFault(R"(<Object Script="Base"/>)"), std::nullopt);

    // 5500 towers on one cell, of which the second is already at fault; the message has to name
    // that one. The string is declared before the cases because one of them keeps a pointer into
    // it.
    std::string many_on_one_cell;
    for (int i = 0; i < 5500; ++i) many_on_one_cell += R"(<Item PlatformName="Tower" Level="1" I="9" J="9"/>)";
    // The fault is a part of the expected message, searched for within it, so a case may give only
    // the words that matter to it.
    struct Case {
        const char* units;
        const char* fault;
    };
    const Case cases[] = {
        {R"(<Item PlatformName="Fortress" I="5" J="5"/>)", "unit 1 is of no known kind (Fortress)"},
        {R"(<Item ModelPath="Units/TerrainObjects/Boulder" I="5" J="5"/>)", "no known kind"},
        {R"(<Item ModelPath="Units/../Bases/BaseTemplate" I="5" J="5"/>)", "no known kind"},
        {R"(<Item I="5" J="5"/>)", "names no kind"},
        {R"(<Item PlatformName="Tower" Level="3" I="5" J="5"/>)", "a level that it cannot reach"},
        {R"(<Item PlatformName="Tower" Level="two" I="5" J="5"/>)", "a level that it cannot reach"},
        {R"(<Item PlatformName="Tower" I="5"/>)", "has no cell"},
        {R"(<Item PlatformName="Tower" I="19" J="5"/>)", "outside the grid"},
        {R"(<Item PlatformName="Tower" I="5" J="-1"/>)", "outside the grid"},
        {R"(<Item PlatformName="Tower" I="5" J="99999999999"/>)", "has no cell"},
        {R"(<Item PlatformName="HQ" I="3" J="3"/><Item PlatformName="HQ" I="12" J="12"/>)",
         "more units of the kind HQ than its levels allow (1)"},
        {R"(<Item PlatformName="HQ" I="5" J="5"/><Item PlatformName="Tower" I="6" J="6"/>)",
         "unit 2 (Tower) overlaps another at cell (6, 6), unit 1 (HQ)"},
        {R"(<Item ModelPath="Units/TerrainObjects/Rock" I="4" J="4"/><Item PlatformName="Tower" I="4" J="4"/>)",
         "overlaps another"},
        {R"(<Item ModelPath="Units/TerrainObjects/Rock" I="4" J="4"/><Item PlatformName="Extractor" I="4" J="4"/>)"
         R"(<Item PlatformName="Extractor" I="4" J="4"/>)",
         "unit 3 (Extractor) overlaps another"},
        {R"(<Item PlatformName="Mine" I="4" J="4"/><Item PlatformName="Mine" I="4" J="4"/>)",
         "unit 2 (Mine) overlaps another at cell (4, 4), unit 1 (a mine)"},
        {many_on_one_cell.c_str(), "unit 2 (Tower) overlaps another"},
    };
    // The few records that a player's game keeps unmade are let through, and take no cells.
    std::string unmade =
        R"(<Item PlatformName="Castle" I="5" J="5"/><Item PlatformName="Tower" Level="9" I="5" J="5"/>)"
        R"(<Item PlatformName="Tower" I="5" J="5"/>)";
    // Two records may be passed over: Castle is no known kind and a Tower has no level 9. The
    // third item stands on the same cell (5, 5) and still fits, since the two that were passed
    // over occupy nothing.
    EXPECT_EQ(rules.FindFault(BaseOf(unmade), 2), std::nullopt);
    // With room for only one, the Castle uses it up and the Tower of level 9 is a fault.
    EXPECT_NE(rules.FindFault(BaseOf(unmade), 1), std::nullopt);
    for (const Case& c : cases) {
        // Shortened because the case of 5500 towers would otherwise put 275000 characters into
        // each failure message.
        SCOPED_TRACE(std::string(c.units).substr(0, 120));
        std::optional<std::string> fault = rules.FindFault(BaseOf(c.units));
        // An assertion, since the next line reads the text: a base wrongly found sound ends the
        // test here.
        ASSERT_TRUE(fault);
        EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
    }
}

// Takes the rules through the server: a sound base is saved, a faulty one is sent for the same
// uid, and the first has to be read back unchanged.
TEST(BaseRulesTest, ABaseThatBreaksThemIsNotKept) {
    TempFolder folder;
    GameServer server({.database = folder.Path() / "server.db", .data_folder = MakeFixtureData(folder.Path())});
    std::string uid = NewUid();
    auto save = [&](const std::string& base) {
        return server.HandleRequest(
            "SaveBaseState",
            nlohmann::json{{"version", std::string(kServedVersion)}, {"uid", uid}, {"base_model", Encoded(base)}}
                .dump());
    };
    std::string kept = BaseOf(R"(<Item PlatformName="Tower" I="5" J="5"/>)");
    ASSERT_EQ(save(kept).status, 200);
    // The first tower is the one already saved and the second lies exactly on it, so the overlap
    // is the only fault.
    Response refused =
        save(BaseOf(R"(<Item PlatformName="Tower" I="5" J="5"/><Item PlatformName="Tower" I="5" J="5"/>)"));
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(nlohmann::json::parse(refused.body).value("errorCode", 0), int(ErrorCode::BadRequest));
    // The words of the rule's own message reach the client, not just the code.
    EXPECT_NE(refused.body.find("overlaps"), std::string::npos) << refused.body;
    Response read = server.HandleRequest("GetPlayerHomeBase",
                                         nlohmann::json{{"version", std::string(kServedVersion)}, {"uid", uid}}.dump());
    // Compared as whole text: the base comes back character by character as it was sent.
    EXPECT_EQ(read.body, kept);
}

TEST(BaseRulesTest, EveryShippedBaseKeepsThem) {
    // The data that lies beside the program, not the small fixture that the tests above use.
    std::filesystem::path data = ProgramFolder() / "data";
    Content content = Content::Load(data);
    EXPECT_EQ(content.Rules().FindFault(content.StartingBase()), std::nullopt);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "Bases" / "NPC")) {
        if (entry.path().extension() != ".xml") continue;
        // Turns a file's path into the name that FindBuiltIn knows: relative to the NPC folder,
        // without extension and with forward slashes. A file A/B.xml there becomes A/B.
        std::string name = entry.path().lexically_relative(data / "Bases" / "NPC").replace_extension().generic_string();
        const BuiltInBase* base = content.FindBuiltIn(name);
        // Every XML file in the folder has to be known to the content under its name; the pointer
        // is followed right after this.
        ASSERT_NE(base, nullptr) << name;
        EXPECT_EQ(content.Rules().FindFault(base->xml), std::nullopt) << name;
    }
}

TEST(BaseRulesTest, EveryBaseThatTheGameSavedInPlayKeepsThem) {
    Content content = Content::Load(ProgramFolder() / "data");
    // Counted so that the test cannot pass by finding no bases at all.
    int bases = 0;
    // This path is relative to the working directory, unlike the data folder, so the test has to
    // be started where tests/players can be found.
    for (const auto& player : std::filesystem::directory_iterator("tests/players")) {
        std::filesystem::path database = player.path() / "server.sqlite3";
        if (!std::filesystem::exists(database)) continue;
        sqlite3* db = nullptr;
        // Immutable: the saved player's folder gets no log files of the database.
        std::string uri = "file:" + database.string() + "?immutable=1";
        // SQLITE_OPEN_URI is what makes SQLite read the text as a URI; without it the immutable
        // setting could be taken as part of a file name.
        ASSERT_EQ(sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        // A player whose database is damaged on purpose has no base to read.
        if (sqlite3_prepare_v2(db, "SELECT base FROM players WHERE base IS NOT NULL", -1, &statement, nullptr) !=
            SQLITE_OK) {
            // The open succeeded, so the connection has to be closed before going on; a failed
            // prepare leaves no statement to finalize.
            sqlite3_close(db);
            continue;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // Copied at once, because SQLite's text is valid only until the next step. The query
            // leaves out null bases, so the pointer given to the string is not that of a NULL
            // column.
            std::string base(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            // A player's own base may carry back a few records that the game skips and keeps.
            EXPECT_EQ(content.Rules().FindFault(base, 16), std::nullopt) << player.path().filename();
            ++bases;
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
    EXPECT_GT(bases, 3);
}

}  // namespace
}  // namespace server::testing
