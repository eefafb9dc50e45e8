/*
 * Copies of a handle point to one State, which lives until the last of them goes; releasing marks
 * it and runs its stored work once, and chaining wraps that work in a longer one.
 */
#include "kits/quest/SaveLock.h"

#include <utility>

namespace kits {

struct SaveLock::State {
    std::uint64_t id = 0;
    std::optional<std::source_location> taken_at;
    OnRelease on_release;
    bool released = false;
};

namespace {
std::uint64_t last_id = 0;
}  // namespace

SaveLock::SaveLock(std::optional<std::source_location> taken_at, OnRelease on_release)
    : state_(std::make_shared<State>()) {
    state_->id = ++last_id;
    state_->taken_at = std::move(taken_at);
    state_->on_release = std::move(on_release);
}

std::uint64_t SaveLock::GetId() const {
    return state_ ? state_->id : 0;
}

bool SaveLock::IsHeld() const {
    return state_ && !state_->released;
}

void SaveLock::Release() {
    if (!IsHeld()) return;
    // The state may lose its last handle inside the release work.
    std::shared_ptr<State> state = state_;
    // Marked before the work runs, so that a release from inside the work finds nothing held and
    // returns.
    state->released = true;
    OnRelease work = std::exchange(state->on_release, {});
    if (work) work(state->taken_at);
}

void SaveLock::ChainOnRelease(std::function<void()> after) {
    // With an empty or released handle `after` is dropped, not run.
    if (!IsHeld()) return;
    OnRelease before = std::move(state_->on_release);
    state_->on_release = [before = std::move(before), after = std::move(after)](const auto& taken_at) {
        if (before) before(taken_at);
        after();
    };
}

}  // namespace kits
