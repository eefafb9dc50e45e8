/*
 * Plays a scenario of one-line commands against the game in a hidden window and turns the first
 * failure into a report and an exit code. Run checks the script, prepares the profile, starts the
 * game and hands the lines to Play, which executes them one by one. Most commands push input and
 * then call Frames, which moves the clock, runs the game and looks for logged errors. Failures
 * travel as exceptions up to Play or Run. The log sink fills lists under a mutex, and
 * ThrowOnErrors empties the list of errors between steps.
 */
#include "playtest/driver/Driver.h"

#include <GLES2/gl2.h>
#include <fmt/core.h>
#include <fmt/ranges.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "app/host/Host.h"
#include "game/common/InputGate.h"
#include "game/tutorial/TutorialTracker.h"
#include "playtest/driver/Commands.h"
#include "playtest/driver/ServerGate.h"
#include "playtest/driver/ShownObjects.h"
#include "toolbox/console/Console.h"
#include "zun/core/Clock.h"
#include "zun/core/Debug.h"
#include "zun/core/Format.h"
#include "zun/core/Log.h"
#include "zun/input/InputSystem.h"
#include "zun/net/WebClient.h"
#include "zun/platform/Window.h"
#include "zun/render/Renderer.h"
#include "zun/scene/Application.h"
#include "zun/scene/Object.h"
#include "zun/scene/Scene.h"

namespace playtest {

namespace {

namespace fs = std::filesystem;
using zun::InputEvent;
using zun::ObjectPtr;
using zun::Vector;

// Also what ends a file that includes itself, since nothing else looks for circles.
constexpr int kIncludeDepth = 16;
constexpr std::size_t kRecentLines = 20;
constexpr double kDefaultAwaitSeconds = 10;
// One frame each; with the press and the release a drag takes 12 frames.
constexpr int kDragSteps = 10;
// The monkey: how often it aims at something that takes input, how often it drags, how far, and how many frames lie
// between its moves.
constexpr double kMonkeyAimed = 0.8;
constexpr double kMonkeyDrags = 0.2;
// For each axis by itself, so a slanting drag can reach about 424.
constexpr double kMonkeyDragReach = 300;
constexpr int kMonkeyMostFrames = 20;
// Targets the monkey tries each move before it looks no further; when none takes a tap for this long, all are tried
// before it calls the place a dead end.
constexpr int kMonkeyTargetTries = 6;
constexpr double kMonkeyStuckSeconds = 60;
// `way-home`: how long it may take by default, and the pause after each of its taps, for windows to open and close.
constexpr double kDefaultWayHomeSeconds = 120;
constexpr double kWayOutPause = 1;
// The tutorial's arrow: what it points at is the way on.
constexpr const char* kTutorialArrow = "ArrowPointer";
// The ways out that a player sees, in the order a player takes them: the screens' last buttons first (the victory
// screen's return, a notice's OK, a yes-or-no's "No"), then what closes a window or a menu, leaves a screen or a
// battle, the veil of the home screen's tour (one page a tap), the victory's chest (the return comes once it is open),
// and last the backgrounds that close what they lie under.
constexpr const char* kWaysOut[] = {
    "ReturnButton",
    "OkButton",
    "RefuseButton",
    "CloseButton",
    "CloseMenuButton",
    "ExitButton",
    "CancelButton",
    "HomeButton",
    "ExitBattleButton",
    "FinalTutorialBG",
    "EndBattleScreen->Chest",
    "ChestRewardWindow->Chest",
    "BuildMenu->Background",
    "ChestRewardWindow->Background",
    "Fade",
};
// How far one drag of `way-home` scrolls a row towards an arrow that has gone out of sight.
constexpr double kWayHomeScrollReach = 600;

}  // namespace

// The whole text must be the number: "5s" leaves a rest and is refused, as are "inf", "nan", a
// leading space and a leading plus sign. The result does not depend on the locale.
std::optional<double> ParseNumber(const std::string& text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

double Number(const ScenarioLine& line, std::size_t index) {
    std::optional<double> value = ParseNumber(line.words.at(index));
    if (!value) throw CommandFailed(fmt::format("not a number: {}", line.words[index]));
    return *value;
}

std::int64_t FramesFor(double seconds) {
    // Rounds to the nearest frame, so a time shorter than half a step becomes no frame at all.
    return std::llround(seconds / Driver::kFrameTime);
}

namespace {

// Each line of the result ends in a line break, whether or not the text's last line had one. An
// empty text stays empty.
std::string Indented(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out += "  " + text.substr(start, end - start) + '\n';
        start = end + 1;
    }
    return out;
}

// What holds the input gate, for a dead end's report: the running tutorial and its step.
std::string DescribeInputGate() {
    game::InputHandler* gate = game::GetInputHandler();
    // Only a tutorial's relay is described. The text starts with a semicolon because the callers
    // append it to a message of their own.
    const auto* relay =
        gate ? dynamic_cast<const game::tutorial::TutorialInputRelay*>(gate->GetInputRelay().get()) : nullptr;
    if (!relay || !relay->GetTracker()) return "; the input gate is open";
    const game::tutorial::TutorialTracker& tracker = *relay->GetTracker();
    return fmt::format("; the input gate holds the tutorial \"{}\" at step {}{}", tracker.GetName(),
                       tracker.GetCurrentIndex(), tracker.IsComplete() ? " (complete)" : "");
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Installs the driver's log sink for the length of a run.
class LogCapture {
public:
    explicit LogCapture(zun::LogSink sink) : previous_(zun::SetLogSink(std::move(sink))) {}
    ~LogCapture() { zun::SetLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

private:
    zun::LogSink previous_;
};

}  // namespace

// Arguments: each letter one word, "w" a word, "n" a number, "t" the rest of the line (one word or more); those after
// "|" come all together or not at all.
struct Driver::Command {
    const char* name;
    const char* arguments;
    // Null for the two words that are no methods: Run deals with "given" before it plays any line,
    // and Execute deals with "include" itself.
    void (Driver::*run)(const ScenarioLine&);
};

const std::vector<Driver::Command>& Driver::Commands() {
    // The letters serve both the count and the check for numbers. "w|nn" lets tap have one word or
    // three: "tap X" and "tap X 5 6" pass, "tap X 5" does not.
    static const std::vector<Command> commands = {
        {"given", "w", nullptr},
        {"wait", "n", &Driver::Wait},
        {"await", "w|n", &Driver::Await},
        {"tap", "w|nn", &Driver::TapObject},
        {"tap-at", "nn", &Driver::TapAt},
        {"drag", "wnn", &Driver::DragObject},
        {"drag-at", "nnnn", &Driver::DragAt},
        {"wheel", "n", &Driver::Wheel},
        {"key", "w", &Driver::Key},
        {"clock", "n", &Driver::MoveClock},
        {"restart", "", &Driver::Restart},
        {"expect", "w|t", &Driver::Expect},
        {"expect-no", "w", &Driver::ExpectNo},
        {"expect-log", "t", &Driver::ExpectLog},
        {"allow-error", "t", &Driver::AllowError},
        {"tree", "|w", &Driver::Tree},
        {"shot", "w", &Driver::Shot},
        {"monkey", "n", &Driver::Monkey},
        {"way-home", "w|n", &Driver::WayHome},
        {"stats", "", &Driver::Stats},
        {"console", "t", &Driver::RunConsole},
        {"server", "w|n", &Driver::SetServerState},
        {"await-server", "w|n", &Driver::AwaitServer},
        {"mark", "t", &Driver::Mark},
        {"first-hour", "|n", &Driver::FirstHour},
        {"include", "w", nullptr},
    };
    return commands;
}

const Driver::Command* Driver::FindCommand(const std::string& name) {
    for (const Command& command : Commands())
        if (name == command.name) return &command;
    return nullptr;
}

// Returns the first problem, or an empty text when there is none. Run calls it before the game
// starts, so a slip in the last line shows at once and not after minutes of play. An included file
// is checked only when its line is reached. Execute and the commands rely on this check for known
// names, enough words and readable numbers.
std::string Driver::CheckScenario(const ScenarioFile& scenario, bool top) {
    for (std::size_t i = 0; i < scenario.lines.size(); ++i) {
        const ScenarioLine& line = scenario.lines[i];
        const Command* command = FindCommand(line.words[0]);
        if (!command) return fmt::format("{}: no command \"{}\"", line.Where(), line.words[0]);
        // A saved player can only be put in place before the game opens its profile, hence the
        // first line and never an included file.
        if (line.words[0] == "given" && (i > 0 || !top))
            return fmt::format("{}: given comes on the first line of the file that is played", line.Where());
        std::string_view arity = command->arguments;
        std::size_t bar = arity.find('|');
        std::string_view required = arity.substr(0, bar);
        std::string_view optional = bar == std::string_view::npos ? std::string_view{} : arity.substr(bar + 1);
        std::size_t given = line.words.size() - 1;
        bool rest = arity.ends_with('t');
        // A closing "t" takes the rest of the line, so the count is then a minimum. Otherwise it
        // must match exactly.
        auto fits = [&](std::size_t count) { return rest ? given >= count : given == count; };
        std::string_view used = required;
        if (!fits(required.size())) {
            if (optional.empty() || !fits(required.size() + optional.size())) {
                return fmt::format("{}: {} takes {}", line.Where(), command->name,
                                   arity.empty() ? std::string("nothing") : fmt::format("the arguments \"{}\"", arity));
            }
        }
        // For "await X 5" the required part is "w" and two words are given, so the whole "w|n" is
        // used and the 5 is checked as a number. For "await X" only the "w" is walked, and the
        // loop below never reads past the line's words.
        if (given > required.size()) used = arity;
        std::size_t word = 1;
        for (char kind : used) {
            if (kind == '|') continue;
            if (kind == 'n' && !ParseNumber(line.words[word]))
                return fmt::format("{}: not a number: {}", line.Where(), line.words[word]);
            ++word;
        }
    }
    return {};
}

// No game and no profile folder exist yet; Run makes them. The clock and the gate are shared with
// the host and stay the same through every restart. The monkey has a generator of its own, so its
// moves do not depend on how often the game draws a random number.
Driver::Driver(DriverOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)),
      out_(out),
      err_(err),
      clock_(std::make_shared<zun::ManualClock>(options_.start_time)),
      monkey_random_(options_.seed),
      server_gate_(std::make_shared<ServerGate>()) {}

Driver::~Driver() {
    // The game goes first, since its profile lies in the folder that is removed next. After a
    // normal run the folder is gone already, and the second call does nothing.
    host_.reset();
    RemoveTemporaryProfile();
}

// Only takes notes and throws nothing, because it runs inside whatever code wrote the line.
// ThrowOnErrors raises the errors later, at a point where the driver can fail the command.
void Driver::OnLog(bool error, std::string_view line) {
    std::lock_guard lock(log_mutex_);
    logged_.emplace_back(line);
    recent_.push_back(fmt::format("{}{}", error ? "error: " : "", line));
    if (recent_.size() > kRecentLines) recent_.pop_front();
    if (!error) return;
    // Decided at the moment of logging: a text allowed afterwards does not excuse an error that is
    // already noted.
    bool allowed =
        std::any_of(allowed_.begin(), allowed_.end(), [&](const auto& text) { return Contains(line, text); });
    if (!allowed) errors_.emplace_back(line);
}

// Returns 0 when the scenario passed, 1 when it failed, and 2 when it could not be played at all:
// an unreadable file, a faulty line or a journal that cannot be written.
int Driver::Run() {
    // Made first and so destroyed last: the sink sees everything from the reading of the file to
    // the closing of the game, and it never outlives this call.
    LogCapture capture(
        [this](zun::LogLevel level, std::string_view line) { OnLog(level == zun::LogLevel::Error, line); });
    ReadScenarioResult read = ReadScenarioFile(options_.file);
    if (!read.scenario) {
        err_ << "playtest: " << read.error << "\n";
        return 2;
    }
    const ScenarioFile& scenario = *read.scenario;
    if (std::string problem = CheckScenario(scenario, true); !problem.empty()) {
        err_ << "playtest: " << problem << "\n";
        return 2;
    }
    if (options_.journal && !server_gate_->OpenJournal(*options_.journal)) {
        err_ << "playtest: cannot write the journal " << *options_.journal << "\n";
        return 2;
    }
    bool given = !scenario.lines.empty() && scenario.lines[0].words[0] == "given";
    // The server's state and the errors it will cause, given before the game starts.
    std::size_t first = given ? 1 : 0;
    // With the lines "given rich", "server down", "allow-error offline" and "tap Play", first is 1
    // and lead is 3: two lines are played before the start and the tap after it. Any other command
    // ends the lead, as most need a running game.
    std::size_t lead = first;
    while (lead < scenario.lines.size() &&
           (scenario.lines[lead].words[0] == "server" || scenario.lines[lead].words[0] == "allow-error"))
        ++lead;
    bool passed = true;
    try {
        PrepareProfile(given ? std::optional(scenario.lines[0].words[1]) : std::nullopt);
        passed = Play(scenario, first, 0, lead);
        if (passed) StartGame();
    } catch (const std::exception& failure) {
        Report(given ? scenario.lines[0].Where() : options_.file, "the game's start", failure.what());
        passed = false;
    }
    if (passed) passed = Play(scenario, lead, 0);
    // The game is closed after a failure too, but what goes wrong then is reported only if all
    // went well before, so that the report shows the first cause.
    try {
        StopGame();
    } catch (const std::exception& failure) {
        if (passed) Report(options_.file, "the game's end", failure.what());
        passed = false;
    }
    RemoveTemporaryProfile();
    if (passed) out_ << fmt::format("passed: {} ({} commands, {} frames)\n", options_.file, commands_, frames_);
    return passed ? 0 : 1;
}

// Plays the lines from first up to end, or to the last one without an end, and stops at the first
// failure, which it has reported by the time it returns false.
bool Driver::Play(const ScenarioFile& scenario, std::size_t first, int depth, std::optional<std::size_t> end) {
    for (std::size_t i = first; i < end.value_or(scenario.lines.size()); ++i) {
        const ScenarioLine& line = scenario.lines[i];
        bool nested_failed = false;
        try {
            Execute(line, depth, nested_failed);
            if (nested_failed) return false;
            // Catches errors from commands that run no frame, so that they are blamed on this line
            // and not on the next.
            ThrowOnErrors();
        } catch (const zun::AssertionError& failure) {
            Report(line.Where(), line.text, fmt::format("assertion failed: {}", failure.what()));
            return false;
        } catch (const std::exception& failure) {
            Report(line.Where(), line.text, failure.what());
            return false;
        }
    }
    return true;
}

// Carries out one line. A failure in an included file comes back through nested_failed rather than
// as an exception: the inner Play has already reported it with its own line, and a second report
// would hide that place.
void Driver::Execute(const ScenarioLine& line, int depth, bool& nested_failed) {
    ++commands_;
    // The place is named beside the frame figures. An included file's lines put theirs over it,
    // and the guard brings the outer one back even when the command throws.
    std::string outer = std::exchange(playing_, line.Where());
    struct Restore {
        std::string& playing;
        std::string outer;
        ~Restore() { playing = std::move(outer); }
    } restore{playing_, std::move(outer)};
    const std::string& name = line.words[0];
    if (name != "include") {
        (this->*FindCommand(name)->run)(line);
        return;
    }
    if (depth >= kIncludeDepth) throw CommandFailed(fmt::format("files include each other deeper than {}", depth));
    // The path is taken from the folder of the including file, not the working folder:
    // "parts/start" in tests/a/main means tests/a/parts/start.
    std::string file = (fs::path(line.file).parent_path() / line.words[1]).string();
    ReadScenarioResult read = ReadScenarioFile(file);
    if (!read.scenario) throw CommandFailed(read.error);
    if (std::string problem = CheckScenario(*read.scenario, false); !problem.empty()) throw CommandFailed(problem);
    nested_failed = !Play(*read.scenario, 0, depth + 1);
}

void Driver::Report(const std::string& where, const std::string& text, const std::string& reason) {
    std::string report = fmt::format("{}: failed: {}\n{}", where, text, Indented(reason));
    {
        std::lock_guard lock(log_mutex_);
        if (!recent_.empty()) {
            report += "Last lines logged:\n";
            for (const std::string& line : recent_) report += "  " + line + '\n';
        }
    }
    // The log's lock is released by now: if printing the tree logs a line, OnLog needs the same
    // mutex. Before the start and after a failed one there is no screen to show.
    if (host_ && host_->IsOpen()) report += "On screen:\n" + Indented(PrintTree(Root(), false));
    err_ << report;
}

// ---- The game

void Driver::PrepareProfile(const std::optional<std::string>& player) {
    // A folder named in the options is used as it is and stays after the run. Only one made here
    // is marked for removal.
    if (options_.profile_folder) {
        profile_folder_ = *options_.profile_folder;
    } else {
        std::string pattern = (fs::temp_directory_path() / "playtest-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw CommandFailed("cannot make a temporary profile folder");
        profile_folder_ = pattern;
        temporary_profile_ = true;
    }
    if (!player) return;
    std::string source = FindPlayer(*player);
    std::error_code error;
    // Files already there would mix with the saved player's, or be written over, so the folder
    // must be empty or not exist yet.
    if (fs::exists(profile_folder_) && !fs::is_empty(profile_folder_, error))
        throw CommandFailed(fmt::format("given needs an empty profile folder; {} is not", profile_folder_));
    fs::create_directories(profile_folder_, error);
    fs::copy(source, profile_folder_, fs::copy_options::recursive, error);
    if (error) throw CommandFailed(fmt::format("cannot copy the player {}: {}", source, error.message()));
}

std::string Driver::FindPlayer(const std::string& name) const {
    // The name must be one plain folder name; with a slash or dots the search below could leave
    // the players' folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        throw CommandFailed(fmt::format("not a player's name: {}", name));
    // The saved players sit in tests/players, beside the scenarios' folder.
    fs::path folder = fs::absolute(options_.file).parent_path();
    // Climbs from the scenario's folder to the root. For "rich" and tests/scenarios/a it tries
    // players/rich and tests/players/rich below tests/scenarios, then finds tests/players/rich
    // from the folder tests.
    for (; !folder.empty(); folder = folder.parent_path()) {
        for (fs::path candidate : {folder / "players" / name, folder / "tests" / "players" / name})
            if (fs::is_directory(candidate)) return candidate.string();
        // The parent of the root is the root itself, so without this the loop would not end.
        if (folder == folder.root_path()) break;
    }
    throw CommandFailed(fmt::format("no saved player {} in tests/players", name));
}

void Driver::StartGame() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The host is built once. StopGame closes it without destroying it, and a restart opens the
    // same one again with the same profile, clock, seed and gate.
    if (!host_) {
        app::HostOptions options{
            .profile_folder = profile_folder_,
            .server = options_.server,
            .debug = true,
            .game_arguments = {"-e", options_.environment},
        };
        host_ = std::make_unique<app::Host>(app::Host::Settings{
            .options = std::move(options),
            .hidden_window = true,
            .audio = false,
            .clock = clock_,
            .seed = options_.seed,
            .console_input = false,
            .wrap_server =
                [gate = server_gate_](std::shared_ptr<zun::net::ITransport> server) {
                    // The game gets the gate in place of its server, so that the server commands,
                    // which act on the gate, reach what the game sends.
                    gate->SetServer(std::move(server));
                    return std::shared_ptr<zun::net::ITransport>(gate);
                },
        });
    }
    if (!host_->Open()) throw CommandFailed(fmt::format("the game cannot start: {}", host_->GetError()));
    // Drawn as the game in its window draws (screenshots excepted): sheets first needed in play are streamed.
    if (zun::Renderer* renderer = host_->GetApplication().GetRenderer()) renderer->SetSheetStreaming(true);
    if (!zun::IsDebugMode()) throw CommandFailed("the game runs without the debug mode");
    // Called at each start, restarts included.
    if (on_started_) on_started_(*host_);
    // An error logged while the game opens fails the start itself and is not left for the first
    // command.
    ThrowOnErrors();
}

void Driver::StopGame() {
    if (host_) host_->Close();
    ThrowOnErrors();
}

void Driver::RemoveTemporaryProfile() {
    if (!temporary_profile_) return;
    // Cleared before the removal, so that a later call, such as the destructor's, finds nothing to
    // do.
    temporary_profile_ = false;
    std::error_code ignored;
    fs::remove_all(profile_folder_, ignored);
}

zun::Application& Driver::Game() {
    // Commands reach the game through here, so one that comes while no game is open fails with a
    // message.
    if (!host_ || !host_->IsOpen()) throw CommandFailed("the game is not running");
    return host_->GetApplication();
}

zun::Object& Driver::Root() {
    return Game().GetScene().GetRoot();
}

// The one way that game time passes. The order within a frame matters: the clock is set before the
// game reads it, the server's answers are in before the update, and errors are looked at before a
// wish to quit, so that an error is not lost behind a restart. A count of zero or less does
// nothing.
void Driver::Frames(std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) {
        zun::Application& game = Game();
        // Set from whole frames rather than added up, so that hours of frames do not drift.
        ++frames_;
        clock_->Set(options_.start_time + clock_moved_ + static_cast<double>(frames_) * kFrameTime);
        // Every answer to a request sent in an earlier frame is in by this one, however busy the machine: the same
        // seed plays the same run.
        if (zun::net::WebClient* web = game.GetWebClient()) web->Flush(kServerWaitSeconds);
        // Taken after the wait for the server, so that a slow answer does not count as a slow
        // frame.
        auto start = std::chrono::steady_clock::now();
        host_->RunFrame(kFrameTime, options_.draw);
        auto ran = std::chrono::steady_clock::now();
        // Nothing presents these frames, and the GL driver queues unfinished ones without bound (some 0.7 MB a frame
        // of the test scene): each drawn frame is finished before the next. A software GL does most of its drawing
        // here, so the wait counts as drawing.
        if (options_.draw) glFinish();
        auto finished = std::chrono::steady_clock::now();
        using Milliseconds = std::chrono::duration<double, std::milli>;
        double frame_ms = Milliseconds(finished - start).count();
        const zun::Scene::Stats& figures = game.GetScene().GetStats();
        stats_.AddFrame(figures.update_ms, frame_ms, playing_);
        // With 3 ms of drawing in the scene and 9 ms of waiting for the GL, the drawing took 12
        // ms. The wait lies inside the frame's time as well.
        double draw_ms = figures.draw_ms + Milliseconds(finished - ran).count();
        if (options_.draw) stats_.AddDrawing(draw_ms, figures.draw_calls);
        stats_.SetObjects(figures.objects);
        if (options_.slow_frame_ms && frame_ms > *options_.slow_frame_ms) {
            // Times are rounded to tenths: 16.6667 becomes 166.667, then 167, and is written as
            // 16.7.
            out_ << fmt::format("slow frame {}: {} ms (update {} ms, draw {} ms) at {}\n", frames_,
                                zun::FormatNumber(std::round(frame_ms * 10) / 10),
                                zun::FormatNumber(std::round(figures.update_ms * 10) / 10),
                                zun::FormatNumber(std::round((options_.draw ? draw_ms : 0) * 10) / 10), playing_);
        }
        // Looked at after each frame, so that a long wait stops at the frame that logged the
        // error.
        ThrowOnErrors();
        if (game.IsQuitRequested()) {
            // In a scenario nobody asks for this, so it is a failure. The monkey may well hit an
            // exit button, and its run goes on in a new start; objects found before that belong to
            // the old game.
            if (!in_monkey_) throw CommandFailed("the game asked to quit");
            out_ << "monkey: the game asked to quit; it starts again\n";
            StartGame();
        }
    }
}

// Takes the errors out of the list, so each fails one step only and the closing of the game does
// not report it again. All that have gathered go into one message.
void Driver::ThrowOnErrors() {
    std::vector<std::string> errors;
    {
        std::lock_guard lock(log_mutex_);
        errors.swap(errors_);
    }
    if (errors.empty()) return;
    std::string text = "error logged: " + errors[0];
    for (std::size_t i = 1; i < errors.size(); ++i) text += "\nerror logged: " + errors[i];
    throw CommandFailed(text);
}

// Looks once and does not wait; a scenario that must give the object time uses await first.
ObjectPtr Driver::RequireShown(const std::string& path) {
    ObjectPtr object = FindShown(Root(), path);
    if (!object) throw CommandFailed(fmt::format("{} is not shown", path));
    return object;
}

// Fails where a player's tap would fail too: being shown is not enough, some point of the object
// must take the tap.
Vector Driver::RequireTapPoint(const std::string& path) {
    ObjectPtr object = RequireShown(path);
    std::optional<Vector> point = FindTapPoint(Root(), *object);
    if (!point)
        throw CommandFailed(fmt::format("no point of {} takes a tap: it is covered, or its input is off", path));
    return *point;
}

void Driver::Press(Vector point) {
    zun::InputSystem& input = Game().GetInputSystem();
    // The pointer moves there first, so that the press does not come from its old place.
    input.Push({.kind = InputEvent::Kind::MouseMove, .position = point, .synthetic = true});
    input.Push({.kind = InputEvent::Kind::MouseDown, .position = point, .synthetic = true});
}

void Driver::Release(Vector point) {
    Game().GetInputSystem().Push({.kind = InputEvent::Kind::MouseUp, .position = point, .synthetic = true});
}

// Press and release fall in separate frames, so the game has one frame with the button held, and
// one more to act on the release before the next command looks at the screen.
void Driver::Tap(Vector point) {
    Press(point);
    Frames(1);
    Release(point);
    Frames(1);
}

// The second argument is a distance. From (100, 200) by (50, 0) the pointer passes (105, 200),
// (110, 200) and so on to (150, 200), and is released there.
void Driver::Drag(Vector from, Vector by) {
    Press(from);
    Frames(1);
    for (int step = 1; step <= kDragSteps; ++step) {
        Vector at = from + by * (static_cast<double>(step) / kDragSteps);
        // Asked each time: the monkey starts the game again when it quits.
        Game().GetInputSystem().Push({.kind = InputEvent::Kind::MouseMove, .position = at, .synthetic = true});
        Frames(1);
    }
    Release(from + by);
    Frames(1);
}

// ---- Commands

void Driver::Wait(const ScenarioLine& line) {
    double seconds = Number(line, 1);
    // A negative count would run no frame and pass without a word.
    if (seconds < 0) throw CommandFailed("a wait cannot go back in time");
    Frames(FramesFor(seconds));
}

void Driver::Await(const ScenarioLine& line) {
    const std::string& path = line.words[1];
    double seconds = line.words.size() > 2 ? Number(line, 2) : kDefaultAwaitSeconds;
    std::int64_t frames = FramesFor(seconds);
    // One look more than there are frames: with 2 frames it looks, runs, looks, runs and looks. So
    // a time of 0 is a plain check, and an object that appears in the very last frame still
    // counts.
    for (std::int64_t i = 0; i <= frames; ++i) {
        if (FindShown(Root(), path)) return;
        if (i < frames) Frames(1);
    }
    throw CommandFailed(fmt::format("{} is not shown after {} s", path, zun::FormatNumber(seconds)));
}

void Driver::TapObject(const ScenarioLine& line) {
    if (line.words.size() == 4) {
        ObjectPtr object = RequireShown(line.words[1]);
        // The two numbers are in the object's own coordinates and are turned into the screen's.
        // Whether something covers that point is not asked: the tap goes to whatever lies on top.
        Tap(object->LocalToGlobal({Number(line, 2), Number(line, 3)}));
    } else {
        Tap(RequireTapPoint(line.words[1]));
    }
}

void Driver::TapAt(const ScenarioLine& line) {
    Tap({Number(line, 1), Number(line, 2)});
}

void Driver::DragObject(const ScenarioLine& line) {
    // Unlike the numbers of tap, these are a distance on the screen, not in the object's
    // coordinates.
    Drag(RequireTapPoint(line.words[1]), {Number(line, 2), Number(line, 3)});
}

void Driver::DragAt(const ScenarioLine& line) {
    Drag({Number(line, 1), Number(line, 2)}, {Number(line, 3), Number(line, 4)});
}

void Driver::Wheel(const ScenarioLine& line) {
    zun::InputSystem& input = Game().GetInputSystem();
    input.Push({.kind = InputEvent::Kind::Wheel,
                .position = input.GetPosition(0),
                .wheel = Number(line, 1),
                .synthetic = true});
    Frames(1);
}

void Driver::Key(const ScenarioLine& line) {
    // "Ctrl+Shift+S": modifiers before the key's name, as SDL spells it.
    std::string key = line.words[1];
    zun::KeyModifiers modifiers;
    // A plus sign at the very end is the key itself. "Ctrl++" gives Ctrl and leaves "+", where the
    // loop stops. Modifiers are only flags on the key's events; no press of their own is sent.
    for (std::size_t plus = key.find('+'); plus != std::string::npos && plus + 1 < key.size(); plus = key.find('+')) {
        std::string modifier = key.substr(0, plus);
        if (modifier == "Shift") {
            modifiers.shift = true;
        } else if (modifier == "Ctrl" || modifier == "Control") {
            modifiers.control = true;
        } else if (modifier == "Alt") {
            modifiers.alt = true;
        } else {
            throw CommandFailed(fmt::format("no modifier key {} (Shift, Ctrl, Alt)", modifier));
        }
        key.erase(0, plus + 1);
    }
    Game().GetInputSystem().Push(
        {.kind = InputEvent::Kind::KeyDown, .key = key, .modifiers = modifiers, .synthetic = true});
    Frames(1);
    Game().GetInputSystem().Push(
        {.kind = InputEvent::Kind::KeyUp, .key = key, .modifiers = modifiers, .synthetic = true});
    Frames(1);
}

void Driver::MoveClock(const ScenarioLine& line) {
    // The shift is kept apart from the frames, so later frames count on from the moved time. No
    // frame runs here: the game sees the jump in its next one, all at once. A negative number
    // moves the clock back.
    clock_moved_ += Number(line, 1);
    clock_->Set(options_.start_time + clock_moved_ + static_cast<double>(frames_) * kFrameTime);
}

// The profile folder, the frame count and the clock carry on, so the game comes back to what it
// saved a moment before. Errors logged while closing fail the command before the new start.
void Driver::Restart(const ScenarioLine&) {
    StopGame();
    StartGame();
}

void Driver::Expect(const ScenarioLine& line) {
    ObjectPtr object = RequireShown(line.words[1]);
    if (line.words.size() < 3) return;
    std::string wanted = line.RestFrom(2);
    std::vector<std::string> texts = ShownTexts(*object);
    // The wanted words must lie within a single text; they are not found across two neighbouring
    // ones.
    for (const std::string& text : texts)
        if (Contains(text, wanted)) return;
    std::string found;
    for (const std::string& text : texts) found += fmt::format("{}\"{}\"", found.empty() ? "" : ", ", text);
    throw CommandFailed(fmt::format("no text in or below {} holds \"{}\"; its texts: {}", line.words[1], wanted,
                                    found.empty() ? "none" : found));
}

void Driver::ExpectNo(const ScenarioLine& line) {
    if (ObjectPtr object = FindShown(Root(), line.words[1])) {
        Vector at = object->GetGlobalPosition();
        throw CommandFailed(
            fmt::format("{} is shown, at ({}, {})", line.words[1], zun::FormatNumber(at.x), zun::FormatNumber(at.y)));
    }
}

void Driver::ExpectLog(const ScenarioLine& line) {
    std::string wanted = line.RestFrom(1);
    // Searches every line since the run began, those before a restart included, and does not wait
    // for one to come.
    std::lock_guard lock(log_mutex_);
    for (const std::string& logged : logged_)
        if (Contains(logged, wanted)) return;
    throw CommandFailed(fmt::format("no line logged holds \"{}\"", wanted));
}

void Driver::AwaitServer(const ScenarioLine& line) {
    const std::string& wanted = line.words[1];
    if (wanted != "up" && wanted != "down") throw CommandFailed("await-server takes up or down");
    // Real seconds: the server is another program, whose pace game time does not set.
    double seconds = line.words.size() > 2 ? Number(line, 2) : 60;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The server is asked before the deadline is looked at, so even 0 seconds give it one try.
    while (server_gate_->Probe() != (wanted == "up")) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw CommandFailed(fmt::format("the server is not {} after {} s", wanted, seconds));
        // At about the pace of real time, so that the game does not race ahead of the other program.
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
}

void Driver::Mark(const ScenarioLine& line) {
    server_gate_->WriteMark(line.RestFrom(1));
}

void Driver::RunConsole(const ScenarioLine& line) {
    toolbox::Console* console = host_ && host_->IsOpen() ? host_->GetConsole() : nullptr;
    if (!console) throw CommandFailed("the game has no developer console");
    // The line as written: the console splits it by its own rules.
    std::string text = line.text.substr(line.text.find(line.words[0]) + line.words[0].size());
    if (!console->Execute(text)) throw CommandFailed(fmt::format("the console did not run \"{}\"", line.RestFrom(1)));
}

void Driver::SetServerState(const ScenarioLine& line) {
    const std::string& state = line.words[1];
    if (state == "up" && line.words.size() == 2) {
        server_gate_->Open();
    } else if (state == "down" && line.words.size() == 2) {
        server_gate_->MakeUnreachable();
    } else if (state == "refuse" && line.words.size() == 3) {
        // CheckScenario has made sure that this word is a number. A fraction is cut off.
        server_gate_->Refuse(static_cast<int>(*ParseNumber(line.words[2])));
    } else {
        throw CommandFailed("server takes up, down or refuse CODE");
    }
}

// Holds for the rest of the run, through restarts and after the end of an included file, for any
// later error that contains the text.
void Driver::AllowError(const ScenarioLine& line) {
    std::lock_guard lock(log_mutex_);
    allowed_.push_back(line.RestFrom(1));
}

void Driver::Tree(const ScenarioLine& line) {
    if (line.words.size() > 1) {
        out_ << PrintTree(*RequireShown(line.words[1]), true);
    } else {
        out_ << PrintTree(Root(), false);
    }
}

void Driver::Shot(const ScenarioLine& line) {
    zun::Renderer* renderer = Game().GetRenderer();
    if (!renderer) throw CommandFailed("the game has no renderer to draw with");
    auto start = std::chrono::steady_clock::now();
    // A screenshot is whole: its frame waits for every sheet that it shows.
    renderer->SetSheetStreaming(false);
    // Drawn outside Frames: neither the clock nor the frame count moves, so a shot added to a
    // scenario does not shift what comes after it.
    host_->Draw();
    renderer->SetSheetStreaming(true);
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    stats_.AddDrawing(took.count(), renderer->GetDrawCalls());
    ThrowOnErrors();
    fs::path file = line.words[1];
    // A folder that cannot be made is not reported here; the saving below then fails with its own
    // reason.
    std::error_code ignored;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ignored);
    std::string error;
    if (!zun::Window::SaveScreenshot(*renderer, file.string(), &error))
        throw CommandFailed(fmt::format("cannot write {}: {}", file.string(), error));
    out_ << "shot: " << file.string() << "\n";
}

void Driver::Monkey(const ScenarioLine& line) {
    double count = Number(line, 1);
    if (count < 0 || count != std::floor(count)) throw CommandFailed("monkey takes a whole number of moves");
    // Lets Frames start the game again when it quits. The guard takes the leave back however the
    // command ends, so that a quit in a later command fails as usual.
    in_monkey_ = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{in_monkey_};
    Vector screen = zun::Application::GetScreenOriginalSize();
    zun::Random& random = monkey_random_;
    std::uint64_t answered_at = frames_;  // the last frame where something shown took a tap
    for (std::int64_t move = 0; move < static_cast<std::int64_t>(count); ++move) {
        // Searched for on each move, even one that will go elsewhere, because the search also
        // tells whether the place still answers to a player.
        std::optional<Vector> aimed = FindAnyTapPoint(kMonkeyTargetTries);
        // A few tries can miss the one open button among many covered ones. Only when they have
        // failed for over a minute of game time is every target searched, since that is slow.
        if (!aimed && static_cast<double>(frames_ - answered_at) * kFrameTime > kMonkeyStuckSeconds)
            aimed = FindAnyTapPoint(std::numeric_limits<int>::max());
        if (aimed) {
            // Something that could take a tap is enough; the move itself may still land somewhere
            // else.
            answered_at = frames_;
        } else if (static_cast<double>(frames_ - answered_at) * kFrameTime > kMonkeyStuckSeconds) {
            throw CommandFailed(fmt::format("dead end: nothing shown has taken a tap for {} s{}",
                                            zun::FormatNumber(kMonkeyStuckSeconds), DescribeInputGate()));
        }
        std::optional<Vector> point;
        // With a target in reach, 0.8 of the moves aim at it and 0.8 of those are taps, so about
        // 64 in 100 are aimed taps. Without a target all moves go to random points, which also
        // lets the game run on while it may be busy.
        if (random.Real() < kMonkeyAimed) point = aimed;
        if (!point) point = Vector{random.Real(0, screen.x), random.Real(0, screen.y)};
        if (random.Real() < kMonkeyDrags) {
            Drag(*point,
                 {random.Real(-kMonkeyDragReach, kMonkeyDragReach), random.Real(-kMonkeyDragReach, kMonkeyDragReach)});
        } else {
            Tap(*point);
        }
        Frames(random.Int(1, kMonkeyMostFrames));
    }
}

std::optional<Vector> Driver::FindAnyTapPoint(int tries) {
    zun::Random& random = monkey_random_;
    std::vector<ObjectPtr> tappable = ListTappable(Root());
    if (tappable.empty()) return std::nullopt;
    // A random start with wrapping gives each object its turn: with 5 objects and a start of 3 the
    // order is 3, 4, 0, 1, 2.
    std::size_t start = static_cast<std::size_t>(random.Int(0, std::ssize(tappable) - 1));
    std::size_t count = std::min(tappable.size(), static_cast<std::size_t>(tries));
    // A few random points on each first; a covered object costs a whole grid of hits, so the first target alone is
    // searched through, unless every one is asked for.
    for (std::size_t i = 0; i < count; ++i) {
        zun::Object& target = *tappable[(start + i) % tappable.size()];
        if (std::optional<Vector> point = FindTapPoint(Root(), target, &random, false)) return point;
    }
    // Also true when the list is no longer than the tries. Then each object is searched through
    // before the answer is that none takes a tap.
    bool all = count == tappable.size();
    for (std::size_t i = 0; i < (all ? count : 1); ++i)
        if (std::optional<Vector> point = FindTapPoint(Root(), *tappable[(start + i) % tappable.size()])) return point;
    return std::nullopt;
}

void Driver::WayHome(const ScenarioLine& line) {
    ReturnTo(line.words[1], line.words.size() > 2 ? Number(line, 2) : kDefaultWayHomeSeconds);
}

void Driver::ReturnTo(const std::string& path, double seconds) {
    // Counted in frames and so in game time: the same scenario gives up at the same frame on a
    // slow machine. A tap and its pause may run past it, as it is looked at once a round.
    std::uint64_t deadline = frames_ + static_cast<std::uint64_t>(FramesFor(seconds));
    std::vector<std::string> taken;
    // Taps the object if some point of it takes a tap, and gives the game a second to react.
    // Otherwise it returns false with no time passed, so the caller can try the next thing in the
    // same frame. Names repeated in a row are noted once to keep the message short.
    auto tap_on = [&](const ObjectPtr& object, const std::string& name) {
        std::optional<Vector> point = FindTapPoint(Root(), *object, &monkey_random_);
        if (!point) return false;
        if (taken.empty() || taken.back() != name) taken.push_back(name);
        Tap(*point);
        Frames(FramesFor(kWayOutPause));
        return true;
    };
    while (frames_ < deadline) {
        // A tutorial leads on by its arrow; home counts once none is shown.
        bool led = false;
        for (const ObjectPtr& object : ListShown(Root())) {
            if (object->GetName() != kTutorialArrow) continue;
            // The arrow's parent is what it points at. It is held by a pointer of its own, as the
            // tap may take it off the screen.
            ObjectPtr pointed = object->GetParent() ? object->GetParent()->GetPtr() : nullptr;
            if (!pointed) continue;
            if (tap_on(pointed, pointed->GetName() + "->" + kTutorialArrow)) {
                led = true;
                break;
            }
            // Scrolled out of sight in its row: the row is dragged back towards the screen's middle. (Covered, the
            // arrow waits for the ways out below.)
            Vector screen = zun::Application::GetScreenOriginalSize();
            Vector at = object->GetGlobalPosition();
            // An arrow within the screen needs no scrolling; what stops the tap is something else.
            if (at.x >= 0 && at.y >= 0 && at.x < screen.x && at.y < screen.y) continue;
            // Goes outwards to the nearest ancestor that can be gripped, as the object itself may
            // have no point on the screen.
            for (zun::Object* row = pointed->GetParent(); row; row = row->GetParent()) {
                std::optional<Vector> from = FindTapPoint(Root(), *row, &monkey_random_);
                if (!from) continue;
                // On a screen 1000 wide with the arrow at x 1900, the way to the middle is -1400
                // and is cut to -600. If the row follows, the arrow is then at 1300, and the next
                // round drags it on to 700, in sight.
                Vector by = screen * 0.5 - at;
                by = {std::clamp(by.x, -kWayHomeScrollReach, kWayHomeScrollReach),
                      std::clamp(by.y, -kWayHomeScrollReach, kWayHomeScrollReach)};
                if (taken.empty() || taken.back() != "scroll") taken.push_back("scroll");
                Drag(*from, by);
                Frames(FramesFor(kWayOutPause));
                led = true;
                break;
            }
            if (led) break;
        }
        // The lists were made before the tap or drag, so all is looked up afresh.
        if (led) continue;
        // Home must take a tap as well as be shown: under an open window it is still shown, and
        // the window has to be closed first.
        if (ObjectPtr home = FindShown(Root(), path); home && FindTapPoint(Root(), *home)) {
            if (!taken.empty()) out_ << "way-home: " << fmt::format("{}", fmt::join(taken, ", ")) << "\n";
            return;
        }
        bool tapped = false;
        for (const char* name : kWaysOut) {
            ObjectPtr way = FindShown(Root(), name);
            // One way out a round: after it the screen may be another, with an arrow or home
            // itself in view. A button whose input is off is passed over for the next name.
            if (way && way->IsInputEnabled() && tap_on(way, name)) {
                tapped = true;
                break;
            }
        }
        // Nothing to tap, perhaps while a screen changes. Time must pass here, or the loop would
        // never reach its deadline.
        if (!tapped) Frames(FramesFor(kWayOutPause));
    }
    // Names what was tapped and who holds the input, so that the report shows where the way broke
    // off.
    throw CommandFailed(fmt::format(
        "dead end: {} is not back after {} s of the ways out a player has{}{}", path, zun::FormatNumber(seconds),
        taken.empty() ? std::string(" (none was shown)") : fmt::format("; taken: {}", fmt::join(taken, ", ")),
        DescribeInputGate()));
}

void Driver::Stats(const ScenarioLine&) {
    out_ << stats_.TakeLine() << "\n";
}

}  // namespace playtest
