/*
 * Passes a new amount through the policy, if there is one, stores the result and reports it.
 */
#include "toolbox/Value.h"

#include "zun/core/Debug.h"

namespace toolbox {

void Value::Set(double next) {
    const double previous = value_;
    if (policy_) next = policy_(previous, next);
    // Stored before the handler runs, so that Get or SetBy inside the handler already works from
    // the new amount.
    value_ = next;
    // A copy, so that the handler may replace itself.
    if (ChangeHandler handler = on_change_) handler(previous, next);
}

double Value::AssertIfNegative(double, double next) {
    zun::Assert(next >= 0, "an amount below zero");
    return next;
}

double Value::ReturnZeroIfNegative(double, double next) {
    return next < 0 ? 0 : next;
}

double Value::AssertIfDecreased(double previous, double next) {
    zun::Assert(next >= previous, "an amount that may only grow went down");
    return next;
}

}  // namespace toolbox
