// One of an object's three switches (render, update, input). It starts as the model says; `Lock` holds it at a value
// until the last lock is released, in any order, and then the set value applies again. Switches combine down the
// tree: an object is drawn only when it and all its ancestors render.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zun {

class Switch;

// A copyable handle to one lock. Release on any copy releases it; so does the destruction of the last copy.
class SwitchLock {
public:
    SwitchLock() = default;
    void Release();
    bool IsHeld() const;

private:
    friend class Switch;
    struct State;
    explicit SwitchLock(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

class Switch {
public:
    explicit Switch(bool value = true, std::function<void()> on_change = {});
    ~Switch();
    Switch(const Switch&) = delete;
    Switch& operator=(const Switch&) = delete;

    void Set(bool value);
    // The value in force: the newest held lock's, else the set one.
    bool Get() const;
    bool GetSetValue() const { return value_; }
    SwitchLock Lock(bool value);

private:
    friend class SwitchLock;
    void Unlock(std::uint64_t id);
    bool value_;
    std::vector<std::pair<std::uint64_t, bool>> locks_;  // in order taken
    std::uint64_t next_id_ = 1;
    std::function<void()> on_change_;
    std::shared_ptr<Switch*> self_;  // lets locks outlive the switch harmlessly
};

}  // namespace zun
