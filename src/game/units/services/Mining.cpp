/*
 * Passes each request on to the matching function of the extractor record and times a local
 * notification for the moment the extractor is full. A function the record lacks turns its call
 * into nothing, zero, an empty string or no time. The notification id ties the methods together:
 * Start stores it and Collect uses it to withdraw.
 */
#include "game/units/services/Mining.h"

#include <cmath>

#include "game/common/LocalNotifications.h"
#include "toolbox/Helpers.h"
#include "toolbox/TextFunctions.h"
#include "zun/core/Debug.h"

namespace game {

Service_Mining::Service_Mining(Extractor extractor) : IService(std::string(kName)), extractor_(std::move(extractor)) {}

void Service_Mining::Start(double time) {
    if (extractor_.Start) extractor_.Start(time);
    const double speed = GetMiningSpeed();
    // A speed of zero never fills the extractor and would divide by zero below; the id of an
    // earlier start then stays as it was. With a capacity of 600 and a speed of 0.5 the wait is
    // 1200 seconds.
    if (speed == 0) return;
    // Counted from now, whatever the start time: the time a full extractor needs from empty.
    const double seconds = std::abs(GetCapacity() / speed);
    notification_id_ = std::to_string(toolbox::GetTimeInSeconds());
    ScheduleLocalNotification(toolbox::L("ResourseStorageIsFullHeader"), toolbox::L("ResourseStorageIsFullDescription"),
                              *notification_id_, static_cast<double>(toolbox::GetLocalTimeInSeconds()) + seconds);
}

void Service_Mining::Stop(double time) {
    if (extractor_.Stop) extractor_.Stop(time);
}

MinedAmount Service_Mining::Collect() {
    // The id is kept after the withdrawal, so a second Collect without a new Start names the same
    // notification again.
    if (notification_id_) UnscheduleLocalNotification(*notification_id_);
    return extractor_.Collect ? extractor_.Collect() : MinedAmount{};
}

void Service_Mining::SetResourceName(const std::string& name) {
    zun::Assert(!name.empty(), "a mining resource without a name");
    if (extractor_.SetResourceName) extractor_.SetResourceName(name);
}

std::string Service_Mining::GetResourceName() const {
    return extractor_.GetResourceName ? extractor_.GetResourceName() : std::string();
}

std::optional<double> Service_Mining::GetStartMiningTime() const {
    return extractor_.GetStartMiningTime ? extractor_.GetStartMiningTime() : std::nullopt;
}

std::optional<double> Service_Mining::GetFinishMiningTime() const {
    return extractor_.GetFinishMiningTime ? extractor_.GetFinishMiningTime() : std::nullopt;
}

double Service_Mining::GetMiningSpeed() const {
    return extractor_.GetMiningSpeed ? extractor_.GetMiningSpeed() : 0;
}

int Service_Mining::GetCapacity() const {
    return extractor_.GetCapacity ? extractor_.GetCapacity() : 0;
}

}  // namespace game
