/*
 * Answers the game's web requests inside its own process, with a GameServer on a database in the
 * profile folder. Construction keeps a fixed order: the folder is made, the database is checked
 * and if need be restored, and only then does the server open it. After that Post turns its fields
 * into JSON text, hands them to the server and reads the response back as a transport's answer.
 */
#include "app/host/EmbeddedServer.h"

#include <fmt/core.h>
#include <cstdio>

#include "server/GameServer.h"
#include "server/StoreFile.h"
#include "zun/core/Log.h"

namespace app {
namespace {

std::filesystem::path DataBesideProgram() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::current_path() : program.parent_path()) / "data";
}

}  // namespace

EmbeddedServer::EmbeddedServer(const std::filesystem::path& profile_folder, std::filesystem::path data_folder,
                               int busy_timeout_ms, const std::optional<std::string>& player_uid) {
    std::filesystem::create_directories(profile_folder);
    // Comes before the server is made, because the check may move the database file away and put
    // another in its place, which must not happen under an open database.
    GuardDatabase(profile_folder / kDatabaseName, player_uid);
    if (data_folder.empty()) data_folder = DataBesideProgram();
    server_ = std::make_unique<server::GameServer>(server::ServerSettings{
        .database = profile_folder / kDatabaseName,
        .data_folder = std::move(data_folder),
        .log = [](std::string_view line) { fmt::print(stderr, "Embedded server: {}\n", line); },
        .busy_timeout_ms = busy_timeout_ms,
        .checks_bases = false,
    });
}

// Defined here because the header only declares GameServer, and unique_ptr needs the complete type
// to delete it.
EmbeddedServer::~EmbeddedServer() = default;

void EmbeddedServer::GuardDatabase(const std::filesystem::path& database,
                                   const std::optional<std::string>& player_uid) {
    namespace store_file = server::store_file;
    std::filesystem::path good = database;
    // Appends to the file name rather than adding a path component: server.sqlite3 gives
    // server.sqlite3.good in the same folder.
    good += kGoodCopySuffix;
    std::error_code error;
    if (std::filesystem::exists(database, error)) {
        std::optional<std::string> fault = store_file::FindFault(database, player_uid);
        if (!fault) {
            // A failed copy is only logged: the database itself passed the check, so the start
            // goes on with it.
            if (std::optional<std::string> not_copied = store_file::Copy(database, good))
                zun::LogError(
                    fmt::format("The game's database could not be copied to {}: {}", good.string(), *not_copied));
            return;
        }
        std::filesystem::path aside = store_file::SetAside(database);
        zun::LogError(fmt::format("The game's database {} was damaged ({}); it was set aside as {}", database.string(),
                                  *fault, aside.string()));
    } else if (!player_uid) {
        return;  // a new player's first start
    }
    // Reached when the database was set aside as damaged, or when it is missing although the
    // profile names a player.
    if (!std::filesystem::exists(good, error)) {
        zun::LogError(
            fmt::format("The game's database {} has no good copy to come back on: it starts anew", database.string()));
        return;
    }
    // The copy must pass the same check, player included, before it may stand in for the database.
    if (std::optional<std::string> fault = store_file::FindFault(good, player_uid)) {
        std::filesystem::path aside = store_file::SetAside(good);
        zun::LogError(
            fmt::format("The good copy {} of the game's database was damaged too ({}); it was set aside as "
                        "{}, and the database starts anew",
                        good.string(), *fault, aside.string()));
        return;
    }
    if (std::optional<std::string> not_copied = store_file::Copy(good, database)) {
        zun::LogError(fmt::format("The game's database could not be restored from {}: {}", good.string(), *not_copied));
        return;
    }
    zun::LogError(fmt::format("The game's database {} was restored from its last good copy {}", database.string(),
                              good.string()));
}

// The call cannot be cut short, so the time-out does not apply: the embedded server answers from the local disk.
zun::net::Answer EmbeddedServer::Post(const std::string& action, const nlohmann::json& fields, double) {
    server::Response response = server_->HandleRequest(action, fields.dump());
    return zun::net::ReadAnswer(response.status, response.content_type, std::move(response.body));
}

}  // namespace app
