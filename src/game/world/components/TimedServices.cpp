#include "game/world/components/TimedServices.h"

#include "toolbox/Helpers.h"
#include "toolbox/TextFunctions.h"
#include "zun/core/Debug.h"
#include "zun/platform/PhoneServices.h"
#include "zun/scene/Application.h"

namespace game {

namespace {

std::string NextNotificationId(std::string_view header_key) {
    static std::uint64_t next = 0;
    return std::string(header_key) + "-" + std::to_string(++next);
}

}  // namespace

ProcessNotification::ProcessNotification(std::string header_key, std::string description_key)
    : id_(NextNotificationId(header_key)),
      header_key_(std::move(header_key)),
      description_key_(std::move(description_key)) {}

void ProcessNotification::Schedule(double seconds_from_now) {
    zun::PhoneServices* phone = zun::GetApplication().FindPhoneServices();
    if (!phone) return;
    phone->ScheduleNotification(zun::Notification{
        .id = id_,
        .title = toolbox::L(header_key_),
        .body = toolbox::L(description_key_),
        .due_time = static_cast<double>(toolbox::GetLocalTimeInSeconds()) + seconds_from_now,
    });
}

void ProcessNotification::Cancel() {
    if (zun::PhoneServices* phone = zun::GetApplication().FindPhoneServices()) phone->UnscheduleNotification(id_);
}

// ---- Construction

Service_Construction::Service_Construction(Callbacks platform)
    : Service_TimeDependent(std::string(kName)),
      platform_(std::move(platform)),
      notification_("PlatformConstructedHeader", "PlatformConstructedDescription") {}

double Service_Construction::GetDuration() const {
    const UnitScheme scheme = scheme_ ? *scheme_ : platform_.GetUnitScheme();
    return platform_.GetSchemeConstructionDuration(scheme, 1);
}

void Service_Construction::Start(std::optional<ProcessTime> start_time) {
    Service_TimeDependent::Start();
    const double duration = GetDuration();
    if (start_time) {
        start_time_ = start_time;
    } else {
        start_time_ = toolbox::GetTimeInSeconds();
        if (auto changed = platform_.OnUnitChangeState) changed();
        notification_.Schedule(duration);
    }
    ProcessStart start = platform_.StartConstruction;
    ProcessStop stop = start(start_time_, duration,
                             [this, alive = std::weak_ptr<bool>(alive_)](std::optional<ProcessTime> finish_time) {
                                 if (alive.lock()) OnTimerFinish(finish_time);
                             });
    stop_ = std::move(stop);
}

void Service_Construction::OnTimerFinish(std::optional<ProcessTime> finish_time) {
    Service_TimeDependent::Finish();
    start_time_.reset();
    stop_ = nullptr;
    // Copies: the finishing steps may end this service's platform.
    auto finish = platform_.OnConstructionFinish;
    auto changed = platform_.OnUnitChangeState;
    ProcessFinished on_finish = on_finish_;
    finish(on_finish, finish_time);
    if (changed) changed();
}

void Service_Construction::Finish() {
    Service_TimeDependent::Finish();
    notification_.Cancel();
    auto changed = platform_.OnUnitChangeState;
    if (start_time_) {
        start_time_.reset();
        scheme_.reset();
        if (ProcessStop stop = std::exchange(stop_, nullptr)) stop();
        auto finish = platform_.OnConstructionFinish;
        ProcessFinished on_finish = on_finish_;
        finish(on_finish, std::nullopt);
    }
    if (changed) changed();
}

void Service_Construction::Cancel() {
    Service_TimeDependent::Finish();
    notification_.Cancel();
    if (start_time_) {
        start_time_.reset();
        if (ProcessStop stop = std::exchange(stop_, nullptr)) stop();
    }
    auto menu = platform_.SetContextMenu;
    auto changed = platform_.OnUnitChangeState;
    if (menu) menu();
    if (changed) changed();
}

// ---- Upgrading

Service_Upgrading::Service_Upgrading(int current_level, Callbacks platform)
    : Service_TimeDependent(std::string(kName)),
      current_level_(current_level),
      platform_(std::move(platform)),
      notification_("PlatformUpgradedHeader", "PlatformUpgradedDescription") {}

std::optional<double> Service_Upgrading::GetDuration() const {
    return platform_.GetUpgradeDuration(GetTargetLevel());
}

void Service_Upgrading::Start(std::optional<ProcessTime> start_time) {
    const std::optional<double> duration = GetDuration();
    zun::Assert(duration.has_value(), "an upgrade past the top level");
    if (!duration) return;
    Service_TimeDependent::Start();
    if (start_time) {
        start_time_ = start_time;
    } else {
        start_time_ = toolbox::GetTimeInSeconds();
        if (auto changed = platform_.OnUnitChangeState) changed();
        notification_.Schedule(*duration);
    }
    ProcessStart start = platform_.StartUpgrading;
    ProcessStop stop = start(start_time_, *duration,
                             [this, alive = std::weak_ptr<bool>(alive_)](std::optional<ProcessTime> finish_time) {
                                 if (alive.lock()) OnTimerFinish(finish_time);
                             });
    // A resumed upgrade that was already over has replaced the platform inside `start`; this service is then the
    // old platform's, kept alive by the rebuild, and the stop it stores is never called.
    stop_ = std::move(stop);
}

void Service_Upgrading::OnTimerFinish(std::optional<ProcessTime> finish_time) {
    Service_TimeDependent::Finish();
    start_time_.reset();
    stop_ = nullptr;
    auto finish = platform_.OnUpgradingFinish;
    ProcessFinished on_finish = on_finish_;
    finish(GetTargetLevel(), on_finish, finish_time);
}

void Service_Upgrading::Finish() {
    Service_TimeDependent::Finish();
    notification_.Cancel();
    if (!start_time_) return;
    start_time_.reset();
    if (ProcessStop stop = std::exchange(stop_, nullptr)) stop();
    auto finish = platform_.OnUpgradingFinish;
    ProcessFinished on_finish = on_finish_;
    finish(GetTargetLevel(), on_finish, std::nullopt);
}

void Service_Upgrading::Cancel() {
    Service_TimeDependent::Finish();
    notification_.Cancel();
    if (start_time_) {
        start_time_.reset();
        if (ProcessStop stop = std::exchange(stop_, nullptr)) stop();
    }
    auto menu = platform_.SetContextMenu;
    auto changed = platform_.OnUnitChangeState;
    if (menu) menu();
    // The cleared start time is saved, or a reload would resume the cancelled upgrade.
    if (changed) changed();
}

}  // namespace game
