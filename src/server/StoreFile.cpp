/*
 * Checks, copies and moves a database file through short-lived connections of its own, apart from
 * the store's. Faults travel as optional texts instead of exceptions, and an absent text means
 * success. FindFault opens the file and queries it, Copy fills a temporary file and renames it
 * into place, and SetAside works on file names alone.
 */
#include "server/StoreFile.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <system_error>
#include <vector>

#include "server/Identity.h"

namespace server::store_file {

namespace {

namespace fs = std::filesystem;

// The integrity check stops listing faults after this many; the first names the fault well enough.
constexpr int kMostFaultsListed = 3;

// One connection, closed at the end of the scope whatever happens.
class Connection {
public:
    // Does not throw: the fault is kept for the caller, who must look at Fault before using the
    // handle. The destructor closes the handle even after a failed open.
    Connection(const fs::path& file, int flags) {
        if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK)
            fault_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* Get() const { return db_; }
    const std::optional<std::string>& Fault() const { return fault_; }

    // The rows of the first column of a query, with a blob bound to its one parameter if given, or the fault.
    std::optional<std::string> Rows(const char* sql, std::vector<std::string>& rows,
                                    const std::string* blob = nullptr) {
        sqlite3_stmt* statement = nullptr;
        // A failed prepare leaves the statement null, so there is nothing to finalize. The message
        // is copied into the returned string and outlives the connection.
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) return sqlite3_errmsg(db_);
        if (blob) sqlite3_bind_blob(statement, 1, blob->data(), int(blob->size()), SQLITE_TRANSIENT);
        int result;
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            // Rows are appended to what the vector already holds, and a NULL becomes an empty
            // text.
            rows.emplace_back(text ? text : "");
        }
        std::optional<std::string> fault;
        if (result != SQLITE_DONE) fault = sqlite3_errmsg(db_);
        sqlite3_finalize(statement);
        return fault;
    }

private:
    sqlite3* db_ = nullptr;
    std::optional<std::string> fault_;
};

// Appends to the name itself, with no separator and no change of extension: "a.db" with "-wal"
// becomes "a.db-wal", the name SQLite gives its log.
fs::path WithSuffix(fs::path file, std::string_view suffix) {
    file += std::string(suffix);
    return file;
}

}  // namespace

std::optional<std::string> FindFault(const fs::path& file, const std::optional<std::string>& uid) {
    // Read-write without create: the check sees what the store would, its write-ahead log applied.
    Connection connection(file, SQLITE_OPEN_READWRITE);
    // A missing file fails here, since it may not be created. A file that is no database often
    // opens all the same, as SQLite reads it lazily, and then fails in the query below.
    if (connection.Fault()) return connection.Fault();
    std::vector<std::string> rows;
    std::string check = fmt::format("PRAGMA integrity_check({})", kMostFaultsListed);
    if (std::optional<std::string> fault = connection.Rows(check.c_str(), rows)) return fault;
    // A sound file yields the single row "ok"; otherwise the rows are fault descriptions, joined
    // as "first; second".
    if (rows.size() != 1 || rows[0] != "ok") {
        std::string faults;
        for (const std::string& row : rows) faults += (faults.empty() ? "" : "; ") + row;
        return fmt::format("the integrity check failed: {}", faults);
    }
    if (!uid) return std::nullopt;
    rows.clear();
    std::string digest = Digest(*uid);
    // The count arrives as text, "0" for an unknown digest. A query that fails, for instance
    // because the table is missing, is reported in the same way.
    if (connection.Rows("SELECT count(*) FROM credentials WHERE digest = ?", rows, &digest) || rows.empty() ||
        rows[0] == "0")
        return std::string("it does not know the player whom the profile names");
    return std::nullopt;
}

std::optional<std::string> Copy(const fs::path& from, const fs::path& to) {
    fs::path temporary = WithSuffix(to, ".writing");
    std::error_code error;
    // A leftover from an interrupted copy would otherwise be opened as the target.
    fs::remove(temporary, error);
    std::optional<std::string> fault;
    {
        // The inner scope closes both connections before the file is renamed.
        Connection source(from, SQLITE_OPEN_READWRITE);
        Connection target(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (source.Fault()) return source.Fault();
        if (target.Fault()) return target.Fault();
        sqlite3_backup* backup = sqlite3_backup_init(target.Get(), "main", source.Get(), "main");
        if (!backup) return std::string(sqlite3_errmsg(target.Get()));
        // -1 copies all pages in one step, so anything but SQLITE_DONE, a locked source included,
        // means the copy is incomplete.
        int result = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (result != SQLITE_DONE) fault = sqlite3_errstr(result);
        // The copy stands alone: its pages are all in the one file, none in a log.
        if (!fault && sqlite3_exec(target.Get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
            fault = sqlite3_errmsg(target.Get());
    }
    if (!fault) {
        // A log left by the previous file at `to` must not end up beside the new one, where SQLite
        // would look for it.
        for (std::string_view suffix : {"-wal", "-shm"}) fs::remove(WithSuffix(to, suffix), error);
        fs::rename(temporary, to, error);
        // The rename resets the error code, so only its own outcome counts here, not that of the
        // removals.
        if (error) fault = error.message();
    }
    if (fault) fs::remove(temporary, error);
    return fault;
}

fs::path SetAside(const fs::path& file) {
    std::error_code error;
    for (int n = 1;; ++n) {
        fs::path aside = WithSuffix(file, fmt::format(".damaged-{}", n));
        // Earlier set-aside files are never overwritten: with ".damaged-1" present, the next is
        // ".damaged-2".
        if (fs::exists(aside, error)) continue;
        for (std::string_view suffix : {"-wal", "-shm"}) {
            fs::path part = WithSuffix(file, suffix);
            if (fs::exists(part, error)) fs::rename(part, WithSuffix(aside, suffix), error);
        }
        fs::rename(file, aside, error);
        return aside;
    }
}

}  // namespace server::store_file
