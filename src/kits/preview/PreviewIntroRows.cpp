// The intro's rows: from frame 19 each target runs its opening motion; frame 0 holds it hidden and small. The glows and
// puffs run through the corner values of their idle pass, faster.
#include <cmath>

#include "kits/preview/PreviewRowTables.h"
#include "kits/preview/PreviewRows.h"

namespace kits {

namespace {

using zun::Vector;
using Corners = std::vector<Corner<double>>;
using Points = std::vector<Corner<Vector>>;

// Frames 1 to 18 carry no row; the changer carries each channel straight from its frame-0 row to its frame-19 row.
constexpr int kFirst = kIntroFirstMovingFrame;

// A smooth channel hidden at frame 0, its knots from frame 19 on, and last a row that stands apart from the curve.
NumberRows Smooth(double hidden, const std::vector<Knot>& knots, KeyRow<double> last) {
    NumberRows rows = SampleMonotone(knots, GetFrames(kFirst, last.frame - 1));
    rows.insert(rows.begin(), {0, hidden});
    rows.push_back(last);
    return rows;
}

// The value that lies the fraction of the way from `from` to `to`.
double Between(double from, double to, double fraction) {
    return from + (to - from) * fraction;
}

// The wobble of the cancel and auto buttons: y about its rest, x held. Its swing out and its settling fall are its
// quickest phases: each passes a knot on its way with the pace it has there.
PositionRows Wobble(Vector rest, const std::vector<Knot>& knots, double last_y, int last_frame) {
    NumberRows ys = Smooth(rest.y, knots, {last_frame, last_y});
    PositionRows rows;
    for (const KeyRow<double>& y : ys) rows.push_back({y.frame, {rest.x, y.value}});
    return rows;
}

KeyTrack Start() {
    KeyTrack track;
    track.position = {{0, kStartRest}};
    // Pop (its largest step at frame 21, then decelerating), swell and dip (S-shaped, level at frames 29, 48 and 64),
    // return (accelerating).
    track.scale = SampleMonotone({{19, 0.01, 0.1},
                                  {21, 0.257, 0.13},
                                  {29, 0.96001773142178, 0.0},
                                  {48, 0.99997481957489},
                                  {64, 0.96005292217318},
                                  {81, 0.99692336696548, 0.0033},
                                  {82, 0.99947099632685}},
                                 GetFrames(kFirst, 82));
    track.scale.insert(track.scale.begin(), {0, 0.0});
    return track;
}

KeyTrack Cancel() {
    KeyTrack track;
    track.position = Wobble(kCancelRest,
                            {{19, 471.5, 0.0},
                             {25.5, Between(471.5, 476.531678276191, 6.5 / 14), 0.58},
                             {33, 476.531678276191},
                             {45, 473.998889489286},
                             {59, 475.515360372019},
                             {65.5, Between(475.515360372019, 471.999999357119, 6.5 / 12), -0.48},
                             {71, 471.999999357119, -0.064},
                             {82, 471.511356657332, -0.01}},
                            471, 83);
    // A long pop at an even pace to frame 30 that slows to a halt at frame 41; then a short swell, an S-shaped dip and
    // an accelerating return.
    track.scale = Smooth(0,
                         {{19, 0.01, 0.048},
                          {41, 0.96001470507573, 0.0},
                          {49, 0.99993895567129},
                          {64, 0.96000685226938},
                          {82, 0.99752675398435}},
                         {83, 1});
    // A straight rise that the row of frame 30 cuts short at full opacity.
    constexpr double kStep = 1.024 / 11;
    track.alpha = {{0, 0}};
    for (int frame = kFirst; frame <= 29; ++frame) track.alpha.push_back({frame, (frame - kFirst) * kStep});
    track.alpha.push_back({30, 1});
    return track;
}

KeyTrack Auto() {
    KeyTrack track;
    track.position = Wobble(kAutoRest,
                            {{19, 388.5, 0.0},
                             {25.5, Between(388.5, 393.514027606437, 6.5 / 14), 0.58},
                             {33, 393.514027606437},
                             {45, 390.993616099081},
                             {58, 392.537473310596},
                             // A frame ahead of the cancel button's fall.
                             {65, Between(392.537473310596, 388.995680256919, 7.0 / 13), -0.47},
                             {71, 388.995680256919, -0.064},
                             {81, 388.517205433321, -0.01}},
                            388, 82);
    // Its own pop (its largest step at frame 23) and swell, then the start button's dip and return.
    track.scale = SampleMonotone({{19, 0.01, 0.0686}, {36, 0.96000043461445, 0.0}, {48, 0.99993700846266, 0.0}},
                                 GetFrames(kFirst, 48));
    track.scale.insert(track.scale.begin(), {0, 0.0});
    for (const KeyRow<double>& row : Start().scale)
        if (row.frame >= 49 && row.frame <= 81) track.scale.push_back(row);
    track.scale.push_back({82, 1});
    return track;
}

KeyTrack Help() {
    constexpr double kShakeStart = 44;
    const std::vector<int> frames = GetIntroFrames(82);
    KeyTrack track;
    Points position = Join(Points{{0, kHelpRest}, {kFirst, kHelpRest}}, Place(kHelpShakePosition, kShakeStart));
    // The last hop lands half a pixel short of the rest.
    position = Join(position,
                    Place(Points{{33, {824.5, 224}}, {37, {824.9, 225.991254237525}}, {38, {824, 226}}}, kShakeStart));
    track.position = SampleLines(position, frames);
    // It stays tiny until frame 24 and grows last of the four.
    track.scale = SampleLines(
        Join(Corners{{0, 0}, {kFirst, 0.01}, {24, 0.01}, {32, kHelpScale}}, Place(kHelpShakeScale, kShakeStart)),
        frames);
    track.rotation = SampleLines(Join(Corners{{0, 0}, {kFirst, 0}}, Place(kHelpShakeRotation, kShakeStart)), frames);
    return track;
}

// A channel that starts hidden at frame 0 and runs through corners from frame 19, with rows up to the last whole frame
// not after its last corner.
NumberRows FromHidden(double hidden, const Corners& corners) {
    auto last = static_cast<int>(std::floor(corners.back().frame));
    return SampleLines(Join(Corners{{0, hidden}}, corners), GetIntroFrames(last));
}

KeyTrack Glow1() {
    KeyTrack track;
    track.position = {{0, {863, 494}}};
    track.scale = FromHidden(0, {{19, 0.8}, {62, 0.6}, {83, 0.8}});
    track.rotation = Hold(0.0, GetIntroFrames(83));
    track.alpha = FromHidden(0, {{19, 0.2}, {45, 0.5}, {60, 0.2}, {83, 0.2}});
    return track;
}

// Glow2 to Glow4 play their idle pass of 149 frames once in 63.236 frames from frame 19.
KeyTrack FastGlow(const GlowCorners& glow) {
    constexpr double kPassFrames = 63.236;
    constexpr double kIdleFrames = 149;
    KeyTrack track;
    track.position = {{0, glow.position}};
    track.scale = FromHidden(0, Place(glow.scale, kFirst, kPassFrames / kIdleFrames));
    track.alpha = FromHidden(0, Place(glow.alpha, kFirst, kPassFrames / kIdleFrames));
    return track;
}

// Dust1, Dust3 and Sparkles1: one puff from frame 19, drifting by (5, -7) as they grow, brighten and fade.
struct PuffRows {
    Vector reference;
    Points drift;  // from frame 19
    double last_scale;
    int last_frame;
    Corners rotation;  // from frame 19; none for Dust1
    Corners alpha;     // from frame 19
};

KeyTrack Puff(const PuffRows& puff) {
    const std::vector<int> frames = GetIntroFrames(puff.last_frame);
    KeyTrack track;
    track.position = SampleLines(Join(Points{{0, puff.reference}}, puff.drift), frames);
    track.scale =
        SampleLines(Corners{{0, 0}, {kFirst, 0.6}, {static_cast<double>(puff.last_frame), puff.last_scale}}, frames);
    if (!puff.rotation.empty()) track.rotation = FromHidden(0, puff.rotation);
    track.alpha = FromHidden(0, puff.alpha);
    return track;
}

KeyTrack Dust1() {
    const Vector a{718, 92.5};
    return Puff({.reference = a,
                 .drift = {{19, a},
                           {20, {718.07748709915, 92.3915180611902}},
                           {51, {720.4995981071, 89.00056265006}},
                           {83, {723, 85.5}}},
                 .last_scale = 0.8,
                 .last_frame = 83,
                 .alpha = {{19, 0.4}, {50, 1}, {63, 0.8}, {83, 0}}});
}

KeyTrack Dust3() {
    const Vector a{238, 137.5};
    return Puff({.reference = a,
                 .drift = {{19, a},
                           {20, {238.080257576357, 137.3876393931}},
                           {50, {240.507047048643, 133.990134131901}},
                           {80, {242.934736849213, 130.591368411102}}},
                 .last_scale = 0.79736172767342,
                 .last_frame = 80,
                 // One row after the turn ends, lower than the turn.
                 .rotation = {{19, 0}, {80, 0.77503769131266}, {81, 0.57515896424922}},
                 .alpha = {{19, 0.4},
                           {32, 0.99833695407896},
                           {33, 0.99522473269147},
                           {72, 0.80200783782476},
                           {73, 0.7434277751974},
                           {80, 0.07756618671621}}});
}

KeyTrack Sparkles1() {
    const Vector a{865.25, 445.5};
    return Puff(
        {.reference = a,
         .drift = {{19, a}, {20, {865.330206275809, 445.387711213867}}, {80, {870.184624792656, 438.591525290281}}},
         .last_scale = 0.79735860979463,
         .last_frame = 80,
         .rotation = {{19, 0}, {80, 0.77502544743128}, {81, 0.5757849995141}},
         .alpha = {{19, 0.4},
                   {32, 0.99833695407896},
                   {33, 0.99522473269147},
                   {72, 0.80200783782476},
                   {73, 0.74343434343434},
                   {80, 0.07765006385696}}});
}

// The turned puffs: corner rows of one fast pass of their idle loop, from frame 19 on. Scale, rotation and alpha run
// straight between these rows; positions glide on the segment through them.
struct TurnedPuffRows {
    Points position;
    Corners scale, rotation, alpha;
    int last_frame;
    int last_rotation_frame;
};

KeyTrack TurnedPuff(const TurnedPuffRows& puff) {
    KeyTrack track;
    Vector reference = puff.position.front().value;
    track.position = SampleLines(Join(Points{{0, reference}}, puff.position), GetIntroFrames(puff.last_frame));
    track.scale = FromHidden(0, puff.scale);
    track.rotation =
        SampleLines(Join(Corners{{0, kQuarterTurn}}, puff.rotation), GetIntroFrames(puff.last_rotation_frame));
    track.alpha = FromHidden(0, puff.alpha);
    return track;
}

KeyTrack Dust2() {
    return TurnedPuff(
        {.position = {{19, {728.312907757647, 70.2619291392938}},
                      {20, {728.466603701543, 70.04675481784}},
                      {21, {728.371954693149, 70.1792634295918}},
                      {37, {725.914298292324, 73.6199823907468}},
                      {38, {726.025312887615, 73.4645619573395}},
                      {64, {730.95107950284, 66.5684886960244}},
                      {65, {731.071442540553, 66.3999804432253}},
                      {80, {728.302306869967, 70.2767703820466}},
                      {81, {728.22932845617, 70.3789401613613}}},
         .scale = {{19, kTurnedPuffScale},
                   {50, 0.79711999092359},
                   {51, 0.79825246111726},
                   {67, 0.60737461408516},
                   {68, 0.60255413045682},
                   {81, 0.68951214744176}},
         .rotation = {{19, kQuarterTurn}, {50, -1.52418028458491}, {51, -1.52312614679012}, {81, -1.57009304462872}},
         .alpha = {{19, kTurnedPuffAlpha},
                   {30, 0.41462072833966},
                   {31, 0.4315670800451},
                   {43, 0.98570462232244},
                   {44, 0.99132994052364},
                   {59, 0.80296768655344},
                   {60, 0.72711173249447},
                   {67, 0.05900034952814},
                   {68, 0.02547909458919},
                   {81, 0.89294126126762}},
         .last_frame = 81,
         .last_rotation_frame = 81});
}

KeyTrack Dust4() {
    return TurnedPuff(
        {.position = {{19, {240.312907757647, 134.261929139294}},
                      {20, {240.472620111168, 134.038331844364}},
                      {21, {240.359883183497, 134.196163543105}},
                      {36, {237.966156845442, 137.547380416381}},
                      {37, {237.97571359342, 137.534000969212}},
                      {63, {243.085617713681, 130.380135200847}},
                      {64, {242.928824008717, 130.599646387796}},
                      {78, {240.243326432834, 134.359342994033}},
                      {79, {240.29524665044, 134.286654689384}}},
         .scale = {{19, kTurnedPuffScale},
                   {49, 0.79772260027159},
                   {50, 0.7956534899207},
                   {65, 0.60968581633271},
                   {66, 0.60152079030776},
                   {79, 0.6918991857402}},
         .rotation = {{19, kQuarterTurn}, {49, -1.52391173333891}, {50, -1.52346723763833}, {79, -1.57065173350203}},
         .alpha = {{19, kTurnedPuffAlpha},
                   {29, 0.44267750373692},
                   {30, 0.4053429151695},
                   {42, 0.98125292922981},
                   {43, 0.99204690288045},
                   {57, 0.80932959469794},
                   {58, 0.7717191283293},
                   {65, 0.0774818401937},
                   {66, 0.01517086176953},
                   {79, 0.9167535040728}},
         .last_frame = 79,
         .last_rotation_frame = 79});
}

KeyTrack Sparkles2() {
    return TurnedPuff({.position = {{19, {856.312907757647, 448.261929139294}},
                                    {20, {856.464695367192, 448.049426485931}},
                                    {21, {856.375796077116, 448.173885492038}},
                                    {37, {853.949340471876, 451.570923339373}},
                                    {38, {853.984469055052, 451.521743322928}},
                                    {65, {859.030796433988, 444.456884992416}},
                                    {66, {858.993752251911, 444.508746847324}},
                                    {81, {856.259992603779, 448.336010354709}},
                                    {82, {856.26885347752, 448.323605131472}}},
                       .scale = {{19, kTurnedPuffScale},
                                 {51, 0.79915065363092},
                                 {52, 0.79122181316153},
                                 {68, 0.60272664519098},
                                 {69, 0.60507711347561},
                                 {82, 0.69095581053703}},
                       // Sparkles keep their quarter turn.
                       .rotation = {{19, kQuarterTurn}},
                       .alpha = {{19, kTurnedPuffAlpha},
                                 {30, 0.42094518777342},
                                 {31, 0.42467339667458},
                                 {43, 0.97194180522565},
                                 {44, 0.99522858007872},
                                 {59, 0.80921586436573},
                                 {60, 0.77579383341003},
                                 {68, 0.02181316152784},
                                 {69, 0.05064747344444},
                                 {82, 0.90734272947028}},
                       .last_frame = 82,
                       .last_rotation_frame = 81});
}

}  // namespace

KeyTrack MakeIntroTrack(PreviewTarget target) {
    switch (target) {
        case PreviewTarget::Start:
            return Start();
        case PreviewTarget::Cancel:
            return Cancel();
        case PreviewTarget::Auto:
            return Auto();
        case PreviewTarget::Help:
            return Help();
        case PreviewTarget::Glow1:
            return Glow1();
        case PreviewTarget::Glow2:
            return FastGlow(kGlow2);
        case PreviewTarget::Glow3:
            return FastGlow(kGlow3);
        case PreviewTarget::Glow4:
            return FastGlow(kGlow4);
        case PreviewTarget::Dust1:
            return Dust1();
        case PreviewTarget::Dust2:
            return Dust2();
        case PreviewTarget::Dust3:
            return Dust3();
        case PreviewTarget::Dust4:
            return Dust4();
        case PreviewTarget::Sparkles1:
            return Sparkles1();
        case PreviewTarget::Sparkles2:
            return Sparkles2();
    }
    return {};
}

}  // namespace kits
