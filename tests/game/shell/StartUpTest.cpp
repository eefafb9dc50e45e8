// The start: the profile settled against the build's version, the command line, the memory line, and the local
// notifications handed over at focus loss.
#include <gtest/gtest.h>

#include "game/common/ReusablesMap.h"
#include "game/shell/PushNotificationManager.h"
#include "game/shell/ShellFixture.h"
#include "game/shell/StartUp.h"
#include "game/shell/UserIdentity.h"
#include "game/units/services/Mining.h"
#include "game/world/components/TimedServices.h"
#include "toolbox/TextFunctions.h"

namespace game::testing {
namespace {

using StartUpTest = ShellTest;

// SettleProfile runs twice over one profile, and the Version key picks the path: absent, the three
// identity values are dropped; present but different, they stay and the change is logged. Both
// paths end with 1.0.11 written. That literal is the build's version, so this test must change
// along with it.
TEST_F(StartUpTest, AProfileWithoutVersionLosesItsIdentityAndAnOldVersionIsLoggedAndKeepsIt) {
    App();
    UserIDHelper::SaveUIDToProfile("a");
    UserIDHelper::SaveStoreIDToProfile("b");
    UserIDHelper::SaveStoreNicknameToProfile("c");
    SettleProfile();
    EXPECT_EQ(GetProfile().GetString("Version"), "1.0.11");
    EXPECT_FALSE(UserIDHelper::GetUID());
    EXPECT_FALSE(UserIDHelper::GetStoreID());
    EXPECT_FALSE(UserIDHelper::GetStoreNickname());

    // The first settle dropped the uid and wrote the current version, so both are set again here
    // to give the second settle a profile with an identity and an older version.
    UserIDHelper::SaveUIDToProfile("a");
    GetProfile().SetString("Version", "1.0.10");
    SettleProfile();
    EXPECT_TRUE(Logged("Version on profile was updated to 1.0.11 from 1.0.10"));
    EXPECT_EQ(UserIDHelper::GetUID(), "a");
    EXPECT_EQ(GetProfile().GetString("Version"), "1.0.11");
}

// Repeated flags resolve in opposite ways: of two -trim values the later one, B, is kept, while of
// two -e values the earlier one, Sandbox, is.
TEST(StartArgumentsTest, TheLastTrimAndTheFirstEnvironmentWinAndTheDebugModeChoosesTheDefault) {
    struct Case {
        std::vector<std::string> arguments;
        bool debug;
        std::optional<std::string> trim;
        std::string environment;
    };
    // The last row ends on a flag without its value: it counts as not given, and the choice falls
    // back to Default.
    const Case cases[] = {
        {{}, false, std::nullopt, "Default"},
        {{}, true, std::nullopt, "Dev"},
        {{"-e", "Sandbox", "-e", "Dev"}, false, std::nullopt, "Sandbox"},
        {{"-trim", "A", "-trim", "B"}, false, "B", "Default"},
        {{"-e"}, false, std::nullopt, "Default"},
    };
    for (const Case& c : cases) {
        StartArguments parsed = ParseStartArguments(c.arguments);
        EXPECT_EQ(parsed.trim_folder, c.trim);
        // The debug flag enters only at this second step, so parsing gives the same result in both
        // modes. With no arguments, debug true yields Dev and false yields Default.
        EXPECT_EQ(ChooseEnvironmentName(parsed, c.debug), c.environment);
    }
}

TEST(StartUpLinesTest, TheMemoryLineHasFourFiguresOfThreeDecimals) {
    // Whole numbers are padded (12 gives 12.000) and small ones rounded away (0.0001 gives 0.000).
    // Only the last figure carries a unit.
    EXPECT_EQ(FormatMemoryLine(12, 0, 3.5, 0.0001),
              "Memory (Total/Script/Available/Collector): 12.000 / 0.000 / 3.500 / 0.000s");
}

// The message is compared whole, so adding, renaming or reordering an environment changes this
// expectation too.
TEST_F(StartUpTest, AnUnknownEnvironmentIsAnErrorThatListsThem) {
    App();
    EXPECT_FALSE(MakeEnvironment("Nowhere"));
    std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "There is no environment called Nowhere; there are Default, Dev, Benchmark, DevTools, Editor, "
              "ResetPlayerBase, Sandbox, TerrainEditor");
}

TEST_F(StartUpTest, NotificationsReachTheSchedulerOnlyAtFocusLossAndCanBeWithdrawnEitherSide) {
    TheShell();
    PushNotificationManager& manager = TheShell().GetPushNotificationManager();
    auto& phone = dynamic_cast<zun::DesktopPhoneServices&>(App().GetPhoneServices());
    // Due times are absolute seconds on the local clock, not delays, so each one below is built
    // from this reading.
    double now = static_cast<double>(toolbox::GetLocalTimeInSeconds());
    manager.SchedulePushNotification("Built", "The storage is ready", "1", now + 60);
    manager.SchedulePushNotification("Mined", "Full", "2", now + 90);
    // Already five seconds overdue when queued: the handover drops it, which is why only ids 1 and
    // 2 arrive and two lines are logged.
    manager.SchedulePushNotification("Late", "Passed", "3", now - 5);
    manager.SchedulePushNotification("Cancelled", "Never", "4", now + 30);
    manager.UnschedulePushNotification("4");
    EXPECT_TRUE(phone.ListNotifications().empty());
    // Withdrawing id 4 while it still waits in the queue doesn't involve the scheduler, so no line
    // is logged for it.
    EXPECT_FALSE(Logged("Notification Unscheduled"));

    App().NotifyFocus(false);
    std::vector<std::string> ids;
    // The id given to SchedulePushNotification travels as command_data, which lets the test tell
    // the notices apart.
    for (const zun::Notification& notification : phone.ListNotifications()) ids.push_back(notification.command_data);
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(manager.GetQueue().empty());
    int scheduled = 0;
    for (const std::string& line : log_.GetLines()) scheduled += line == "Notification Scheduled";
    EXPECT_EQ(scheduled, 2);

    // By now the queue is empty, so the withdrawal has to reach the scheduler itself, and this
    // time it is logged.
    manager.UnschedulePushNotification("1");
    EXPECT_TRUE(Logged("Notification Unscheduled"));
    ASSERT_EQ(phone.ListNotifications().size(), 1u);
    EXPECT_EQ(phone.ListNotifications()[0].command_data, "2");
}

TEST_F(StartUpTest, TheTimedActivitiesOfTheBaseNotifyThroughTheManager) {
    CopyShipped("Texts/English.xml");
    TheShell();
    PushNotificationManager& manager = TheShell().GetPushNotificationManager();
    auto& phone = dynamic_cast<zun::DesktopPhoneServices&>(App().GetPhoneServices());
    // A construction's notice and an extractor's, as the services make them.
    ProcessNotification built("PlatformConstructedHeader", "PlatformConstructedDescription");
    built.Schedule(60);
    // A capacity of 100 at 0.5 per second fills in 200 seconds, the due time expected of the
    // second notice below.
    Service_Mining mining(
        Service_Mining::Extractor{.GetMiningSpeed = [] { return 0.5; }, .GetCapacity = [] { return 100; }});
    mining.Start(static_cast<double>(toolbox::GetTimeInSeconds()));
    ASSERT_EQ(manager.GetQueue().size(), 2u);
    EXPECT_TRUE(phone.ListNotifications().empty()) << "nothing reaches the scheduler while the game is in front";
    const double now = static_cast<double>(toolbox::GetLocalTimeInSeconds());
    // The clock is read again after both notices were made, so a second may have passed between;
    // the tolerance of 1 covers it.
    EXPECT_NEAR(manager.GetQueue()[0].due_time, now + 60, 1);
    EXPECT_NEAR(manager.GetQueue()[1].due_time, now + 200, 1);

    App().NotifyFocus(false);
    EXPECT_EQ(phone.ListNotifications().size(), 2u);
    // A collection and an ended process withdraw what they had asked for.
    mining.Collect();
    // Both notices have already left the queue, so Collect and Cancel must withdraw them from the
    // phone's scheduler.
    built.Cancel();
    EXPECT_TRUE(phone.ListNotifications().empty());
}
}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(StartUpTest, StartGameFillsThePoolsStartsTheNamedEnvironmentAndPingsOnFocusGain) {
    CopyShipped("Units/_Components/Platforms/Common/Tile.xml");
    TheShell();
    StartGame({"-e", "Dev"});
    EXPECT_TRUE(Logged("Setting environment: Dev"));
    EXPECT_TRUE(FindReusablesPool("SpecialAreaTiles"));
    // The start takes a number of frames, so the test runs on until the lobby has been set up once
    // before it looks at any traffic.
    ASSERT_TRUE(RunUntil([] { return TestLobby::setups == 1; }));
    Settle();
    // Counted only after the start's own requests have settled, so that the one extra request
    // further down can only come from the focus gain.
    std::size_t sent = Transport().Sent().size();
    App().NotifyFocus(true);
    Settle();
    auto requests = Transport().Sent();
    ASSERT_EQ(requests.size(), sent + 1);
    EXPECT_EQ(requests.back().first, "Ping");
    EXPECT_EQ(requests.back().second.size(), 2u) << "only the envelope: version and uid";
    // The pool found after the start must be gone again once the game has stopped and one more
    // frame has run.
    StopGame();
    Frames(1);
    EXPECT_FALSE(FindReusablesPool("SpecialAreaTiles"));
}

}  // namespace
}  // namespace game::testing
