// A hold on the quest's saving. Every step of a quest that is still running (a trigger's action, a close-up opening or
// closing, a tool being found or applied) takes one, and the quest saves nothing while any is held. The handle is
// copyable and all copies share one state: releasing any copy releases the lock, once, and dropping copies releases
// nothing. Two handles are equal when they name the same lock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>

namespace kits {

class SaveLock {
public:
    // Called with the place where the lock was taken (debug builds record it; otherwise none).
    using OnRelease = std::function<void(const std::optional<std::source_location>& taken_at)>;

    // An empty handle that names no lock; releasing it does nothing.
    SaveLock() = default;
    // Takes the next id of the class-wide counter (1, 2, 3 ...).
    SaveLock(std::optional<std::source_location> taken_at, OnRelease on_release);

    std::uint64_t GetId() const;
    bool IsHeld() const;
    // Runs the release work; a second release of the same lock does nothing.
    void Release();
    // More work that runs right after the release work, when the lock is released.
    void ChainOnRelease(std::function<void()> after);

    bool operator==(const SaveLock& other) const { return GetId() == other.GetId(); }

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace kits
