/*
 * Expands a few corners, knots or Bézier pieces into one row for each requested frame. Each
 * sampler loops over the caller's frames, finds the stretch of the shape around the frame by a
 * search that relies on rising frames, and gives the end value outside the shape's span. The
 * linear samplers and both Hold overloads meet in SampleCorners; the monotone one first derives a
 * slope per knot with GetSlopes and then evaluates a cubic piece. Nothing is kept between calls,
 * so rows come out in the order of the frames passed in.
 */
#include "kits/preview/KeyRows.h"

#include <algorithm>
#include <cmath>

#include "zun/core/Debug.h"

namespace kits {

namespace {

template <class Value>
std::vector<KeyRow<Value>> SampleCorners(const std::vector<Corner<Value>>& corners, const std::vector<int>& frames) {
    zun::Assert(!corners.empty(), "a channel without corners");
    if (corners.empty()) return {};
    std::vector<KeyRow<Value>> rows;
    rows.reserve(frames.size());
    for (int frame : frames) {
        // Finds the first corner strictly after the frame, so a frame that falls on a corner
        // starts the stretch to its right. Of two corners on one frame the later wins, and their
        // zero width is never divided by.
        auto next = std::upper_bound(corners.begin(), corners.end(), static_cast<double>(frame),
                                     [](double f, const Corner<Value>& corner) { return f < corner.frame; });
        Value value;
        if (next == corners.begin()) {
            value = corners.front().value;
        } else if (next == corners.end()) {
            value = corners.back().value;
        } else {
            // Between {76, 0.8} and {116, 0.6}, frame 96 has the fraction 20 / 40 = 0.5 and the
            // value 0.7.
            const Corner<Value>& previous = *(next - 1);
            // A true division: the frames between corners need not be whole.
            double fraction = (frame - previous.frame) / (next->frame - previous.frame);
            value = previous.value + (next->value - previous.value) * fraction;
        }
        rows.push_back({frame, value});
    }
    return rows;
}

double Sign(double value) {
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

// Slopes of a monotone cubic (Fritsch and Carlson's weighted harmonic mean inside, a one-sided estimate at the ends),
// with the knots' own slopes where they give one.
std::vector<double> GetSlopes(const std::vector<Knot>& knots) {
    // Needs at least two knots, in strictly rising frames: each secant divides by the distance
    // between neighbours.
    const std::size_t n = knots.size();
    std::vector<double> widths(n - 1), secants(n - 1), slopes(n, 0.0);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        widths[i] = knots[i + 1].frame - knots[i].frame;
        secants[i] = (knots[i + 1].value - knots[i].value) / widths[i];
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
        double before = secants[i - 1], after = secants[i];
        // A flat stretch on either side ends here too, so the divisions below never meet a zero
        // secant.
        if (Sign(before) * Sign(after) <= 0) continue;  // a turn: level
        double w1 = 2 * widths[i] + widths[i - 1], w2 = widths[i] + 2 * widths[i - 1];
        // The gentler side weighs more: with widths of 1 and secants 1 and 3 the slope is 6 / (3 /
        // 1 + 3 / 3) = 1.5, not the average 2.
        slopes[i] = (w1 + w2) / (w1 / before + w2 / after);
    }
    // Takes the outermost interval first (h0, d0), then its inner neighbour. The estimate drops to
    // level when it runs against the outer secant, and is capped when the channel turns: widths of
    // 1 with secants 1 and -5 give 4, cut to 3.
    auto end_slope = [&](double h0, double h1, double d0, double d1) {
        double slope = ((2 * h0 + h1) * d0 - h0 * d1) / (h0 + h1);
        if (Sign(slope) != Sign(d0)) return 0.0;
        if (Sign(d0) != Sign(d1) && std::abs(slope) > 3 * std::abs(d0)) return 3 * d0;
        return slope;
    };
    // A single interval has no inner neighbour for end_slope to read, so two knots without slopes
    // give a straight line.
    if (n == 2) {
        slopes[0] = slopes[1] = secants[0];
    } else {
        slopes[0] = end_slope(widths[0], widths[1], secants[0], secants[1]);
        slopes[n - 1] = end_slope(widths[n - 2], widths[n - 3], secants[n - 2], secants[n - 3]);
    }
    // Written last, so a given slope replaces the estimate and skips its limits. The neighbours'
    // estimates do not change, since they come from the secants alone.
    for (std::size_t i = 0; i < n; ++i)
        if (knots[i].slope) slopes[i] = *knots[i].slope;
    return slopes;
}

}  // namespace

std::vector<int> GetFrames(int first, int last) {
    std::vector<int> frames;
    for (int frame = first; frame <= last; ++frame) frames.push_back(frame);
    return frames;
}

std::vector<int> GetIntroFrames(int last) {
    // With last = 21 the result is 0, 19, 20, 21; with last below 19 only the 0 remains.
    std::vector<int> frames = GetFrames(kIntroFirstMovingFrame, last);
    frames.insert(frames.begin(), 0);
    return frames;
}

NumberRows SampleLines(const std::vector<Corner<double>>& corners, const std::vector<int>& frames) {
    return SampleCorners(corners, frames);
}

PositionRows SampleLines(const std::vector<Corner<zun::Vector>>& corners, const std::vector<int>& frames) {
    return SampleCorners(corners, frames);
}

NumberRows SampleMonotone(const std::vector<Knot>& knots, const std::vector<int>& frames) {
    zun::Assert(knots.size() >= 2, "a smooth channel needs two knots");
    // Leaves before GetSlopes, whose unsigned n - 1 would wrap around for an empty list.
    if (knots.size() < 2) return {};
    std::vector<double> slopes = GetSlopes(knots);
    NumberRows rows;
    rows.reserve(frames.size());
    for (int frame : frames) {
        auto next = std::upper_bound(knots.begin(), knots.end(), static_cast<double>(frame),
                                     [](double f, const Knot& knot) { return f < knot.frame; });
        // A frame on the last knot ends here as well, so below there is always a knot on both
        // sides.
        if (next == knots.begin() || next == knots.end()) {
            rows.push_back({frame, next == knots.begin() ? knots.front().value : knots.back().value});
            continue;
        }
        auto i = static_cast<std::size_t>(next - knots.begin()) - 1;
        const Knot& a = knots[i];
        const Knot& b = knots[i + 1];
        double h = b.frame - a.frame;
        double t = (frame - a.frame) / h;
        double t2 = t * t, t3 = t2 * t;
        // The slopes are per frame while t runs from 0 to 1 across the interval, hence the factor
        // h on both slope terms.
        double value = (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * h * slopes[i] +
                       (-2 * t3 + 3 * t2) * b.value + (t3 - t2) * h * slopes[i + 1];
        rows.push_back({frame, value});
    }
    return rows;
}

NumberRows SampleBezier(const std::vector<BezierPiece>& pieces, const std::vector<int>& frames) {
    zun::Assert(!pieces.empty(), "a curve without pieces");
    if (pieces.empty()) return {};
    NumberRows rows;
    rows.reserve(frames.size());
    for (int frame : frames) {
        // A frame on a joint belongs to the piece that ends there; one past the last piece falls
        // back to that piece and takes its end value below.
        auto piece = std::find_if(pieces.begin(), pieces.end(), [&](const BezierPiece& p) { return frame <= p.p3.x; });
        if (piece == pieces.end()) piece = pieces.end() - 1;
        const BezierPiece& p = *piece;
        auto at = [&](double t, double a, double b, double c, double d) {
            double u = 1 - t;
            return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
        };
        // The ends return the control points' own values, and what passes both checks lies
        // strictly inside the piece, as the halving needs.
        if (frame <= p.p0.x) {
            rows.push_back({frame, p.p0.y});
            continue;
        }
        if (frame >= p.p3.x) {
            rows.push_back({frame, p.p3.y});
            continue;
        }
        // The frame coordinate rises with the parameter: halve the interval until it no longer shrinks.
        double low = 0, high = 1;
        // Throughout, the curve at low lies before the frame and at high on or past it.
        for (int step = 0; step < 80; ++step) {
            double middle = (low + high) / 2;
            (at(middle, p.p0.x, p.p1.x, p.p2.x, p.p3.x) < frame ? low : high) = middle;
        }
        double t = (low + high) / 2;
        rows.push_back({frame, at(t, p.p0.y, p.p1.y, p.p2.y, p.p3.y)});
    }
    return rows;
}

NumberRows Hold(double value, const std::vector<int>& frames) {
    // One corner is enough: frames before it and from it on both take its value.
    return SampleLines(std::vector<Corner<double>>{{0, value}}, frames);
}

PositionRows Hold(zun::Vector value, const std::vector<int>& frames) {
    return SampleLines(std::vector<Corner<zun::Vector>>{{0, value}}, frames);
}

}  // namespace kits
