#include "toolbox/Bind.h"

#include <exception>

#include "zun/core/Log.h"

namespace toolbox::detail {

void LogCallbackFailure() noexcept {
    try {
        throw;
    } catch (const std::exception& error) {
        zun::LogError(error.what());
    } catch (...) {
        zun::LogError("unknown exception in a callback");
    }
}

}  // namespace toolbox::detail
