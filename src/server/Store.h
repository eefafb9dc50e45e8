// The server's lasting state in one SQLite file: the players, their credentials (digests of uids) and the three models
// each player saves. Every call is one transaction on one connection, in WAL mode, through statements prepared once,
// and safe to make from many threads. A commit that returns has reached the database file's log, so it survives the
// server being killed; a fault throws StoreError and changes nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace server {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class SavedModel { Attributes, Tutorial, Base };

struct PlayerRecord {
    std::int64_t id = 0;
    std::string public_id;
    std::string nickname;
    std::int64_t battle_score = 0;
};

struct NewPlayer {
    std::string credential_digest;
    std::optional<std::string> store_digest;
    std::string public_id;
    std::string nickname;
    std::int64_t battle_score = 0;
};

class Store {
public:
    explicit Store(const std::filesystem::path& file, int busy_timeout_ms = 5000);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    std::optional<PlayerRecord> FindByPublicId(const std::string& public_id);
    std::optional<std::int64_t> FindByStoreId(const std::string& store_digest);
    std::optional<PlayerRecord> FindByCredential(const std::string& credential_digest);
    // Finds the player of the credential, or creates one from `player` when there is none, in one transaction.
    PlayerRecord FindOrCreate(const NewPlayer& player);
    void AddCredential(std::int64_t player, const std::string& digest);
    std::optional<PlayerRecord> FindById(std::int64_t player);

    std::optional<std::string> ReadModel(std::int64_t player, SavedModel model);
    void WriteModel(std::int64_t player, SavedModel model, const std::string& text);
    void ClearModel(std::int64_t player, SavedModel model);

    // Adds to the score, which stops at 0; returns the new score.
    std::int64_t AddToScore(std::int64_t player, std::int64_t delta);
    // Players other than `excluded` who have saved a base, nearest in score first: up to `limit` on each side.
    std::vector<PlayerRecord> NearestByScore(std::int64_t score, std::int64_t excluded, int limit);
    std::optional<PlayerRecord> RandomBaseOwner(std::int64_t excluded);

    class Statement;

private:
    std::optional<PlayerRecord> FindPlayer(Statement& statement);
    Statement& Prepared(int index);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::vector<std::unique_ptr<Statement>> statements_;
};

}  // namespace server
