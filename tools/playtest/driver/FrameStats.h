// What the test driver's `stats` command prints: figures over the frames since the last time it was asked.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace playtest {

class FrameStats {
public:
    void AddFrame(double update_ms);
    // A drawing: every frame's with --draw, and a shot's.
    void AddDrawing(double draw_ms, int draw_calls);
    void SetObjects(std::size_t objects) { objects_ = objects; }

    // "frames= update_ms_mean= update_ms_p99= draw_ms_mean= draw_calls= objects= rss_mb=", then starts afresh.
    // Draw figures are means over the drawings (0 when nothing was drawn); objects is the count after the last frame.
    std::string TakeLine();

    // The process's resident memory in MiB, from /proc.
    static double ResidentMegabytes();

private:
    std::vector<double> update_ms_;
    double draw_ms_ = 0;
    long draw_calls_ = 0;
    int drawings_ = 0;
    std::size_t objects_ = 0;
};

}  // namespace playtest
