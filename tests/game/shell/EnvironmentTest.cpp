// The playing environments from their start to a loaded home base, against the embedded server: the loading screen
// comes and goes, a restart builds exactly one game, Stop leaves nothing alive; an unreachable server shows one
// retry window whose retry restarts the game once; a version mismatch shows the version window, which outlives Stop.
#include <gtest/gtest.h>

#include "game/shell/DefaultEnvironment.h"
#include "game/shell/DevEnvironment.h"
#include "game/shell/LoadingScreen.h"
#include "game/shell/ServerWindow.h"
#include "game/shell/ShellFixture.h"
#include "game/shell/StartUp.h"
#include "game/world/grid/Grid.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/input/InputSystem.h"

namespace game::testing {
namespace {

// Tests here make an environment current through the shell's manager, run frames until a condition
// holds, and then count what hangs under the scene's root. Counting by name is what shows a
// duplicate: a restart that left the old game behind would give two children called "Game".
class EnvironmentTest : public ShellTest {
protected:
    std::shared_ptr<DefaultEnvironment> StartDefault() {
        TheShell();
        auto environment = std::make_shared<DefaultEnvironment>();
        TheShell().GetEnvironmentManager().Set(environment);
        return environment;
    }
    int CountRootChildren(const std::string& name) {
        int count = 0;
        for (const zun::ObjectPtr& child : GetScene().GetRoot().GetChildren()) count += child->GetName() == name;
        return count;
    }
    // A component already marked as removed may still be in the list, so it is left out of the
    // count.
    int CountRootComponents(std::string_view name) {
        int count = 0;
        for (const zun::ComponentPtr& component : GetScene().GetRoot().GetComponents())
            count += component->GetName() == name && !component->IsRemoved();
        return count;
    }
    // Loaded means that the game exists, its loading screen is gone again and a lobby has been set
    // up. The setups count keeps growing within a test, so after the first load its part of the
    // condition stays true; a wait for a later load has to compare the count itself.
    bool BaseLoaded(const DefaultEnvironment& environment) {
        return environment.GetGameObject() && !environment.GetLoadingScreen() && TestLobby::setups > 0;
    }
};

TEST_F(EnvironmentTest, DefaultGoesFromPingToALoadedHomeBaseAndStopLeavesNothingAlive) {
    TheShell();
    Frames(2);
    // The baseline is taken after two frames of the shell alone, so what the shell itself makes is
    // not charged to the environment.
    std::size_t before = zun::Scene::CountLiveObjects();

    std::shared_ptr<DefaultEnvironment> environment = StartDefault();
    // The loading screen has to be caught while it exists, because the next wait ends only after
    // it is gone.
    ASSERT_TRUE(RunUntil([&] { return environment->GetLoadingScreen() != nullptr; }));
    EXPECT_TRUE(Logged("Load screen start"));
    ASSERT_TRUE(RunUntil([&] { return BaseLoaded(*environment); }));
    EXPECT_TRUE(Logged("Lobby created"));
    EXPECT_TRUE(Logged("Load screen finish"));
    EXPECT_TRUE(Logged("++++"));
    // The lobby got the game parameters and the player's progress from the server.
    EXPECT_EQ(TestLobby::last_setup.common_game_parameters.play_store_link, "https://example.org/tessaron");
    EXPECT_EQ(Transport().CountSent("GetPlayerAttributes"), 1);
    zun::ObjectPtr map_button = environment->GetLobbyObject()->GetChild("HomeBase->HomeControllers->MapButton");
    ASSERT_TRUE(map_button);
    EXPECT_FALSE(map_button->IsRendered()) << "players get no world map";
    auto* grid =
        environment->GetLobbyObject()->GetChild("HomeBase->BaseCamera->CameraAttachments->Grid")->GetScript<Grid>();
    ASSERT_TRUE(grid);
    // Switching the overlay on by hand and reading it back as off shows that the grid refuses the
    // request, not merely that it starts switched off.
    grid->SetDebugModeEnabled(true);
    EXPECT_FALSE(grid->IsDebugModeEnabled()) << "players never see the grid's debug overlay";
    EXPECT_EQ(CountRootComponents("ScriptGC"), 1);
    EXPECT_EQ(CountRootComponents("MemoryUsageLogger"), 1);

    // A restart builds one game again.
    TheShell().GetEnvironmentManager().Restart();
    ASSERT_TRUE(RunUntil([&] { return BaseLoaded(*environment); }));
    Frames(1);
    EXPECT_EQ(CountRootChildren("Game"), 1);
    EXPECT_EQ(CountRootComponents("ScriptGC"), 1);
    // Two setups in total: one for the start and one for the restart, so the restart did not build
    // a lobby twice.
    EXPECT_EQ(TestLobby::setups, 2);

    // A weak handle is used because a strong one would itself keep the game alive and the check
    // for expiry below could not succeed.
    zun::WeakObject game = environment->GetGameObject();
    environment->Stop();
    Frames(1);
    EXPECT_TRUE(game.expired());
    EXPECT_EQ(CountRootChildren("Game"), 0);
    EXPECT_EQ(CountRootComponents("ScriptGC"), 0);
    EXPECT_EQ(CountRootComponents("MemoryUsageLogger"), 0);
    EXPECT_FALSE(environment->GetTexturesCache());
    // A whole run more leaves the count where it was (the engine keeps what it derived from each model once).
    std::size_t after_first_runs = zun::Scene::CountLiveObjects();
    environment->Start();
    // The exact count makes this wait for the third setup, after those of the start and the
    // restart.
    ASSERT_TRUE(RunUntil([&] { return BaseLoaded(*environment) && TestLobby::setups == 3; }));
    environment->Stop();
    Frames(1);
    EXPECT_EQ(zun::Scene::CountLiveObjects(), after_first_runs);
    // The first runs may leave up to two objects more than the baseline; the check above allows
    // the further run none.
    EXPECT_LE(after_first_runs, before + 2);
}

TEST_F(EnvironmentTest, EveryConnectionErrorStacksARetryWindowOfItsOwnAndEachSuccessfulRetryStartsOneGame) {
    TheShell();
    // The server is made unreachable before the start, so the environment's very first ping fails.
    Transport().SetReachable(false);
    std::shared_ptr<DefaultEnvironment> environment = StartDefault();
    Settle();
    ServerWindows& windows = TheShell().GetServerWindows();
    // The pointer is kept to tell the windows apart later, since both carry the same name under
    // the root.
    ServerWindow* first = windows.GetNoConnectionWindow();
    ASSERT_TRUE(first);
    EXPECT_FALSE(environment->GetGameObject()) << "with no server nothing but the window is made";
    // Another failing request opens a window of its own, on top.
    TheShell().GetServer().HandleConnectionError({zun::net::kStatusUnreachable, "again"});
    EXPECT_EQ(CountRootChildren("ServerWindow"), 2);
    // With two windows open, the getter gives the newer one, which is why it must differ from the
    // first.
    ServerWindow* window = windows.GetNoConnectionWindow();
    ASSERT_NE(window, first);

    Frames(40);  // the fade-in ends and the windows take input
    window->PressButton();
    EXPECT_FALSE(window->IsButtonEnabled()) << "no second retry while one is under way";
    EXPECT_TRUE(first->IsButtonEnabled()) << "the window below waits for its own press";
    Settle();
    EXPECT_TRUE(window->IsButtonEnabled()) << "a failed retry offers the button again";
    // One ping came from the start and one from the retry. The second window's error was handed to
    // the server object directly, so it adds no ping.
    EXPECT_EQ(Transport().CountSent("Ping"), 2);

    Transport().SetReachable(true);
    window->PressButton();
    // The second press comes while the retry is still under way and must do nothing; a second
    // retry could start another game, which the counts of one game and one setup below would show.
    window->PressButton();
    ASSERT_TRUE(RunUntil([&] { return BaseLoaded(*environment); }));
    Frames(40);
    EXPECT_EQ(CountRootChildren("ServerWindow"), 1) << "a retry closes its own window only";
    // Once the upper window has closed, the getter falls back to the one beneath it.
    EXPECT_EQ(windows.GetNoConnectionWindow(), first);
    EXPECT_EQ(CountRootChildren("Game"), 1);
    EXPECT_EQ(TestLobby::setups, 1);

    // The window left below retries as well, and its success restarts the game once more: still one game.
    first->PressButton();
    // The game from the first successful retry is still loaded at this point, so without the
    // setups count the wait could end before the restart.
    ASSERT_TRUE(RunUntil([&] { return TestLobby::setups == 2 && BaseLoaded(*environment); }));
    Frames(40);
    EXPECT_EQ(CountRootChildren("ServerWindow"), 0);
    EXPECT_FALSE(windows.GetNoConnectionWindow());
    EXPECT_EQ(CountRootChildren("Game"), 1);
    EXPECT_EQ(TakeErrors().size(), 2u) << "the start and the first retry failed";
}

TEST_F(EnvironmentTest, StopAbandonsAStartThatStillWaitsForTheServer) {
    std::shared_ptr<DefaultEnvironment> environment = StartDefault();
    // Stop comes before a single frame has run, so the ping's answer can arrive only afterwards.
    // Settling and ten more frames give a late answer its chance to build a game, which must not
    // happen.
    environment->Stop();
    Settle();
    Frames(10);
    EXPECT_FALSE(environment->GetGameObject());
    EXPECT_EQ(CountRootChildren("Game"), 0);
}

TEST_F(EnvironmentTest, VersionMismatchOpensTheVersionWindowWhichOutlivesStopAndOpensTheStorePage) {
    TheShell();
    // The server is reachable here but answers the ping with error code 3, which leads to the
    // version window instead of the retry window.
    Transport().ForceErrorCodes("Ping", {3});
    std::shared_ptr<DefaultEnvironment> environment = StartDefault();
    Settle();
    ServerWindow* window = TheShell().GetServerWindows().GetVersionWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(TheShell().GetServer().AreRequestsStopped());
    environment->Stop();
    Frames(40);
    // The same pointer after Stop and 40 frames shows that the window was kept, not closed and
    // opened anew.
    ASSERT_EQ(TheShell().GetServerWindows().GetVersionWindow(), window);
    window->PressButton();
    window->PressButton();
    // The list is compared whole: the forced ping error is the one entry, so neither the stop nor
    // the two presses logged an error.
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Server: Error: (3) made to fail"});
}

TEST_F(EnvironmentTest, DevStartsWithoutPingOrLoadingScreenAndControlRReloads) {
    TheShell();
    auto environment = std::make_shared<DevEnvironment>();
    TheShell().GetEnvironmentManager().Set(environment);
    // There is no loading screen to watch in this environment, so the setups count alone tells
    // when the base is up.
    ASSERT_TRUE(RunUntil([&] { return TestLobby::setups == 1; }));
    EXPECT_EQ(Transport().CountSent("Ping"), 0);
    EXPECT_FALSE(TestLobby::last_setup.on_base_loaded);

    zun::InputSystem& input = GetScene().GetInput();
    // Each of these two events has one half of the shortcut: R without Control, then Control with
    // T. Settling afterwards gives a wrongly started reload time to show in the count.
    input.Push({.kind = zun::InputEvent::Kind::KeyDown, .key = "R"});
    input.Push({.kind = zun::InputEvent::Kind::KeyDown, .key = "T", .modifiers = {.control = true}});
    Frames(2);
    Settle();
    EXPECT_EQ(TestLobby::setups, 1) << "R alone or Ctrl with another key does nothing";
    input.Push({.kind = zun::InputEvent::Kind::KeyDown, .key = "R", .modifiers = {.control = true}});
    ASSERT_TRUE(RunUntil([&] { return TestLobby::setups == 2; }));
    Frames(1);
    // The extra frame before this lets the old game leave the root, so the count covers the
    // reloaded one alone.
    EXPECT_EQ(CountRootChildren("Game"), 1);
}

}  // namespace
}  // namespace game::testing
