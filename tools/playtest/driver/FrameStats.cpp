/*
 * Gathers timing samples between two requests for a report and turns them into one line of
 * key=value figures. AddFrame and AddDrawing only store samples and sums; TakeLine works out the
 * statistics, adds the process's memory and empties the object. Update and frame times are kept
 * one by one because the percentile needs them sorted, while drawings need just sums and a count.
 */
#include "playtest/driver/FrameStats.h"

#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "zun/core/Format.h"

namespace playtest {

namespace {

// Three decimals are finer than frame times vary by.
std::string Figure(double value, double unit = 1000) {
    // With the default unit 16.66789 becomes 16.668; a unit of 10 keeps one decimal.
    return zun::FormatNumber(std::round(value * unit) / unit);
}

}  // namespace

FrameStats::Spread FrameStats::Spread::Of(const std::vector<double>& values) {
    Spread spread;
    if (values.empty()) return spread;
    for (double value : values) spread.mean += value;
    spread.mean /= static_cast<double>(values.size());
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    // The nearest rank: the smallest value that at least 99 in 100 frames do not pass.
    auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
    // 150 values give rank 149, so index 148. Below 100 values the rank equals the count, and p99
    // is the maximum.
    spread.p99 = sorted[std::max<std::size_t>(rank, 1) - 1];
    spread.max = sorted.back();
    return spread;
}

void FrameStats::AddFrame(double update_ms, double frame_ms, const std::string& where) {
    update_ms_.push_back(update_ms);
    // The empty check lets the first frame set the place even if it took 0 ms, so this must run
    // before the push below. On a tie the earlier frame stays.
    if (frame_ms_.empty() || frame_ms > longest_ms_) {
        longest_ms_ = frame_ms;
        longest_at_ = where;
    }
    frame_ms_.push_back(frame_ms);
}

void FrameStats::AddDrawing(double draw_ms, int draw_calls) {
    draw_ms_ += draw_ms;
    draw_calls_ += draw_calls;
    ++drawings_;
}

std::string FrameStats::TakeLine() {
    FrameStats::Spread update = Spread::Of(update_ms_);
    FrameStats::Spread frame = Spread::Of(frame_ms_);
    double draw_mean = drawings_ ? draw_ms_ / drawings_ : 0;
    // The cast keeps the fraction: 25 calls in 2 drawings are 12.5.
    double calls_mean = drawings_ ? static_cast<double>(draw_calls_) / drawings_ : 0;
    std::string line = fmt::format(
        "frames={} update_ms_mean={} update_ms_p99={} draw_ms_mean={} draw_calls={} objects={} rss_mb={} "
        "frame_ms_mean={} frame_ms_p99={} frame_ms_max={} longest_at={}",
        update_ms_.size(), Figure(update.mean), Figure(update.p99), Figure(draw_mean), Figure(calls_mean, 10), objects_,
        Figure(ResidentMegabytes(), 10), Figure(frame.mean), Figure(frame.p99), Figure(frame.max),
        longest_at_.empty() ? "-" : longest_at_);
    // The object count is set, not summed over frames, so it outlives the reset.
    std::size_t objects = objects_;
    *this = FrameStats{};
    objects_ = objects;
    return line;
}

double FrameStats::ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    double pages_total = 0;
    double pages_resident = 0;
    // The second field counts pages: 25600 pages of 4096 bytes are 100 MiB. Where the file cannot
    // be read the figure is 0.
    if (!(statm >> pages_total >> pages_resident)) return 0;
    return pages_resident * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace playtest
