/*
 * Checks how EmbeddedServer::GuardDatabase treats the player database at start. It should copy a
 * sound file, and set a damaged one aside and bring the good copy back. Each test works on real
 * files in a temporary folder: it makes a player, guards once to get the copy, damages the file,
 * guards again and looks at what is on disk.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/host/EmbeddedServer.h"
#include "server/Identity.h"
#include "server/Store.h"
#include "server/StoreFile.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// MakePlayer stores only the digest of this uid, while GuardDatabase and FindFault are given the
// uid itself.
const std::string kUid = "0123456789abcdef0123456789abcdef";

// A profile folder whose database knows one player.
class EmbeddedDatabaseTest : public ::testing::Test {
protected:
    EmbeddedDatabaseTest() {
        // The process id keeps parallel runs apart, and the counter the tests within one run. A
        // folder left by an earlier process with the same id is cleared first.
        folder_ = fs::temp_directory_path() / fmt::format("tessaron-database-{}-{}", ::getpid(), counter_++);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ~EmbeddedDatabaseTest() override { fs::remove_all(folder_); }

    fs::path Database() const { return folder_ / EmbeddedServer::kDatabaseName; }
    // The += on a path appends to the file name without a separator, so the copy lies beside the
    // database.
    fs::path GoodCopy() const { return fs::path(Database()) += EmbeddedServer::kGoodCopySuffix; }

    // The store is closed on return, so the tests can then damage or replace the file.
    void MakePlayer() {
        server::Store store(Database());
        store.FindOrCreate(
            {.credential_digest = server::Digest(kUid), .public_id = server::NewPublicId(), .nickname = "Pilot"});
    }
    // True only when FindFault finds nothing wrong for this uid; a sound database without the
    // player does not pass.
    bool KnowsPlayer(const fs::path& file) const { return !server::store_file::FindFault(file, kUid); }

    fs::path folder_;
    static inline int counter_ = 0;
};

// Overwrites the first page of the index that lists the players with a base: the tables stay readable, so only the
// whole integrity check finds it.
void DamageAnIndex(const fs::path& file) {
    int root_page = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // Moves what the write-ahead log holds into the main file and leaves that mode, so that no
        // logged page can hide the damage written below.
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = 'players_with_base'", -1, &statement,
                           nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW) root_page = sqlite3_column_int(statement, 0);
        // SQLite refuses to close a connection that still has an open statement.
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }
    // Stays 0 if the index was not found, and page 1 holds the file header and schema. A failure
    // here leaves only this function, but the caller checks for itself that the damage took.
    ASSERT_GT(root_page, 1);
    // Opening for both reading and writing keeps the content; writing alone would empty the file.
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    constexpr int kPageSize = 4096;
    // Pages count from 1, so page 5 starts at 4 * 4096 = 16384.
    out.seekp(std::streamoff(root_page - 1) * kPageSize);
    std::string garbage(kPageSize, '\x5a');
    out.write(garbage.data(), kPageSize);
}

TEST_F(EmbeddedDatabaseTest, ASoundDatabaseGetsAGoodCopy) {
    MakePlayer();
    EmbeddedServer::GuardDatabase(Database(), kUid);
    EXPECT_TRUE(KnowsPlayer(Database()));
    EXPECT_TRUE(KnowsPlayer(GoodCopy()));
    // A new player's first start has neither.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // With no uid there is no player to expect, so a missing database is no damage and nothing is
    // created.
    EmbeddedServer::GuardDatabase(Database(), std::nullopt);
    EXPECT_FALSE(fs::exists(Database()));
    EXPECT_FALSE(fs::exists(GoodCopy()));
}

// Every kind of damage is set aside, reported, and the player comes back from the good copy.
TEST_F(EmbeddedDatabaseTest, ADamagedDatabaseIsSetAsideAndComesBackFromItsGoodCopy) {
    const std::pair<const char*, std::function<void(const fs::path&)>> damages[] = {
        {"emptied", [](const fs::path& file) { std::ofstream(file, std::ios::trunc); }},
        {"not a database", [](const fs::path& file) { std::ofstream(file, std::ios::trunc) << "garbage"; }},
        {"a damaged index", DamageAnIndex},
        {"a new database without the player",
         [](const fs::path& file) {
             // Removed first, or the store would open the old file and still find the player.
             fs::remove(file);
             server::Store store(file);
         }},
        {"removed", [](const fs::path& file) { fs::remove(file); }},
    };
    for (const auto& [kind, damage] : damages) {
        SCOPED_TRACE(kind);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        MakePlayer();
        // This first call makes the good copy that the second one restores from.
        EmbeddedServer::GuardDatabase(Database(), kUid);
        damage(Database());
        // Proves that the damage took: otherwise the checks below would pass on a file that was
        // sound all along.
        ASSERT_TRUE(!fs::exists(Database()) || server::store_file::FindFault(Database(), kUid));

        EmbeddedServer::GuardDatabase(Database(), kUid);
        EXPECT_TRUE(KnowsPlayer(Database()));
        // A removed file leaves nothing to set aside. For the others the number is 1, because each
        // kind starts in an empty folder.
        if (std::string(kind) != "removed") {
            EXPECT_TRUE(fs::exists(fs::path(Database()) += ".damaged-1"));
        }
    }
}

// Without a good copy, a damaged database is still set aside, never opened in place.
TEST_F(EmbeddedDatabaseTest, WithoutAGoodCopyTheDamagedFileIsKept) {
    // No player was made and no guard has run, so there is no copy to restore.
    std::ofstream(Database()) << "garbage";
    EmbeddedServer::GuardDatabase(Database(), kUid);
    EXPECT_FALSE(fs::exists(Database()));
    std::ifstream aside(fs::path(Database()) += ".damaged-1");
    std::string text((std::istreambuf_iterator<char>(aside)), {});
    // The set-aside file must keep its bytes unchanged, so that its content can still be examined.
    EXPECT_EQ(text, "garbage");
}

}  // namespace
}  // namespace app
