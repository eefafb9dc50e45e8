#include "game/world/components/TimedServices.h"

#include "game/world/entity/Unit.h"
#include "toolbox/Helpers.h"
#include "toolbox/TextFunctions.h"
#include "zun/core/Debug.h"
#include "zun/platform/PhoneServices.h"
#include "zun/scene/Application.h"

namespace game {

namespace {

constexpr std::string_view kConstructionStartTime = "ConstructionStartTime";
constexpr std::string_view kConstructionPreviousScheme = "ConstructionPreviousScheme";
constexpr std::string_view kUpgradeStartTime = "UpgradeStartTime";

// Saved times are text; "1800000000" and "1800000000.0" both read.
std::optional<ProcessTime> ReadProcessTime(const zun::DataStorage& record, std::string_view key) {
    if (!record.HasValue(key)) return std::nullopt;
    std::optional<double> value = record.FindFloat(key);
    if (!value) return std::nullopt;
    return static_cast<ProcessTime>(*value);
}

UnitScheme ReadPreviousScheme(const zun::DataStorage& saved) {
    UnitScheme scheme;
    scheme.platform = saved.GetString("PlatformName");
    for (const zun::DataPtr& module : saved.GetDataArray("Modules"))
        scheme.modules[static_cast<MountIndex>(module->GetInt("MountPointIndex"))] = module->Get("ModuleName");
    return scheme;
}

}  // namespace

ProcessNotification::ProcessNotification(std::string header_key, std::string description_key)
    : header_key_(std::move(header_key)), description_key_(std::move(description_key)) {}

void ProcessNotification::Schedule(double seconds_from_now) {
    id_ = std::to_string(toolbox::GetTimeInSeconds());
    zun::PhoneServices* phone = zun::GetApplication().FindPhoneServices();
    if (!phone) return;
    phone->ScheduleNotification(zun::Notification{
        .id = *id_,
        .title = toolbox::L(header_key_),
        .body = toolbox::L(description_key_),
        .due_time = static_cast<double>(toolbox::GetLocalTimeInSeconds()) + seconds_from_now,
    });
}

void ProcessNotification::Cancel() {
    if (!id_) return;
    if (zun::PhoneServices* phone = zun::GetApplication().FindPhoneServices()) phone->UnscheduleNotification(*id_);
}

// ---- Construction

Service_Construction::Service_Construction(Callbacks platform)
    : Service_TimeDependent(std::string(kName)),
      platform_(std::move(platform)),
      notification_("PlatformConstructedHeader", "PlatformConstructedDescription") {}

double Service_Construction::GetDuration() {
    if (!scheme_ && platform_.GetUnitScheme) scheme_ = platform_.GetUnitScheme();
    if (!scheme_ || !platform_.GetSchemeConstructionDuration) return 0;
    return platform_.GetSchemeConstructionDuration(*scheme_, 1);
}

void Service_Construction::Start(std::optional<ProcessTime> start_time) {
    Service_TimeDependent::Start();
    const bool fresh = !start_time;
    // A rebuild resumed after a reload builds the modules only, as it was timed when it began: the unit as it stands
    // would include a level-1 platform and run longer.
    if (!fresh && !scheme_ && previous_scheme_ && platform_.GetUnitScheme) {
        scheme_ = platform_.GetUnitScheme();
        scheme_->platform.reset();
    }
    const double duration = GetDuration();
    // Stored on a resume too: the record, Finish and Cancel all go by it.
    start_time_ = fresh ? toolbox::GetTimeInSeconds() : *start_time;
    if (fresh) {
        if (auto changed = platform_.OnUnitChangeState) changed();
    }
    ProcessStart start = platform_.StartConstruction;
    const ProcessTime begun = *start_time_;
    ProcessStop stop =
        start(begun, duration, [this, alive = std::weak_ptr<bool>(alive_)](std::optional<ProcessTime> finish_time) {
            if (alive.lock()) OnTimerFinish(finish_time);
        });
    // A process that ended inside `start` has nothing left to stop.
    if (start_time_) stop_ = std::move(stop);
    if (fresh) notification_.Schedule(duration);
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
        previous_scheme_.reset();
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
    const bool fresh = !start_time;
    start_time_ = fresh ? toolbox::GetTimeInSeconds() : *start_time;
    if (fresh) {
        if (auto changed = platform_.OnUnitChangeState) changed();
    }
    ProcessStart start = platform_.StartUpgrading;
    const ProcessTime begun = *start_time_;
    // An upgrade that is already over replaces the platform inside the call; this service, dropped with it, stays
    // alive to the end of the frame.
    ProcessStop stop =
        start(begun, *duration, [this, weak = std::weak_ptr<bool>(alive_)](std::optional<ProcessTime> finish_time) {
            if (weak.lock()) OnTimerFinish(finish_time);
        });
    if (start_time_) stop_ = std::move(stop);
    if (fresh) notification_.Schedule(*duration);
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

// ---- Resuming from the saved record

void TryResumeComponentsConstruction(const Unit& unit, const zun::DataStorage& record, const ConstructionResume& base) {
    std::shared_ptr<IPlatform> platform = unit.GetPlatform();
    if (!platform) return;
    const std::optional<ProcessTime> start = ReadProcessTime(record, kConstructionStartTime);
    if (!start) return;
    if (zun::DataPtr previous = record.GetData(kConstructionPreviousScheme)) {
        if (base.InitConstructionPreviousScheme)
            base.InitConstructionPreviousScheme(*platform, ReadPreviousScheme(*previous));
    } else if (base.UnitConstructionResumed) {
        base.UnitConstructionResumed();
    }
    if (base.ResumeComponentConstruction) base.ResumeComponentConstruction(*platform, *start);
}

void TryResumeComponentsUpgrading(const Unit& unit, const zun::DataStorage& record,
                                  const std::function<void(IPlatform& platform, ProcessTime start_time)>& resume) {
    const std::optional<ProcessTime> start = ReadProcessTime(record, kUpgradeStartTime);
    if (!start) return;
    std::shared_ptr<IPlatform> platform = unit.GetPlatform();
    if (platform && resume) resume(*platform, *start);
}

}  // namespace game
