/*
 * Checks the desktop version of the phone services through what can be read back after each call.
 * Notifications and analytics reports are kept in call order by the object itself, memory figures
 * are parsed from text in the form of Linux's proc files, and shared text goes to SDL's clipboard.
 * Only the clipboard test needs SDL running, and it starts and stops the video subsystem itself.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "zun/platform/PhoneServices.h"

namespace zun {
namespace {

TEST(PhoneServices, TheDesktopKeepsTheNotificationSchedule) {
    DesktopPhoneServices phone;
    EXPECT_FALSE(phone.IsPhone());
    // The id is used again as the command data, so comparing whole notifications checks that field
    // too.
    auto make = [](std::string id, double due) {
        return Notification{.id = id, .title = "Built", .body = "Ready", .due_time = due, .command_data = id};
    };
    // Ids repeat and due times run out of order, so a schedule that sorted by time or replaced an
    // equal id would fail the checks below.
    phone.ScheduleNotification(make("100", 160));
    phone.ScheduleNotification(make("101", 130));
    phone.ScheduleNotification(make("100", 190));
    phone.ScheduleNotification(make("102", 100));
    ASSERT_EQ(phone.ListNotifications().size(), 4u);
    EXPECT_EQ(phone.ListNotifications()[1], make("101", 130));  // in the order scheduled

    EXPECT_EQ(phone.UnscheduleNotification("100"), 2u);  // every one with that id
    EXPECT_EQ(phone.UnscheduleNotification("100"), 0u);
    std::vector<Notification> expected = {make("101", 130), make("102", 100)};
    EXPECT_EQ(phone.ListNotifications(), expected);
    phone.UnscheduleAllNotifications();
    EXPECT_TRUE(phone.ListNotifications().empty());
}

TEST(PhoneServices, AnalyticsAreKeptAndSignInNeverReports) {
    DesktopPhoneServices phone;
    bool changed = false;
    phone.AuthenticatePlayer([&] { changed = true; });
    EXPECT_FALSE(changed);
    EXPECT_FALSE(phone.IsPlayerAuthenticated());
    EXPECT_FALSE(phone.GetPlayerInfo());

    phone.SetCurrentScreen("HomeBase");
    phone.LogEvent("SetGemsBy", {{"Amount", "-50"}});
    // A screen change is a report like an event, in the same list, so the screen comes first and
    // the event second.
    ASSERT_EQ(phone.GetAnalyticsReports().size(), 2u);
    EXPECT_EQ(phone.GetAnalyticsReports()[0].kind, AnalyticsReport::Kind::Screen);
    EXPECT_EQ(phone.GetAnalyticsReports()[1].parameters.at("Amount"), "-50");
}

TEST(PhoneServices, MemoryFiguresComeFromProc) {
    // VmHWM and MemTotal come first with larger numbers, so picking the wrong line would show. The
    // figures are in bytes: 512 kB becomes 524,288.
    MemoryFigures parsed = ParseMemoryFigures("Name:\tx\nVmHWM:\t  900 kB\nVmRSS:\t  512 kB\n",
                                              "MemTotal: 8000 kB\nMemAvailable:    2048 kB\n");
    EXPECT_EQ(parsed.used, 512 * 1024);
    EXPECT_EQ(parsed.available, 2048 * 1024);
    EXPECT_EQ(ParseMemoryFigures("", "").used, 0);

    MemoryFigures live = DesktopPhoneServices().GetMemory();
    EXPECT_GT(live.used, 1 << 20);
    EXPECT_GT(live.available, 1 << 20);
}

TEST(PhoneServices, SharedTextGoesToTheClipboard) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // SDL's clipboard belongs to the video subsystem, so this must succeed before any text is
    // shared.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    DesktopPhoneServices().ShareText("Come and see my base", "text/plain", "Tessaron");
    char* text = SDL_GetClipboardText();
    EXPECT_STREQ(text, "Come and see my base");
    // SDL hands out a copy of the clipboard text that the caller must free.
    SDL_free(text);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace zun
