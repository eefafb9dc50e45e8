/*
 * Runs constructions and upgrades against the wall clock, from a fresh start or from a saved start
 * time. Both services leave the shared steps to TimedProcess: they store the start time, let Run
 * start the timer through the platform's callable, and get the end back in OnTimerFinish. Finish
 * ends a process early with the same finishing steps but no finish time, while Cancel drops it
 * without them. A stored start time is the mark of a running process, so it is set before Run and
 * cleared before any finishing step. The two resume functions at the end read the saved times and
 * hand them to the base.
 */
#include "game/world/components/TimedServices.h"

#include "game/common/LocalNotifications.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitSchemes.h"
#include "toolbox/Helpers.h"
#include "toolbox/TextFunctions.h"
#include "zun/core/Debug.h"
#include "zun/core/Log.h"

namespace game {

namespace {

// Keys of the saved record; under a changed key an existing save would no longer resume its
// process.
constexpr std::string_view kConstructionStartTime = "ConstructionStartTime";
constexpr std::string_view kConstructionPreviousScheme = "ConstructionPreviousScheme";
constexpr std::string_view kUpgradeStartTime = "UpgradeStartTime";

// Saved times are text; "1800000000" and "1800000000.0" both read.
std::optional<ProcessTime> ReadProcessTime(const zun::DataStorage& record, std::string_view key) {
    // A missing time and an unreadable one both come back empty, so the caller resumes nothing;
    // the unreadable one is also logged.
    if (!record.HasValue(key)) return std::nullopt;
    std::optional<double> value = record.FindFloat(key);
    if (!value) {
        zun::LogError("Base: a saved time \"" + record.Get(key) + "\" is no number");
        return std::nullopt;
    }
    return static_cast<ProcessTime>(*value);
}

}  // namespace

ProcessNotification::ProcessNotification(std::string header_key, std::string description_key)
    : header_key_(std::move(header_key)), description_key_(std::move(description_key)) {}

void ProcessNotification::Schedule(double seconds_from_now) {
    id_ = std::to_string(toolbox::GetTimeInSeconds());
    // The time to show it is counted on the local clock, while the id comes from GetTimeInSeconds.
    ScheduleLocalNotification(toolbox::L(header_key_), toolbox::L(description_key_), *id_,
                              static_cast<double>(toolbox::GetLocalTimeInSeconds()) + seconds_from_now);
}

void ProcessNotification::Cancel() {
    // Before the first Schedule there is no id and nothing to take back.
    if (id_) UnscheduleLocalNotification(*id_);
}

void TimedProcess::Run(const ProcessStart& start, double duration, bool fresh,
                       std::function<void(std::optional<ProcessTime>)> on_timer_finish) {
    // The caller must have set the start time. It is copied because an end inside `start` clears
    // the member.
    const ProcessTime begun = *start_time;
    // A process that is already over ends inside the call (an upgrade replaces the platform there); the owner,
    // dropped with it, stays alive to the end of the frame.
    ProcessStop stopper = start(begun, duration,
                                [weak = std::weak_ptr<bool>(alive),
                                 on_timer_finish = std::move(on_timer_finish)](std::optional<ProcessTime> finish_time) {
                                    // Once the owner of `alive` is gone the lock fails, and a late
                                    // end is dropped instead of reaching a destroyed service.
                                    if (weak.lock()) on_timer_finish(finish_time);
                                });
    // A process that ended inside `start` has nothing left to stop.
    if (start_time) stop = std::move(stopper);
    // The notification is set for now plus the full duration, which fits a fresh start only: for a
    // process of 600 seconds resumed after 400 it would come 400 seconds late.
    if (fresh) notification.Schedule(duration);
}

bool TimedProcess::Stop() {
    notification.Cancel();
    if (!start_time) return false;
    // Cleared before the stopper runs, and the stopper is moved out of its member, so a nested
    // Stop finds nothing running and returns false.
    start_time.reset();
    if (ProcessStop stopper = std::exchange(stop, nullptr)) stopper();
    return true;
}

// For a process that ran to its end: the stopper is dropped without being called, and the
// notification is left alone.
void TimedProcess::Ended() {
    start_time.reset();
    stop = nullptr;
}

void TimedProcess::Cancel(const std::function<void()>& set_context_menu,
                          const std::function<void()>& on_unit_change_state) {
    // Comes first, so that the menu and the save below already see no running process. Both follow
    // even when nothing was running.
    Stop();
    // Copies: either may end the platform that holds them.
    auto menu = set_context_menu;
    auto changed = on_unit_change_state;
    if (menu) menu();
    // The cleared start time is saved, or a reload would resume the cancelled process.
    if (changed) changed();
}

// ---- Construction

Service_Construction::Service_Construction(Callbacks platform)
    : Service_TimeDependent(std::string(kName)),
      platform_(std::move(platform)),
      process_("PlatformConstructedHeader", "PlatformConstructedDescription") {}

double Service_Construction::GetDuration() {
    // The scheme is taken once and kept, so later calls time the same design even if the unit has
    // changed since. Without a scheme or a duration callable the result is 0.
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
        // Must precede GetDuration, which would otherwise take and keep the whole unit's scheme.
        scheme_ = platform_.GetUnitScheme();
        scheme_->platform.reset();
    }
    const double duration = GetDuration();
    // Stored on a resume too: the record, Finish and Cancel all go by it.
    process_.start_time = fresh ? toolbox::GetTimeInSeconds() : *start_time;
    // Reported after the start time is stored, so that the save contains it. A resumed process
    // came from the record and needs no new save here.
    if (fresh) {
        if (auto changed = platform_.OnUnitChangeState) changed();
    }
    // A copy, because a process already over finishes inside the call and may take the platform's
    // callables with it.
    ProcessStart start = platform_.StartConstruction;
    process_.Run(start, duration, fresh,
                 [this](std::optional<ProcessTime> finish_time) { OnTimerFinish(finish_time); });
}

void Service_Construction::OnTimerFinish(std::optional<ProcessTime> finish_time) {
    Service_TimeDependent::Finish();
    // Cleared before the finishing steps, so that they and the save after them no longer find a
    // running construction.
    process_.Ended();
    // Copies: the finishing steps may end this service's platform.
    auto finish = platform_.OnConstructionFinish;
    auto changed = platform_.OnUnitChangeState;
    ProcessFinished on_finish = process_.on_finish;
    finish(on_finish, finish_time);
    if (changed) changed();
}

void Service_Construction::Finish() {
    Service_TimeDependent::Finish();
    auto changed = platform_.OnUnitChangeState;
    // Stop tells whether a construction was running. If none was, the finishing steps are skipped,
    // so a second Finish cannot complete it twice; the change is still reported.
    if (process_.Stop()) {
        previous_scheme_.reset();
        auto finish = platform_.OnConstructionFinish;
        ProcessFinished on_finish = process_.on_finish;
        finish(on_finish, std::nullopt);
    }
    if (changed) changed();
}

void Service_Construction::Cancel() {
    // The base class has just this one way to end, so a cancel uses it too; `on_finish` is not
    // called.
    Service_TimeDependent::Finish();
    process_.Cancel(platform_.SetContextMenu, platform_.OnUnitChangeState);
}

// ---- Upgrading

Service_Upgrading::Service_Upgrading(int current_level, Callbacks platform)
    : Service_TimeDependent(std::string(kName)),
      current_level_(current_level),
      platform_(std::move(platform)),
      process_("PlatformUpgradedHeader", "PlatformUpgradedDescription") {}

std::optional<double> Service_Upgrading::GetDuration() const {
    // Empty when the platform has no duration for the target level, which Start takes as being
    // past the top.
    return platform_.GetUpgradeDuration(GetTargetLevel());
}

void Service_Upgrading::Start(std::optional<ProcessTime> start_time) {
    const std::optional<double> duration = GetDuration();
    zun::Assert(duration.has_value(), "an upgrade past the top level");
    // Left before the base's Start and before a start time is stored, so a refused upgrade leaves
    // no trace of a running process.
    if (!duration) return;
    Service_TimeDependent::Start();
    const bool fresh = !start_time;
    process_.start_time = fresh ? toolbox::GetTimeInSeconds() : *start_time;
    if (fresh) {
        if (auto changed = platform_.OnUnitChangeState) changed();
    }
    ProcessStart start = platform_.StartUpgrading;
    process_.Run(start, *duration, fresh,
                 [this](std::optional<ProcessTime> finish_time) { OnTimerFinish(finish_time); });
}

void Service_Upgrading::OnTimerFinish(std::optional<ProcessTime> finish_time) {
    Service_TimeDependent::Finish();
    // As in construction, the process is cleared before the finishing steps, which may replace the
    // platform; nothing of this service is touched after them.
    process_.Ended();
    auto finish = platform_.OnUpgradingFinish;
    ProcessFinished on_finish = process_.on_finish;
    finish(GetTargetLevel(), on_finish, finish_time);
}

void Service_Upgrading::Finish() {
    Service_TimeDependent::Finish();
    // Without a running upgrade nothing happens, so a repeated Finish does not raise the level
    // again.
    if (!process_.Stop()) return;
    auto finish = platform_.OnUpgradingFinish;
    ProcessFinished on_finish = process_.on_finish;
    finish(GetTargetLevel(), on_finish, std::nullopt);
}

void Service_Upgrading::Cancel() {
    Service_TimeDependent::Finish();
    process_.Cancel(platform_.SetContextMenu, platform_.OnUnitChangeState);
}

// ---- Resuming from the saved record

void TryResumeComponentsConstruction(const Unit& unit, const zun::DataStorage& record, const ConstructionResume& base) {
    std::shared_ptr<IPlatform> platform = unit.GetPlatform();
    if (!platform) return;
    const std::optional<ProcessTime> start = ReadProcessTime(record, kConstructionStartTime);
    if (!start) return;
    // Handed over before the resume, since a resumed Start picks its duration by whether there is
    // a previous scheme. A record without one goes to UnitConstructionResumed instead.
    if (zun::DataPtr previous = record.GetData(kConstructionPreviousScheme)) {
        if (base.InitConstructionPreviousScheme)
            base.InitConstructionPreviousScheme(*platform, ReadSavedDesign(*previous));
    } else if (base.UnitConstructionResumed) {
        base.UnitConstructionResumed();
    }
    if (base.ResumeComponentConstruction) base.ResumeComponentConstruction(*platform, *start);
}

void TryResumeComponentsUpgrading(
    const Unit& unit, const zun::DataStorage& record,
    const std::function<void(IPlatform& platform, ProcessTime start_time)>& resume_component_upgrading) {
    // An absent or unreadable time means that no upgrade was running, and the platform is not even
    // looked up.
    const std::optional<ProcessTime> start = ReadProcessTime(record, kUpgradeStartTime);
    if (!start) return;
    std::shared_ptr<IPlatform> platform = unit.GetPlatform();
    if (platform && resume_component_upgrading) resume_component_upgrading(*platform, *start);
}

}  // namespace game
