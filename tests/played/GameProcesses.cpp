/*
 * Runs the game driver and the server as child processes that a test can kill at will, then works
 * out from the driver's journal what must have survived. ServerProcess wraps Process and waits for
 * the port in the log; DriverArguments builds the command line whose journal ReadJournal later
 * turns into exchanges. FindAcknowledged reads the journal of a killed game for the states the
 * server may hold, and FindLoaded reads that of the next game for what it got back, both under the
 * same keys so that they can be compared. Both depend on the exchanges being in the order sent.
 */
#include "played/GameProcesses.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "game/shell/Base64.h"

namespace playtest::testing {

namespace fs = std::filesystem;

fs::path ProgramFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

fs::path SourceFolder() {
    // The tests run from the source folder.
    return fs::current_path();
}

fs::path MakeScratchFolder(const std::string& prefix) {
    // mkdtemp replaces the six X in place, so it needs a writable string, which then holds the
    // real name. The caller must check for an empty path.
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

void RemoveScratchFolder(const fs::path& folder, bool failed) {
    // Takes the error so that a failed removal does not throw out of a test's clean-up.
    std::error_code ignored;
    if (!failed)
        fs::remove_all(folder, ignored);
    else
        std::printf("kept for a look: %s\n", folder.c_str());
}

// Everything the child needs is prepared before the fork: in a process with several threads, the
// child may make only async-signal-safe calls until it execs, which rules out allocating memory
// there.
Process::Process(std::vector<std::string> arguments, const fs::path& folder, const fs::path& log) {
    std::vector<char*> argv;
    // The pointers lead into the strings of `arguments`, which must not change until execve has
    // read them.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The children are stopped and started under load, and the leak check at a child's exit was seen to fail there on
    // its own (its tracer thread crashing): these runs prove what survives, and the scenarios check for leaks.
    std::vector<std::string> environment;
    // Used when the parent has no such variable. Otherwise the parent's options are kept and the
    // leak setting is put after them, where it overrides an earlier one.
    std::string sanitizer = "ASAN_OPTIONS=detect_leaks=0";
    for (char** entry = environ; *entry; ++entry) {
        std::string_view line(*entry);
        if (line.starts_with("ASAN_OPTIONS="))
            sanitizer = std::string(line) + ":detect_leaks=0";
        else
            environment.emplace_back(line);
    }
    environment.push_back(sanitizer);
    // Taken once the list is complete, since a push_back may move the strings and leave earlier
    // pointers dangling.
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    // The descriptor itself closes at exec, while the copies made by dup2 do not carry that flag
    // and stay open as the child's output.
    int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out < 0) throw std::runtime_error("cannot write " + log.string());
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        // 126 and 127 follow the shell's custom for a command that could not be run. _exit leaves
        // without flushing the buffers or running the exit handlers copied from the parent. A
        // relative program path would be looked up from `folder`, as the change comes first.
        if (::chdir(folder.c_str()) != 0) ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out);
    if (pid_ < 0) throw std::runtime_error("cannot start " + arguments[0]);
}

Process::~Process() {
    // Kill also waits, so the child is reaped and leaves no zombie behind.
    if (Running()) Kill(SIGKILL);
}

bool Process::Running() {
    return !Wait(0);
}

std::optional<int> Process::Wait(double seconds) {
    // Once reaped, the process id may belong to another process, so the stored status is the
    // answer from then on.
    if (status_ || pid_ <= 0) return status_;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        int status = 0;
        // WNOHANG returns at once, which is what allows a deadline; waitpid has no timeout of its
        // own.
        pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // A child ended by SIGKILL, signal 9, gives 137.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return status_;
        }
        // Checked after the poll, so even Wait(0) looks once, and Running relies on that.
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void Process::Kill(int signal_number) {
    // A finished child's id may be in use again, and an id of 0 or below would address a whole
    // group of processes.
    if (status_ || pid_ <= 0) return;
    ::kill(pid_, signal_number);
    // A process that ignores the signal, or is stopped and cannot act on it, is ended after 30 s
    // with SIGKILL, which it cannot hold off.
    if (!Wait(30)) {
        ::kill(pid_, SIGKILL);
        Wait(30);
    }
}

namespace {

std::vector<std::string> ServerArguments(const fs::path& database, int port, const std::optional<fs::path>& data) {
    std::vector<std::string> arguments = {(ProgramFolder() / "tessaron-server").string(),
                                          "--db",
                                          database.string(),
                                          "--host",
                                          "127.0.0.1",
                                          "--port",
                                          std::to_string(port)};
    if (data) {
        arguments.push_back("--data");
        arguments.push_back(data->string());
    }
    return arguments;
}

}  // namespace

// The server works in the database's folder. If the constructor throws after this, process_ is
// already built, so its destructor still kills the child.
ServerProcess::ServerProcess(const fs::path& database, const fs::path& log, int port,
                             const std::optional<fs::path>& data)
    : process_(ServerArguments(database, port, data), database.parent_path(), log) {
    // The first line names the port: "tessaron-server listening on 127.0.0.1:PORT".
    static const std::regex listening(R"(listening on 127\.0\.0\.1:(\d+))");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        // The whole log is searched from its start, so a line left by an earlier server would give
        // the wrong port.
        std::string text = ReadFile(log);
        std::smatch match;
        if (std::regex_search(text, match, listening)) {
            port_ = std::stoi(match[1]);
            return;
        }
        // Fails at once with the server's own words instead of waiting out the 30 s.
        if (!process_.Running()) throw std::runtime_error("the server did not start: " + text);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    throw std::runtime_error("the server named no port in time");
}

bool Exchange::Acknowledged() const {
    // A reply must have arrived with status 0. One that carries neither a text nor a record does
    // not count either.
    if (!answered || status != 0) return false;
    if (text) return true;
    return record && !record->contains("errorCode");
}

std::vector<Exchange> ReadJournal(const fs::path& file) {
    std::vector<Exchange> exchanges;
    // Positions rather than pointers, because the vector moves its elements as it grows.
    std::map<std::int64_t, std::size_t> index;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions off, a broken line gives a discarded value, which is not an object and
        // is skipped below.
        nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        if (!entry.is_object() || !entry.contains("n")) continue;
        std::int64_t number = entry["n"].get<std::int64_t>();
        if (entry.contains("sent")) {
            Exchange exchange;
            exchange.number = number;
            exchange.action = entry["sent"].get<std::string>();
            exchange.fields = entry.value("fields", nlohmann::json::object());
            // Taken before the push_back, so the size is the position the new exchange will get.
            // If a number occurs again, later answers go to the newest one.
            index[number] = exchanges.size();
            exchanges.push_back(std::move(exchange));
        } else if (entry.contains("answered") && index.contains(number)) {
            // An answer whose request is not in the journal never gets here. A request without an
            // answer keeps answered = false, which marks it as uncertain later.
            Exchange& exchange = exchanges[index[number]];
            exchange.answered = true;
            exchange.status = entry.value("status", 0);
            if (entry.contains("text")) exchange.text = entry["text"].get<std::string>();
            if (entry.contains("record")) exchange.record = entry["record"];
        }
    }
    return exchanges;
}

std::size_t CountAnswered(const fs::path& file) {
    std::string text = ReadFile(file);
    std::size_t count = 0;
    // Counts by plain search, without parsing. Quotes inside a JSON string are escaped, so a text
    // that mentions the word in quotes does not match.
    for (std::size_t at = text.find("\"answered\""); at != std::string::npos; at = text.find("\"answered\"", at + 1))
        ++count;
    return count;
}

bool HasMark(const fs::path& file, const std::string& text) {
    // Builds the line with dump, which escapes `text` as JSON and writes no spaces, so the journal
    // must use the same compact form.
    return ReadFile(file).find(nlohmann::json({{"mark", text}}).dump()) != std::string::npos;
}

const char* SavedName(Saved saved) {
    switch (saved) {
        case Saved::Attributes:
            return "holdings";
        case Saved::Tutorial:
            return "tutorial progress";
        case Saved::Base:
            return "base";
    }
    return "";
}

namespace {

// Ties a saved model to the action that writes it, the request field that carries it and the
// action that reads it back.
struct ModelAction {
    Saved saved;
    const char* save;
    const char* field;
    const char* load;
};

constexpr ModelAction kModelActions[] = {
    {Saved::Attributes, "SavePlayerAttributesState", "attributes_model", "GetPlayerAttributes"},
    {Saved::Tutorial, "SavePlayerTutorialState", "tutorial_model", "GetPlayerTutorial"},
    {Saved::Base, "SaveBaseState", "base_model", "GetPlayerHomeBase"},
};

// Accepts a number only if it uses up the text: "12x" stops after 2 of 3 characters and gives
// nothing. Empty or too large input makes stoll throw, which gives nothing too.
std::optional<std::int64_t> Whole(const std::string& text) {
    try {
        std::size_t used = 0;
        std::int64_t value = std::stoll(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

}  // namespace

// Keeps a list of possible states per model. Save A acknowledged, then B unanswered gives {A, B};
// a later acknowledged C leaves {C}. A save that the server answered with an error code at status
// 0 adds nothing.
Acknowledged FindAcknowledged(const std::vector<Exchange>& exchanges) {
    Acknowledged found;
    for (const ModelAction& model : kModelActions) {
        std::vector<std::string> possible;
        for (const Exchange& exchange : exchanges) {
            if (exchange.action != model.save || !exchange.fields.contains(model.field)) continue;
            std::string xml = game::Base64Decode(exchange.fields[model.field].get<std::string>());
            if (exchange.Acknowledged()) {
                // An acknowledged save replaces whatever stood before it, so older states are no
                // longer acceptable.
                possible = {xml};
                ++found.saves;
            } else if (!possible.empty() && !(exchange.answered && exchange.status == 0)) {
                // Sent without an answer, or with a broken connection: the server may have written it.
                possible.push_back(xml);
            }
        }
        // A model without an acknowledged save gets no entry, since an unanswered one alone does
        // not tell what else the server may hold.
        if (!possible.empty()) found.models[model.saved] = possible;
    }
    for (const Exchange& exchange : exchanges) {
        if (exchange.action != "SetBattleScoreBy") continue;
        if (exchange.Acknowledged() && exchange.text) {
            // The answer's text is taken as the new total, which settles the changes before it.
            if (std::optional<std::int64_t> score = Whole(*exchange.text)) found.scores = {*score};
            ++found.saves;
        } else if (!found.scores.empty() && !(exchange.answered && exchange.status == 0)) {
            std::optional<std::int64_t> delta = Whole(exchange.fields.value("bs_delta", std::string()));
            // Each uncertain change builds on the one before: 10 with +5 and +5 gives 10, 15, 20.
            // The total does not go below 0, so 10 with -15 gives 0.
            if (delta) found.scores.push_back(std::max<std::int64_t>(0, found.scores.back() + *delta));
        }
    }
    return found;
}

Loaded FindLoaded(const std::vector<Exchange>& exchanges) {
    Loaded loaded;
    // Save actions already sent, whether or not they were answered: after one, a load may show the
    // game's own change instead of what the server held before.
    std::set<std::string> saved_since;
    for (const Exchange& exchange : exchanges) {
        for (const ModelAction& model : kModelActions) {
            // Only what came before the game saved that model again.
            if (exchange.action == model.save) saved_since.insert(model.save);
            // The home base comes by the player's own id as much as by its own action.
            bool own_base = model.saved == Saved::Base && exchange.action == "GetBaseByUID" &&
                            !exchange.fields.contains("base_uid");
            // The first acknowledged load counts, and later ones leave it alone. A GetBaseByUID
            // that names a base_uid is not taken as the player's own.
            if ((exchange.action == model.load || own_base) && exchange.Acknowledged() && exchange.text &&
                !saved_since.contains(model.save) && !loaded.models.contains(model.saved))
                loaded.models[model.saved] = *exchange.text;
        }
        if (exchange.action == "SetBattleScoreBy") saved_since.insert(exchange.action);
        // The player's own score: the request names no other player (its id is left out of the journal with the
        // user id).
        if (exchange.action == "GetBattleScoreByUID" && !exchange.fields.contains("request_uid") &&
            exchange.Acknowledged() && exchange.record && !saved_since.contains("SetBattleScoreBy") && !loaded.score) {
            // Text that is not a whole number leaves the score open for a later answer.
            if (std::optional<std::int64_t> score = Whole(exchange.record->value("battle_score", std::string())))
                loaded.score = score;
        }
    }
    return loaded;
}

std::vector<std::string> FindDuplicateUnits(const std::string& base_xml) {
    static const std::regex item(R"(<Item\b[^>]*>)");
    static const std::regex attribute(R"re(\b(ModelPath|PlatformName|I|J)="([^"]*)")re");
    std::vector<std::string> duplicates;
    std::set<std::string> seen;
    // Walks the opening Item tags and reduces them to a key such as "ModelPath|PlatformName@I,J";
    // the order of attributes within a tag does not matter.
    for (auto it = std::sregex_iterator(base_xml.begin(), base_xml.end(), item); it != std::sregex_iterator(); ++it) {
        std::string record = (*it)[0];
        std::map<std::string, std::string> values;
        for (auto a = std::sregex_iterator(record.begin(), record.end(), attribute); a != std::sregex_iterator(); ++a)
            values[(*a)[1]] = (*a)[2];
        // An item without both coordinates stands on no cell and cannot be a duplicate.
        if (!values.contains("I") || !values.contains("J")) continue;
        std::string key = values["ModelPath"] + "|" + values["PlatformName"] + "@" + values["I"] + "," + values["J"];
        // The first record of a key is not listed, but its repeats are: three equal records give
        // two entries.
        if (!seen.insert(key).second) duplicates.push_back(record);
    }
    return duplicates;
}

std::vector<std::string> DriverArguments(const fs::path& scenario, const fs::path& profile, const fs::path& journal,
                                         double start_time, const std::optional<std::string>& server) {
    // The start time is cut to whole seconds, and the scenario must come last, after the options.
    std::vector<std::string> arguments = {(ProgramFolder() / "playtest").string(),
                                          "--profile",
                                          profile.string(),
                                          "--journal",
                                          journal.string(),
                                          "--start-time",
                                          std::to_string(static_cast<std::int64_t>(start_time))};
    if (server) {
        arguments.push_back("--server");
        arguments.push_back(*server);
    }
    arguments.push_back(scenario.string());
    return arguments;
}

std::optional<std::string> GivenPlayer(const fs::path& scenario) {
    std::ifstream in(scenario);
    std::string word, name;
    // Reads the first two words, so a scenario that opens with anything else, even a comment,
    // names no player.
    if (in >> word >> name && word == "given") return name;
    return std::nullopt;
}

// A file that cannot be opened gives an empty text, so polling a log or journal that does not
// exist yet simply finds nothing.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Tail(const fs::path& file, std::size_t lines) {
    std::string text = ReadFile(file);
    std::size_t at = text.size();
    // Steps back over one line break more than `lines`, because the last one ends the file: for
    // "a\nb\nc\n" and 1 line it stops at the break after b and returns "c\n". A file with fewer
    // lines is returned whole.
    for (std::size_t i = 0; i <= lines && at > 0; ++i) {
        at = text.rfind('\n', at - 1);
        if (at == std::string::npos) return text;
    }
    return text.substr(at + 1);
}

}  // namespace playtest::testing
