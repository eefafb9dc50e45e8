// The local notifications of timed activities on the base (a construction, an upgrade, a troop production, an
// extractor that fills up). The activities only say what to tell and when; the shell's notification manager, which
// installs itself here, holds them while the game is in the foreground and hands them to the phone's scheduler when
// the game loses focus. With no manager installed (tools, tests of the lower layers) they go nowhere.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace game {

struct LocalNotificationSink {
    // Title, body, id and the target time in local clock seconds.
    std::function<void(std::string title, std::string body, std::string id, double target_time)> schedule;
    // Withdraws every notification of that id, held or handed over.
    std::function<void(std::string_view id)> unschedule;
};

// An empty sink removes the installed one.
void SetLocalNotificationSink(LocalNotificationSink sink);
void ScheduleLocalNotification(std::string title, std::string body, std::string id, double target_time);
void UnscheduleLocalNotification(std::string_view id);

}  // namespace game
