/*
 * Counts down a list of actions and calls those whose delay has run out. Update walks the list by
 * index and copies what it needs from an entry before calling it, because an action may grow the
 * list and move its entries. Clear swaps in a new list instead of emptying the old one, which a
 * running walk still holds.
 */
#include "toolbox/Timer.h"

#include "zun/core/Debug.h"

namespace toolbox {

namespace {

bool IsCallable(const std::variant<Timer::Action, Timer::PeriodAction>& action) {
    return std::visit([](const auto& function) { return static_cast<bool>(function); }, action);
}

}  // namespace

void Timer::Add(Action action, double delay, bool cyclic) {
    zun::Assert(delay >= 0, "a timer action with a negative delay");
    zun::Assert(static_cast<bool>(action), "a timer action that cannot be called");
    entries_->push_back({std::move(action), delay, delay, cyclic});
}

void Timer::Add(PeriodAction action, double delay, bool cyclic) {
    zun::Assert(delay >= 0, "a timer action with a negative delay");
    zun::Assert(static_cast<bool>(action), "a timer action that cannot be called");
    entries_->push_back({std::move(action), delay, delay, cyclic});
}

void Timer::KeepReference(std::shared_ptr<const void> thing, double time) {
    // The action does nothing; its capture is the reference, released when the entry is erased
    // after its call.
    Add(Action([held = std::move(thing)] {}), time, false);
}

void Timer::Clear() {
    entries_ = std::make_shared<std::vector<Entry>>();
}

void Timer::Update(double dt) {
    // The list this walk started with; an action that clears the timer leaves it to finish here. Holding the timer too
    // lets an action drop its owner's last reference.
    std::shared_ptr<std::vector<Entry>> entries = entries_;
    // Null when no shared_ptr owns the timer; the walk then runs without this hold.
    std::shared_ptr<Timer> self = weak_from_this().lock();
    std::size_t index = 0;
    while (index < entries->size()) {
        Entry& entry = (*entries)[index];
        entry.delay -= dt;
        if (entry.delay > 0) {
            ++index;
            continue;
        }
        const bool cyclic = entry.cyclic;
        const double period = entry.period;
        std::variant<Action, PeriodAction> action = entry.action;
        if (std::holds_alternative<PeriodAction>(action)) {
            // Each call may append to the list, so the entry is found again by index after every call.
            const PeriodAction& call = std::get<PeriodAction>(action);
            // A repeating entry with period 1 and 0.5 s left, stepped by 2.7 s, goes to -2.2 and
            // is called at -1.2, -0.2 and 0.8, three times. A zero period leaves after one call,
            // as it could never lift the delay above 0.
            do {
                (*entries)[index].delay += period;
                if (IsCallable(action)) call(period);
            } while (index < entries->size() && (*entries)[index].delay <= 0 && period != 0);
        } else {
            while (entry.delay <= 0 && period != 0) entry.delay += period;
            // The delay was moved past 0 before this call, since `entry` may dangle after it. The
            // same 2.7 s step gives one call here.
            if (IsCallable(action)) std::get<Action>(action)();
        }
        if (!cyclic && index < entries->size()) {
            // The index stays, because the next entry has moved into this place and still needs
            // its turn.
            entries->erase(entries->begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            ++index;
        }
    }
}

std::shared_ptr<zun::CustomUpdate> Timer::Drive(zun::Object& object, std::optional<double> rate, std::string name) {
    auto update = object.AddComponent<zun::CustomUpdate>(std::move(name));
    // The weak pointer is empty unless a shared_ptr owns the timer, and the update then does
    // nothing.
    update->Set([timer = weak_from_this()](double dt) {
        if (std::shared_ptr<Timer> held = timer.lock()) held->Update(dt);
    });
    if (rate) update->SetFPS(*rate);
    return update;
}

}  // namespace toolbox
