/*
 * Turns a failed check into an exception carrying message, file and line; the log gets only the
 * fixed headline.
 */
#include "toolbox/Assertions.h"

#include <fmt/format.h>

#include "zun/core/Log.h"

namespace toolbox {

void Verify(bool condition, std::string_view message, std::source_location where) {
    if (condition) return;
    zun::LogError("Assertion has been failed");
    throw AssertionError(fmt::format("{} ({}:{})", message, where.file_name(), where.line()));
}

}  // namespace toolbox
