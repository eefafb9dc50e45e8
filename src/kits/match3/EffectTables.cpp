/*
 * Turns hand-written tables of frames and values into key lists for three animations: the vampire
 * burst, the gold sparkles and the punishing path. Small helpers convert rows to keys, changing
 * frames to seconds and degrees to radians. The vampire rows are copied almost directly and moved
 * to the cell, while the sparkles and the path are sampled from sparse points through
 * MonotoneCubic. The tables are constant and shared, and the builders return fresh vectors that
 * the caller owns.
 */
#include "kits/match3/EffectTables.h"

#include <cmath>
#include <numbers>

#include "toolbox/Assertions.h"

namespace kits::match3 {

namespace {

// The frame comes last: {3, -13.25, 0} is the point (3, -13.25) at frame 0. Scale rows use the
// same type for their two factors.
struct PointAt {
    double x, y, frame;
};
// The value comes first, so {0, 40} means value 0 at frame 40, not the reverse.
struct ValueAt {
    double value, frame;
};

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Frames are doubles, so the division keeps its fraction whatever the type of kEffectFps.
double Seconds(double frame) {
    return frame / kEffectFps;
}

// Like the other Add helpers, it appends keys that set one property besides the time, so position,
// alpha, scale and angle can each have their own frames. The joined list is therefore grouped by
// property and not sorted by time.
void AddPositions(std::vector<zun::ChangerKey>& keys, const std::vector<PointAt>& rows, zun::Vector offset) {
    for (const PointAt& row : rows)
        keys.push_back({.time = Seconds(row.frame), .position = zun::Vector{row.x, row.y} + offset});
}
void AddAlphas(std::vector<zun::ChangerKey>& keys, const std::vector<ValueAt>& rows) {
    for (const ValueAt& row : rows) keys.push_back({.time = Seconds(row.frame), .alpha = row.value});
}
void AddUniformScales(std::vector<zun::ChangerKey>& keys, const std::vector<ValueAt>& rows) {
    for (const ValueAt& row : rows)
        keys.push_back({.time = Seconds(row.frame), .scale = zun::Vector{row.value, row.value}});
}
// Takes separate factors because the gold rows use a negative x with a positive y, such as {-0.5,
// 0.5}, which mirrors the sprite left to right.
void AddScales(std::vector<zun::ChangerKey>& keys, const std::vector<PointAt>& rows) {
    for (const PointAt& row : rows) keys.push_back({.time = Seconds(row.frame), .scale = zun::Vector{row.x, row.y}});
}
void AddRotations(std::vector<zun::ChangerKey>& keys, const std::vector<ValueAt>& rows) {
    for (const ValueAt& row : rows) keys.push_back({.time = Seconds(row.frame), .angle = Radians(row.value)});
}

// An empty position list, as in the ring's row, yields no position keys, and whoever creates the
// sprite has to place it. Positions are offsets from the cell, rotations are in degrees.
struct VampireRow {
    const char* sprite;
    std::vector<PointAt> position;
    std::vector<ValueAt> alpha, scale, rotation;
};

// The ring swells and fades on the cell, eight fog wisps drift outwards and turn, five bats fly off.
const std::vector<VampireRow>& VampireRows() {
    // Built on the first call and then shared by reference, so the table is not rebuilt for each
    // vampire orb.
    static const std::vector<VampireRow> rows = {
        {"MagicVampireFogRing", {}, {{0, 0}, {1, 6}, {0, 40}, {0, 41}}, {{0.25, 0}, {2.5, 40}}, {{0, 0}, {15, 40}}},
        {"MagicVampireFog",
         {{1, -0.75, 0}, {41, 1.25, 40}},
         {{0, 0}, {1, 26}, {0, 40}, {0, 41}},
         {{0.25, 0}, {0.8, 14}, {0.6, 40}},
         {{90, 0}, {180, 40}}},
        {"MagicVampireFog",
         {{3, -13.25, 0}, {22, -40.25, 40}},
         {{0, 0}, {1, 26}, {0, 40}, {0, 41}},
         {{0.25, 0}, {0.8, 14}, {0.6, 40}},
         {{0, 0}, {-90, 40}}},
        {"MagicVampireFog",
         {{-16, -16.25, 0}, {-46.5, -37.25, 40}},
         {{0, 0}, {1, 21}, {0, 40}, {0, 41}},
         {{0.25, 0}, {0.8, 14}, {0.6, 40}},
         {{45, 0}, {160, 40}}},
        {"MagicVampireFog",
         {{2, 2.75, 0}, {-22.5, 36.75, 40}},
         {{0, 0}, {1, 17}, {0, 40}, {0, 41}},
         {{0.25, 0}, {1, 14}, {1.8, 40}},
         {{-120, 0}, {-60, 40}}},
        {"MagicVampireFog",
         {{0.5, 0.75, 0}, {-15.5, 24.75, 40}},
         {{0, 0}, {1, 17}, {0, 40}, {0, 41}},
         {{0.25, 0}, {1, 14}, {1.8, 40}},
         {{-120, 0}, {-180, 40}}},
        {"MagicVampireFog",
         {{1, -3.75, 0}, {-33.5, -33.25, 40}},
         {{0, 0}, {1, 17}, {0, 40}, {0, 41}},
         {{0.25, 0}, {1, 14}, {1.8, 40}},
         {{-120, 0}, {-180, 40}}},
        {"MagicVampireFog",
         {{1, -3.75, 0}, {70, -14.75, 40}},
         {{0, 0}, {1, 9}, {0, 40}, {0, 41}},
         {{0.25, 0}, {1, 10}, {1.8, 40}},
         {{-90, 0}, {60, 40}}},
        {"MagicVampireFog",
         {{-3.5, 2.75, 0}, {66.5, 9.25, 40}},
         {{0, 0}, {1, 17}, {0, 40}, {0, 41}},
         {{0.25, 0}, {1, 9}, {1.5, 40}},
         {{90, 0}, {180, 40}}},
        {"MagicVampireBat",
         {{1.25, 0.75, 0}, {1.25, 0.75, 5}, {32.5, -20.75, 15}, {68, -61.75, 22}},
         {{0, 0}, {0, 5}, {0, 7}, {1, 10}, {1, 18}, {0, 22}, {0, 23}},
         {{0.5, 0}, {0.5, 5}, {3, 22}},
         {{2.37, 0}, {2.37, 5}, {25.14, 22}}},
        {"MagicVampireBat",
         {{-2.75, 0.75, 0}, {-2.75, 0.75, 2}, {-33.5, -24.75, 12}, {-90, -100.25, 19}},
         {{0, 0}, {0, 2}, {0, 4}, {1, 7}, {1, 15}, {0, 19}, {0, 20}},
         {{0.5, 0}, {0.5, 2}, {4, 19}},
         {{-24.78, 0}, {-24.78, 2}, {-11.49, 19}}},
        {"MagicVampireBat",
         {{1.25, 6, 0}, {-5.5, -50.25, 10}, {24.5, -119.25, 17}},
         {{0, 0}, {0, 2}, {1, 5}, {1, 13}, {0, 17}, {0, 18}},
         {{0.5, 0}, {2, 17}},
         {{0, 0}, {13.29, 17}}},
        {"MagicVampireBat",
         {{1.25, 6, 0}, {17, -1.75, 3}, {100, -33.75, 10}, {365, -132.25, 31}, {635, -229.25, 41}},
         {{0, 0}, {0, 2}, {1, 5}, {1, 43}, {0, 50}},
         {{0.5, 0}, {1, 15}, {1.5, 49}},
         {{0, 0}, {13.29, 17}, {-5.47, 36}, {2.44, 49}}},
        {"MagicVampireBat",
         {{-7, 9.25, 0},
          {-18, 3.25, 3},
          {-54, -31.75, 10},
          {-154.5, -99.25, 20},
          {-289, -238.25, 31},
          {-481, -335.25, 41}},
         {{0, 0}, {0, 2}, {1, 5}, {1, 43}, {0, 50}},
         {{0.5, 0}, {1, 15}, {1.5, 49}},
         {{0, 0}, {-15.52, 12}, {-19.30, 31}, {-27.09, 49}}},
    };
    return rows;
}

// key_frames lists the frames at which the curve through the corners is sampled. It has to contain
// the frame of each corner, or the sampled path would cut that corner off.
struct GoldRow {
    std::vector<double> key_frames;
    std::vector<PointAt> corners;  // the cell's origin first, the highest point, the turns, the end
    std::vector<PointAt> scale;
    std::vector<ValueAt> rotation;
};

// `count` keys: 0, then every `step` frames from `first`, and the last frame 89.
std::vector<double> KeyFrames(double first, double step, int count) {
    std::vector<double> frames = {0};
    // The first and last keys are added separately, hence count - 2. KeyFrames(3, 3, 31) gives 0,
    // then 29 keys from 3 to 87, then 89; KeyFrames(4, 3, 30) gives 0, 28 keys from 4 to 85, then
    // 89. The stepped keys must stay below 89 to keep the order.
    for (int key = 0; key < count - 2; ++key) frames.push_back(first + key * step);
    frames.push_back(89);
    return frames;
}

// The third sparkle's keys fall 3 to 5 frames apart and on each of its corners.
std::vector<double> ThirdSparkleFrames() {
    // Repeats the corner frames of the third row in GoldRows, so a change to one has to be made in
    // the other.
    const std::vector<double> corners = {0, 10, 15, 31, 43, 55, 67, 79, 89};
    // One entry for each gap between neighbouring corners: nine corners, eight entries.
    const std::vector<int> pieces = {3, 1, 5, 4, 4, 4, 3, 3};
    std::vector<double> frames = {0};
    for (std::size_t n = 0; n + 1 < corners.size(); ++n) {
        const double span = corners[n + 1] - corners[n];
        // Starting at piece 1 avoids repeating the corner that ended the previous gap, and the
        // last piece lands exactly on the next corner. From 15 to 31 in five pieces the steps 3.2,
        // 6.4, 9.6, 12.8 and 16 round to frames 18, 21, 25, 28 and 31.
        for (int piece = 1; piece <= pieces[n]; ++piece)
            frames.push_back(corners[n] + std::round(span * piece / pieces[n]));
    }
    return frames;
}

const std::vector<GoldRow>& GoldRows() {
    // Angles run on past a full turn, as in -142.1 to -723.8, so that the sparkle keeps spinning
    // one way between keys. Wrapping them into one turn would make it spin back.
    static const std::vector<GoldRow> rows = {
        {KeyFrames(3, 3, 31),
         {{0, 0, 0}, {25.5, -52, 12}, {34.5, -42, 18}, {-16, -32, 33}, {30.5, -16, 48}, {-34.5, 2, 66}, {44, 24.5, 89}},
         {{-0.5, 0.5, 0}, {-0.8, 0.8, 12}, {-1, 1, 89}},
         {{0, 0},
          {-182.6, 7},
          {-162.9, 10},
          {-46.5, 13},
          {-22.2, 16},
          {45.7, 34},
          {-20.3, 48},
          {13.2, 66},
          {-17.5, 89}}},
        {KeyFrames(3, 3, 31),
         {{0, 0, 0}, {-7.5, -0.5, 3}, {-22, 15, 9}, {10.5, 20, 18}, {31, 58, 51}, {-34, 81.5, 69}, {51.5, 104.5, 89}},
         {{-0.5, 0.5, 0}, {-1, 1, 12}, {-1.2, 1.2, 47}, {-1, 1, 89}},
         {{-142.1, 0},
          {-269.8, 6},
          {-344.2, 10},
          {-420.2, 18},
          {-500.6, 33},
          {-605.7, 51},
          {-660.1, 69},
          {-723.8, 89}}},
        {ThirdSparkleFrames(),
         {{0, 0, 0},
          {-16, -31.5, 10},
          {-24, -20, 15},
          {21, -4.5, 31},
          {-22.5, 5.5, 43},
          {22.5, 22, 55},
          {-22, 33.5, 67},
          {22.5, 48.5, 79},
          {-14, 62.5, 89}},
         {{-0.5, 0.5, 0}, {-1, 1, 12}, {-1, 1, 89}},
         {{-142.1, 0},
          {-26.1, 5},
          {-88.9, 8},
          {-155.8, 11},
          {-251.5, 14},
          {-295.8, 17},
          {-346.3, 23},
          {-419.9, 31},
          {-324.9, 44},
          {-338.9, 49},
          {-420.4, 55},
          {-329.4, 67},
          {-410.0, 79},
          {-369.3, 89}}},
        {KeyFrames(4, 3, 30),
         {{0, 0, 0},
          {40.5, -33.25, 10},
          {84, 14.25, 22},
          {29.75, 18.75, 34},
          {81.75, 36.5, 46},
          {20.5, 45.75, 58},
          {79.5, 68.5, 70},
          {16.75, 81.75, 85},
          {24, 92.25, 89}},
         {{-0.5, 0.5, 0}, {-1, 1, 12}, {-1, 1, 89}},
         {{0, 0},
          {24.4, 4},
          {84.6, 7},
          {169.0, 10},
          {238.5, 13},
          {312.0, 16},
          {313.2, 19},
          {343.2, 22},
          {406.0, 31},
          {373.0, 46},
          {354.0, 59},
          {353.6, 71},
          {404.0, 85},
          {404.0, 89}}},
        {KeyFrames(4, 3, 30),
         {{0, 0, 0},
          {-50.5, -28.75, 10},
          {-76, 0.75, 16},
          {-33.5, 13.75, 22},
          {-85, 21.75, 31},
          {-26.5, 38.75, 43},
          {-93.5, 52.25, 58},
          {-31.5, 75.25, 73},
          {-90, 91.75, 89}},
         {{0.5, 0.5, 0}, {1, 1, 12}, {1, 1, 89}},
         {{0, 0},
          {-40.4, 3},
          {-119.6, 6},
          {-235.1, 9},
          {2.3, 11},
          {41.5, 16},
          {-24.7, 22},
          {33.3, 31},
          {-31.3, 43},
          {38.8, 58},
          {-24.4, 73},
          {35.0, 89}}},
    };
    return rows;
}

// The circling part of the punishing path: the rows that the hand is known by, and the angle (degrees, clockwise on
// the screen) and radius the rows between them follow.
struct Circling {
    // The angle also grows past 360, from -60 to 1100, a little over three turns, so that
    // interpolation never jumps back. Rows must increase, as they are the x values of the curve.
    double row, angle, radius;
};
const std::vector<Circling> kCircling = {
    {5, -60, 90},          {7, -2.25576, 144.39},  {9, 62, 159},  {14, 176.8316, 154.20},
    {30, 727.6398, 71.13}, {36, 1063.9544, 37.92}, {37, 1100, 0},
};

// The row is used directly as an index into the path's offsets, so it has to stay within 0 to 37.
struct QuotedRow {
    int row;
    double x, y;
};
// Rows 1 to 4 jitter near the start; the others are the circle's known points.
const std::vector<QuotedRow> kQuotedPunishingRows = {
    {1, 5, -2.5},
    {2, -9, 6},
    {3, 12, 4.5},
    {4, -6, -11},
    {7, 144.282363184545, -5.69278837158794},
    {14, -153.965030570105, 8.52281256402239},
    {30, 70.4972499791018, 9.45644693805878},
    {36, 36.4400478975035, -10.4815186456994},
};

}  // namespace

// Evaluates a smooth curve that passes through each point and never overshoots between two of
// them, so the corners in the tables remain the real extremes of the motion. The xs must be
// strictly increasing. Outside their range the first or last value is held.
double MonotoneCubic(const std::vector<double>& xs, const std::vector<double>& ys, double x) {
    toolbox::Verify(xs.size() == ys.size() && !xs.empty(), "a curve needs as many values as points");
    const std::size_t n = xs.size();
    if (n == 1 || x <= xs.front()) return ys.front();
    if (x >= xs.back()) return ys.back();
    std::vector<double> slopes(n - 1);
    // Two equal xs would divide by zero here.
    for (std::size_t k = 0; k + 1 < n; ++k) slopes[k] = (ys[k + 1] - ys[k]) / (xs[k + 1] - xs[k]);
    // Tangents: zero at extremes and on flat pieces, else the weighted harmonic mean of the neighbouring slopes.
    std::vector<double> tangents(n);
    tangents.front() = slopes.front();
    tangents.back() = slopes.back();
    for (std::size_t k = 1; k + 1 < n; ++k) {
        // A change of direction or a flat piece gets a level tangent, which also keeps zero slopes
        // out of the division below. The first sparkle's y goes 0, -52, -42, so the curve is level
        // at -52 and does not rise beyond it.
        if (slopes[k - 1] * slopes[k] <= 0) {
            tangents[k] = 0;
            continue;
        }
        const double h0 = xs[k] - xs[k - 1];
        const double h1 = xs[k + 1] - xs[k];
        const double w0 = 2 * h1 + h0;
        const double w1 = h1 + 2 * h0;
        // The harmonic mean leans towards the gentler slope, which prevents overshoot. With equal
        // spacing of 1 both weights are 3, and slopes 1 and 3 give 6 / (3 + 1) = 1.5 instead of
        // the plain mean 2.
        tangents[k] = (w0 + w1) / (w0 / slopes[k - 1] + w1 / slopes[k]);
    }
    // The search needs no bound check, because an x at or past the last point has already
    // returned.
    std::size_t k = 0;
    while (x > xs[k + 1]) ++k;
    const double h = xs[k + 1] - xs[k];
    const double t = (x - xs[k]) / h;
    const double t2 = t * t;
    const double t3 = t2 * t;
    // Cubic Hermite form: t = 0 gives ys[k] and t = 1 gives ys[k + 1]. The tangents are slopes per
    // unit of x, so they are multiplied by h to fit t, which spans the whole piece.
    return (2 * t3 - 3 * t2 + 1) * ys[k] + (t3 - 2 * t2 + t) * h * tangents[k] + (-2 * t3 + 3 * t2) * ys[k + 1] +
           (t3 - t2) * h * tangents[k + 1];
}

// Returns one sprite for each row, in table order. The position keys are absolute, so they must
// not be shifted by the cell's position again.
std::vector<EffectSprite> VampireEffect(zun::Vector cell_position) {
    std::vector<EffectSprite> sprites;
    for (const VampireRow& row : VampireRows()) {
        EffectSprite sprite{.sprite = row.sprite, .keys = {}};
        AddPositions(sprite.keys, row.position, cell_position);
        AddAlphas(sprite.keys, row.alpha);
        AddUniformScales(sprite.keys, row.scale);
        AddRotations(sprite.keys, row.rotation);
        sprites.push_back(std::move(sprite));
    }
    return sprites;
}

// Unlike VampireEffect it takes no position: each path starts at (0, 0), and the caller has to add
// the place where the sparkles belong.
std::vector<EffectSprite> GoldSparkles() {
    // Shared by all the sparkles: fade in by frame 5, stay opaque until 81, fade out by 89.
    static const std::vector<ValueAt> kAlpha = {{0, 0}, {1, 5}, {1, 81}, {0, 89}};
    std::vector<EffectSprite> sprites;
    for (const GoldRow& row : GoldRows()) {
        std::vector<double> frames, xs, ys;
        for (const PointAt& corner : row.corners) {
            frames.push_back(corner.frame);
            xs.push_back(corner.x);
            ys.push_back(corner.y);
        }
        EffectSprite sprite{.sprite = "OrbGoldMatch", .keys = {}};
        // x and y are interpolated separately over the frame number. At a corner's frame the curve
        // returns the corner itself, so the first sparkle is exactly at (25.5, -52) at frame 12.
        for (double frame : row.key_frames)
            sprite.keys.push_back(
                {.time = Seconds(frame),
                 .position = zun::Vector{MonotoneCubic(frames, xs, frame), MonotoneCubic(frames, ys, frame)}});
        AddScales(sprite.keys, row.scale);
        AddRotations(sprite.keys, row.rotation);
        AddAlphas(sprite.keys, kAlpha);
        sprites.push_back(std::move(sprite));
    }
    return sprites;
}

// Offsets from the starting point, one key for each of 38 rows. Rows 0 and 37 are written by
// neither loop and keep the default vector.
std::vector<zun::ChangerKey> PunishingPath() {
    constexpr int kRows = 38;
    std::vector<double> rows, angles, radii;
    for (const Circling& corner : kCircling) {
        rows.push_back(corner.row);
        angles.push_back(corner.angle);
        radii.push_back(corner.radius);
    }
    std::vector<zun::Vector> offsets(kRows);
    // Stops before row 37, whose entry in kCircling with radius 0 only gives the curve an end to
    // shrink towards.
    for (int row = 5; row < kRows - 1; ++row) {
        const double angle = Radians(MonotoneCubic(rows, angles, row));
        const double radius = MonotoneCubic(rows, radii, row);
        offsets[row] = zun::Vector{radius * std::cos(angle), radius * std::sin(angle)};
    }
    // Has to come after the loop, because rows 7, 14, 30 and 36 replace computed points with the
    // exact ones. The two nearly agree: angle -2.25576 and radius 144.39 give about (144.28,
    // -5.68) for row 7.
    for (const QuotedRow& quoted : kQuotedPunishingRows) offsets[quoted.row] = zun::Vector{quoted.x, quoted.y};
    std::vector<zun::ChangerKey> keys;
    // The path runs at its own rate of 15 rows a second, not through Seconds, and ends at 37 / 15,
    // about 2.47 seconds. The divisor must stay a floating-point number, or the times would be cut
    // to whole seconds.
    for (int row = 0; row < kRows; ++row) keys.push_back({.time = row / 15.0, .position = offsets[row]});
    return keys;
}

}  // namespace kits::match3
