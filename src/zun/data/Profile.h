// The player profile: a folder with a key/value record ("Version", "UserID", audio volumes, ...) and the saved models.
// It is rewritten on every change, atomically (write a temporary file, then rename) and on a writer thread, so that a
// frame never waits on the disk. Only one process may hold a profile: the second is refused. A damaged file is set
// aside under a new name, never overwritten, and reported. The record is damaged when it is not well-formed, has
// another root or holds text that it cannot hold (malformed UTF-8, control characters); its last good copy is kept
// beside it, and a damaged or missing record comes back from that copy. A saved model is damaged when it is not
// well-formed or its root is not the model's own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zun/data/DataStorage.h"

namespace zun {

class Profile {
public:
    struct OpenResult {
        std::unique_ptr<Profile> profile;   // nothing when refused
        std::string error;                  // why it was refused
        std::vector<std::string> warnings;  // damaged files set aside
    };
    // Opens (and creates) the profile folder and takes its lock.
    static OpenResult Open(const std::string& folder);
    ~Profile();

    const std::string& GetFolder() const;
    // The profile's own record; live. Call Changed() after editing it, or use the setters, which do.
    const DataPtr& GetRecord() const;
    std::string GetString(std::string_view key, std::string_view default_value = "") const;
    void SetString(std::string_view key, std::string_view value);
    void Remove(std::string_view key);
    void Changed();

    // Saved models by resource path.
    void SaveModel(const std::string& path, const std::string& xml);
    std::optional<std::string> LoadModel(const std::string& path) const;
    // Forgets every saved model and removes its file: the player's progress goes, and the shipped models count again.
    // The record (name, version, identity, volumes) stays.
    void ResetProgress();

    // Renames the current profile (the shell calls it "Main"); kept in the record.
    void SetName(std::string_view name);

    // Waits for pending writes (at exit and in tests).
    void Flush();

    struct Impl;
    explicit Profile(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

// Where the profile lives by default: $XDG_DATA_HOME/tessaron, else ~/.local/share/tessaron.
std::string DefaultProfileFolder();

}  // namespace zun
