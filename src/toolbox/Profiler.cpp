#include "toolbox/Profiler.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "zun/core/Format.h"
#include "zun/core/Log.h"
#include "zun/core/Profiler.h"

namespace toolbox::profiler {

namespace {

constexpr std::string_view kTag = "[Game] ";

std::string Tagged(std::string_view name) {
    return std::string(kTag) + std::string(name);
}

// Chosen once: without the engine's profiler every call does nothing and every reading is empty.
const bool kUsingProfiler = zun::IsUsingProfiler();

}  // namespace

void SetEnabled(bool enabled) {
    if (kUsingProfiler) zun::SetProfilerEnabled(enabled);
}

bool IsEnabled() {
    return kUsingProfiler && zun::IsProfilerEnabled();
}

void Begin(std::string_view name) {
    if (kUsingProfiler) zun::ProfileBegin(Tagged(name));
}

void End() {
    if (kUsingProfiler) zun::ProfileEnd();
}

void AddEvent(std::string_view name) {
    if (kUsingProfiler) zun::ProfileEvent(Tagged(name));
}

double GetTime(std::string_view name) {
    return kUsingProfiler ? zun::ProfileGetTime(Tagged(name)) : 0;
}

std::map<std::string, double> GetTimeMap() {
    if (!kUsingProfiler) return {};
    return zun::ProfileGetTimeMap();
}

std::vector<Event> GetEvents() {
    std::vector<Event> events;
    if (!kUsingProfiler) return events;
    for (zun::ProfiledEvent& event : zun::ProfileGetEvents())
        events.push_back({std::move(event.name), event.microseconds});
    return events;
}

void Reset() {
    if (kUsingProfiler) zun::ProfileReset();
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
