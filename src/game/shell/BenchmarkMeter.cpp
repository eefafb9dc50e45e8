/*
 * Turns frame times into per-second frame counts and decides when the unit losses end the run.
 * CountFrame gathers the totals that both texts read, while the end test keeps its own first
 * count.
 */
#include "game/shell/BenchmarkMeter.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Every figure is shown as its ceiling.
std::string Whole(double value) {
    return std::to_string(static_cast<long long>(std::ceil(value)));
}

}  // namespace

std::optional<std::string> BenchmarkMeter::CountFrame(double dt) {
    interval_ -= dt;
    ++frames_;
    // With frames of 0.3 the interval runs 0.7, 0.4, 0.1, -0.2, so the fourth frame closes it with
    // a count of 4.
    if (interval_ >= 0) return std::nullopt;
    const int current = frames_;
    total_frames_ += current;
    ++seconds_;
    highest_ = std::max(highest_, current);
    // An unset minimum takes the first count, where a starting 0 would never be replaced.
    lowest_ = lowest_ ? std::min(*lowest_, current) : current;
    log_.push_back(current);
    frames_ = 0;
    interval_ = 1;
    return GetRunningText(current);
}

std::string BenchmarkMeter::GetRunningText(int current) const {
    // The cast keeps the fraction: 119 frames in 2 seconds give 59.5, shown as 60.
    const double average = seconds_ > 0 ? static_cast<double>(total_frames_) / seconds_ : 0;
    return "FPS Current : " + Whole(current) + "\n Min : " + Whole(lowest_.value_or(0)) +
           "\n Average : " + Whole(average) + "\n Max : " + Whole(highest_);
}

std::string BenchmarkMeter::GetResultText() const {
    const double average = seconds_ > 0 ? static_cast<double>(total_frames_) / seconds_ : 0;
    std::string text = "Benchmark duration : " + Whole(seconds_) + " sec. \n" + " Min : " + Whole(lowest_.value_or(0)) +
                       "\n Average : " + Whole(average) + "\n Max : " + Whole(highest_) +
                       "\n\n FPS log by seconds : \n";
    for (int count : log_) text += Whole(count) + ", ";
    return text;
}

bool BenchmarkEndTest::HasEnded(int units_with_hp) {
    if (!first_count_) first_count_ = units_with_hp;
    if (*first_count_ <= 0) return false;
    // From 21 units, 16 left give about 0.762 and the run goes on; 15 give about 0.714 and end it.
    return static_cast<double>(units_with_hp) / *first_count_ < kRemainingShare;
}

}  // namespace game
