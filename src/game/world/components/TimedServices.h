// Building a platform (or rebuilding its modules) and upgrading it to the next level are timed processes that go on
// while the game is closed. These two services keep the start time, which the unit's saved record carries, and
// start, resume, finish (on time or at once) and cancel the process; the platform gives them their visible side
// (progress bar, menu, finishing steps). A fresh start schedules a local notification for its end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/world/entity/CommonServices.h"
#include "game/world/entity/IPlatform.h"
#include "game/world/entity/UnitScheme.h"
#include "zun/data/DataStorage.h"

namespace game {

class Unit;

// Whole seconds of the game's clock (GetTimeInSeconds).
using ProcessTime = std::int64_t;
// Told when a process has ended; the time is given only when the process was already over at resume.
using ProcessFinished = std::function<void(std::optional<ProcessTime> finish_time)>;
// Ends the process that a start began; the service calls it to stop one.
using ProcessStop = std::function<void()>;
// What a start hands the platform: the start time, the duration in seconds, and what to call at the end.
using ProcessStart =
    std::function<ProcessStop(std::optional<ProcessTime> start_time, double duration, ProcessFinished finish)>;

// A local notification of a process's end, withdrawn when the process ends otherwise. Its id is the clock second at
// which it was scheduled, so two processes started in one second share it; the last id stays held after a withdrawal.
class ProcessNotification {
public:
    ProcessNotification(std::string header_key, std::string description_key);
    void Schedule(double seconds_from_now);
    // Withdraws the notification of the held id; nothing when none was ever scheduled.
    void Cancel();
    const std::optional<std::string>& GetId() const { return id_; }

private:
    std::optional<std::string> id_;
    std::string header_key_;
    std::string description_key_;
};

// What both timed services hold of their running process: the start time, the stop of the platform's timer, the
// finish handler and the notification of the end.
class TimedProcess {
public:
    TimedProcess(std::string header_key, std::string description_key)
        : notification(std::move(header_key), std::move(description_key)) {}

    // Hands the platform's start the stored start time; `on_timer_finish` runs at the end while the owner lives. A
    // fresh start is notified of its end.
    void Run(const ProcessStart& start, double duration, bool fresh,
             std::function<void(std::optional<ProcessTime>)> on_timer_finish);
    // Withdraws the notification and stops a running timer; true when one was running.
    bool Stop();
    // The timer has ended by itself.
    void Ended();
    // Stops the process, then lets the platform show its menu again and save the cleared start time.
    void Cancel(const std::function<void()>& set_context_menu, const std::function<void()>& on_unit_change_state);

    ProcessFinished on_finish;
    ProcessStop stop;
    std::optional<ProcessTime> start_time;
    ProcessNotification notification;
    // The finish handed to the platform checks it: the platform may outlive the service.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class Service_Construction : public Service_TimeDependent {
public:
    static constexpr std::string_view kName = "Construction";
    struct Callbacks {
        ProcessStart StartConstruction;
        // The platform's finishing steps, then OnFinish with the time as received.
        std::function<void(ProcessFinished on_finish, std::optional<ProcessTime> finish_time)> OnConstructionFinish;
        std::function<void()> SetContextMenu;
        std::function<void()> OnUnitChangeState;
        // The scheme whose duration is asked when no construction scheme was set.
        std::function<UnitScheme()> GetUnitScheme;
        std::function<double(const UnitScheme& scheme, int quantity)> GetSchemeConstructionDuration;
    };

    explicit Service_Construction(Callbacks platform);

    // Starts (no time: now, saved and notified) or resumes a construction.
    void Start(std::optional<ProcessTime> start_time = std::nullopt);
    // Finishes at once, without a finish time.
    void Finish();
    void Cancel();
    void SetOnFinish(ProcessFinished on_finish) { process_.on_finish = std::move(on_finish); }
    // Absent while no construction runs.
    std::optional<ProcessTime> GetStartTime() const { return process_.start_time; }
    void SetStartTime(std::optional<ProcessTime> start_time) { process_.start_time = start_time; }
    // What is being built. Taken from the unit on first need and then held, so the first start fixes the duration;
    // a redesign sets the modules it builds.
    void SetConstructionScheme(std::optional<UnitScheme> scheme) { scheme_ = std::move(scheme); }
    const std::optional<UnitScheme>& GetConstructionScheme() const { return scheme_; }
    // The unit as it was before a modules rebuild (no level), to roll back to on a cancel; the saved record carries
    // it while it is held. Only an instant finish clears it.
    void SetPreviousScheme(std::optional<UnitScheme> scheme) { previous_scheme_ = std::move(scheme); }
    const std::optional<UnitScheme>& GetPreviousScheme() const { return previous_scheme_; }
    // Seconds, of the construction scheme (taken from the unit first when none is held).
    double GetDuration();
    const std::optional<std::string>& GetNotificationId() const { return process_.notification.GetId(); }

private:
    void OnTimerFinish(std::optional<ProcessTime> finish_time);

    Callbacks platform_;
    TimedProcess process_;
    std::optional<UnitScheme> scheme_;
    std::optional<UnitScheme> previous_scheme_;
};

class Service_Upgrading : public Service_TimeDependent {
public:
    static constexpr std::string_view kName = "Upgrading";
    struct Callbacks {
        // The time of an upgrade to that level, from that level's record; nothing past the top level.
        std::function<std::optional<double>(int level)> GetUpgradeDuration;
        ProcessStart StartUpgrading;
        // The platform's finishing steps, which replace the platform by the level's, then OnFinish.
        std::function<void(int level, ProcessFinished on_finish, std::optional<ProcessTime> finish_time)>
            OnUpgradingFinish;
        std::function<void()> SetContextMenu;
        std::function<void()> OnUnitChangeState;
    };

    Service_Upgrading(int current_level, Callbacks platform);

    // Starts (no time: now, saved and notified) or resumes the upgrade to the next level.
    void Start(std::optional<ProcessTime> start_time = std::nullopt);
    // Finishes at once, without a finish time.
    void Finish();
    // Stops a running upgrade, clears its start time and saves.
    void Cancel();
    void SetOnFinish(ProcessFinished on_finish) { process_.on_finish = std::move(on_finish); }
    std::optional<ProcessTime> GetStartTime() const { return process_.start_time; }
    void SetStartTime(std::optional<ProcessTime> start_time) { process_.start_time = start_time; }
    int GetCurrentLevel() const { return current_level_; }
    const std::optional<std::string>& GetNotificationId() const { return process_.notification.GetId(); }
    int GetTargetLevel() const { return current_level_ + 1; }
    std::optional<double> GetDuration() const;

private:
    void OnTimerFinish(std::optional<ProcessTime> finish_time);

    int current_level_;
    Callbacks platform_;
    TimedProcess process_;
};

// What the base does when a saved unit's construction resumes (it decides which events go out).
struct ConstructionResume {
    std::function<void(IPlatform& platform, ProcessTime start_time)> ResumeComponentConstruction;
    // A modules rebuild: the scheme of the unit before it, without a level.
    std::function<void(IPlatform& platform, const UnitScheme& previous)> InitConstructionPreviousScheme;
    // The unit's first construction.
    std::function<void()> UnitConstructionResumed;
};
// Once per loaded unit: resumes a construction that its record ("ConstructionStartTime", with
// "ConstructionPreviousScheme" for a rebuild) holds. The elapsed time is the timer's business, not this one's.
void TryResumeComponentsConstruction(const Unit& unit, const zun::DataStorage& record, const ConstructionResume& base);
// Once per loaded unit: resumes an upgrade that its record ("UpgradeStartTime") holds.
void TryResumeComponentsUpgrading(
    const Unit& unit, const zun::DataStorage& record,
    const std::function<void(IPlatform& platform, ProcessTime start_time)>& resume_component_upgrading);

}  // namespace game
