/*
 * Keeps notifications in a queue and passes those still to come to the phone services at focus
 * loss. The constructor ties the object to two global hooks, the focus-loss handler and the sink
 * that the base's timed activities call, and the destructor empties both. Scheduling only fills
 * the queue, whereas withdrawing an id looks both in the queue and among the notifications that
 * the services hold.
 */
#include "game/shell/PushNotificationManager.h"

#include <algorithm>

#include "game/common/LocalNotifications.h"
#include "toolbox/TextFunctions.h"
#include "zun/core/Log.h"
#include "zun/scene/Application.h"

namespace game {

PushNotificationManager::PushNotificationManager() {
    // This handler and the sink below capture `this`, so the manager must stay at one address, and
    // both have to be cleared before it is gone.
    zun::GetApplication().SetOnFocusLost([this] { HandOver(); });
    // The timed activities of the base reach the manager through this.
    SetLocalNotificationSink({
        .schedule =
            [this](std::string title, std::string body, std::string id, double target_time) {
                SchedulePushNotification(std::move(title), std::move(body), std::move(id), target_time);
            },
        .unschedule = [this](std::string_view id) { UnschedulePushNotification(id); },
    });
}

PushNotificationManager::~PushNotificationManager() {
    SetLocalNotificationSink({});
    // The application may already have been destroyed at shutdown, so it is asked for only while
    // it exists.
    if (zun::Application::Exists()) zun::GetApplication().SetOnFocusLost({});
}

zun::PhoneServices* PushNotificationManager::Services() const {
    return zun::GetApplication().FindPhoneServices();
}

void PushNotificationManager::SchedulePushNotification(std::string title, std::string body, std::string id,
                                                       double target_time) {
    // The id is copied into two fields and therefore not moved; command_data is the one that
    // withdrawal compares.
    queue_.push_back(zun::Notification{
        .id = id, .title = std::move(title), .body = std::move(body), .due_time = target_time, .command_data = id});
}

void PushNotificationManager::UnschedulePushNotification(std::string_view id) {
    std::erase_if(queue_, [id](const zun::Notification& queued) { return queued.command_data == id; });
    zun::PhoneServices* services = Services();
    if (!services) return;
    // Counted before the withdrawal, which is a single call for the id: two held notifications
    // with the same id give two log lines and one call.
    std::size_t held = std::ranges::count_if(services->ListNotifications(),
                                             [id](const zun::Notification& given) { return given.command_data == id; });
    for (std::size_t i = 0; i < held; ++i) zun::Log("Notification Unscheduled");
    if (held > 0) services->UnscheduleNotification(id);
}

void PushNotificationManager::UnscheduleAllPushNotifications() {
    if (zun::PhoneServices* services = Services()) services->UnscheduleAllNotifications();
}

void PushNotificationManager::HandOver() {
    // Taking the entries out first leaves the queue empty whatever happens in the loop, so the
    // next focus loss does not hand them over again.
    std::vector<zun::Notification> queued = std::exchange(queue_, {});
    zun::PhoneServices* services = Services();
    double now = static_cast<double>(toolbox::GetLocalTimeInSeconds());
    for (zun::Notification& notification : queued) {
        // Entries that are due now or overdue are dropped: at 1000, one due at 1000 is skipped and
        // one due at 1001 is scheduled. Without phone services all are dropped.
        if (!services || notification.due_time <= now) continue;
        zun::Log("Notification Scheduled");
        services->ScheduleNotification(std::move(notification));
    }
}

}  // namespace game
