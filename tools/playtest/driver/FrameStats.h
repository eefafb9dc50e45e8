// What the test driver's `stats` command prints: figures over the frames since the last time it was asked.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace playtest {

class FrameStats {
public:
    // A played frame: its update, and its whole time on the wall clock (update, drawing and the GL driver's finishing
    // of it with --draw), played at the scenario line `where`.
    void AddFrame(double update_ms, double frame_ms, const std::string& where);
    // A drawing: every frame's with --draw, and a shot's.
    void AddDrawing(double draw_ms, int draw_calls);
    void SetObjects(std::size_t objects) { objects_ = objects; }

    // "frames= update_ms_mean= update_ms_p99= draw_ms_mean= draw_calls= objects= rss_mb= frame_ms_mean=
    // frame_ms_p99= frame_ms_max= longest_at=FILE:LINE", then starts afresh. Draw figures are means over the drawings
    // (0 when nothing was drawn); objects is the count after the last frame.
    std::string TakeLine();

    // The process's resident memory in MiB, from /proc.
    static double ResidentMegabytes();

private:
    struct Spread {
        double mean = 0, p99 = 0, max = 0;
        static Spread Of(const std::vector<double>& values);
    };

    std::vector<double> update_ms_;
    std::vector<double> frame_ms_;
    double longest_ms_ = 0;
    std::string longest_at_;
    double draw_ms_ = 0;
    long draw_calls_ = 0;
    int drawings_ = 0;
    std::size_t objects_ = 0;
};

}  // namespace playtest
