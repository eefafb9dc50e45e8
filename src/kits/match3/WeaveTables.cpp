/*
 * Fills key changers with rows of position, scale and alpha computed from a few constants per
 * weave. The dispatchers turn a number into a table and a direction; the table builds a Flight,
 * which the position and scale helpers read, while the alpha rows follow times that the table
 * gives. The direction reaches the x offsets alone, so a mirrored weave keeps the scale and alpha
 * of its twin. Each table ends by making the changer relative, and nothing is remembered between
 * calls.
 */
#include "kits/match3/WeaveTables.h"

#include <vector>

#include "kits/match3/EffectTables.h"

namespace kits::match3 {

namespace {

constexpr double kRowStep = 0.1;

// The long flight of the first three weaves: fast at first, faster at mid-flight, slow at the end, over 13 steps.
const std::vector<double> kLongSteps = {0, 1, 6, 11, 13};
// The first value must equal first_x of kLongWeave: the row at 0 s comes from first_x and the row
// at the hold from this curve, and a difference would make the weave drift while it waits.
const std::vector<double> kLongX = {11, 54.88184981425, 361.777650344169, 642.73531100742, 690.56};

double LongFlightX(int step) {
    return MonotoneCubic(kLongSteps, kLongX, step);
}

// How far along its flight a weave is at a step, from 0 to 1.
double LongFlightShare(int step) {
    return (LongFlightX(step) - kLongX.front()) / (kLongX.back() - kLongX.front());
}

// The short weaves slow down all the way.
double ShortFlightShare(int step, int steps) {
    // Without the cast, whole-number division would give 0 for each step before the last. With 10
    // steps, step 1 gives 1 - 0.9 * 0.9 = 0.19, step 5 gives 0.75 and step 10 gives 1.
    const double rest = 1.0 - static_cast<double>(step) / steps;
    return 1.0 - rest * rest;
}

zun::Vector Lerp(zun::Vector a, zun::Vector b, double share) {
    return a + (b - a) * share;
}

struct Flight {
    double hold;
    int steps;  // rows after the hold
    double first_x, last_x;
    double y;
    zun::Vector first_scale, last_scale;
    // When set, x comes from the sampled curve and last_x is not read.
    bool long_flight;
};

double Share(const Flight& flight, int step) {
    return flight.long_flight ? LongFlightShare(step) : ShortFlightShare(step, flight.steps);
}

void AddPosition(zun::KeyChanger& kc, double time, double x, double y, double direction) {
    kc.SetKey({.time = time, .position = zun::Vector{x * direction, y}});
}
void AddScale(zun::KeyChanger& kc, double time, zun::Vector scale) {
    kc.SetKey({.time = time, .scale = scale});
}
void AddAlpha(zun::KeyChanger& kc, double time, double alpha) {
    kc.SetKey({.time = time, .alpha = alpha});
}

// The position rows: the first values at 0 s and at the hold, then one row every 0.1 s.
void AddFlight(zun::KeyChanger& kc, const Flight& flight, double direction) {
    AddPosition(kc, 0, flight.first_x, flight.y, direction);
    // Step 0 repeats the x of the row at 0 s, which keeps the weave still through the hold. Extra
    // weave 0 has hold 0.2 and 6 steps from 15 to 63.61, so step 3, at 0.5 s, gives 15 + 48.61 *
    // 0.75 = 51.46.
    for (int step = 0; step <= flight.steps; ++step) {
        const double x = flight.long_flight ? LongFlightX(step)
                                            : flight.first_x + (flight.last_x - flight.first_x) * Share(flight, step);
        AddPosition(kc, flight.hold + step * kRowStep, x, flight.y, direction);
    }
}

// Scale rows from `first_step` to `last_step` after the hold, and one at 0 s when asked.
void AddScales(zun::KeyChanger& kc, const Flight& flight, bool row_at_zero, int first_step, int last_step) {
    if (row_at_zero) AddScale(kc, 0, flight.first_scale);
    // Dividing by the share at the last step makes that row land on last_scale even before the
    // flight ends. Short weaves stop at step 9 of 10, where the share is 0.99, so step 5 gives
    // 0.75 / 0.99 = 0.76. last_step must be above 0, or the division is zero by zero.
    for (int step = first_step; step <= last_step; ++step)
        AddScale(kc, flight.hold + step * kRowStep,
                 Lerp(flight.first_scale, flight.last_scale, Share(flight, step) / Share(flight, last_step)));
}

// Alpha rows of a pulse: `rise` rows up to the peak, `fall` rows down to the end value, from `start`.
void AddPulse(zun::KeyChanger& kc, double start, int rise, double peak, int fall, double end) {
    // No row is written at `start` itself; the caller sets that one. From 0.3 s with peak 0.6, end
    // 0.06 and 4 rows each way: 0.15 at 0.4 s, 0.6 at 0.7 s, 0.465 at 0.8 s and 0.06 at 1.1 s.
    for (int row = 1; row <= rise; ++row) AddAlpha(kc, start + row * kRowStep, peak * row / rise);
    for (int row = 1; row <= fall; ++row)
        AddAlpha(kc, start + (rise + row) * kRowStep, peak + (end - peak) * row / fall);
}

const Flight kLongWeave = {.hold = 12 / 30.0,
                           .steps = 13,
                           .first_x = 11,
                           .last_x = 690.56,
                           .y = -0.42,
                           .first_scale = {-0.75, -0.20},
                           .last_scale = {1.48, 1.84},
                           .long_flight = true};

// The three long weaves share one path and differ in when they set off: at 0.4, 0.5 and 0.67 s.
Flight LongWeave(double hold) {
    Flight flight = kLongWeave;
    flight.hold = hold;
    return flight;
}

Flight ShortWeave(double hold, double last_x, zun::Vector last_scale) {
    return {.hold = hold,
            .steps = 10,
            .first_x = 9,
            .last_x = last_x,
            .y = -2.7,
            .first_scale = {-0.8, -0.54},
            .last_scale = last_scale,
            .long_flight = false};
}

Flight ExtraWeave(double hold) {
    return {.hold = hold,
            .steps = 6,
            .first_x = 15,
            .last_x = 63.61,
            .y = 3,
            .first_scale = {0, 0},
            .last_scale = {0.5, 0.5},
            .long_flight = false};
}

// Hidden until a row at `hidden_until` of `alpha_then`, then 13 rows at +1, gone shortly after the last.
void AddLongAlpha(zun::KeyChanger& kc, double hidden_until, double alpha_then, double first_visible,
                  double last_visible, double gone) {
    AddAlpha(kc, 0, -1);
    AddAlpha(kc, hidden_until, alpha_then);
    // Thirteen rows make 12 gaps, so from 0.5 to 1.7 s they lie 0.1 s apart, like the position
    // rows.
    for (int row = 0; row <= 12; ++row) AddAlpha(kc, first_visible + row * (last_visible - first_visible) / 12, 1);
    AddAlpha(kc, gone, -1);
}

void ShortWeaveTable(zun::KeyChanger& kc, const Flight& flight, double peak, double end, double gone,
                     double direction) {
    AddFlight(kc, flight, direction);
    AddScales(kc, flight, false, 0, 9);
    AddAlpha(kc, 0, -1);
    AddAlpha(kc, flight.hold, -1);
    AddPulse(kc, flight.hold, 4, peak, 4, end);
    // `gone` must come after the pulse, which ends 0.8 s after the hold: for weave 3, 1.2 s
    // against 1.1 s. Its flight has rows up to 1.3 s, so the last stretch is flown hidden.
    AddAlpha(kc, gone, -1);
    kc.SetRelative(true);
}

void ExtraWeaveTable(zun::KeyChanger& kc, double hold, bool visible_at_start, double gone, double direction) {
    const Flight flight = ExtraWeave(hold);
    AddFlight(kc, flight, direction);
    // During the hold the offset goes from -1 to 0, so a sprite of scale 1 grows from nothing to
    // its own size; the flight then takes it to 1.5.
    AddScale(kc, 0, zun::Vector{-1, -1});
    AddScales(kc, flight, false, 0, flight.steps);
    AddAlpha(kc, 0, visible_at_start ? 0 : -1);
    AddAlpha(kc, hold, 0);
    AddPulse(kc, hold, 3, 0.98, 3, 0.02);
    // The pulse ends with the flight, 0.6 s after the hold, and `gone` must be later: extra weave
    // 0 ends at 0.8 s and goes at 0.81 s.
    AddAlpha(kc, gone, -1);
    kc.SetRelative(true);
}

}  // namespace

void InitWeave0(zun::KeyChanger& kc, double direction) {
    const Flight flight = LongWeave(12 / 30.0);
    AddFlight(kc, flight, direction);
    AddScales(kc, flight, true, 0, flight.steps);
    AddLongAlpha(kc, 0.4, 0, 0.5, 1.7, 1.71);
    kc.SetRelative(true);
}

void InitWeave1(zun::KeyChanger& kc, double direction) {
    const Flight flight = LongWeave(15 / 30.0);
    AddFlight(kc, flight, direction);
    AddScales(kc, flight, true, 0, flight.steps);
    AddLongAlpha(kc, 16 / 30.0, -1, 19 / 30.0, 55 / 30.0, 1.84);
    kc.SetRelative(true);
}

void InitWeave2(zun::KeyChanger& kc, double direction) {
    const Flight flight = LongWeave(20 / 30.0);
    AddFlight(kc, flight, direction);
    AddScales(kc, flight, false, 0, flight.steps);
    AddLongAlpha(kc, 0.7, -1, 0.8, 2.0, 2.01);
    kc.SetRelative(true);
}

void InitWeave3(zun::KeyChanger& kc, double direction) {
    ShortWeaveTable(kc, ShortWeave(9 / 30.0, 93.75, {-0.50, 0.25}), 0.6, 0.06, 1.2, direction);
}

void InitWeave4(zun::KeyChanger& kc, double direction) {
    ShortWeaveTable(kc, ShortWeave(12 / 30.0, 94.75, {-0.49, 0.26}), 0.8, 0.08, 1.3, direction);
}

void InitWeave5(zun::KeyChanger& kc, double direction) {
    // Differs from weave 4 in its end alone: it goes 0.01 s after the pulse finishes at 1.2 s, not
    // 0.1 s after.
    ShortWeaveTable(kc, ShortWeave(12 / 30.0, 94.75, {-0.49, 0.26}), 0.8, 0.08, 1.21, direction);
}

void InitExtraWeave0(zun::KeyChanger& kc, double direction) {
    ExtraWeaveTable(kc, 6 / 30.0, false, 0.81, direction);
}
void InitExtraWeave1(zun::KeyChanger& kc, double direction) {
    ExtraWeaveTable(kc, 11 / 30.0, false, 0.98, direction);
}
void InitExtraWeave2(zun::KeyChanger& kc, double direction) {
    ExtraWeaveTable(kc, 17 / 30.0, true, 1.18, direction);
}
void InitExtraWeave3(zun::KeyChanger& kc, double direction) {
    ExtraWeaveTable(kc, 23 / 30.0, true, 1.38, direction);
}
void InitExtraWeave4(zun::KeyChanger& kc, double direction) {
    ExtraWeaveTable(kc, 29 / 30.0, true, 1.58, direction);
}

void InitSecondWeave0(zun::KeyChanger& kc, double /*direction*/) {
    kc.SetRelative(true);
}

void InitWeave(zun::KeyChanger& kc, int i) {
    using Table = void (*)(zun::KeyChanger&, double);
    static constexpr Table kTables[] = {InitWeave0, InitWeave1, InitWeave2, InitWeave3, InitWeave4, InitWeave5};
    if (i >= 0 && i < 6) kTables[i](kc, 1);
    // Number 8, for example, plays InitWeave2 with -1. A number outside both ranges leaves the
    // changer's relative mode unset too.
    if (i >= 6 && i < 12) kTables[i - 6](kc, -1);
}

void InitExtraWeave(zun::KeyChanger& kc, int i) {
    using Table = void (*)(zun::KeyChanger&, double);
    static constexpr Table kTables[] = {InitExtraWeave0, InitExtraWeave1, InitExtraWeave2, InitExtraWeave3,
                                        InitExtraWeave4};
    if (i >= 0 && i < 5) kTables[i](kc, 1);
    if (i >= 5 && i < 10) kTables[i - 5](kc, -1);
}

}  // namespace kits::match3
