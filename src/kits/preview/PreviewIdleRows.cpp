// The idle loop's rows, frames 0 to 149 of a pass. The start, cancel and auto buttons share one bob and one breath;
// the help button stands until frame 111 and then shakes; the puffs of a pair mirror each other's place in the pass.
#include <algorithm>
#include <cmath>
#include <optional>

#include "kits/preview/PreviewRowTables.h"
#include "kits/preview/PreviewRows.h"

namespace kits {

namespace {

using zun::Vector;
using Corners = std::vector<Corner<double>>;
using Points = std::vector<Corner<Vector>>;

constexpr int kLastFrame = 149;

// The bob: y below the rest, as an offset. Between its corner rows it keeps near a smoothstep from one to the next;
// around the corners of frames 30, 60 and 95 it swings past them (to the rows of frames 32, 62 and 92), and it settles
// slowly into the end of the pass, its steps largest two thirds of the way.
NumberRows Bob() {
    const std::vector<Corner<double>> corners = {{0, 0}, {30, 5}, {60, 2.5}, {95, 4}, {121, 0.5}, {kLastFrame, 0}};
    // A knot on the smoothstep between the corners on either side of the frame, with its slope unless given one: the
    // long fall and rise step fastest half a frame after their middles.
    auto eased = [&](double frame, std::optional<double> slope = std::nullopt) {
        auto next = std::find_if(corners.begin() + 1, corners.end(),
                                 [&](const Corner<double>& corner) { return frame <= corner.frame; });
        const Corner<double>& a = *(next - 1);
        const Corner<double>& b = *next;
        const double width = b.frame - a.frame, u = (frame - a.frame) / width, rise = b.value - a.value;
        return Knot{frame, a.value + rise * u * u * (3 - 2 * u), slope.value_or(rise * 6 * u * (1 - u) / width)};
    };
    return SampleMonotone({{0, 0, 0.0},
                           {15, 2.499758228619, 0.25},
                           eased(26),
                           {30, 5, 0.04},
                           {32, 5.038725638902, -0.01},
                           eased(36),
                           eased(45.5, -0.13),
                           {60, 2.5, -0.008},
                           {62, 2.491126075559, 0.0},
                           eased(66),
                           eased(78.5, 0.067),
                           eased(88),
                           {92, 4.037273093607, 0.003},
                           {95, 4, -0.03},
                           eased(99),
                           eased(108),
                           {121, 0.5, -0.003},
                           {137.5, 0.2, -0.028},
                           {kLastFrame, 0, 0.0}},
                          GetFrames(0, kLastFrame));
}

// The breath: Bézier pieces between 1 and 0.96, level at the inner corners; at the ends of the pass the handles point
// at the neighbouring corner.
NumberRows Breath() {
    constexpr double kLow = 0.96;
    constexpr double kEndHandle = 1 - 0.04 / 6;
    return SampleBezier({{{0, 1}, {5.5, kEndHandle}, {22, kLow}, {33, kLow}},
                         {{33, kLow}, {45, kLow}, {57, 1}, {69, 1}},
                         {{69, 1}, {81, 1}, {93, kLow}, {105, kLow}},
                         {{105, kLow}, {105 + 44.0 / 3, kLow}, {kLastFrame - 44.0 / 6, kEndHandle}, {kLastFrame, 1}}},
                        GetFrames(0, kLastFrame));
}

KeyTrack BobbingButton(Vector rest) {
    KeyTrack track;
    for (const KeyRow<double>& offset : Bob()) track.position.push_back({offset.frame, rest + Vector{0, offset.value}});
    track.scale = Breath();
    return track;
}

KeyTrack Help() {
    constexpr double kShakeStart = 111;
    const std::vector<int> frames = GetFrames(0, kLastFrame);
    std::vector<int> position_frames = GetFrames(static_cast<int>(kShakeStart), kLastFrame);
    position_frames.insert(position_frames.begin(), 0);
    KeyTrack track;
    track.position = SampleLines(
        Join(Join(Points{{0, kHelpRest}}, Place(kHelpShakePosition, kShakeStart)), Points{{kLastFrame, kHelpRest}}),
        position_frames);
    track.scale = SampleLines(Join(Corners{{0, kHelpScale}}, Place(kHelpShakeScale, kShakeStart)), frames);
    track.rotation = SampleLines(Join(Corners{{0, 0}}, Place(kHelpShakeRotation, kShakeStart)), frames);
    return track;
}

std::vector<int> GetSpan(const Corners& corners) {
    return GetFrames(0, static_cast<int>(corners.back().frame));
}

// A glow stands and never turns. Its position has one row, or a row on `position_frames`; its rotation rows follow
// `rotation_frames`.
KeyTrack Glow(const GlowCorners& glow, const std::vector<int>& position_frames,
              const std::vector<int>& rotation_frames) {
    KeyTrack track;
    track.position = Hold(glow.position, position_frames);
    track.scale = SampleLines(glow.scale, GetSpan(glow.scale));
    track.alpha = SampleLines(glow.alpha, GetSpan(glow.alpha));
    track.rotation = Hold(0.0, rotation_frames);
    return track;
}

// Dust1, Dust3 and Sparkles1 share scale, rotation and alpha; their drifts are one family.
constexpr int kPuffLastFrame = 147;
const Vector kDust1Start{718, 92.5};
const Vector kDrift{5, -7};

KeyTrack Puff(PositionRows position) {
    const std::vector<int> frames = GetFrames(0, kPuffLastFrame);
    KeyTrack track;
    track.position = std::move(position);
    track.scale = SampleLines(Corners{{0, 0.6}, {kPuffLastFrame, 0.8}}, frames);
    track.rotation = SampleLines(Corners{{0, 0}, {kPuffLastFrame, kEighthTurn}}, frames);
    // After the turn one lower row, which the next pass's first row follows.
    track.rotation.push_back({kPuffLastFrame + 1, 0.30596380035139});
    track.alpha = SampleLines(Corners{{0, 0.4}, {31, 1}, {127, 0.8}, {kPuffLastFrame, 0}}, frames);
    return track;
}

// Dust1's drift, nearly uniform: its fastest step is the one into frame 8, its slowest the last. Its row of frame 79
// mirrors the sparkles' row of frame 68.
PositionRows Dust1Drift() {
    // A point of the drift, by how far it has come along x.
    auto along = [](double x) { return kDust1Start + kDrift * (x / kDrift.x); };
    return SampleLines(
        Points{{0, kDust1Start},
               {1, {718.033483870815, 92.4531225808592}},
               {7, along(0.237347757647)},
               {8, along(0.271407757647)},
               {68, {720.312907757647, 89.2619291392936}},
               {79, kDust1Start + kDrift - (Vector{867.563692380909, 442.260830666728} - Vector{865.25, 445.5})},
               {146, {722.966525676648, 85.5468640526924}},
               {kPuffLastFrame, kDust1Start + kDrift}},
        GetFrames(0, kPuffLastFrame));
}

PositionRows Moved(PositionRows rows, Vector by) {
    for (KeyRow<Vector>& row : rows) row.value += by;
    return rows;
}

// The sparkles cover the same path with Dust1's pace reversed in time.
PositionRows Sparkles1Drift() {
    const Vector start{865.25, 445.5};
    PositionRows dust = Dust1Drift();
    PositionRows rows;
    for (int frame = 0; frame <= kPuffLastFrame; ++frame) {
        Vector dust_offset = dust[static_cast<std::size_t>(kPuffLastFrame - frame)].value - kDust1Start;
        rows.push_back({frame, start + (kDrift - dust_offset)});
    }
    return rows;
}

// The turned puffs: a to-and-fro glide past both ends of a segment parallel to the partner's drift, a swell and a
// fade; Dust2 and Dust4 also tilt.
PositionRows Dust2Glide() {
    return SampleLines(Points{{0, {728.312907757647, 70.2619291392938}},
                              {3, {728.49031662636, 70.0135567230962}},
                              {43, {725.910837080094, 73.6248280878683}},
                              {44, {725.935053793185, 73.590924689541}},
                              {45, {726, 73.5}},
                              {108, {731, 66.5}},
                              {109, {731.077724283967, 66.3911860024469}},
                              {110, {731.051940502403, 66.4272832966364}},
                              {147, {728.18795386802, 70.4368645847714}},
                              {148, {728.234803655604, 70.371274882154}},
                              {kLastFrame, {728.312907757647, 70.2619291392938}}},
                       GetFrames(0, kLastFrame));
}

KeyTrack TurnedPuff(PositionRows position, bool tilts) {
    const std::vector<int> frames = GetFrames(0, kLastFrame);
    KeyTrack track;
    track.position = std::move(position);
    track.scale =
        SampleLines(Corners{{0, kTurnedPuffScale}, {76, 0.8}, {116, 0.6}, {kLastFrame, kTurnedPuffScale}}, frames);
    track.rotation =
        tilts ? SampleLines(Corners{{0, kQuarterTurn}, {76, -1.52289681623427}, {kLastFrame, kQuarterTurn}}, frames)
              : Hold(kQuarterTurn, frames);
    track.alpha = SampleLines(
        Corners{{0, kTurnedPuffAlpha}, {27, 0.4}, {58, 1}, {96, 0.8}, {116, 0}, {kLastFrame, kTurnedPuffAlpha}},
        frames);
    return track;
}

}  // namespace

KeyTrack MakeIdleTrack(PreviewTarget target) {
    switch (target) {
        case PreviewTarget::Start:
            return BobbingButton(kStartRest);
        case PreviewTarget::Cancel:
            return BobbingButton(kCancelRest);
        case PreviewTarget::Auto:
            return BobbingButton(kAutoRest);
        case PreviewTarget::Help:
            return Help();
        // Glow1 ends all its channels with its scale and alpha; the others turn on every frame of the pass.
        case PreviewTarget::Glow1:
            return Glow(kGlow1, {0}, GetSpan(kGlow1.scale));
        case PreviewTarget::Glow2:
            return Glow(kGlow2, {0}, GetFrames(0, kLastFrame));
        case PreviewTarget::Glow3:
            return Glow(kGlow3, GetFrames(0, kLastFrame), GetFrames(0, kLastFrame));
        case PreviewTarget::Glow4:
            return Glow(kGlow4, {0}, GetFrames(0, kLastFrame));
        case PreviewTarget::Dust1:
            return Puff(Dust1Drift());
        case PreviewTarget::Dust2:
            return TurnedPuff(Dust2Glide(), true);
        case PreviewTarget::Dust3:
            return Puff(Moved(Dust1Drift(), {-480, 45}));
        case PreviewTarget::Dust4:
            return TurnedPuff(Moved(Dust2Glide(), {-488, 64}), true);
        case PreviewTarget::Sparkles1:
            return Puff(Sparkles1Drift());
        case PreviewTarget::Sparkles2:
            return TurnedPuff(Moved(Dust2Glide(), {128, 378}), false);
    }
    return {};
}

}  // namespace kits
