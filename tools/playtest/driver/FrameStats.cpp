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
    return zun::FormatNumber(std::round(value * unit) / unit);
}

}  // namespace

void FrameStats::AddFrame(double update_ms) {
    update_ms_.push_back(update_ms);
}

void FrameStats::AddDrawing(double draw_ms, int draw_calls) {
    draw_ms_ += draw_ms;
    draw_calls_ += draw_calls;
    ++drawings_;
}

std::string FrameStats::TakeLine() {
    double mean = 0;
    double p99 = 0;
    if (!update_ms_.empty()) {
        for (double ms : update_ms_) mean += ms;
        mean /= static_cast<double>(update_ms_.size());
        std::vector<double> sorted = update_ms_;
        std::sort(sorted.begin(), sorted.end());
        // The nearest rank: the smallest value that at least 99 in 100 frames do not pass.
        auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
        p99 = sorted[std::max<std::size_t>(rank, 1) - 1];
    }
    double draw_mean = drawings_ ? draw_ms_ / drawings_ : 0;
    double calls_mean = drawings_ ? static_cast<double>(draw_calls_) / drawings_ : 0;
    std::string line =
        fmt::format("frames={} update_ms_mean={} update_ms_p99={} draw_ms_mean={} draw_calls={} objects={} rss_mb={}",
                    update_ms_.size(), Figure(mean), Figure(p99), Figure(draw_mean), Figure(calls_mean, 10), objects_,
                    Figure(ResidentMegabytes(), 10));
    std::size_t objects = objects_;
    *this = FrameStats{};
    objects_ = objects;
    return line;
}

double FrameStats::ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    double pages_total = 0;
    double pages_resident = 0;
    if (!(statm >> pages_total >> pages_resident)) return 0;
    return pages_resident * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace playtest
