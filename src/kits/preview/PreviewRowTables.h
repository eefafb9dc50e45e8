// Corner tables that the intro and the idle loop share: the buttons' rest points, the help button's shake, the glows'
// idle pass (which the intro plays faster) and the turned puffs' start pose. For the rows of the two animations only.
#pragma once

#include <vector>

#include "kits/preview/KeyRows.h"

namespace kits {

// Rest points of the buttons in the preview picture.
inline constexpr zun::Vector kStartRest{864, 497.5};
inline constexpr zun::Vector kCancelRest{184, 471.5};
inline constexpr zun::Vector kAutoRest{775, 388.5};
inline constexpr zun::Vector kHelpRest{824.5, 226.5};
// The help button's picture is drawn large and rests small.
inline constexpr double kHelpScale = 0.4;

// A quarter turn back, as the turned puffs are keyed, and the eighth turn that the first puffs make in a pass. Both are
// written to ten significant digits, a little short of the full-precision turns.
inline constexpr double kQuarterTurn = -1.570796325;
inline constexpr double kEighthTurn = 0.7853981625;

// The turned puffs begin and end their idle pass in the pose that their partners pass at idle frame 68.
inline constexpr double kTurnedPuffScale = 0.69251700680272;
inline constexpr double kTurnedPuffAlpha = 0.92291666666667;

// The help button's shake, in frames from its start (intro frame 44, idle frame 111): two quick hops towards
// (822.5, 223) with a scale pulse each while it tilts, a slower third, a swing through two side points and a last hop
// up that both animations end in their own way.
inline const std::vector<Corner<zun::Vector>> kHelpShakePosition = {
    {0, kHelpRest},
    {3, {822.5, 223}},
    {6, kHelpRest},
    {9, {822.5, 223}},
    {12, kHelpRest},
    {19, {822.5, 223}},
    {21, {822.944807056209, 220.778412348365}},
    {24, {821.612954317484, 225.736540219154}},
    {26, kHelpRest},
    {29, {824.5, 222}},
};
inline const std::vector<Corner<double>> kHelpShakeScale = {
    {0, kHelpScale},  {3, 0.42},  {6, kHelpScale},  {9, 0.42},
    {12, kHelpScale}, {19, 0.42}, {28, kHelpScale}, {38, kHelpScale},
};
inline const std::vector<Corner<double>> kHelpShakeRotation = {
    {0, 0}, {3, 0.06756616735929}, {9, -0.08535999939476}, {20, 0}, {24, -0.0189332911553}, {38, 0},
};

// A glow's idle pass of 149 frames.
struct GlowCorners {
    zun::Vector position;
    std::vector<Corner<double>> scale;
    std::vector<Corner<double>> alpha;
};

inline const GlowCorners kGlow1 = {
    {863.419662475586, 493.984771728516},
    {{0, 0.8}, {112, 0.6}, {148, 0.8}},
    {{0, 0.2}, {78, 0.5}, {110, 0.2}, {148, 0.2}},
};
inline const GlowCorners kGlow2 = {
    {714, 66},
    {{0, 0.2}, {29, 0.4}, {49, 0.25}, {78, 0.8}, {112, 0.6}, {134, 0.4}, {147, 0.2}},
    {{0, 0.6}, {21, 0.8}, {44, 1}, {78, 0.5}, {110, 0.2}, {132, 0}, {149, 0.6}},
};
inline const GlowCorners kGlow3 = {
    {324, 118},
    {{0, 0.2}, {22, 0.25}, {52, 0.4}, {75, 0.6}, {103, 0.8}, {134, 0.4}, {147, 0.2}},
    {{0, 0.6}, {17, 1}, {44, 0.8}, {73, 0.2}, {103, 0.5}, {132, 0}, {149, 0.6}},
};
inline const GlowCorners kGlow4 = {
    {208, 145},
    {{0, 0.2}, {19, 0.6}, {47, 0.8}, {82, 0.25}, {112, 0.4}, {134, 0.4}, {147, 0.2}},
    {{0, 0.6}, {17, 0.2}, {47, 0.5}, {77, 1}, {104, 0}, {132, 0}, {149, 0.6}},
};

}  // namespace kits
