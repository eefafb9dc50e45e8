// The toolbox's contract checks. `Assert` is the engine's: it follows the run-time debug mode, evaluates its arguments
// in every build and throws on failure, which ends the current engine callback or is logged by a guarded call.
// `AssertPresent` checks that an optional or a pointer holds something, under the same rule. `Verify` is active in
// every build: a check whose breach the game must not step over.
#pragma once

#include <source_location>
#include <string_view>

#include "zun/core/Debug.h"

namespace toolbox {

using zun::Assert;
using zun::AssertionError;

template <class T>
void AssertPresent(const T& value, std::string_view message = "value is absent",
                   std::source_location where = std::source_location::current()) {
    Assert(static_cast<bool>(value), message, where);
}

// Logs "Assertion has been failed" and throws AssertionError when the condition is false, whatever the debug mode.
void Verify(bool condition, std::string_view message = "verification failed",
            std::source_location where = std::source_location::current());

}  // namespace toolbox
