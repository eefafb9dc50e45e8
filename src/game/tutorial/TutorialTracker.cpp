#include "game/tutorial/TutorialTracker.h"

#include "zun/core/Log.h"

namespace game::tutorial {

void TutorialTracker::Start() {
    current_ = 1;
    // Held for the call: an entry action may drop the last other owner of this tracker or of its step.
    std::shared_ptr<TutorialTracker> self = shared_from_this();
    if (std::shared_ptr<TutorialStep> step = GetCurrentStep(); step && step->on_enter) step->on_enter();
}

std::shared_ptr<TutorialStep> TutorialTracker::GetCurrentStep() const {
    if (current_ < 1 || current_ > steps_.size()) return nullptr;
    return steps_[current_ - 1];
}

void TutorialTracker::MoveToNextStep() {
    // The last step's exit removes the relay that holds this tracker, from inside the relay's own call.
    if (complete_) return;
    std::shared_ptr<TutorialTracker> self = shared_from_this();
    if (std::shared_ptr<TutorialStep> step = GetCurrentStep(); step && step->on_exit) step->on_exit();
    if (current_ < steps_.size()) {
        ++current_;
        if (std::shared_ptr<TutorialStep> next = GetCurrentStep(); next && next->on_enter) next->on_enter();
        return;
    }
    complete_ = true;
    zun::Log("Tutorial complete: " + tutorial_name_);
    if (std::function<void()> on_complete = on_complete_) on_complete();
}

void TutorialTracker::Finish() {
    if (complete_) return;
    std::shared_ptr<TutorialTracker> self = shared_from_this();
    if (!steps_.empty()) current_ = steps_.size();
    complete_ = true;
    zun::Log("Tutorial complete: " + tutorial_name_);
    if (std::function<void()> on_complete = on_complete_) on_complete();
}

bool TutorialInputRelay::AllowsInvocation(const InputQuery& query) {
    // The gate holds this relay for the call; tracker and step are held here, whatever the step's actions remove.
    std::shared_ptr<TutorialTracker> tracker = tracker_;
    if (!tracker) return false;
    std::shared_ptr<TutorialStep> step = tracker->GetCurrentStep();
    if (!step || !step->exit_condition) return false;
    const bool allowed = step->exit_condition(query);
    if (allowed) tracker->MoveToNextStep();
    return allowed;
}

}  // namespace game::tutorial
