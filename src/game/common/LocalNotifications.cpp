/*
 * Forwards notification requests to one process-wide sink and drops those whose function is unset.
 */
#include "game/common/LocalNotifications.h"

#include <utility>

namespace game {

namespace {

LocalNotificationSink& Sink() {
    static LocalNotificationSink sink;
    return sink;
}

}  // namespace

void SetLocalNotificationSink(LocalNotificationSink sink) {
    Sink() = std::move(sink);
}

void ScheduleLocalNotification(std::string title, std::string body, std::string id, double target_time) {
    // Calls a copy, so the sink may be replaced during the call without destroying the running
    // function.
    if (auto schedule = Sink().schedule) schedule(std::move(title), std::move(body), std::move(id), target_time);
}

void UnscheduleLocalNotification(std::string_view id) {
    if (auto unschedule = Sink().unschedule) unschedule(id);
}

}  // namespace game
