// The game's profiler: script-side blocks and events, measured with a steady clock while profiling is switched on and
// nothing while it is off (the default), so that measured blocks cost a flag test in normal play. Block names are kept
// with the tag "[Game] " in front, apart from any engine measurements. Blocks close in the reverse order of opening;
// ProfileBlock does that by scope.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace toolbox::profiler {

void SetEnabled(bool enabled);
bool IsEnabled();
void Begin(std::string_view name);
// Closes the innermost open block and adds its duration to the block's total.
void End();
// Marks a moment (the start and the end of a battle).
void AddEvent(std::string_view name);
struct Event {
    std::string name;     // tagged
    double microseconds;  // since the program started
};
std::vector<Event> GetEvents();
// The accumulated microseconds of a block, by the name that the game passes; 0 when never measured.
double GetTime(std::string_view name);
// Every block's accumulated microseconds, by its tagged name.
std::map<std::string, double> GetTimeMap();
// Forgets every measurement.
void Reset();

// Logs the measured blocks, longest first, each with its share of the longest.
void PrintProfileResult();

}  // namespace toolbox::profiler

namespace toolbox {

class ProfileBlock {
public:
    explicit ProfileBlock(std::string_view name) : open_(profiler::IsEnabled()) {
        if (open_) profiler::Begin(name);
    }
    ~ProfileBlock() {
        if (open_) profiler::End();
    }
    ProfileBlock(const ProfileBlock&) = delete;
    ProfileBlock& operator=(const ProfileBlock&) = delete;

private:
    bool open_;
};

}  // namespace toolbox
