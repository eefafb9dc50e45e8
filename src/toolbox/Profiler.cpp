#include "toolbox/Profiler.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "zun/core/Format.h"
#include "zun/core/Log.h"

namespace toolbox::profiler {

namespace {

constexpr std::string_view kTag = "[Game] ";

using Clock = std::chrono::steady_clock;

struct State {
    bool enabled = false;
    std::map<std::string, double, std::less<>> totals;
    std::vector<std::pair<std::string, Clock::time_point>> open;
    std::vector<Event> events;
    Clock::time_point started = Clock::now();
};

State& GetState() {
    static State state;
    return state;
}

std::string Tagged(std::string_view name) {
    return std::string(kTag) + std::string(name);
}

}  // namespace

void SetEnabled(bool enabled) {
    GetState().enabled = enabled;
}

bool IsEnabled() {
    return GetState().enabled;
}

void Begin(std::string_view name) {
    State& state = GetState();
    if (!state.enabled) return;
    state.open.emplace_back(Tagged(name), Clock::now());
}

void End() {
    State& state = GetState();
    if (state.open.empty()) return;
    auto [name, began] = std::move(state.open.back());
    state.open.pop_back();
    state.totals[name] += std::chrono::duration<double, std::micro>(Clock::now() - began).count();
}

void AddEvent(std::string_view name) {
    State& state = GetState();
    if (!state.enabled) return;
    const double at = std::chrono::duration<double, std::micro>(Clock::now() - state.started).count();
    state.events.push_back({Tagged(name), at});
}

double GetTime(std::string_view name) {
    const State& state = GetState();
    auto found = state.totals.find(Tagged(name));
    return found == state.totals.end() ? 0 : found->second;
}

std::map<std::string, double> GetTimeMap() {
    const State& state = GetState();
    return {state.totals.begin(), state.totals.end()};
}

std::vector<Event> GetEvents() {
    return GetState().events;
}

void Reset() {
    State& state = GetState();
    state.totals.clear();
    state.open.clear();
    state.events.clear();
}

void PrintProfileResult() {
    std::vector<std::pair<std::string, double>> entries;
    double longest = 0;
    for (auto& [name, duration] : GetTimeMap()) {
        longest = std::max(longest, duration);
        entries.emplace_back(name, duration);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    zun::Log("=== Profile Result [BlockName, Duration (in microseconds), % of total] ===");
    for (const auto& [name, duration] : entries) {
        // Every block at 0 has no share to speak of: it reads 0, not a division by zero.
        // The ratio first: the longest block then reads exactly 100.
        const double share = longest > 0 ? 100 * (duration / longest) : 0;
        zun::Log(fmt::format("{} - {} - {}%", name, zun::FormatNumber(duration), zun::FormatNumber(share)));
    }
}

}  // namespace toolbox::profiler
