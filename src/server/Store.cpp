/*
 * Runs the fixed set of SQL queries behind the store on a single SQLite connection. The
 * constructor opens the file, creates what the schema lacks and prepares the queries; the public
 * calls then lock the mutex, pick a statement by its Query index, bind, step and read. A Use guard
 * resets the statement at the end of its scope, and being declared after the lock it does so while
 * the mutex is still held. Failures surface as StoreError from the Statement wrapper, so the
 * methods themselves check little beyond missing rows.
 */
#include "server/Store.h"

#include <fmt/core.h>
#include <sqlite3.h>

#include <array>
#include <string_view>

namespace server {
namespace {

// Runs at every open, and IF NOT EXISTS leaves existing tables as they are, so a column added here
// does not reach a database that already has the table. store_digest may be NULL for many players,
// because SQLite's UNIQUE does not count NULLs as equal. Several credentials may name one player,
// but a digest belongs to one player only. The partial index holds just the players with a base,
// matching the condition of the two nearest-score queries.
constexpr std::string_view kSchema = R"(
CREATE TABLE IF NOT EXISTS players(
    id INTEGER PRIMARY KEY,
    public_id TEXT NOT NULL UNIQUE,
    store_digest BLOB UNIQUE,
    nickname TEXT NOT NULL,
    battle_score INTEGER NOT NULL,
    attributes TEXT,
    tutorial TEXT,
    base TEXT);
CREATE TABLE IF NOT EXISTS credentials(
    digest BLOB PRIMARY KEY,
    player INTEGER NOT NULL REFERENCES players(id)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS players_with_base ON players(battle_score) WHERE base IS NOT NULL;
)";

// FindPlayer reads these by position, so their order must stay in step with it and with the
// credential query, which spells them out with a table prefix.
constexpr std::string_view kPlayerColumns = "id, public_id, nickname, battle_score";

// Positions in kQueries and in the prepared statements: a new entry needs its SQL at the same
// place in the array, ahead of kQueryCount, which gives the size.
enum Query {
    kFindByCredential,
    kFindByPublicId,
    kFindByStore,
    kInsertPlayer,
    kInsertCredential,
    kFindById,
    kReadAttributes,
    kReadTutorial,
    kReadBase,
    kWriteAttributes,
    kWriteTutorial,
    kWriteBase,
    kAddToScore,
    kNearestAbove,
    kNearestBelow,
    kRandomBaseOwner,
    kBegin,
    kCommit,
    kRollback,
    kQueryCount,
};

// Column names are fixed here, never taken from a request.
const std::array<std::string, kQueryCount> kQueries = {
    "SELECT p.id, p.public_id, p.nickname, p.battle_score FROM credentials c JOIN players p ON p.id = c.player "
    "WHERE c.digest = ?1",
    fmt::format("SELECT {} FROM players WHERE public_id = ?1", kPlayerColumns),
    "SELECT id FROM players WHERE store_digest = ?1",
    "INSERT INTO players(public_id, store_digest, nickname, battle_score) VALUES(?1, ?2, ?3, ?4)",
    "INSERT INTO credentials(digest, player) VALUES(?1, ?2)",
    fmt::format("SELECT {} FROM players WHERE id = ?1", kPlayerColumns),
    "SELECT attributes FROM players WHERE id = ?1",
    "SELECT tutorial FROM players WHERE id = ?1",
    "SELECT base FROM players WHERE id = ?1",
    "UPDATE players SET attributes = ?2 WHERE id = ?1",
    "UPDATE players SET tutorial = ?2 WHERE id = ?1",
    "UPDATE players SET base = ?2 WHERE id = ?1",
    "UPDATE players SET battle_score = max(0, battle_score + ?2) WHERE id = ?1 RETURNING battle_score",
    fmt::format("SELECT {} FROM players WHERE base IS NOT NULL AND battle_score >= ?1 AND id != ?2 "
                "ORDER BY battle_score ASC LIMIT ?3",
                kPlayerColumns),
    fmt::format("SELECT {} FROM players WHERE base IS NOT NULL AND battle_score < ?1 AND id != ?2 "
                "ORDER BY battle_score DESC LIMIT ?3",
                kPlayerColumns),
    fmt::format("SELECT {} FROM players WHERE base IS NOT NULL AND id != ?1 ORDER BY random() LIMIT 1", kPlayerColumns),
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

// Base is the fallback here and in WriteQuery, so a new SavedModel value needs a branch of its own
// in both or it would touch the base column.
int ReadQuery(SavedModel model) {
    return model == SavedModel::Attributes ? kReadAttributes
           : model == SavedModel::Tutorial ? kReadTutorial
                                           : kReadBase;
}

int WriteQuery(SavedModel model) {
    return model == SavedModel::Attributes ? kWriteAttributes
           : model == SavedModel::Tutorial ? kWriteTutorial
                                           : kWriteBase;
}

}  // namespace

// A prepared statement; Run resets it on every way out, so that it can be used again.
class Store::Statement {
public:
    // The persistent flag tells SQLite that the statement will be kept and reused for long. When
    // preparing fails the handle stays null, so there is nothing to finalize although the
    // destructor does not run.
    Statement(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v3(db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) !=
            SQLITE_OK)
            throw StoreError(fmt::format("could not prepare a query: {}", sqlite3_errmsg(db)));
    }
    ~Statement() { sqlite3_finalize(statement_); }

    Statement& Bind(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's text need
        // not outlive it.
        Check(sqlite3_bind_text(statement_, index, text.data(), int(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& BindBlob(int index, std::string_view bytes) {
        Check(sqlite3_bind_blob(statement_, index, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& BindNull(int index) {
        Check(sqlite3_bind_null(statement_, index));
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        Check(sqlite3_bind_int64(statement_, index, value));
        return *this;
    }

    // Steps once: true with a row to read, false when done.
    bool Step() {
        int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        // Every other result, such as a busy timeout or a broken UNIQUE or foreign key rule, ends
        // here.
        throw StoreError(fmt::format("a query failed: {}", sqlite3_errmsg(db_)));
    }
    // Runs a statement to its end; rows still to come are passed over.
    void Finish() {
        while (Step()) {
        }
    }
    void Reset() {
        // The result of the reset only repeats the failure that Step has already thrown. Resetting
        // keeps the bindings, hence the separate clearing, so that no value of one call leaks into
        // the next.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

    // Tells a NULL column from an empty text, which Text returns alike as an empty string.
    bool IsNull(int column) { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    std::int64_t Int(int column) { return sqlite3_column_int64(statement_, column); }
    std::string Text(int column) {
        // The text is fetched before its length, because this call may convert the value and so
        // change the byte count. The length is passed on so that a text with a zero byte inside is
        // kept whole.
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return text ? std::string(text, std::size_t(sqlite3_column_bytes(statement_, column))) : std::string();
    }

private:
    void Check(int result) {
        if (result != SQLITE_OK) throw StoreError(fmt::format("could not bind a value: {}", sqlite3_errmsg(db_)));
    }

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

namespace {

// Resets a statement when the scope ends, whether by return or by throw.
class Use {
public:
    explicit Use(Store::Statement& statement) : statement_(statement) {}
    ~Use() { statement_.Reset(); }
    Store::Statement* operator->() { return &statement_; }
    Store::Statement& operator*() { return statement_; }

private:
    Store::Statement& statement_;
};

}  // namespace

// NOMUTEX turns off SQLite's own locking of the connection, so mutex_ alone keeps threads apart
// and must be held around any use of db_ or a statement.
Store::Store(const std::filesystem::path& file, int busy_timeout_ms) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and has to be
        // closed here, as the destructor does not run when a constructor throws. The message is
        // copied before the close that would free it.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StoreError(fmt::format("could not open the database {}: {}", file.string(), message));
    }
    // Set ahead of the schema statements, so that they too wait for another connection's lock
    // instead of failing at once.
    sqlite3_busy_timeout(db_, busy_timeout_ms);
    // NORMAL in WAL mode: a commit is in the log before the call returns, so a killed server loses nothing that it
    // acknowledged; only a power cut can take the last commits.
    std::string setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;";
    setup += kSchema;
    char* error = nullptr;
    if (sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown fault";
        // SQLite allocated the message, so it is released with SQLite's own function; null is
        // accepted.
        sqlite3_free(error);
        sqlite3_close(db_);
        throw StoreError(fmt::format("could not set up the database {}: {}", file.string(), message));
    }
    // Only now, because preparing a query needs its tables to exist.
    for (const std::string& sql : kQueries) statements_.push_back(std::make_unique<Statement>(db_, sql));
}

Store::~Store() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    statements_.clear();
    sqlite3_close(db_);
}

// Takes no lock, like FindPlayer: the caller already holds the mutex.
Store::Statement& Store::Prepared(int index) {
    return *statements_[std::size_t(index)];
}

// Advances by one row per call and reports the end as absent, so it serves a single lookup as well
// as the loop in NearestByScore.
std::optional<PlayerRecord> Store::FindPlayer(Statement& statement) {
    if (!statement.Step()) return std::nullopt;
    return PlayerRecord{statement.Int(0), statement.Text(1), statement.Text(2), statement.Int(3)};
}

std::optional<PlayerRecord> Store::FindByPublicId(const std::string& public_id) {
    std::lock_guard lock(mutex_);
    Use query(Prepared(kFindByPublicId));
    query->Bind(1, public_id);
    return FindPlayer(*query);
}

std::optional<PlayerRecord> Store::FindById(std::int64_t player) {
    std::lock_guard lock(mutex_);
    Use query(Prepared(kFindById));
    query->Bind(1, player);
    return FindPlayer(*query);
}

std::optional<std::int64_t> Store::FindByStoreId(const std::string& store_digest) {
    std::lock_guard lock(mutex_);
    Use query(Prepared(kFindByStore));
    query->BindBlob(1, store_digest);
    if (!query->Step()) return std::nullopt;
    return query->Int(0);
}

std::optional<PlayerRecord> Store::FindByCredential(const std::string& credential_digest) {
    std::lock_guard lock(mutex_);
    Use query(Prepared(kFindByCredential));
    query->BindBlob(1, credential_digest);
    return FindPlayer(*query);
}

// A known credential returns its stored player, and the other values in `player` are ignored. The
// lookup is repeated here instead of calling FindByCredential, which would lock the non-recursive
// mutex a second time.
PlayerRecord Store::FindOrCreate(const NewPlayer& player) {
    std::lock_guard lock(mutex_);
    {
        Use query(Prepared(kFindByCredential));
        query->BindBlob(1, player.credential_digest);
        if (auto found = FindPlayer(*query)) return *found;
    }
    // BEGIN IMMEDIATE takes the write lock at once, so waiting for another writer happens here and
    // not halfway through the inserts.
    Use(Prepared(kBegin))->Finish();
    try {
        {
            Use insert(Prepared(kInsertPlayer));
            insert->Bind(1, player.public_id).Bind(3, player.nickname).Bind(4, player.battle_score);
            if (player.store_digest)
                insert->BindBlob(2, *player.store_digest);
            else
                insert->BindNull(2);
            insert->Finish();
        }
        // The id column is an alias of the rowid. The value belongs to the connection, and the
        // held mutex keeps another thread's insert from replacing it.
        std::int64_t id = sqlite3_last_insert_rowid(db_);
        {
            Use insert(Prepared(kInsertCredential));
            insert->BindBlob(1, player.credential_digest).Bind(2, id);
            insert->Finish();
        }
        Use(Prepared(kCommit))->Finish();
        return PlayerRecord{id, player.public_id, player.nickname, player.battle_score};
    } catch (...) {
        Use rollback(Prepared(kRollback));
        try {
            rollback->Finish();
        } catch (const StoreError&) {
            // The failed statement may have ended the transaction already.
        }
        // The inner handler is over by now, so this rethrows the original failure and not one from
        // the rollback.
        throw;
    }
}

// Throws when the digest is already in use or, with foreign keys on, when the player does not
// exist.
void Store::AddCredential(std::int64_t player, const std::string& digest) {
    std::lock_guard lock(mutex_);
    Use insert(Prepared(kInsertCredential));
    insert->BindBlob(1, digest).Bind(2, player);
    insert->Finish();
}

std::optional<std::string> Store::ReadModel(std::int64_t player, SavedModel model) {
    std::lock_guard lock(mutex_);
    Use query(Prepared(ReadQuery(model)));
    query->Bind(1, player);
    // An unknown player and a model that was never saved or was cleared give the same absent
    // result; a saved empty text comes back as an empty string.
    if (!query->Step() || query->IsNull(0)) return std::nullopt;
    return query->Text(0);
}

void Store::WriteModel(std::int64_t player, SavedModel model, const std::string& text) {
    std::lock_guard lock(mutex_);
    Use update(Prepared(WriteQuery(model)));
    update->Bind(1, player).Bind(2, text);
    update->Finish();
    // An UPDATE that matches no row is no error to SQLite, so the count reveals a missing player.
    // Saving the same text again still counts as one change.
    if (sqlite3_changes(db_) != 1) throw StoreError("the player to save for is gone");
}

// Sets the column to NULL. Clearing the base also takes the player out of the opponent queries; an
// unknown player is passed over silently.
void Store::ClearModel(std::int64_t player, SavedModel model) {
    std::lock_guard lock(mutex_);
    Use update(Prepared(WriteQuery(model)));
    update->Bind(1, player).BindNull(2);
    update->Finish();
}

std::int64_t Store::AddToScore(std::int64_t player, std::int64_t delta) {
    std::lock_guard lock(mutex_);
    Use update(Prepared(kAddToScore));
    update->Bind(1, player).Bind(2, delta);
    // RETURNING gives a row only if the player exists. A score of 30 with a delta of -50 is stored
    // and returned as 0.
    if (!update->Step()) throw StoreError("the player to score is gone");
    std::int64_t score = update->Int(0);
    // The row was read first, as stepping on discards it; running to the end completes the
    // statement, so a failed commit throws before the score is returned.
    update->Finish();
    return score;
}

std::vector<PlayerRecord> Store::NearestByScore(std::int64_t score, std::int64_t excluded, int limit) {
    std::lock_guard lock(mutex_);
    std::vector<PlayerRecord> players;
    // Equal scores belong to the upper side only, so nobody appears twice. The two sides are
    // joined, not merged: for score 100 and limit 2, owners at 90, 95, 100, 120 and 150 come back
    // as 100, 120, 95, 90.
    for (int index : {kNearestAbove, kNearestBelow}) {
        Use query(Prepared(index));
        query->Bind(1, score).Bind(2, excluded).Bind(3, std::int64_t(limit));
        while (auto player = FindPlayer(*query)) players.push_back(*player);
    }
    return players;
}

std::optional<PlayerRecord> Store::RandomBaseOwner(std::int64_t excluded) {
    std::lock_guard lock(mutex_);
    Use query(Prepared(kRandomBaseOwner));
    query->Bind(1, excluded);
    return FindPlayer(*query);
}

}  // namespace server
