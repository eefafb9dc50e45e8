// What the battle benchmark measures and when it stops. The meter counts frames per whole second of game time and
// writes the figures in the texts that the benchmark shows while it runs and at its end; the end test remembers how
// many units with hit points stood at its first call and says that the benchmark is over once fewer than a share of
// them remain.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

class BenchmarkMeter {
public:
    // Counts a frame of `dt` seconds. When a second has passed: its figures are taken and the running text is
    // returned ("FPS Current : ..."); the overshoot past the second is dropped.
    std::optional<std::string> CountFrame(double dt);
    // The text of the end: the duration, the lowest, mean and highest counts and every second's count.
    std::string GetResultText() const;

    int GetSeconds() const { return seconds_; }
    const std::vector<int>& GetLog() const { return log_; }

private:
    std::string GetRunningText(int current) const;

    double interval_ = 1;
    int frames_ = 0;
    int total_frames_ = 0;
    int seconds_ = 0;
    int highest_ = 0;
    std::optional<int> lowest_;
    std::vector<int> log_;
};

class BenchmarkEndTest {
public:
    // The share of the units with hit points of the first call below which the benchmark ends.
    static constexpr double kRemainingShare = 0.76;

    // True once `units_with_hp` ÷ the count of the first call is below the share.
    bool HasEnded(int units_with_hp);

private:
    std::optional<int> first_count_;
};

}  // namespace game
