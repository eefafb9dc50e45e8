// Key rows of the level preview's animations, and the shapes they are drawn from. A row holds one channel's value for a
// whole frame of 1/30 s. The animations keep only a few corners per channel; these pure functions expand them to a
// row on every frame of a channel's span, so that values between corners come from the shape and never from a table.
#pragma once

#include <optional>
#include <vector>

#include "zun/math/Vector.h"

namespace kits {

// The preview's animations are drawn on a grid of 30 frames a second.
inline constexpr double kPreviewFramesPerSecond = 30;
inline double GetFrameTime(int frame) {
    return frame / kPreviewFramesPerSecond;
}

template <class Value>
struct KeyRow {
    int frame = 0;
    Value value{};
};
using PositionRows = std::vector<KeyRow<zun::Vector>>;
using NumberRows = std::vector<KeyRow<double>>;

// Every row of one target's changer, channel by channel; an empty channel is not driven.
struct KeyTrack {
    PositionRows position;
    NumberRows scale;     // uniform: x equals y
    NumberRows rotation;  // radians
    NumberRows alpha;
};

// A point where a piecewise-linear channel changes slope. Its frame may fall between two whole frames, and then no
// row holds its value.
template <class Value>
struct Corner {
    double frame = 0;
    Value value{};
};

// A knot of a smooth channel. Without a slope (value per frame) the monotone estimate is taken, which is level
// wherever the channel turns.
struct Knot {
    double frame = 0;
    double value = 0;
    std::optional<double> slope;
};

// One cubic Bézier piece in the plane of (frame, value), from p0 to p3 with handles p1 and p2; its frames rise.
struct BezierPiece {
    zun::Vector p0, p1, p2, p3;
};

// The frames first to last; and an intro channel's frames: 0, then 19 to last (frames 1 to 18 carry no row).
std::vector<int> GetFrames(int first, int last);
std::vector<int> GetIntroFrames(int last);
inline constexpr int kIntroFirstMovingFrame = 19;

// Straight lines between the corners at each of the frames; before the first and after the last corner the end
// values hold. Corners come in rising frame order.
NumberRows SampleLines(const std::vector<Corner<double>>& corners, const std::vector<int>& frames);
PositionRows SampleLines(const std::vector<Corner<zun::Vector>>& corners, const std::vector<int>& frames);
// A monotone cubic through the knots: between two knots the value never leaves their range.
NumberRows SampleMonotone(const std::vector<Knot>& knots, const std::vector<int>& frames);
// The pieces' value at each frame, the curve parameter solved from the frame coordinate.
NumberRows SampleBezier(const std::vector<BezierPiece>& pieces, const std::vector<int>& frames);
// The same value on every frame.
NumberRows Hold(double value, const std::vector<int>& frames);
PositionRows Hold(zun::Vector value, const std::vector<int>& frames);

// The corners moved along the frames: frame f goes to origin + f * stretch.
template <class Value>
std::vector<Corner<Value>> Place(const std::vector<Corner<Value>>& corners, double origin, double stretch = 1) {
    std::vector<Corner<Value>> placed = corners;
    for (Corner<Value>& corner : placed) corner.frame = origin + corner.frame * stretch;
    return placed;
}
template <class Value>
std::vector<Corner<Value>> Join(std::vector<Corner<Value>> first, const std::vector<Corner<Value>>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace kits
