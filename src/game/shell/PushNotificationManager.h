// Local notifications of timed activities on the base (a construction, an upgrade, a troop production, a mine that
// fills its storage). They are collected while the game is in the foreground and handed to the operating system's
// scheduler only when the application loses focus; a withdrawn one is taken from the queue and from the scheduler.
// Target times are true Unix seconds (toolbox::GetLocalTimeInSeconds), and so is the clock of the hand-over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zun/platform/PhoneServices.h"

namespace game {

class PushNotificationManager {
public:
    // Installs the application's focus-loss handler (replacing any earlier one).
    PushNotificationManager();
    ~PushNotificationManager();
    PushNotificationManager(const PushNotificationManager&) = delete;
    PushNotificationManager& operator=(const PushNotificationManager&) = delete;

    void SchedulePushNotification(std::string title, std::string body, std::string id, double target_time);
    // Withdraws every notification with this id, queued or already handed over.
    void UnschedulePushNotification(std::string_view id);
    void UnscheduleAllPushNotifications();

    // The hand-over at focus loss: every queued entry whose time is still to come goes to the scheduler; the queue
    // is empty afterwards.
    void HandOver();
    const std::vector<zun::Notification>& GetQueue() const { return queue_; }

private:
    zun::PhoneServices* Services() const;

    std::vector<zun::Notification> queue_;
};

}  // namespace game
