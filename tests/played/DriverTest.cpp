// The test driver in this process, playing small scenarios on the engine's test scene. A test reaches into the game
// through the driver's start hook where a scenario alone cannot provoke what it checks (an error, an assertion).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "app/host/Host.h"
#include "playtest/driver/Driver.h"
#include "zun/Fixture.h"
#include "zun/core/Clock.h"
#include "zun/core/Debug.h"
#include "zun/core/Log.h"
#include "zun/render/Png.h"
#include "zun/scene/Application.h"
#include "zun/scene/Button.h"
#include "zun/scene/Object.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace playtest {
namespace {

namespace fs = std::filesystem;
using Hook = std::function<void(app::Host&)>;

// What one run leaves behind: the driver's return value and its two streams kept apart, so a test
// can check the report and the error text separately. The tests below expect 0 for a passed run, 1
// for a run that failed while playing and 2 for a file or command line that was refused.
struct Played {
    int status = 0;
    std::string out;
    std::string err;
};

class DriverTest : public ::testing::Test {
protected:
    // Plays `text` as the file scenario.play in a folder of its own.
    Played Play(const std::string& text, Hook hook = {}, DriverOptions options = {}) {
        // Overwrites the scenario of an earlier Play in the same test, while other files written
        // to folder_ stay, which is how included files and saved players are set up beforehand.
        folder_.Write("scenario.play", text);
        options.file = File("scenario.play");
        // These runs play the engine's test scene, by name now that the game starts by itself.
        if (options.environment == kDefaultEnvironment) options.environment = "Scene";
        // Declared before the driver, so that both streams outlive it.
        std::ostringstream out, err;
        Driver driver(options, out, err);
        // The hook may run more than once in one Play: a scenario with a restart calls it again
        // for the new game, so a hook must not count on being called once.
        driver.SetOnStarted(std::move(hook));
        int status = driver.Run();
        // Read here because the driver, and its clock with it, is gone when Play returns.
        last_clock_ = driver.GetClock().UnixTime();
        return {status, out.str(), err.str()};
    }
    std::string File(const std::string& relative) const { return folder_.GetPath() + "/" + relative; }

    zun::testing::TemporaryFolder folder_;
    double last_clock_ = 0;
};

// Does `body` on the game's root after `delay` seconds of game time.
Hook After(double delay, std::function<void(zun::Object&)> body) {
    // Captured by value, since the returned hook runs long after the arguments of this call are
    // gone.
    return [delay, body](app::Host& host) {
        zun::Object& game = host.GetApplication().GetGame();
        // The delay counts from the start hook, so the scenario must still be playing by then: 0.5
        // falls inside "wait 1", while a run of 0.4 s would end before the action.
        game.AddAction(delay, [&game, body] { body(game); });
    };
}

TEST_F(DriverTest, PlaysTheTestScene) {
    Played played = Play(
        "# taps the button and looks\n"
        "await Scene->Button\n"
        "tap Scene->Button   # through the input system\n"
        "expect Clicks \"Clicks: 1\"\n"
        "expect-log click 1\n"
        "tree Clicks\n"
        "stats\n");
    // An assertion rather than an expectation: the checks below read the output of a complete run,
    // and after a failure the error text says more than they would.
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_NE(played.out.find("Clicks (1024, 1300)"), std::string::npos) << played.out;
    EXPECT_NE(played.out.find("\"Clicks: 1\""), std::string::npos) << played.out;
    for (const std::string& figure : std::vector<std::string>{
             "frames=2 ", "update_ms_mean=", "update_ms_p99=", "draw_ms_mean=", "draw_calls=", "objects=", "rss_mb=",
             "frame_ms_mean=", "frame_ms_p99=", "frame_ms_max=", "longest_at=" + File("scenario.play") + ":3"})
        EXPECT_NE(played.out.find(figure), std::string::npos) << figure << " in " << played.out;
    EXPECT_NE(played.out.find("passed:"), std::string::npos);
}

// Each fails the run at its line and shows what was on screen.
TEST_F(DriverTest, FailuresNameTheLineAndShowTheScreen) {
    folder_.Write("more/failing.play", "wait 0.1\nexpect Nowhere\n");
    // One failing scenario. `where` is a file name and line without the folder, since it is
    // searched for as a part of the message; `hook` stays empty where the scenario fails by
    // itself.
    struct Case {
        std::string scenario;
        std::string where;
        std::string reason;
        Hook hook;
    };
    // The first cases fail through their own commands. Those with a hook need help from inside the
    // game: one switches off the input of Clicks so that a tap finds no point, the others cause an
    // error in the middle of a wait, which must fail the line then playing.
    const Case cases[] = {
        {"wait 0.1\nexpect Nowhere\n", "scenario.play:2", "Nowhere is not shown"},
        {"await Nowhere 0.5\n", "scenario.play:1", "Nowhere is not shown after 0.5 s"},
        {"expect-no Clicks\n", "scenario.play:1", "Clicks is shown, at (1024, 1300)"},
        {"expect Clicks Clicks: 9\n", "scenario.play:1", "no text in or below Clicks holds \"Clicks: 9\""},
        {"expect-log never said\n", "scenario.play:1", "no line logged holds \"never said\""},
        {"tap Nowhere\n", "scenario.play:1", "Nowhere is not shown"},
        {"tap Clicks\n", "scenario.play:1", "no point of Clicks takes a tap",
         [](app::Host& host) { host.GetApplication().GetGame().GetChild("Scene->Clicks")->InputSwitch().Set(false); }},
        {"wait 1\n", "scenario.play:1", "error logged: boom", After(0.5, [](zun::Object&) { zun::LogError("boom"); })},
        {"wait 1\n", "scenario.play:1", "broken promise",
         After(0.5, [](zun::Object&) { zun::Assert(false, "broken promise"); })},
        {"wait 1\n", "scenario.play:1", "no picture Nowhere/Picture",
         After(0.5, [](zun::Object& game) { game.AddComponent<zun::Sprite>("", "Nowhere/Picture"); })},
        {"wait 0.1\nwait 1\n", "scenario.play:2", "Missing text key: No.Such.Key",
         After(0.5,
               [](zun::Object& game) {
                   game.GetChild("Scene->Clicks")->GetComponent<zun::Text>()->SetKey("No.Such.Key");
               })},
        {"include more/failing.play\n", "failing.play:2", "Nowhere is not shown"},
    };
    for (const Case& each : cases) {
        Played played = Play(each.scenario, each.hook);
        EXPECT_EQ(played.status, 1) << each.scenario;
        // Joining the place and ": failed:" ties the reported line to the failure itself, so the
        // same name elsewhere in the output does not satisfy the check.
        EXPECT_NE(played.err.find(each.where + ": failed:"), std::string::npos) << each.scenario << played.err;
        EXPECT_NE(played.err.find(each.reason), std::string::npos) << each.scenario << played.err;
        EXPECT_NE(played.err.find("On screen:\n  Scene (0, 0)"), std::string::npos) << each.scenario << played.err;
    }
}

TEST_F(DriverTest, AllowedErrorsPassAndOthersStillFail) {
    // Two errors at 0.2 s and 0.6 s, of which the scenarios allow the first. The length of the
    // wait decides whether the second one is reached.
    Hook two_errors = [](app::Host& host) {
        zun::Object& game = host.GetApplication().GetGame();
        game.AddAction(0.2, [] { zun::LogError("expected boom"); });
        game.AddAction(0.6, [] { zun::LogError("something else"); });
    };
    // Ends at 0.4 s, between the two errors, so the allowed one alone is logged and the run
    // passes.
    EXPECT_EQ(Play("allow-error expected boom\nwait 0.4\n", two_errors).status, 0);
    Played played = Play("allow-error expected boom\nwait 1\n", two_errors);
    EXPECT_EQ(played.status, 1);
    EXPECT_NE(played.err.find("error logged: something else"), std::string::npos) << played.err;
}

TEST_F(DriverTest, WrongFilesAreRefusedBeforeTheGameStarts) {
    // Pairs of a scenario and the start of its error. "wait 1" followed by a bare "wait" shows
    // that a mistake on a later line is found too, and the texts stop early so that the rest of
    // the wording may change.
    const std::string cases[][2] = {
        {"frobnicate\n", "scenario.play:1: no command \"frobnicate\""},
        {"wait 1\nwait\n", "scenario.play:2: wait takes"},
        {"wait soon\n", "scenario.play:1: not a number: soon"},
        {"tap Scene->Button 1\n", "scenario.play:1: tap takes"},
        {"wait 1\ngiven Veteran\n", "scenario.play:2: given comes on the first line"},
        {"expect Clicks \"Clicks: 1\n", "scenario.play:1: a quote is not closed"},
    };
    for (const auto& [scenario, error] : cases) {
        Played played = Play(scenario);
        // Status 2 sets a refused file apart from a run that played and failed, which gives 1.
        EXPECT_EQ(played.status, 2) << scenario;
        EXPECT_NE(played.err.find(error), std::string::npos) << scenario << played.err;
    }
}

TEST_F(DriverTest, TheSameSeedPlaysTheSameRun) {
    // The tree at the end prints the state the moves led to, so equal output means that both runs
    // ended in the same scene and not merely that both passed. A stats command would break the
    // comparison, as its timings vary.
    const std::string monkey = "monkey 40\ntree\n";
    Played first = Play(monkey, {}, {.seed = 5});
    Played again = Play(monkey, {}, {.seed = 5});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, again.out);
    // The counter must have left zero; otherwise two runs that never hit the button would compare
    // equal and prove little.
    EXPECT_EQ(first.out.find("Clicks: 0"), std::string::npos) << "the monkey mostly taps what takes input";
}

TEST_F(DriverTest, AQuitEndsTheRunButTheMonkeyStartsAgain) {
    // Gives the button a click handler that quits the game, so an ordinary tap provokes the quit.
    Hook button_quits = [](app::Host& host) {
        zun::Object& button = *host.GetApplication().GetGame().GetChild("Scene->Button");
        button.GetComponent<zun::Button>()->SetOnClick([] { zun::GetApplication().Quit(); });
    };
    Played tapped = Play("tap Scene->Button\n", button_quits);
    EXPECT_EQ(tapped.status, 1);
    EXPECT_NE(tapped.err.find("the game asked to quit"), std::string::npos) << tapped.err;
    // The expect after the monkey's moves shows that a game is on screen again, and not just that
    // the quit was tolerated.
    Played monkey = Play("monkey 12\nexpect Scene->Button\n", button_quits);
    EXPECT_EQ(monkey.status, 0) << monkey.err;
    EXPECT_NE(monkey.out.find("it starts again"), std::string::npos) << monkey.out;
}

// A veil over the whole test scene that takes every tap; with a way out, a close button on it that takes it away.
Hook Veiled(bool with_way_out) {
    return [with_way_out](app::Host& host) {
        zun::Object& scene = *host.GetApplication().GetGame().GetChild("Scene");
        zun::ObjectPtr veil = zun::Object::Create("Veil");
        veil->AddComponent<zun::Rectangle>("", zun::Rect{0, 0, 2048, 1536}, zun::Color{0.5, 0, 0, 0});
        // Does nothing with the tap, so tapping the veil leaves the scene as it is.
        veil->SetOnMouseUp([](const zun::PointerEvent&) {});
        veil->AttachTo(scene);
        if (!with_way_out) return;
        zun::ObjectPtr close = zun::Object::Create("CloseButton");
        close->AddComponent<zun::Rectangle>("", zun::Rect{100, 100, 80, 80}, zun::Color{1, 1, 0, 0});
        // A plain pointer, because the close button hangs below the veil: a handler holding an
        // owning pointer to the veil would have the veil hold itself. The local pointers end with
        // this hook, and from then on the scene tree holds both objects.
        zun::Object* raw = veil.get();
        close->SetOnMouseUp([raw](const zun::PointerEvent&) { raw->Detach(); });
        close->AttachTo(*veil);
    };
}

TEST_F(DriverTest, DeadEndsFailTheRun) {
    // Nothing takes a tap for a minute of monkey moves.
    Hook nothing_takes_input = [](app::Host& host) {
        // Switching off the scene's input is enough to leave the monkey without anything to tap,
        // the button included.
        host.GetApplication().GetGame().GetChild("Scene")->InputSwitch().Set(false);
    };
    // A thousand moves are more than fit before the limit, so the run must end by the 60 s without
    // a taken tap and not by running out of moves.
    Played stuck = Play("monkey 1000\n", nothing_takes_input);
    EXPECT_EQ(stuck.status, 1);
    EXPECT_NE(
        stuck.err.find("scenario.play:1: failed: monkey 1000\n  dead end: nothing shown has taken a tap for 60 s"),
        std::string::npos)
        << stuck.err;
    // The counterpart: with the button working, 200 moves must not be mistaken for a dead end.
    EXPECT_EQ(Play("monkey 200\n").status, 0);
    // The way home takes the way out on screen, and fails where there is none.
    Played home = Play("way-home Scene->Button 5\nexpect-no Veil\n", Veiled(true));
    // The second line of the scenario matters here: the veil must really be gone, not just the
    // button found beneath it.
    EXPECT_EQ(home.status, 0) << home.err;
    EXPECT_NE(home.out.find("way-home: CloseButton"), std::string::npos) << home.out;
    // The same veil without its close button, so nothing can bring the button back within the 5 s.
    Played walled = Play("way-home Scene->Button 5\n", Veiled(false));
    EXPECT_EQ(walled.status, 1);
    EXPECT_NE(walled.err.find("dead end: Scene->Button is not back after 5 s of the ways out a player has (none was "
                              "shown)"),
              std::string::npos)
        << walled.err;
    EXPECT_NE(walled.err.find("On screen:"), std::string::npos);
}

TEST_F(DriverTest, TheWallClockStartsFixedAndMovesWithGameTime) {
    double seen_at_start = 0;
    bool debug = false;
    Played played = Play("wait 1\nclock 3700\nclock -100\nwait 0.5\n", [&](app::Host& host) {
        seen_at_start = host.GetApplication().GetClock().UnixTime();
        debug = zun::IsDebugMode();
    });
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(seen_at_start, kStartUnixTime);
    EXPECT_TRUE(debug);
    // 1 s of waiting, 3700 forward, 100 back and another 0.5 s make 3601.5. The tolerance allows
    // for rounding where game time is added up in steps.
    EXPECT_NEAR(last_clock_, kStartUnixTime + 3601.5, 1e-6);
}

TEST_F(DriverTest, GivenCopiesASavedPlayerAndRestartKeepsTheProfile) {
    // Saved players lie in a players folder beside the scenario. The marker file makes the copy
    // recognisable in the temporary profile.
    folder_.Write("players/Veteran/Marker.txt", "a saved player");
    std::vector<std::string> profiles;
    std::vector<bool> marked;
    Played played =
        Play("given Veteran\ntap Scene->Button\nrestart\nexpect Clicks \"Clicks: 0\"\n", [&](app::Host& host) {
            // Noted at both starts, the first and the one after the restart, so the lists end with
            // two entries.
            std::string folder = *host.GetSettings().options.profile_folder;
            profiles.push_back(folder);
            marked.push_back(fs::exists(fs::path(folder) / "Marker.txt"));
        });
    ASSERT_EQ(played.status, 0) << played.err;
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[0], profiles[1]);
    // The marker at the first start shows that the copy is made before the game begins, and at the
    // second that the restart did not empty the folder.
    EXPECT_EQ(marked, (std::vector<bool>{true, true}));
    EXPECT_FALSE(fs::exists(profiles[0])) << "the temporary profile is removed at the end";

    Played missing = Play("given Nobody\nwait 0.1\n");
    // Status 1 and not 2: the scenario is well formed, and the absent player comes to light when
    // the run begins.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no saved player Nobody"), std::string::npos) << missing.err;
}

TEST_F(DriverTest, ShotsShowTheScene) {
    // The shots folder is not made here, so the shot command has to create it. The quotes around
    // the path keep it one argument.
    std::string shot = File("shots/scene.png");
    Played played = Play("wait 0.2\nshot \"" + shot + "\"\n");
    ASSERT_EQ(played.status, 0) << played.err;
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels = zun::DecodePng(shot, width, height);
    // These must hold before the pixel below is addressed, as its offset assumes rows of 1024
    // pixels.
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    // The green button, half size: the design's (900, 1180).
    const std::uint8_t* green = &pixels[(590 * 1024 + 450) * 4];
    // Green must lead both other channels by more than 40, which proves the button was drawn
    // without fixing its exact shade.
    EXPECT_GT(green[1], green[0] + 40);
    EXPECT_GT(green[1], green[2] + 40);
}

// Frames that nobody presents are still finished one by one: unfinished ones pile up in the GL driver.
TEST_F(DriverTest, DrawingEveryFrameKeepsMemoryFlat) {
    // The first stats comes after half a second, when start-up has taken its memory, so the
    // difference to the second covers the 5 s of drawing.
    Played played = Play("wait 0.5\nstats\nwait 5\nstats\n", {}, {.draw = true});
    ASSERT_EQ(played.status, 0) << played.err;
    std::vector<double> resident;
    // Skips the 7 characters of "rss_mb="; std::stod stops at the first character that is not part
    // of the number, so the rest of the output does no harm.
    for (std::size_t at = played.out.find("rss_mb="); at != std::string::npos; at = played.out.find("rss_mb=", at + 1))
        resident.push_back(std::stod(played.out.substr(at + 7)));
    ASSERT_EQ(resident.size(), 2u) << played.out;
    EXPECT_LT(resident[1] - resident[0], 50) << played.out;
    EXPECT_NE(played.out.find("draw_calls=16 "), std::string::npos) << played.out;
}

// The program itself: the exit status a script sees.
TEST_F(DriverTest, TheProgramExitsWithTheRunsStatus) {
    // Found beside the test program, whatever the working directory is.
    fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "playtest";
    folder_.Write("good.play", "expect Clicks\n");
    folder_.Write("bad.play", "expect Nowhere\n");
    auto run = [&](const std::string& arguments) {
        std::string command = program.string() + " " + arguments + " >" + File("out.txt") + " 2>&1";
        int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code, so it must be unpacked; an end by
        // a signal becomes -1, which matches none of the expected values.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // The fixture's Play chooses the test scene itself, but the program has to be told with -e.
    EXPECT_EQ(run("-e Scene " + File("good.play")), 0);
    EXPECT_EQ(run(File("bad.play")), 1);
    // The scenario is a good one, so the 2 can come from the seed alone.
    EXPECT_EQ(run("--seed 0 " + File("good.play")), 2);
    EXPECT_EQ(run(""), 2);
}

TEST(RealWindow, TakesARealClick) {
    fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "tessaron";
    // The script's path is relative, so the test must run from the source folder.
    std::string command = "bash tests/played/real_window_click.sh " + program.string();
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // 77 is the usual exit code for a skipped test; here the script uses it where it finds no
    // virtual display.
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no virtual X display here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace playtest
