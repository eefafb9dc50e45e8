// A list of delayed and repeating actions advanced by frame steps: the match-3 board and the hidden-object scene
// schedule their periodic requests and one-shot effects with it. Its owner drives it, through `Drive` on a scene
// object or by calling Update itself.
//
// Each entry present when its turn comes is advanced once per Update, entries added during the walk included. An
// action may add entries, clear the list or drop its owner's timer: the walk goes by index over the list it started
// with, and each action is copied before it is called.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "zun/animation/CustomUpdate.h"
#include "zun/scene/Object.h"

namespace toolbox {

class Timer : public std::enable_shared_from_this<Timer> {
public:
    // An action called without arguments, or one that receives the period on every call.
    using Action = std::function<void()>;
    using PeriodAction = std::function<void(double period)>;

    struct Entry {
        std::variant<Action, PeriodAction> action;
        double delay = 0;   // seconds left until the next call
        double period = 0;  // the delay given when the entry was added
        bool cyclic = false;
    };

    // Asserts that the delay is not negative and that the action is callable. A repeating entry with the period passed
    // on call makes up every period that fell due in a long step; without it, missed periods are not made up.
    void Add(Action action, double delay, bool cyclic = false);
    void Add(PeriodAction action, double delay, bool cyclic = false);
    // Holds the thing for `time` seconds.
    void KeepReference(std::shared_ptr<const void> thing, double time);
    // Replaces the list by an empty one; a walk in progress finishes over the old list.
    void Clear();
    const std::vector<Entry>& GetActions() const { return *entries_; }
    void Update(double dt);

    // Adds a per-frame update to the object (`rate` calls a second; every frame without) that drives this timer for as
    // long as both live. The update holds the timer weakly.
    std::shared_ptr<zun::CustomUpdate> Drive(zun::Object& object, std::optional<double> rate = std::nullopt,
                                             std::string name = "Timer");

private:
    std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
};

}  // namespace toolbox
