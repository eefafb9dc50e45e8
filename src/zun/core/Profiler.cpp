/*
 * Measures named blocks with a stack in one process-wide state: ProfileBegin pushes a name and
 * start time, ProfileEnd pops the top and adds the elapsed microseconds to that name's total.
 * Nothing here locks, so calls must not overlap between threads.
 */
#include "zun/core/Profiler.h"

#include <chrono>
#include <utility>

namespace zun {

namespace {

using Clock = std::chrono::steady_clock;

struct ProfilerState {
    bool enabled = false;
    std::map<std::string, double, std::less<>> totals;
    std::vector<std::pair<std::string, Clock::time_point>> open;
    std::vector<ProfiledEvent> events;
    // Set when the state is first used and kept by ProfileReset, so event times share one origin
    // across resets.
    Clock::time_point started = Clock::now();
};

ProfilerState& GetProfilerState() {
    static ProfilerState state;
    return state;
}

}  // namespace

bool IsUsingProfiler() {
    return true;
}

void SetProfilerEnabled(bool enabled) {
    GetProfilerState().enabled = enabled;
}

bool IsProfilerEnabled() {
    return GetProfilerState().enabled;
}

void ProfileBegin(std::string_view name) {
    ProfilerState& state = GetProfilerState();
    if (!state.enabled) return;
    state.open.emplace_back(std::string(name), Clock::now());
}

void ProfileEnd() {
    ProfilerState& state = GetProfilerState();
    // Tests the stack, not the switch: a block opened before profiling went off is still closed
    // and counted.
    if (state.open.empty()) return;
    auto [name, began] = std::move(state.open.back());
    state.open.pop_back();
    // An outer block includes its inner ones: 10 microseconds around an inner 4 add 10 and 4, not
    // 6 and 4.
    state.totals[name] += std::chrono::duration<double, std::micro>(Clock::now() - began).count();
}

void ProfileEvent(std::string_view name) {
    ProfilerState& state = GetProfilerState();
    if (!state.enabled) return;
    const double at = std::chrono::duration<double, std::micro>(Clock::now() - state.started).count();
    state.events.push_back({std::string(name), at});
}

std::vector<ProfiledEvent> ProfileGetEvents() {
    return GetProfilerState().events;
}

double ProfileGetTime(std::string_view name) {
    const ProfilerState& state = GetProfilerState();
    auto found = state.totals.find(name);
    return found == state.totals.end() ? 0 : found->second;
}

std::map<std::string, double> ProfileGetTimeMap() {
    const ProfilerState& state = GetProfilerState();
    return {state.totals.begin(), state.totals.end()};
}

void ProfileReset() {
    ProfilerState& state = GetProfilerState();
    state.totals.clear();
    state.open.clear();
    state.events.clear();
}

}  // namespace zun
