// Easing curves for timeline keys. No curve, None and Linear all interpolate linearly; Hold keeps the start value for
// the whole segment and jumps at its end (a moving unit's rotator uses it).
#pragma once

#include <span>
#include <string_view>

namespace zun {

enum class Easing {
    None,
    Linear,
    Hold,
    QuadIn,
    QuadOut,
    QuadInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    SineIn,
    SineOut,
    SineInOut,
    CircIn,
    CircOut,
    CircInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
};

// Progress t in [0, 1] to the eased fraction (back and elastic overshoot).
double Ease(Easing easing, double t);

struct NamedEasing {
    std::string_view name;
    Easing easing;
};
// Every curve with its name, in the order of the enumeration.
std::span<const NamedEasing> AllEasings();

}  // namespace zun
