// The test driver: plays the real game (the host, on the real content) from a scenario file, as fast as it can, in
// fixed frames of 1/60 s, with the engine's debug mode on, no display of its own (the offscreen video driver still
// gives a GL context for shots), no sound device, a wall clock that starts at a fixed time and moves with game time,
// and one random seed for the game and for the monkey: the same seed plays the same run.
//
// A failed command, an error logged (unless allowed), a failed assertion (logged by the callback that caught it) and a
// missing model, picture, sound or text key (each logged as an error) fail the run: the driver stops there and reports
// the line, what it found, the last lines logged and the tree of shown objects.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "playtest/driver/DriverOptions.h"
#include "playtest/driver/FrameStats.h"
#include "playtest/driver/ScenarioFile.h"
#include "zun/core/Random.h"
#include "zun/math/Vector.h"

namespace app {
class Host;
}

namespace game {
class Base;
}  // namespace game

namespace zun {
class Application;
class ManualClock;
class Object;
}  // namespace zun

namespace playtest {

class ServerGate;
struct HourStep;
struct HourFigures;

class Driver {
public:
    static constexpr double kFrameTime = 1.0 / 60;
    // The longest a frame waits for the server's answers to earlier requests.
    static constexpr double kServerWaitSeconds = 20;

    Driver(DriverOptions options, std::ostream& out, std::ostream& err);
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Runs after every start of the game (also after `restart`), before the next command: a test's way in.
    void SetOnStarted(std::function<void(app::Host&)> hook) { on_started_ = std::move(hook); }

    // Plays the file. 0 when every command passed; 1 when the run failed (reported on `err`); 2 when the file cannot
    // be read or holds a command that is not one.
    int Run();

    const zun::ManualClock& GetClock() const { return *clock_; }
    std::uint64_t GetFramesPlayed() const { return frames_; }

private:
    struct Command;
    static const std::vector<Command>& Commands();
    static const Command* FindCommand(const std::string& name);
    static std::string CheckScenario(const ScenarioFile& scenario, bool top);

    // Plays the lines from `first` to `end` (the end of the file when absent).
    bool Play(const ScenarioFile& scenario, std::size_t first, int depth, std::optional<std::size_t> end = {});
    void Execute(const ScenarioLine& line, int depth, bool& nested_failed);
    void Report(const std::string& where, const std::string& text, const std::string& reason);

    void PrepareProfile(const std::optional<std::string>& player);
    std::string FindPlayer(const std::string& name) const;
    void StartGame();
    void StopGame();
    void RemoveTemporaryProfile();

    // The game, and its scene's root.
    zun::Application& Game();
    zun::Object& Root();
    void Frames(std::int64_t count);
    void ThrowOnErrors();
    std::shared_ptr<zun::Object> RequireShown(const std::string& path);
    zun::Vector RequireTapPoint(const std::string& path);
    void Press(zun::Vector point);
    void Release(zun::Vector point);
    void Tap(zun::Vector point);
    void Drag(zun::Vector from, zun::Vector by);

    void Wait(const ScenarioLine& line);
    void Await(const ScenarioLine& line);
    void TapObject(const ScenarioLine& line);
    void TapAt(const ScenarioLine& line);
    void DragObject(const ScenarioLine& line);
    void DragAt(const ScenarioLine& line);
    void Wheel(const ScenarioLine& line);
    void Key(const ScenarioLine& line);
    void MoveClock(const ScenarioLine& line);
    void Restart(const ScenarioLine& line);
    void Expect(const ScenarioLine& line);
    void ExpectNo(const ScenarioLine& line);
    void ExpectLog(const ScenarioLine& line);
    void AllowError(const ScenarioLine& line);
    void SetServerState(const ScenarioLine& line);
    void AwaitServer(const ScenarioLine& line);
    void Mark(const ScenarioLine& line);
    void RunConsole(const ScenarioLine& line);
    void Tree(const ScenarioLine& line);
    void Shot(const ScenarioLine& line);
    void Monkey(const ScenarioLine& line);
    // A point where one of the shown things that take input (up to `tries` of them, from a random one on) takes a tap.
    std::optional<zun::Vector> FindAnyTapPoint(int tries);
    void WayHome(const ScenarioLine& line);
    // `way-home`'s walk: back to the path by a player's means within the time, else a dead end.
    void ReturnTo(const std::string& path, double seconds);
    void Stats(const ScenarioLine& line);

    // `first-hour`: a new player's economy, played by a small policy (FirstHour.cpp).
    void FirstHour(const ScenarioLine& line);
    void CollectLiquids(HourFigures& figures);
    // Glides the home camera to centre the object, as the pan button does for the hovercraft.
    void PanCameraTo(game::Base& base, zun::Object& object);
    // " NAME=AMOUNT/CAPACITY" for each of the player's holdings.
    std::string Holdings();
    bool MakeStep(const HourStep& step, HourFigures& figures);
    bool PlayRankedBattle();
    bool LandSquad();

    void OnLog(bool error, std::string_view line);

    DriverOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    std::shared_ptr<zun::ManualClock> clock_;
    std::unique_ptr<app::Host> host_;
    std::string profile_folder_;
    bool temporary_profile_ = false;
    std::function<void(app::Host&)> on_started_;
    zun::Random monkey_random_;
    std::shared_ptr<ServerGate> server_gate_;
    FrameStats stats_;
    std::uint64_t frames_ = 0;
    double clock_moved_ = 0;  // by `clock`
    int commands_ = 0;
    bool in_monkey_ = false;
    std::string playing_;  // FILE:LINE of the command being played, for the frame figures

    // The log, which the profile's writer thread reaches too.
    std::mutex log_mutex_;
    std::vector<std::string> logged_;
    std::deque<std::string> recent_;
    std::vector<std::string> errors_;  // not allowed, not yet reported
    std::vector<std::string> allowed_;
};

}  // namespace playtest
