// The preview's key rows against the rows that the animations are known by, within the tolerance each kind of channel
// is held to; their layout frame by frame; and the shape of the eased channels, which only their turning rows fix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "kits/preview/PreviewRows.h"

namespace kits {
namespace {

using T = PreviewTarget;
// Picks which of the two track builders a table row is checked against. Each table below pairs
// this value with a target, so one test loop covers the intro and the idle loop alike.
enum class Phase { Intro, Idle };
// The numeric order matters: Describe casts a value to int to index its array of names, so a
// channel added or moved here needs the same change there.
enum class Channel { Position, Scale, Rotation, Alpha };

// Builds the whole track anew on each call and returns it by value, so a caller that reads many
// frames should keep the result, as the frame loops below do.
KeyTrack Track(Phase phase, T target) {
    return phase == Phase::Intro ? MakeIntroTrack(target) : MakeIdleTrack(target);
}

// Builds the label that failure messages carry, such as "intro Cancel position" for the intro, the
// cancel target and Channel::Position when the target's name is "Cancel". Without it a failing
// table row could not be told from its neighbours, since one EXPECT serves them all.
std::string Describe(Phase phase, T target, Channel channel) {
    // The words stand in the order of the enumerators of Channel, because the cast below uses the
    // enumerator's value as the index.
    const char* channels[] = {"position", "scale", "rotation", "alpha"};
    return std::string(phase == Phase::Intro ? "intro " : "idle ") + std::string(GetPreviewTargetName(target)) + " " +
           channels[static_cast<int>(channel)];
}

// Returns the frame numbers in the order in which the track stores its rows, unsorted. The layout
// test depends on this, for it reads the first and last entry as the ends of the span and compares
// neighbours.
std::vector<int> FramesOf(const KeyTrack& track, Channel channel) {
    std::vector<int> frames;
    // Generic because the row types differ: position rows hold a Vector and the other channels
    // hold a double, while the lambda needs nothing but the frame number that both have.
    auto collect = [&](const auto& rows) {
        for (const auto& row : rows) frames.push_back(row.frame);
    };
    // There is no default branch, which lets compilers that warn about unhandled enumerators point
    // here when Channel grows.
    switch (channel) {
        case Channel::Position:
            collect(track.position);
            break;
        case Channel::Scale:
            collect(track.scale);
            break;
        case Channel::Rotation:
            collect(track.rotation);
            break;
        case Channel::Alpha:
            collect(track.alpha);
            break;
    }
    // A channel without rows gives an empty vector, which the layout test accepts where its table
    // says 0 rows.
    return frames;
}

// Looks a scalar row up by its exact frame and never interpolates: a frame between two rows gives
// nullopt, so a test can tell a missing row from a wrong value. Position must go through PointAt
// instead.
std::optional<double> NumberAt(const KeyTrack& track, Channel channel, int frame) {
    // Anything that is neither Scale nor Rotation ends up at alpha, Position included, so a wrong
    // channel passed here would read alpha rows without complaint.
    const NumberRows& rows = channel == Channel::Scale      ? track.scale
                             : channel == Channel::Rotation ? track.rotation
                                                            : track.alpha;
    // A linear search that stops at the first match. Should a track hold two rows for one frame,
    // the later one would go unseen here; the layout test catches that, as it wants each frame one
    // above the last.
    for (const KeyRow<double>& row : rows)
        if (row.frame == frame) return row.value;
    return std::nullopt;
}

// The counterpart of NumberAt for the position channel, with the same exact match on the frame and
// the same nullopt when there is no row.
std::optional<zun::Vector> PointAt(const KeyTrack& track, int frame) {
    for (const KeyRow<zun::Vector>& row : track.position)
        if (row.frame == frame) return row.value;
    return std::nullopt;
}

// Tolerances: exact channels, the glows' fast intro, and positions that only need to pass near their quoted rows.
constexpr double kExact = 1e-9;
// For the scale and alpha of Glow2, Glow3 and Glow4 in the intro. A quoted 0.21625009918273
// accepts anything from about 0.21615 to 0.21635.
constexpr double kFastGlow = 1e-4;
// Applied to x and y separately, for the help button's path and the drifts of Dust1, Dust3 and
// Sparkles1.
constexpr double kPoint = 0.01;
// The intro positions of Dust2, Dust4 and Sparkles2. The slack lets a point slide along its path
// but not leave it, as the line test further down holds the same points to their line within 1e-9.
constexpr double kTurnedIntro = 0.008;
// The same three puffs in the idle loop, where a quoted point may be missed by more than in the
// intro.
constexpr double kTurnedIdle = 0.02;

// One expected row of one channel. It is an aggregate filled by position, so a scalar row that
// wants its own tolerance has to write y as well: {L, T::Start, S, 1, 0.99867445770269, 0, 1e-10}
// has 0 for the unused y and 1e-10 as the tolerance.
struct Quoted {
    Phase phase;
    T target;
    Channel channel;
    int frame;
    // For the other channels this is the scale, the angle or the alpha itself.
    double value;  // x for a position
    // Compared for positions alone; a scalar row leaves it at 0 without effect.
    double y = 0;
    // The largest accepted difference, ends included. A position uses it once for x and once for
    // y, not for the distance between the points.
    double tolerance = kExact;
};

constexpr auto I = Phase::Intro;
constexpr auto L = Phase::Idle;
constexpr auto P = Channel::Position;
constexpr auto S = Channel::Scale;
constexpr auto R = Channel::Rotation;
constexpr auto A = Channel::Alpha;

// Spot checks rather than whole tracks, with the layout and shape tests covering what lies
// between. Some values are written as the arithmetic behind them: the help button's rotation at
// frame 50 is the mean of its rows at 47 and 53, (0.06756616735929 - 0.08535999939476) / 2, which
// pins a straight run between the two. Its scale does the same at frame 28, where 0.205 is halfway
// from 0.01 to 0.4.
const std::vector<Quoted> kQuotedRows = {
    // Intro buttons: the eased channels pass through their turning rows; help and cancel alpha are straight lines.
    {I, T::Start, P, 0, 864, 497.5},
    {I, T::Start, S, 0, 0},
    {I, T::Start, S, 19, 0.01},
    {I, T::Start, S, 29, 0.96001773142178},
    {I, T::Start, S, 48, 0.99997481957489},
    {I, T::Start, S, 64, 0.96005292217318},
    {I, T::Start, S, 81, 0.99692336696548},
    {I, T::Start, S, 82, 0.99947099632685},
    {I, T::Cancel, P, 19, 184, 471.5},
    {I, T::Cancel, P, 33, 184, 476.531678276191},
    {I, T::Cancel, P, 45, 184, 473.998889489286},
    {I, T::Cancel, P, 59, 184, 475.515360372019},
    {I, T::Cancel, P, 71, 184, 471.999999357119},
    {I, T::Cancel, P, 82, 184, 471.511356657332},
    {I, T::Cancel, P, 83, 184, 471},
    {I, T::Cancel, S, 41, 0.96001470507573},
    {I, T::Cancel, S, 49, 0.99993895567129},
    {I, T::Cancel, S, 64, 0.96000685226938},
    {I, T::Cancel, S, 82, 0.99752675398435},
    {I, T::Cancel, S, 83, 1},
    {I, T::Cancel, A, 0, 0},
    {I, T::Cancel, A, 19, 0},
    {I, T::Cancel, A, 20, 0.09309090909091, 0, 1e-13},
    {I, T::Cancel, A, 29, 0.93090909090909, 0, 1e-13},
    {I, T::Cancel, A, 30, 1},
    {I, T::Auto, P, 33, 775, 393.514027606437},
    {I, T::Auto, P, 45, 775, 390.993616099081},
    {I, T::Auto, P, 58, 775, 392.537473310596},
    {I, T::Auto, P, 71, 775, 388.995680256919},
    {I, T::Auto, P, 81, 775, 388.517205433321},
    {I, T::Auto, P, 82, 775, 388},
    {I, T::Auto, S, 36, 0.96000043461445},
    {I, T::Auto, S, 48, 0.99993700846266},
    {I, T::Auto, S, 64, 0.96005292217318},
    {I, T::Auto, S, 81, 0.99692336696548},
    {I, T::Auto, S, 82, 1},
    {I, T::Help, S, 0, 0},
    {I, T::Help, S, 24, 0.01},
    {I, T::Help, S, 28, 0.205},
    {I, T::Help, S, 32, 0.4},
    {I, T::Help, S, 47, 0.42},
    {I, T::Help, S, 60, 0.42 - 0.02 * 3 / 7},
    {I, T::Help, S, 63, 0.42},
    {I, T::Help, S, 72, 0.4},
    {I, T::Help, S, 82, 0.4},
    {I, T::Help, R, 44, 0},
    {I, T::Help, R, 47, 0.06756616735929},
    {I, T::Help, R, 50, (0.06756616735929 - 0.08535999939476) / 2},
    {I, T::Help, R, 53, -0.08535999939476},
    {I, T::Help, R, 64, 0},
    {I, T::Help, R, 68, -0.0189332911553},
    {I, T::Help, R, 82, 0},
    {I, T::Help, P, 44, 824.5, 226.5, kPoint},
    {I, T::Help, P, 47, 822.5, 223, kPoint},
    {I, T::Help, P, 65, 822.944807056209, 220.778412348365, kPoint},
    {I, T::Help, P, 68, 821.612954317484, 225.736540219154, kPoint},
    {I, T::Help, P, 70, 824.5, 226.5, kPoint},
    {I, T::Help, P, 73, 824.5, 222, kPoint},
    {I, T::Help, P, 77, 824.5, 224, kPoint},
    {I, T::Help, P, 79, 824.7, 225, kPoint},
    {I, T::Help, P, 81, 824.9, 225.991254237525, kPoint},
    {I, T::Help, P, 82, 824, 226, kPoint},
    // Intro glows.
    {I, T::Glow1, P, 0, 863, 494},
    {I, T::Glow1, S, 19, 0.8},
    {I, T::Glow1, S, 20, 0.7953488372093, 0, 1e-13},
    {I, T::Glow1, S, 62, 0.6},
    {I, T::Glow1, S, 63, 0.60952380952381, 0, 1e-13},
    {I, T::Glow1, S, 83, 0.8},
    {I, T::Glow1, R, 83, 0},
    {I, T::Glow1, A, 20, 0.21153846153846, 0, 1e-13},
    {I, T::Glow1, A, 45, 0.5},
    {I, T::Glow1, A, 46, 0.48},
    {I, T::Glow1, A, 83, 0.2},
    {I, T::Glow2, S, 0, 0},
    {I, T::Glow2, S, 19, 0.2},
    {I, T::Glow2, S, 20, 0.21625009918273, 0, kFastGlow},
    {I, T::Glow2, S, 31, 0.39500119019281, 0, kFastGlow},
    {I, T::Glow2, S, 32, 0.38776461113668, 0, kFastGlow},
    {I, T::Glow2, S, 52, 0.79537411727367, 0, kFastGlow},
    {I, T::Glow2, A, 19, 0.6},
    {I, T::Glow2, A, 20, 0.62244137628753, 0, kFastGlow},
    {I, T::Glow2, A, 38, 0.98869788846779, 0, kFastGlow},
    {I, T::Glow2, A, 75, 0.00046020290765, 0, kFastGlow},
    {I, T::Glow3, S, 20, 0.20535508837988, 0, kFastGlow},
    {I, T::Glow3, S, 63, 0.79130047505938, 0, kFastGlow},
    {I, T::Glow3, S, 75, 0.42645486935867, 0, kFastGlow},
    {I, T::Glow3, A, 20, 0.65544125609096, 0, kFastGlow},
    {I, T::Glow3, A, 26, 0.98808879263671, 0, kFastGlow},
    {I, T::Glow3, A, 75, 0.00087280806157, 0, kFastGlow},
    {I, T::Glow4, S, 20, 0.2496063945743, 0, kFastGlow},
    {I, T::Glow4, S, 39, 0.79804733727811, 0, kFastGlow},
    {I, T::Glow4, S, 66, 0.39371836171192, 0, kFastGlow},
    {I, T::Glow4, S, 67, 0.4},
    {I, T::Glow4, S, 75, 0.4},
    {I, T::Glow4, A, 20, 0.54455874390904, 0, kFastGlow},
    {I, T::Glow4, A, 51, 0.97330878969167, 0, kFastGlow},
    {I, T::Glow4, A, 63, 0.01210158513721, 0, kFastGlow},
    {I, T::Glow4, A, 64, 0},
    {I, T::Glow4, A, 75, 0},
    // The closing rows that Glow2, Glow3 and Glow4 share; Glow3 stands for the three here, the layout test for the
    // rest.
    {I, T::Glow3, S, 76, 0.39529203539823, 0, kFastGlow},
    {I, T::Glow2, S, 78, 0.32279646017699, 0, kFastGlow},
    {I, T::Glow4, S, 81, 0.21405309734513, 0, kFastGlow},
    {I, T::Glow3, A, 76, 0.08137520303194, 0, kFastGlow},
    {I, T::Glow2, A, 79, 0.33086085544126, 0, kFastGlow},
    {I, T::Glow4, A, 82, 0.58034650785057, 0, kFastGlow},
    // Intro of the first puffs.
    {I, T::Dust1, P, 0, 718, 92.5, kPoint},
    {I, T::Dust1, P, 20, 718.07748709915, 92.3915180611902, kPoint},
    {I, T::Dust1, P, 51, 720.4995981071, 89.00056265006, kPoint},
    {I, T::Dust1, P, 83, 723, 85.5, kPoint},
    {I, T::Dust1, S, 20, 0.603125},
    {I, T::Dust1, S, 51, 0.7},
    {I, T::Dust1, S, 83, 0.8},
    {I, T::Dust1, A, 20, 0.41935483870968, 0, 1e-13},
    {I, T::Dust1, A, 50, 1},
    {I, T::Dust1, A, 63, 0.8},
    {I, T::Dust1, A, 64, 0.76},
    {I, T::Dust1, A, 83, 0},
    {I, T::Dust3, P, 20, 238.080257576357, 137.3876393931, kPoint},
    {I, T::Dust3, P, 50, 240.507047048643, 133.990134131901, kPoint},
    {I, T::Dust3, P, 80, 242.934736849213, 130.591368411102, kPoint},
    {I, T::Dust3, S, 20, 0.60323543815858},
    {I, T::Dust3, S, 80, 0.79736172767342},
    {I, T::Dust3, R, 20, 0.01270553592316},
    {I, T::Dust3, R, 80, 0.77503769131266},
    {I, T::Dust3, R, 81, 0.57515896424922},
    {I, T::Dust3, A, 20, 0.44602591954454},
    {I, T::Dust3, A, 32, 0.99833695407896},
    {I, T::Dust3, A, 33, 0.99522473269147},
    {I, T::Dust3, A, 72, 0.80200783782476},
    {I, T::Dust3, A, 73, 0.7434277751974},
    {I, T::Dust3, A, 80, 0.07756618671621},
    {I, T::Sparkles1, P, 20, 865.330206275809, 445.387711213867, kPoint},
    {I, T::Sparkles1, P, 80, 870.184624792656, 438.591525290281, kPoint},
    {I, T::Sparkles1, S, 20, 0.60323538704581},
    {I, T::Sparkles1, S, 80, 0.79735860979463},
    {I, T::Sparkles1, R, 20, 0.01270533520379},
    {I, T::Sparkles1, R, 80, 0.77502544743128},
    {I, T::Sparkles1, R, 81, 0.5757849995141},
    {I, T::Sparkles1, A, 32, 0.99833695407896},
    {I, T::Sparkles1, A, 73, 0.74343434343434},
    {I, T::Sparkles1, A, 80, 0.07765006385696},
    // Intro of the turned puffs: their start pose, last rows and extremes.
    {I, T::Dust2, P, 0, 728.312907757647, 70.2619291392938, kTurnedIntro},
    {I, T::Dust2, P, 37, 725.914298292324, 73.6199823907468, kTurnedIntro},
    {I, T::Dust2, P, 81, 728.22932845617, 70.3789401613613, kTurnedIntro},
    {I, T::Dust2, S, 0, 0},
    {I, T::Dust2, S, 19, 0.69251700680272},
    {I, T::Dust2, S, 81, 0.68951214744176},
    {I, T::Dust2, R, 0, -1.570796325},
    {I, T::Dust2, R, 51, -1.52312614679012},
    {I, T::Dust2, R, 81, -1.57009304462872},
    {I, T::Dust2, A, 19, 0.92291666666667},
    {I, T::Dust2, A, 44, 0.99132994052364},
    {I, T::Dust2, A, 68, 0.02547909458919},
    {I, T::Dust2, A, 81, 0.89294126126762},
    {I, T::Dust4, P, 63, 243.085617713681, 130.380135200847, kTurnedIntro},
    {I, T::Dust4, P, 79, 240.29524665044, 134.286654689384, kTurnedIntro},
    {I, T::Dust4, S, 66, 0.60152079030776},
    {I, T::Dust4, S, 79, 0.6918991857402},
    {I, T::Dust4, R, 50, -1.52346723763833},
    {I, T::Dust4, R, 79, -1.57065173350203},
    {I, T::Dust4, A, 43, 0.99204690288045},
    {I, T::Dust4, A, 66, 0.01517086176953},
    {I, T::Dust4, A, 79, 0.9167535040728},
    {I, T::Sparkles2, P, 82, 856.26885347752, 448.323605131472, kTurnedIntro},
    {I, T::Sparkles2, S, 51, 0.79915065363092},
    {I, T::Sparkles2, S, 82, 0.69095581053703},
    {I, T::Sparkles2, R, 50, -1.570796325},
    {I, T::Sparkles2, R, 81, -1.570796325},
    {I, T::Sparkles2, A, 44, 0.99522858007872},
    {I, T::Sparkles2, A, 68, 0.02181316152784},
    {I, T::Sparkles2, A, 82, 0.90734272947028},

    // Idle buttons: the bob's turning rows (the cancel and auto buttons keep their own rest), the breath and the shake.
    {L, T::Start, P, 0, 864, 497.5},
    {L, T::Start, P, 15, 864, 499.999758228619},
    {L, T::Start, P, 30, 864, 502.5},
    {L, T::Start, P, 32, 864, 502.538725638902},
    {L, T::Start, P, 60, 864, 500},
    {L, T::Start, P, 62, 864, 499.991126075559},
    {L, T::Start, P, 92, 864, 501.537273093607},
    {L, T::Start, P, 95, 864, 501.5},
    {L, T::Start, P, 121, 864, 498},
    {L, T::Start, P, 149, 864, 497.5},
    {L, T::Cancel, P, 30, 184, 476.5},
    {L, T::Auto, P, 30, 775, 393.5},
    {L, T::Start, S, 0, 1},
    {L, T::Start, S, 1, 0.99867445770269, 0, 1e-10},
    {L, T::Start, S, 33, 0.96},
    {L, T::Cancel, S, 51, 0.98000000000009, 0, 1e-10},
    {L, T::Start, S, 69, 1},
    {L, T::Auto, S, 87, 0.97999999999991, 0, 1e-10},
    {L, T::Start, S, 105, 0.96},
    {L, T::Start, S, 148, 0.99902331089643, 0, 1e-10},
    {L, T::Start, S, 149, 1},
    {L, T::Help, S, 111, 0.4},
    {L, T::Help, S, 114, 0.42},
    {L, T::Help, S, 117, 0.4},
    {L, T::Help, S, 130, 0.42},
    {L, T::Help, S, 139, 0.4},
    {L, T::Help, S, 149, 0.4},
    {L, T::Help, R, 111, 0},
    {L, T::Help, R, 114, 0.06756616735929},
    {L, T::Help, R, 120, -0.08535999939476},
    {L, T::Help, R, 131, 0},
    {L, T::Help, R, 135, -0.0189332911553},
    {L, T::Help, R, 149, 0},
    {L, T::Help, P, 0, 824.5, 226.5, kPoint},
    {L, T::Help, P, 111, 824.5, 226.5, kPoint},
    {L, T::Help, P, 114, 822.5, 223, kPoint},
    {L, T::Help, P, 132, 822.944807056209, 220.778412348365, kPoint},
    {L, T::Help, P, 135, 821.612954317484, 225.736540219154, kPoint},
    {L, T::Help, P, 137, 824.5, 226.5, kPoint},
    {L, T::Help, P, 140, 824.5, 222, kPoint},
    {L, T::Help, P, 145, 824.5, 224.5, kPoint},
    {L, T::Help, P, 149, 824.5, 226.5, kPoint},
    // Idle glows.
    {L, T::Glow1, P, 0, 863.419662475586, 493.984771728516},
    {L, T::Glow1, S, 1, 0.79821428571429, 0, 1e-13},
    {L, T::Glow1, S, 112, 0.6},
    {L, T::Glow1, S, 113, 0.60555555555556, 0, 1e-13},
    {L, T::Glow1, A, 1, 0.20384615384615, 0, 1e-13},
    {L, T::Glow1, A, 79, 0.490625},
    {L, T::Glow1, A, 148, 0.2},
    {L, T::Glow2, S, 1, 0.20689655172414, 0, 1e-13},
    {L, T::Glow2, S, 50, 0.26896551724138, 0, 1e-13},
    {L, T::Glow2, S, 135, 0.38461538461539, 0, 1e-13},
    {L, T::Glow2, A, 1, 0.60952380952381, 0, 1e-13},
    {L, T::Glow2, A, 44, 1},
    {L, T::Glow2, A, 133, 0.03529411764706, 0, 1e-13},
    {L, T::Glow2, A, 148, 0.56470588235294, 0, 1e-13},
    {L, T::Glow3, P, 149, 324, 118},
    {L, T::Glow3, S, 1, 0.20227272727273, 0, 1e-13},
    {L, T::Glow3, S, 104, 0.78709677419355, 0, 1e-13},
    {L, T::Glow3, A, 1, 0.62352941176471, 0, 1e-13},
    {L, T::Glow3, A, 18, 0.99259259259259, 0, 1e-13},
    {L, T::Glow4, S, 1, 0.22105263157895, 0, 1e-13},
    {L, T::Glow4, S, 48, 0.78428571428571, 0, 1e-13},
    {L, T::Glow4, A, 1, 0.57647058823529, 0, 1e-13},
    {L, T::Glow4, A, 78, 0.96296296296296, 0, 1e-13},
    {L, T::Glow4, R, 149, 0},
    // Idle first puffs.
    {L, T::Dust1, S, 1, 0.60136054421769, 0, 1e-13},
    {L, T::Dust3, S, 49, 0.66666666666667, 0, 1e-13},
    {L, T::Sparkles1, S, 147, 0.8},
    {L, T::Dust1, R, 1, 0.00534284464286, 0, 1e-13},
    {L, T::Dust3, R, 98, 0.523598775},
    {L, T::Sparkles1, R, 147, 0.7853981625},
    {L, T::Dust1, R, 148, 0.30596380035139},
    {L, T::Dust1, A, 1, 0.41935483870968, 0, 1e-13},
    {L, T::Dust1, A, 31, 1},
    {L, T::Dust3, A, 32, 0.99791666666667, 0, 1e-13},
    {L, T::Sparkles1, A, 128, 0.76},
    {L, T::Dust1, A, 146, 0.04},
    {L, T::Dust1, A, 147, 0},
    {L, T::Dust1, P, 1, 718.033483870815, 92.4531225808592, kPoint},
    {L, T::Dust1, P, 68, 720.312907757647, 89.2619291392936, kPoint},
    {L, T::Dust1, P, 146, 722.966525676648, 85.5468640526924, kPoint},
    {L, T::Dust1, P, 147, 723, 85.5},
    {L, T::Dust3, P, 1, 238.033483870815, 137.453122580859, kPoint},
    {L, T::Dust3, P, 68, 240.312907757647, 134.261929139294, kPoint},
    {L, T::Dust3, P, 146, 242.966525676648, 130.546864052692, kPoint},
    {L, T::Dust3, P, 147, 243, 130.5},
    {L, T::Sparkles1, P, 0, 865.25, 445.5},
    {L, T::Sparkles1, P, 1, 865.283474323352, 445.453135947308, kPoint},
    {L, T::Sparkles1, P, 68, 867.563692380909, 442.260830666728, kPoint},
    {L, T::Sparkles1, P, 146, 870.216516129185, 438.546877419141, kPoint},
    {L, T::Sparkles1, P, 147, 870.25, 438.5},
    // Idle turned puffs.
    {L, T::Dust2, S, 1, 0.69393125671321, 0, 1e-13},
    {L, T::Dust4, S, 76, 0.8},
    {L, T::Sparkles2, S, 77, 0.795},
    {L, T::Dust2, S, 96, 0.7},
    {L, T::Dust2, S, 116, 0.6},
    {L, T::Dust4, S, 117, 0.60280354566069, 0, 1e-13},
    {L, T::Dust2, A, 1, 0.90354938271605, 0, 1e-13},
    {L, T::Dust2, A, 27, 0.4},
    {L, T::Sparkles2, A, 28, 0.41935483870968, 0, 1e-13},
    {L, T::Dust4, A, 58, 1},
    {L, T::Dust2, A, 59, 0.99473684210526, 0, 1e-13},
    {L, T::Dust2, A, 97, 0.76},
    {L, T::Dust2, A, 116, 0},
    {L, T::Sparkles2, A, 117, 0.02796717171717, 0, 1e-13},
    {L, T::Dust2, R, 1, -1.57016606830571, 0, 1e-13},
    {L, T::Dust4, R, 76, -1.52289681623427},
    {L, T::Dust2, R, 77, -1.52355297388859, 0, 1e-13},
    {L, T::Dust4, R, 148, -1.57014016734568, 0, 1e-13},
    {L, T::Sparkles2, R, 76, -1.570796325},
    {L, T::Dust2, P, 3, 728.49031662636, 70.0135567230962, kTurnedIdle},
    {L, T::Dust2, P, 43, 725.910837080094, 73.6248280878683, kTurnedIdle},
    {L, T::Dust2, P, 45, 726, 73.5, kTurnedIdle},
    {L, T::Dust2, P, 108, 731, 66.5, kTurnedIdle},
    {L, T::Dust2, P, 109, 731.077724283967, 66.3911860024469, kTurnedIdle},
    {L, T::Dust2, P, 147, 728.18795386802, 70.4368645847714, kTurnedIdle},
    {L, T::Dust2, P, 149, 728.312907757647, 70.2619291392938, kTurnedIdle},
    {L, T::Dust4, P, 0, 240.312907757647, 134.261929139294, kTurnedIdle},
    {L, T::Dust4, P, 45, 238, 137.5, kTurnedIdle},
    {L, T::Dust4, P, 108, 243, 130.5, kTurnedIdle},
    {L, T::Sparkles2, P, 0, 856.312907757647, 448.261929139294, kTurnedIdle},
    {L, T::Sparkles2, P, 45, 854, 451.5, kTurnedIdle},
    {L, T::Sparkles2, P, 108, 859, 444.5, kTurnedIdle},
};

// Walks the table row by row and fetches each quoted frame from a fresh track. A value out of
// tolerance is reported and the walk goes on, while a missing row ends the test.
TEST(PreviewRowsTest, QuotedRowsHoldWithinTheirTolerance) {
    for (const Quoted& quoted : kQuotedRows) {
        // Built per row, so no entry depends on the one before it and the table may be reordered
        // or extended freely.
        const KeyTrack track = Track(quoted.phase, quoted.target);
        const std::string what =
            Describe(quoted.phase, quoted.target, quoted.channel) + " at frame " + std::to_string(quoted.frame);
        // Positions need their own branch because they are the one channel that holds points,
        // which NumberAt cannot return.
        if (quoted.channel == Channel::Position) {
            std::optional<zun::Vector> point = PointAt(track, quoted.frame);
            // Has to be an ASSERT: the lines after it dereference the optional, which is undefined
            // when it is empty.
            ASSERT_TRUE(point) << what << " has no row";
            EXPECT_NEAR(point->x, quoted.value, quoted.tolerance) << what;
            EXPECT_NEAR(point->y, quoted.y, quoted.tolerance) << what;
        } else {
            std::optional<double> value = NumberAt(track, quoted.channel, quoted.frame);
            // Stops the test before the empty optional would be read, and names the channel and
            // frame that has no row.
            ASSERT_TRUE(value) << what << " has no row";
            EXPECT_NEAR(*value, quoted.value, quoted.tolerance) << what;
        }
    }
}

// How many rows a channel has and where they end. The intro's rows stand at frame 0 and then on every frame from 19;
// the idle loop's on every frame from 0, but for the help button's position, which stands still to frame 111.
struct Layout {
    Phase phase;
    T target;
    Channel channel;
    // Counts frame 0 as well. An intro channel that ends at frame 82 has that row plus frames 19
    // to 82, 1 + 64 = 65; the idle help position has frame 0 plus 111 to 149, 1 + 39 = 40.
    int rows;
    // The frame of the final row. With 0 rows it is a mere filler and is not compared; with 1 row
    // it is 0, the single row at the start.
    int last;
};

// The layout test sees just the channels entered here, so a new target or channel needs its own
// entry. When a span changes, rows and last must change together: an intro channel that ends one
// frame later also has one row more.
const std::vector<Layout> kLayouts = {
    {I, T::Start, P, 1, 0},         {I, T::Start, S, 65, 82},       {I, T::Cancel, P, 66, 83},
    {I, T::Cancel, S, 66, 83},      {I, T::Cancel, A, 13, 30},      {I, T::Auto, P, 65, 82},
    {I, T::Auto, S, 65, 82},        {I, T::Help, P, 65, 82},        {I, T::Help, S, 65, 82},
    {I, T::Help, R, 65, 82},        {I, T::Glow1, P, 1, 0},         {I, T::Glow1, S, 66, 83},
    {I, T::Glow1, R, 66, 83},       {I, T::Glow1, A, 66, 83},       {I, T::Glow2, S, 64, 81},
    {I, T::Glow3, S, 64, 81},       {I, T::Glow4, S, 64, 81},       {I, T::Glow2, A, 65, 82},
    {I, T::Glow3, A, 65, 82},       {I, T::Glow4, A, 65, 82},       {I, T::Glow2, R, 0, 0},
    {I, T::Dust1, P, 66, 83},       {I, T::Dust1, S, 66, 83},       {I, T::Dust1, R, 0, 0},
    {I, T::Dust1, A, 66, 83},       {I, T::Dust3, P, 63, 80},       {I, T::Dust3, S, 63, 80},
    {I, T::Dust3, R, 64, 81},       {I, T::Dust3, A, 63, 80},       {I, T::Sparkles1, P, 63, 80},
    {I, T::Sparkles1, R, 64, 81},   {I, T::Sparkles1, A, 63, 80},   {I, T::Dust2, P, 64, 81},
    {I, T::Dust2, S, 64, 81},       {I, T::Dust2, R, 64, 81},       {I, T::Dust2, A, 64, 81},
    {I, T::Dust4, P, 62, 79},       {I, T::Dust4, R, 62, 79},       {I, T::Dust4, A, 62, 79},
    {I, T::Sparkles2, P, 65, 82},   {I, T::Sparkles2, S, 65, 82},   {I, T::Sparkles2, R, 64, 81},
    {I, T::Sparkles2, A, 65, 82},

    {L, T::Start, P, 150, 149},     {L, T::Start, S, 150, 149},     {L, T::Cancel, P, 150, 149},
    {L, T::Cancel, A, 0, 0},        {L, T::Auto, S, 150, 149},      {L, T::Help, P, 40, 149},
    {L, T::Help, S, 150, 149},      {L, T::Help, R, 150, 149},      {L, T::Glow1, P, 1, 0},
    {L, T::Glow1, S, 149, 148},     {L, T::Glow1, R, 149, 148},     {L, T::Glow1, A, 149, 148},
    {L, T::Glow2, P, 1, 0},         {L, T::Glow2, S, 148, 147},     {L, T::Glow2, R, 150, 149},
    {L, T::Glow2, A, 150, 149},     {L, T::Glow3, P, 150, 149},     {L, T::Glow4, S, 148, 147},
    {L, T::Glow4, A, 150, 149},     {L, T::Dust1, P, 148, 147},     {L, T::Dust1, S, 148, 147},
    {L, T::Dust1, R, 149, 148},     {L, T::Dust1, A, 148, 147},     {L, T::Dust3, P, 148, 147},
    {L, T::Sparkles1, R, 149, 148}, {L, T::Sparkles1, A, 148, 147}, {L, T::Dust2, P, 150, 149},
    {L, T::Dust4, R, 150, 149},     {L, T::Sparkles2, R, 150, 149}, {L, T::Sparkles2, A, 150, 149},
};

// Checks the row count, both ends and every step between neighbouring rows. The three work
// together: a gap is merely allowed by the step check, but 65 rows without one would end at frame
// 64, so an entry that ends at 82 forces the jump from 0 to 19.
TEST(PreviewRowsTest, EveryChannelHasItsRowsOnEveryFrameOfItsSpan) {
    for (const Layout& layout : kLayouts) {
        const std::vector<int> frames = FramesOf(Track(layout.phase, layout.target), layout.channel);
        const std::string what = Describe(layout.phase, layout.target, layout.channel);
        // An ASSERT, so a wrong count stops the test here instead of adding a string of failures
        // about the ends and the steps of the same channel.
        ASSERT_EQ(static_cast<int>(frames.size()), layout.rows) << what;
        // front() and back() are undefined on an empty vector, so an expected empty channel is
        // finished once its count of 0 has matched.
        if (frames.empty()) continue;
        // Holds for intro and idle alike: a channel that has rows gives its value from the very
        // start.
        EXPECT_EQ(frames.front(), 0) << what;
        EXPECT_EQ(frames.back(), layout.last) << what;
        // Begins at 1 since each row is compared with the one before it; a channel with a single
        // row skips the loop.
        for (std::size_t i = 1; i < frames.size(); ++i) {
            // A jump can be excused only directly after frame 0: to 19 in the intro, or to 111 for
            // the help button's position in the idle loop.
            bool gap = frames[i - 1] == 0 &&
                       (layout.phase == Phase::Intro
                            ? frames[i] == 19
                            : layout.target == T::Help && layout.channel == Channel::Position && frames[i] == 111);
            // Outside the excused gap the frame must grow by exactly 1, which rules out holes,
            // duplicates and rows out of order in one comparison.
            EXPECT_TRUE(gap || frames[i] == frames[i - 1] + 1) << what << " skips from " << frames[i - 1];
        }
    }
}

// Each eased phase runs one way between its turning rows, and stays inside them.
struct EasedRun {
    Phase phase;
    T target;
    Channel channel;
    // Both ends belong to the run and both need a row, because ValueAt reads them directly. A
    // turning frame is the end of one run and the start of the next.
    int from, to;
    // 1 for a run whose values grow and -1 for one whose values shrink. Multiplied with a step it
    // makes a move the right way positive in either case.
    int direction;
};

// Reduces a channel to one number so that the shape tests can treat positions and scales alike; of
// a position it takes y and ignores x. A frame without a row makes value() throw
// std::bad_optional_access, so the tables must name frames that exist.
double ValueAt(const KeyTrack& track, Channel channel, int frame) {
    if (channel == Channel::Position) return PointAt(track, frame).value().y;
    return NumberAt(track, channel, frame).value();
}

// The quoted rows fix the turning points; this test fixes what happens between them, where a curve
// could otherwise wobble or overshoot unnoticed.
TEST(PreviewRowsTest, EasedPhasesRunOneWayBetweenTheirTurns) {
    // The runs of one channel join end to end, so that no stretch goes unchecked: the intro scale
    // of the start button goes 19 to 48, 48 to 64 and 64 to 82. If a turn moves, the two entries
    // that meet there must both change.
    const std::vector<EasedRun> runs = {
        {I, T::Start, S, 19, 48, 1},   {I, T::Start, S, 48, 64, -1},  {I, T::Start, S, 64, 82, 1},
        {I, T::Cancel, P, 19, 33, 1},  {I, T::Cancel, P, 33, 45, -1}, {I, T::Cancel, P, 45, 59, 1},
        {I, T::Cancel, P, 59, 83, -1}, {I, T::Cancel, S, 19, 49, 1},  {I, T::Cancel, S, 49, 64, -1},
        {I, T::Cancel, S, 64, 83, 1},  {I, T::Auto, P, 19, 33, 1},    {I, T::Auto, P, 33, 45, -1},
        {I, T::Auto, P, 45, 58, 1},    {I, T::Auto, P, 58, 82, -1},   {I, T::Auto, S, 19, 48, 1},
        {I, T::Auto, S, 48, 64, -1},   {I, T::Auto, S, 64, 82, 1},    {L, T::Start, P, 0, 32, 1},
        {L, T::Start, P, 32, 62, -1},  {L, T::Start, P, 62, 92, 1},   {L, T::Start, P, 92, 149, -1},
        {L, T::Start, S, 0, 33, -1},   {L, T::Start, S, 33, 69, 1},   {L, T::Start, S, 69, 105, -1},
        {L, T::Start, S, 105, 149, 1},
    };
    for (const EasedRun& run : runs) {
        const KeyTrack track = Track(run.phase, run.target);
        const std::string what = Describe(run.phase, run.target, run.channel);
        // The values at the two turns are taken from the track itself and not from the quoted
        // table, so the run is measured against its own ends.
        const double first = ValueAt(track, run.channel, run.from);
        const double last = ValueAt(track, run.channel, run.to);
        int from = run.from == 0 && run.phase == Phase::Intro ? 19 : run.from;
        // Starts one frame after the run's first, because each pass looks back at the frame
        // before.
        for (int frame = from + 1; frame <= run.to; ++frame) {
            // The cancel button's y falls from about 476.53 at frame 33 to about 474.00 at frame
            // 45; its steps are negative there and the direction of -1 turns them positive. A step
            // of exactly 0 passes, so a curve may rest for a frame.
            double step = ValueAt(track, run.channel, frame) - ValueAt(track, run.channel, frame - 1);
            EXPECT_GE(step * run.direction, 0) << what << " turns at frame " << frame;
            double value = ValueAt(track, run.channel, frame);
            // max and min are needed because a falling run begins at its upper end, such as the
            // start button's idle scale going from 1 at frame 0 to 0.96 at frame 33. The 1e-12
            // absorbs rounding and nothing more.
            EXPECT_LE(value, std::max(first, last) + 1e-12) << what << " overshoots at frame " << frame;
            EXPECT_GE(value, std::min(first, last) - 1e-12) << what << " overshoots at frame " << frame;
        }
    }
    // The start and auto buttons share their scale from frame 49 to 81; the three bobbing buttons share every offset.
    const KeyTrack start = MakeIntroTrack(T::Start), automatic = MakeIntroTrack(T::Auto);
    // Compares the optionals themselves, and two empty ones count as equal. That both channels do
    // have these rows is settled by the layout test, which wants 65 rows ending at 82 from each.
    for (int frame = 49; frame <= 81; ++frame)
        EXPECT_EQ(NumberAt(start, S, frame), NumberAt(automatic, S, frame)) << frame;
    // The two buttons rest at different heights, 497.5 and 471.5, so their positions can be
    // compared only after each rest is subtracted.
    const KeyTrack idle_start = MakeIdleTrack(T::Start), idle_cancel = MakeIdleTrack(T::Cancel);
    // Covers the whole pass, for which both buttons have a row on each frame. The offsets get a
    // small tolerance since subtracting different rests rounds differently; the scales need none
    // and must be identical.
    for (int frame = 0; frame <= 149; ++frame) {
        EXPECT_NEAR(PointAt(idle_cancel, frame)->y - 471.5, PointAt(idle_start, frame)->y - 497.5, 1e-12);
        EXPECT_EQ(NumberAt(idle_cancel, S, frame), NumberAt(idle_start, S, frame));
    }
}

// The eased channels that only their shape fixes: every step (the change from the frame before) of a run lies in its
// range and the largest falls where the animation has it; the bob keeps near a smoothstep between its corner rows.
TEST(PreviewRowsTest, EasedChannelsTakeTheirStepsWhereTheyShould) {
    // Limits on single steps, which tell curves apart that share their turning rows. The ranges
    // may overlap: the start button's scale is limited over frames 20 to 29 and then more tightly
    // at 20 and at 29 alone.
    const struct {
        Phase phase;
        T target;
        Channel channel;
        // A step into a frame is measured from the frame before, so from - 1 must have a row too.
        // Intro runs can therefore begin at 20 at the earliest, reading row 19, and idle runs at
        // 1, reading row 0.
        int from, to;  // the steps into these frames
        // Signed limits, both inclusive. A falling run has negative ones, so low is the steepest
        // fall: -0.13 to 0 for the idle bob between frames 33 and 60.
        double low, high;
        // Judged by magnitude, so it serves falling runs as well. The value 0 is free to mean "not
        // fixed" because no step leads into frame 0.
        int largest;  // the frame of the largest step of the run; 0 when the run does not fix it
    } runs[] = {
        {I, T::Start, S, 20, 20, 0.11, 0.12, 0},
        {I, T::Start, S, 20, 29, 0.01, 0.135, 21},
        {I, T::Start, S, 29, 29, 0.01, 0.017, 0},
        {I, T::Start, S, 65, 81, 0, 0.0034, 81},
        {I, T::Cancel, S, 20, 30, 0.049, 0.058, 0},
        {I, T::Cancel, S, 41, 41, 0.003, 0.005, 0},
        {I, T::Cancel, S, 42, 49, 0, 0.008, 45},
        {I, T::Auto, S, 20, 36, 0, 0.076, 23},
        {I, T::Cancel, P, 20, 33, 0, 0.59, 26},
        {I, T::Cancel, P, 60, 71, -0.475, 0, 66},
        {I, T::Cancel, P, 72, 82, -0.064, -0.01, 0},
        {L, T::Start, P, 1, 1, 0.015, 0.017, 0},
        {L, T::Start, P, 1, 30, 0, 0.25, 16},
        {L, T::Start, P, 33, 60, -0.13, 0, 46},
        {L, T::Start, P, 63, 92, 0, 0.068, 79},
        {L, T::Start, P, 96, 121, -0.202, 0, 108},
        {L, T::Start, P, 122, 149, -0.028, -0.002, 138},
        {L, T::Start, P, 149, 149, -0.0025, -0.0015, 0},
    };
    for (const auto& run : runs) {
        const KeyTrack track = Track(run.phase, run.target);
        const std::string what = Describe(run.phase, run.target, run.channel);
        // Starts with the first step of the run as the candidate, so there is always a valid frame
        // to compare against, even in a run of a single step.
        int largest = run.from;
        // The change from the frame before, read from the track of the current run; calling it for
        // frame 0 would throw, as there is no frame -1.
        auto step = [&](int frame) {
            return ValueAt(track, run.channel, frame) - ValueAt(track, run.channel, frame - 1);
        };
        for (int frame = run.from; frame <= run.to; ++frame) {
            EXPECT_GE(step(frame), run.low) << what << " into frame " << frame;
            EXPECT_LE(step(frame), run.high) << what << " into frame " << frame;
            // The strict comparison keeps the earlier frame when two steps are equally large.
            if (std::abs(step(frame)) > std::abs(step(largest))) largest = frame;
        }
        // Entries with 0 are held to their range alone.
        if (run.largest) {
            EXPECT_EQ(largest, run.largest) << what;
        }
    }
    // The auto button follows the cancel button's wobble, measured from their rests, up to its last row.
    const KeyTrack cancel = MakeIntroTrack(T::Cancel), automatic = MakeIntroTrack(T::Auto);
    // At frame 33 the offsets are about 5.032 and 5.014, well within 0.27. The loop has to stop at
    // 81: at frame 82 the auto button has already jumped to 388, an offset of -0.5, while the
    // cancel button is still at about 0.011.
    for (int frame = 19; frame <= 81; ++frame)
        EXPECT_NEAR(PointAt(cancel, frame)->y - 471.5, PointAt(automatic, frame)->y - 388.5, 0.27) << frame;
    // Offsets from the rest height of 497.5, so {30, 5} is the quoted row 502.5 and {95, 4} the
    // row 501.5. The frames must increase strictly and run from 0 to 149, because the search below
    // relies on both.
    const std::vector<Corner<double>> corners = {{0, 0}, {30, 5}, {60, 2.5}, {95, 4}, {121, 0.5}, {149, 0}};
    const KeyTrack start = MakeIdleTrack(T::Start);
    for (int frame = 0; frame <= 149; ++frame) {
        // Begins at 1 so that corners[i - 1] exists even for frame 0. The search stops at the
        // first corner at or after the frame, so frame 45 lies between {30, 5} and {60, 2.5}; the
        // corner at 149 keeps the index in bounds.
        std::size_t i = 1;
        while (corners[i].frame < frame) ++i;
        const Corner<double>&a = corners[i - 1], &b = corners[i];
        // 0 at corner a and 1 at corner b. The divisor cannot be 0 as long as no two corners share
        // a frame.
        const double u = (frame - a.frame) / (b.frame - a.frame);
        // u * u * (3 - 2 * u) is the smoothstep weight, flat at both ends. For u = 0.5 it is 0.25
        // * 2 = 0.5, which gives the mean of the two corner values. The 0.09 leaves room for the
        // real curve, which turns slightly beside the corners, at 32 instead of 30 for instance.
        EXPECT_NEAR(PointAt(start, frame)->y - 497.5, a.value + (b.value - a.value) * u * u * (3 - 2 * u), 0.09)
            << "the bob at frame " << frame;
        // Off its reference only between the ends of the pass, and never past its highest row.
        const double offset = PointAt(start, frame)->y - 497.5;
        // The first and last frame are left out because the button stands exactly on its rest
        // there, with an offset of 0 that the strict comparison would reject.
        if (frame > 0 && frame < 149) {
            EXPECT_GT(offset, 0) << frame;
        }
        // The limit is the quoted row at frame 32 less the rest, 502.538725638902 - 497.5, so it
        // has to follow if that row changes.
        EXPECT_LE(offset, 5.038725638902 + 1e-12) << frame;
    }
}

// Every drift and glide stays on its line of direction (5, -7); the first puffs' idle drifts keep their family rules.
TEST(PreviewRowsTest, PuffsStayOnTheirLinesAndPartnersMirrorEachOther) {
    // Each entry needs just one point of the line, since the direction is the same for all of
    // them. A target has the same point in the intro and in the idle loop, so both phases run on
    // one line.
    const struct {
        Phase phase;
        T target;
        zun::Vector on_line;
    } lines[] = {
        {I, T::Dust1, {718, 92.5}}, {I, T::Dust3, {238, 137.5}}, {I, T::Sparkles1, {865.25, 445.5}},
        {I, T::Dust2, {726, 73.5}}, {I, T::Dust4, {238, 137.5}}, {I, T::Sparkles2, {854, 451.5}},
        {L, T::Dust1, {718, 92.5}}, {L, T::Dust3, {238, 137.5}}, {L, T::Sparkles1, {865.25, 445.5}},
        {L, T::Dust2, {726, 73.5}}, {L, T::Dust4, {238, 137.5}}, {L, T::Sparkles2, {854, 451.5}},
    };
    for (const auto& line : lines) {
        for (const KeyRow<zun::Vector>& row : Track(line.phase, line.target).position) {
            // Measured from the known point, which leaves nothing but the direction to check.
            zun::Vector offset = row.value - line.on_line;
            // -1.4 is -7 / 5. Dust1 ends its idle drift at (723, 85.5), an offset of (5, -7) from
            // (718, 92.5), and -1.4 * 5 = -7. This limits the point to the line and says nothing
            // about how far along it is.
            EXPECT_NEAR(offset.y, -1.4 * offset.x, 1e-9)
                << Describe(line.phase, line.target, Channel::Position) << " leaves its line at " << row.frame;
        }
    }
    const KeyTrack dust1 = MakeIdleTrack(T::Dust1), dust3 = MakeIdleTrack(T::Dust3);
    const KeyTrack sparkles1 = MakeIdleTrack(T::Sparkles1);
    // The points where the two drifts begin; their offsets below are counted from here.
    const zun::Vector dust1_start{718, 92.5}, sparkles1_start{865.25, 445.5};
    // 147 is the last row of these idle drifts, so the loop covers their whole length and 147 -
    // frame stays a valid frame too.
    for (int frame = 0; frame <= 147; ++frame) {
        zun::Vector d = *PointAt(dust1, frame);
        // The shift is the distance between the two starts, (238, 137.5) - (718, 92.5) = (-480,
        // 45). With it removed, Dust3 must match Dust1 on each frame.
        zun::Vector moved = *PointAt(dust3, frame) - zun::Vector{-480, 45};
        EXPECT_NEAR(moved.x, d.x, 1e-9);
        EXPECT_NEAR(moved.y, d.y, 1e-9);
        // The sparkles run Dust1's drift backwards in time, so what one has covered and what the
        // other has left add up to the full (5, -7). At frame 1 the x offsets are about 0.0335
        // and, from frame 146 of Dust1, 4.9665, which make 5.
        zun::Vector mirrored =
            (*PointAt(sparkles1, frame) - sparkles1_start) + (*PointAt(dust1, 147 - frame) - dust1_start);
        EXPECT_NEAR(mirrored.x, 5, 1e-9) << frame;
        EXPECT_NEAR(mirrored.y, -7, 1e-9) << frame;
        // Nearly uniform: near the even run and every step within 2 % of the mean.
        EXPECT_NEAR(d.x - 718, 5.0 * frame / 147, 0.01) << frame;
        // Frame 0 has no step into it, and PointAt would return an empty optional for frame -1.
        if (frame > 0) {
            // Divides by the mean step of 5 / 147, about 0.034, so 1 means average speed. The
            // first step of about 0.0335 gives 0.984, inside the allowed 0.98 to 1.02.
            EXPECT_NEAR((d.x - PointAt(dust1, frame - 1)->x) / (5.0 / 147), 1, 0.02) << frame;
        }
    }
    // Dust1 moves fastest into frame 8 and slowest into frame 147; the sparkles the other way round.
    auto steps_of = [](const KeyTrack& track) {
        // Holds 147 entries, and entry 0 is the step into frame 1. The x alone is enough, because
        // the line check above ties y to it.
        std::vector<double> steps;
        for (int frame = 1; frame <= 147; ++frame)
            steps.push_back(PointAt(track, frame)->x - PointAt(track, frame - 1)->x);
        return steps;
    };
    const std::vector<double> dust1_steps = steps_of(dust1), sparkles1_steps = steps_of(sparkles1);
    // The 1 that is added turns an index into the frame the step leads into: the largest step at
    // index 7 is the one into frame 8.
    EXPECT_EQ(std::max_element(dust1_steps.begin(), dust1_steps.end()) - dust1_steps.begin() + 1, 8);
    EXPECT_EQ(std::min_element(dust1_steps.begin(), dust1_steps.end()) - dust1_steps.begin() + 1, 147);
    // Follows from the mirroring: the sparkles' step into a frame equals Dust1's step into 148
    // less that frame, so 8 becomes 140 here and 147 becomes 1 in the next check. Changing Dust1's
    // curve moves all four numbers.
    EXPECT_EQ(std::max_element(sparkles1_steps.begin(), sparkles1_steps.end()) - sparkles1_steps.begin() + 1, 140);
    EXPECT_EQ(std::min_element(sparkles1_steps.begin(), sparkles1_steps.end()) - sparkles1_steps.begin() + 1, 1);
    // Only the count is compared. It carries the 148 scale rows that the layout table sets for
    // Dust1 over to the sparkles, whose idle scale has no entry there.
    EXPECT_EQ(dust1.scale.size(), sparkles1.scale.size());
    // back() needs at least one row, which the layout table demands of both alpha channels. The
    // comparison is exact, so the two puffs must end their fade on the same value.
    EXPECT_EQ(dust1.alpha.back().value, sparkles1.alpha.back().value);
}

}  // namespace
}  // namespace kits
