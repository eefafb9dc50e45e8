// The database file as a whole, before a store opens it: whether it is sound, and a consistent copy of it. The game's
// own server checks its file at every start, keeps a good copy beside it and comes back on that copy when the file is
// damaged, so that a player is never silently started anew.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace server::store_file {

// What is wrong with the database file, or nothing when it is sound: it opens as a database, passes SQLite's whole
// integrity check (pages, free list, every index against its table), and, given a player's uid, knows that player.
std::optional<std::string> FindFault(const std::filesystem::path& file, const std::optional<std::string>& uid);

// Writes a consistent copy of `from` (its log included) to `to` through SQLite's backup, atomically: a temporary file
// beside `to`, renamed over it. Returns the fault, or nothing on success.
std::optional<std::string> Copy(const std::filesystem::path& from, const std::filesystem::path& to);

// Moves the file, with its write-ahead log and shared-memory files, to the first free "<name>.damaged-<n>" (the log
// and shared memory keep their suffixes after it, so that the set-aside copy still opens whole). Returns the new path.
std::filesystem::path SetAside(const std::filesystem::path& file);

}  // namespace server::store_file
