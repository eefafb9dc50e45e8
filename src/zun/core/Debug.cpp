/*
 * Two process-wide atomics hold the debug switch and the cheat level; a failed Assert or a Fail
 * reads the switch to choose between throwing and returning.
 */
#include "zun/core/Debug.h"

#include <fmt/format.h>

#include <atomic>

namespace zun {

namespace {

// Relaxed order is enough while each value stands alone and announces no other data to the reading
// thread.
std::atomic<bool> debug_mode{false};
std::atomic<int> cheat_level{0};

[[noreturn]] void Throw(std::string_view message, const std::source_location& where) {
    throw AssertionError(fmt::format("{} ({}:{})", message, where.file_name(), where.line()));
}

}  // namespace

bool IsDebugMode() {
    return debug_mode.load(std::memory_order_relaxed);
}

void SetDebugMode(bool on) {
    debug_mode.store(on, std::memory_order_relaxed);
}

int GetCheatLevel() {
    return cheat_level.load(std::memory_order_relaxed);
}

void SetCheatLevel(int level) {
    cheat_level.store(level, std::memory_order_relaxed);
}

void Assert(bool condition, std::string_view message, std::source_location where) {
    if (!condition && IsDebugMode()) Throw(message, where);
}

void Fail(std::string_view message, std::source_location where) {
    if (IsDebugMode()) Throw(message, where);
}

}  // namespace zun
