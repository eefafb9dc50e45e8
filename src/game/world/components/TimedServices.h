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
#include "game/world/entity/UnitScheme.h"

namespace game {

// Whole seconds of the game's clock (GetTimeInSeconds).
using ProcessTime = std::int64_t;
// Told when a process has ended; the time is given only when the process was already over at resume.
using ProcessFinished = std::function<void(std::optional<ProcessTime> finish_time)>;
// Ends the process that a start began; the service calls it to stop one.
using ProcessStop = std::function<void()>;
// What a start hands the platform: the start time, the duration in seconds, and what to call at the end.
using ProcessStart =
    std::function<ProcessStop(std::optional<ProcessTime> start_time, double duration, ProcessFinished finish)>;

// A local notification of a process's end, withdrawn when the process ends otherwise.
class ProcessNotification {
public:
    ProcessNotification(std::string header_key, std::string description_key);
    void Schedule(double seconds_from_now);
    void Cancel();

private:
    std::string id_;
    std::string header_key_;
    std::string description_key_;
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
    void SetOnFinish(ProcessFinished on_finish) { on_finish_ = std::move(on_finish); }
    // Absent while no construction runs.
    std::optional<ProcessTime> GetStartTime() const { return start_time_; }
    // What is being built, when it is not the unit as it stands (a redesign charges its difference).
    void SetConstructionScheme(std::optional<UnitScheme> scheme) { scheme_ = std::move(scheme); }
    const std::optional<UnitScheme>& GetConstructionScheme() const { return scheme_; }
    double GetDuration() const;

private:
    void OnTimerFinish(std::optional<ProcessTime> finish_time);

    Callbacks platform_;
    ProcessFinished on_finish_;
    ProcessStop stop_;
    std::optional<ProcessTime> start_time_;
    std::optional<UnitScheme> scheme_;
    ProcessNotification notification_;
    // The finish handed to the platform checks it: the platform may outlive this service.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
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
    void SetOnFinish(ProcessFinished on_finish) { on_finish_ = std::move(on_finish); }
    std::optional<ProcessTime> GetStartTime() const { return start_time_; }
    int GetCurrentLevel() const { return current_level_; }
    int GetTargetLevel() const { return current_level_ + 1; }
    std::optional<double> GetDuration() const;

private:
    void OnTimerFinish(std::optional<ProcessTime> finish_time);

    int current_level_;
    Callbacks platform_;
    ProcessFinished on_finish_;
    ProcessStop stop_;
    std::optional<ProcessTime> start_time_;
    ProcessNotification notification_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
