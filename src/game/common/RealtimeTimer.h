// A duration measured against the wall clock (GetTimeInSeconds), so that a construction, an upgrade or a production
// run started in an earlier session has advanced by the time spent away. Its owner makes it with the saved start
// time, keeps it, calls Start, and then polls it about once a second (Update) unless it has reported its finish.
//
// Start reports at once: OnFinish with the finish time (start + duration) when the time had already run out, else
// OnUpdate. Update reports OnUpdate while elapsed is at most the duration, and OnFinish without a finish time on every
// reading after the end; owners stop polling inside OnFinish. A callback may drop the timer's owner: the timer touches
// nothing of itself after calling OnFinish.
//
// Progress passed to OnUpdate is elapsed / duration as measured, below 0 when the clock was set back past the start;
// GetProgress and GetRemainingTime are clamped.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace game {

class RealtimeTimer {
public:
    using UpdateHandler = std::function<void(double progress, double remaining)>;
    // The finish time when the timer had run out before it started; nothing when it ran out while polled.
    using FinishHandler = std::function<void(std::optional<std::int64_t> finish_time)>;

    // No start time: it starts now. Reads the clock; calls nothing.
    RealtimeTimer(std::optional<std::int64_t> start_time, double duration, UpdateHandler on_update,
                  FinishHandler on_finish);
    RealtimeTimer(const RealtimeTimer&) = delete;
    RealtimeTimer& operator=(const RealtimeTimer&) = delete;

    // The first report. Returns whether the timer has finished (and reported so); then it needs no polling.
    bool Start();
    // Reads the clock and reports.
    void Update();
    // Whether OnFinish has been called: owners poll until it has.
    bool HasReportedFinish() const { return finish_reported_; }
    // Elapsed / duration in [0, 1], after reading the clock.
    double GetProgress();
    // Duration - elapsed, at least 0, after reading the clock.
    double GetRemainingTime();
    double GetDuration() const { return duration_; }
    double GetElapsed() const { return elapsed_; }
    // Elapsed grows by the wall-clock time since the last reading (it shrinks when the clock went back).
    void UpdateTime();

private:
    double Progress() const;

    double duration_;
    std::optional<std::int64_t> start_time_;
    double elapsed_ = 0;
    std::int64_t previous_ = 0;
    bool finish_reported_ = false;
    UpdateHandler on_update_;
    FinishHandler on_finish_;
};

// 1 or -1, each with probability one half.
int GetRandomSign();

}  // namespace game
