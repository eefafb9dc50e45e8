// The real programs as separate processes, for the tests that kill them: the test driver playing a scenario on a
// profile, and the server program on a database file. Each has a bounded life (a deadline after which the test kills
// it) and a log file of its own. The driver's journal tells from outside what the server acknowledged.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace playtest::testing {

std::filesystem::path ProgramFolder();
std::filesystem::path SourceFolder();

// A fresh folder under the system's temporary one, named after `prefix`; empty when none could be made.
std::filesystem::path MakeScratchFolder(const std::string& prefix);
// Removes the folder, or keeps it for a look after a failure and says where it is.
void RemoveScratchFolder(const std::filesystem::path& folder, bool failed);

// One child process; killed with SIGKILL at the latest when the object goes.
class Process {
public:
    // Runs `arguments` (the program first) in `folder`, its output appended to `log`.
    Process(std::vector<std::string> arguments, const std::filesystem::path& folder, const std::filesystem::path& log);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Running();
    void Kill(int signal_number);  // and waits for the end
    // Waits up to `seconds` for the end; the exit status (or 128 + the signal), nothing when still running.
    std::optional<int> Wait(double seconds);
    pid_t Id() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// tessaron-server on a free loopback port that it chooses itself.
class ServerProcess {
public:
    // The log must be a file of this run alone. A port of 0 lets the server choose a free one.
    ServerProcess(const std::filesystem::path& database, const std::filesystem::path& log, int port = 0,
                  const std::optional<std::filesystem::path>& data = std::nullopt);
    int Port() const { return port_; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    void Kill() { process_.Kill(9); }

private:
    Process process_;
    int port_ = 0;
};

// One exchange of the game with its server, as the driver's journal has it.
struct Exchange {
    std::int64_t number = 0;
    std::string action;
    nlohmann::json fields;
    bool answered = false;
    int status = 0;
    std::optional<std::string> text;
    std::optional<nlohmann::json> record;

    // Answered with success: a text, or a record without an error code.
    bool Acknowledged() const;
};

// The exchanges in the order sent. A line cut short by a kill is skipped.
std::vector<Exchange> ReadJournal(const std::filesystem::path& file);
std::size_t CountAnswered(const std::filesystem::path& file);
// Whether the journal holds the line {"mark":TEXT}.
bool HasMark(const std::filesystem::path& file, const std::string& text);

// The three saved models and the score, as far as a journal tells them.
enum class Saved { Attributes, Tutorial, Base };
inline constexpr Saved kAllSaved[] = {Saved::Attributes, Saved::Tutorial, Saved::Base};
const char* SavedName(Saved saved);

// What the server may hold after a game was killed: for each model the last save that it acknowledged, and any later
// one that it received without its answer reaching the game (the server may have written it before it died); the
// score likewise.
struct Acknowledged {
    std::map<Saved, std::vector<std::string>> models;
    std::vector<std::int64_t> scores;
    int saves = 0;  // acknowledged saves of any model, and score changes
};
Acknowledged FindAcknowledged(const std::vector<Exchange>& exchanges);

// What a game that starts again read from its server before it changed anything.
struct Loaded {
    std::map<Saved, std::string> models;
    std::optional<std::int64_t> score;
};
Loaded FindLoaded(const std::vector<Exchange>& exchanges);

// Unit records of a base model that occur twice (same model or platform on the same cell).
std::vector<std::string> FindDuplicateUnits(const std::string& base_xml);

// Plays `scenario` with the driver: the arguments before the file, and the journal.
std::vector<std::string> DriverArguments(const std::filesystem::path& scenario, const std::filesystem::path& profile,
                                         const std::filesystem::path& journal, double start_time,
                                         const std::optional<std::string>& server);

// The saved player that a scenario's first line names ("given NAME"), if any.
std::optional<std::string> GivenPlayer(const std::filesystem::path& scenario);

std::string ReadFile(const std::filesystem::path& file);
std::string Tail(const std::filesystem::path& file, std::size_t lines);

}  // namespace playtest::testing
