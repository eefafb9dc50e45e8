// An observable amount with a change policy: the lobby makes one per player resource. A policy turns (previous, new)
// into the amount to store; OnChange hears (previous, stored) after every Set, also when nothing changed, so that
// SetBy(0) refreshes every display that listens.
#pragma once

#include <functional>

namespace toolbox {

class Value {
public:
    using ChangePolicy = std::function<double(double previous, double next)>;
    using ChangeHandler = std::function<void(double previous, double stored)>;

    explicit Value(double initial = 0, ChangePolicy policy = {}, ChangeHandler on_change = {})
        : value_(initial), policy_(std::move(policy)), on_change_(std::move(on_change)) {}

    double Get() const { return value_; }
    void Set(double next);
    void SetBy(double change) { Set(value_ + change); }
    void SetChangePolicy(ChangePolicy policy) { policy_ = std::move(policy); }
    void SetOnChange(ChangeHandler handler) { on_change_ = std::move(handler); }

    // Asserts that the new amount is not negative and stores it as given (a negative one passes without assertions).
    static double AssertIfNegative(double previous, double next);
    static double ReturnZeroIfNegative(double previous, double next);
    // Asserts that the new amount is not below the previous one and stores it as given.
    static double AssertIfDecreased(double previous, double next);

private:
    double value_;
    ChangePolicy policy_;
    ChangeHandler on_change_;
};

}  // namespace toolbox
