// The engine's profiler: named blocks and events, measured with a steady clock while profiling is switched on and
// nothing while it is off (the default). Blocks close in the reverse order of opening; a block's durations add up
// under its name across openings.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zun {

// This engine is always built with its profiler.
bool IsUsingProfiler();
void SetProfilerEnabled(bool enabled);
bool IsProfilerEnabled();
// Opens a block; nothing while profiling is off.
void ProfileBegin(std::string_view name);
// Closes the innermost open block and adds its duration to the block's total.
void ProfileEnd();
// Marks a moment; nothing while profiling is off.
void ProfileEvent(std::string_view name);
struct ProfiledEvent {
    std::string name;
    double microseconds;  // since the program started
};
std::vector<ProfiledEvent> ProfileGetEvents();
// The accumulated microseconds of a block; 0 when never measured.
double ProfileGetTime(std::string_view name);
// Every block's accumulated microseconds, by its name.
std::map<std::string, double> ProfileGetTimeMap();
// Forgets every measurement.
void ProfileReset();

}  // namespace zun
