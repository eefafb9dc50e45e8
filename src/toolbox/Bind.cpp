/*
 * Keeps logging and assertion calls out of the templates in the header.
 */
#include "toolbox/Bind.h"

#include <exception>

#include "zun/core/Debug.h"
#include "zun/core/Log.h"

namespace toolbox::detail {

void LogCallbackFailure() noexcept {
    try {
        // Rethrown to sort it by type; outside a handler this would end the program.
        throw;
    } catch (const std::exception& error) {
        zun::LogError(error.what());
    } catch (...) {
        zun::LogError("unknown exception in a callback");
    }
}

void AssertBindingComplete(bool complete) {
    zun::Assert(complete, "a bound callback lacks its function, its object or one of its values");
}

}  // namespace toolbox::detail
