#include "zun/animation/Easing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace zun {
namespace {

constexpr double kPi = std::numbers::pi;
// The overshoot of the back curves: about a tenth of the way past the end.
constexpr double kBackOvershoot = 1.70158;
// The in-out back curve overshoots by the same share on each half.
constexpr double kBackInOutOvershoot = kBackOvershoot * 1.525;
// The elastic curves' period as a share of the segment; the in-out one swings more slowly.
constexpr double kElasticPeriod = 0.3;
constexpr double kElasticInOutPeriod = kElasticPeriod * 1.5;

double BounceOut(double t) {
    // Four falling arcs, each lower than the last.
    constexpr double kStrength = 7.5625;
    constexpr double kWidth = 2.75;
    if (t < 1 / kWidth) return kStrength * t * t;
    if (t < 2 / kWidth) {
        t -= 1.5 / kWidth;
        return kStrength * t * t + 0.75;
    }
    if (t < 2.5 / kWidth) {
        t -= 2.25 / kWidth;
        return kStrength * t * t + 0.9375;
    }
    t -= 2.625 / kWidth;
    return kStrength * t * t + 0.984375;
}

double ElasticIn(double t, double period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    double shift = period / 4;
    return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - shift) * 2 * kPi / period);
}

double ElasticOut(double t, double period) {
    return 1 - ElasticIn(1 - t, period);
}

double BackIn(double t, double overshoot) {
    return t * t * ((overshoot + 1) * t - overshoot);
}

// An in-out curve from an in curve: the first half eases in, the second mirrors it.
template <class In>
double InOut(double t, In in) {
    return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

double Quad(double t) {
    return t * t;
}
double Quart(double t) {
    return t * t * t * t;
}
double Sine(double t) {
    return 1 - std::cos(t * kPi / 2);
}
double Circ(double t) {
    return 1 - std::sqrt(std::max(0.0, 1 - t * t));
}

}  // namespace

double Ease(Easing easing, double t) {
    // The ends are exact for every curve, whatever rounding the formulas would give there.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    auto out = [t](auto in) { return 1 - in(1 - t); };
    auto in_out = [t](auto in) { return InOut(t, in); };
    auto back = [](double x) { return BackIn(x, kBackOvershoot); };
    auto back_in_out = [](double x) { return BackIn(x, kBackInOutOvershoot); };
    auto bounce_in = [](double x) { return 1 - BounceOut(1 - x); };
    auto elastic = [](double x) { return ElasticIn(x, kElasticPeriod); };
    auto elastic_in_out = [](double x) { return ElasticIn(x, kElasticInOutPeriod); };
    switch (easing) {
        case Easing::None:
        case Easing::Linear:
            return t;
        case Easing::Hold:
            return t < 1 ? 0 : 1;
        case Easing::QuadIn:
            return Quad(t);
        case Easing::QuadOut:
            return out(Quad);
        case Easing::QuadInOut:
            return in_out(Quad);
        case Easing::QuartIn:
            return Quart(t);
        case Easing::QuartOut:
            return out(Quart);
        case Easing::QuartInOut:
            return in_out(Quart);
        case Easing::SineIn:
            return Sine(t);
        case Easing::SineOut:
            return out(Sine);
        case Easing::SineInOut:
            return in_out(Sine);
        case Easing::CircIn:
            return Circ(t);
        case Easing::CircOut:
            return out(Circ);
        case Easing::CircInOut:
            return in_out(Circ);
        case Easing::BackIn:
            return back(t);
        case Easing::BackOut:
            return out(back);
        case Easing::BackInOut:
            return in_out(back_in_out);
        case Easing::BounceIn:
            return bounce_in(t);
        case Easing::BounceOut:
            return BounceOut(t);
        case Easing::BounceInOut:
            return in_out(bounce_in);
        case Easing::ElasticIn:
            return elastic(t);
        case Easing::ElasticOut:
            return ElasticOut(t, kElasticPeriod);
        case Easing::ElasticInOut:
            return in_out(elastic_in_out);
    }
    return t;
}

std::span<const NamedEasing> AllEasings() {
    static constexpr std::array<NamedEasing, 24> kNames = {{
        {"None", Easing::None},           {"Linear", Easing::Linear},         {"Hold", Easing::Hold},
        {"QuadIn", Easing::QuadIn},       {"QuadOut", Easing::QuadOut},       {"QuadInOut", Easing::QuadInOut},
        {"QuartIn", Easing::QuartIn},     {"QuartOut", Easing::QuartOut},     {"QuartInOut", Easing::QuartInOut},
        {"SineIn", Easing::SineIn},       {"SineOut", Easing::SineOut},       {"SineInOut", Easing::SineInOut},
        {"CircIn", Easing::CircIn},       {"CircOut", Easing::CircOut},       {"CircInOut", Easing::CircInOut},
        {"BackIn", Easing::BackIn},       {"BackOut", Easing::BackOut},       {"BackInOut", Easing::BackInOut},
        {"BounceIn", Easing::BounceIn},   {"BounceOut", Easing::BounceOut},   {"BounceInOut", Easing::BounceInOut},
        {"ElasticIn", Easing::ElasticIn}, {"ElasticOut", Easing::ElasticOut}, {"ElasticInOut", Easing::ElasticInOut},
    }};
    return kNames;
}

}  // namespace zun
