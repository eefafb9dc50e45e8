// A running tutorial: an ordered list of steps, each an entry action, an exit condition and an exit action. The
// tracker starts on its first step; the input that meets the current step's exit condition runs that step's exit and
// the next step's entry, and after the last step's exit the tracker is complete and calls its completion (which may
// start the next tutorial). A tracker has no way back and is made anew for every start.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/common/InputGate.h"

namespace game::tutorial {

struct TutorialStep {
    using ExitCondition = std::function<bool(const InputQuery& query)>;

    TutorialStep(std::function<void()> on_enter, ExitCondition exit_condition, std::function<void()> on_exit)
        : on_enter(std::move(on_enter)), exit_condition(std::move(exit_condition)), on_exit(std::move(on_exit)) {}

    std::function<void()> on_enter;
    // Empty: the step lets no gated input through.
    ExitCondition exit_condition;
    std::function<void()> on_exit;
};

class TutorialTracker : public std::enable_shared_from_this<TutorialTracker> {
public:
    // The title names the tutorial in the completion trace.
    explicit TutorialTracker(std::string tutorial_name) : tutorial_name_(std::move(tutorial_name)) {}

    const std::string& GetName() const { return tutorial_name_; }
    void SetOnComplete(std::function<void()> on_complete) { on_complete_ = std::move(on_complete); }
    void AddStep(std::shared_ptr<TutorialStep> step) { steps_.push_back(std::move(step)); }
    // Runs the first step's entry.
    void Start();
    // The step that decides now; nothing for a tracker without steps.
    std::shared_ptr<TutorialStep> GetCurrentStep() const;
    // The current step's exit, then the next step's entry, or the completion after the last step.
    void MoveToNextStep();
    // Ends the tutorial where it stands, as if its last step had been left: the completion runs, no exit action does
    // (the caller has already taken down what the steps showed). Nothing once complete.
    void Finish();
    // 1-based; stays on the last step once complete.
    std::size_t GetCurrentIndex() const { return current_; }
    bool IsComplete() const { return complete_; }

private:
    std::string tutorial_name_;
    std::size_t current_ = 1;
    std::vector<std::shared_ptr<TutorialStep>> steps_;
    std::function<void()> on_complete_;
    bool complete_ = false;
};

// The relay that a running tutorial installs in the input gate: it refuses every gated input but the one that meets
// the current step's exit condition, and moves the tutorial on before that input does its own work.
class TutorialInputRelay : public InputRelay {
public:
    explicit TutorialInputRelay(std::shared_ptr<TutorialTracker> tracker) : tracker_(std::move(tracker)) {}
    bool AllowsInvocation(const InputQuery& query) override;
    const std::shared_ptr<TutorialTracker>& GetTracker() const { return tracker_; }

private:
    std::shared_ptr<TutorialTracker> tracker_;
};

}  // namespace game::tutorial
