#include "game/common/RealtimeTimer.h"

#include <algorithm>

#include "toolbox/Helpers.h"
#include "toolbox/TextFunctions.h"
#include "zun/core/Debug.h"

namespace game {

RealtimeTimer::RealtimeTimer(std::optional<std::int64_t> start_time, double duration, UpdateHandler on_update,
                             FinishHandler on_finish)
    : duration_(duration), start_time_(start_time), on_update_(std::move(on_update)), on_finish_(std::move(on_finish)) {
    previous_ = toolbox::GetTimeInSeconds();
    if (start_time_) elapsed_ = static_cast<double>(previous_ - *start_time_);
}

double RealtimeTimer::Progress() const {
    // Unclamped, as measured; a timer of no duration that has not finished is one whose clock went back.
    return duration_ > 0 ? elapsed_ / duration_ : 0;
}

bool RealtimeTimer::Start() {
    if (elapsed_ >= duration_) {
        finish_reported_ = true;
        // A timer started now with nothing to wait for finishes now.
        const std::int64_t start = start_time_.value_or(previous_);
        const auto finish_time = start + static_cast<std::int64_t>(duration_);
        // Copies: the handler may drop the timer, which is touched no more.
        if (FinishHandler finish = on_finish_) finish(finish_time);
        return true;
    }
    if (UpdateHandler update = on_update_) update(Progress(), duration_ - elapsed_);
    return false;
}

void RealtimeTimer::Update() {
    UpdateTime();
    if (elapsed_ > duration_) {
        finish_reported_ = true;
        if (FinishHandler finish = on_finish_) finish(std::nullopt);
        return;  // past the end OnUpdate would not be called, and the handler may have dropped the timer
    }
    if (UpdateHandler update = on_update_) update(Progress(), duration_ - elapsed_);
}

double RealtimeTimer::GetProgress() {
    UpdateTime();
    if (!(duration_ > 0)) return 1;
    return std::clamp(elapsed_ / duration_, 0.0, 1.0);
}

double RealtimeTimer::GetRemainingTime() {
    UpdateTime();
    return std::max(0.0, duration_ - elapsed_);
}

void RealtimeTimer::UpdateTime() {
    const std::int64_t now = toolbox::GetTimeInSeconds();
    elapsed_ += static_cast<double>(now - previous_);
    previous_ = now;
}

int GetRandomSign() {
    return toolbox::GetRandom().Int(0, 1) == 0 ? 1 : -1;
}

}  // namespace game
