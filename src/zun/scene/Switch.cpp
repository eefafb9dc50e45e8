/*
 * Keeps the set value apart from the list of locks, whose newest entry decides while there is one.
 * Set, Lock and Unlock compare the value in force before and after, and call back only when it
 * differs. A lock reaches its switch through a weak pointer, so a release after the switch has
 * gone does nothing.
 */
#include "zun/scene/Switch.h"

#include <algorithm>

namespace zun {

struct SwitchLock::State {
    std::weak_ptr<Switch*> owner;
    std::uint64_t id = 0;
    bool held = true;

    void Release() {
        if (!held) return;
        // Cleared before Unlock, whose callback may release this same lock again.
        held = false;
        if (auto owner_alive = owner.lock()) (*owner_alive)->Unlock(id);
    }
    ~State() { Release(); }
};

void SwitchLock::Release() {
    if (state_) state_->Release();
}

bool SwitchLock::IsHeld() const {
    return state_ && state_->held && !state_->owner.expired();
}

Switch::Switch(bool value, std::function<void()> on_change)
    : value_(value), on_change_(std::move(on_change)), self_(std::make_shared<Switch*>(this)) {}

Switch::~Switch() = default;

bool Switch::Get() const {
    return locks_.empty() ? value_ : locks_.back().second;
}

void Switch::Set(bool value) {
    bool before = Get();
    value_ = value;
    if (Get() != before && on_change_) on_change_();
}

SwitchLock Switch::Lock(bool value) {
    bool before = Get();
    auto state = std::make_shared<SwitchLock::State>();
    state->owner = self_;
    state->id = next_id_++;
    locks_.emplace_back(state->id, value);
    if (Get() != before && on_change_) on_change_();
    return SwitchLock(std::move(state));
}

void Switch::Unlock(std::uint64_t id) {
    bool before = Get();
    // Any position may go: with true then false locked, releasing the true one leaves false in
    // force and calls nothing back.
    std::erase_if(locks_, [id](const auto& lock) { return lock.first == id; });
    if (Get() != before && on_change_) on_change_();
}

}  // namespace zun
