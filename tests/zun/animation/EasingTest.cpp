/*
 * Checks the easing curves, which map progress through a segment to a share of the change. One
 * test runs over the whole table of named curves for rules they share; the other compares chosen
 * points with known values and checks the symmetry of the in-out curves.
 */
#include <gtest/gtest.h>

#include <string>

#include "zun/animation/Easing.h"

namespace zun {
namespace {

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndIsNamed) {
    // The end values are compared exactly, so a curve may not miss 0 or 1 even by a rounding
    // error.
    for (const NamedEasing& curve : AllEasings()) {
        EXPECT_EQ(Ease(curve.easing, 0), 0) << curve.name;
        EXPECT_EQ(Ease(curve.easing, 1), 1) << curve.name;
        // Progress outside the segment is held at its ends.
        EXPECT_EQ(Ease(curve.easing, -0.5), 0) << curve.name;
        EXPECT_EQ(Ease(curve.easing, 1.5), 1) << curve.name;
    }
    // Every curve of the enumeration has its name, once.
    EXPECT_EQ(AllEasings().size(), static_cast<std::size_t>(Easing::ElasticInOut) + 1);
    // The table is in the order of the enumeration, so a curve's value is also its index. The size
    // check above counts up to ElasticInOut, so a curve added after that one needs the check
    // changed too.
    for (std::size_t i = 0; i < AllEasings().size(); ++i) EXPECT_EQ(AllEasings()[i].easing, static_cast<Easing>(i));
}

TEST(Easing, PointsInsideTheSegment) {
    struct Case {
        Easing easing;
        double t;
        double value;
    };
    // An out curve is its in curve turned round: QuadOut at 0.5 is 1 - 0.25 = 0.75. Most in-out
    // values at 0.25 are half the in curve at 0.5, as QuadInOut's 0.25 / 2 = 0.125, but Back and
    // Elastic do not follow this. Those two also leave the range from 0 to 1, so results must not
    // be clamped. Hold stays at 0 until the very end.
    const Case cases[] = {
        {Easing::None, 0.3, 0.3},
        {Easing::Linear, 0.7, 0.7},
        {Easing::Hold, 0.999, 0},
        {Easing::QuadIn, 0.5, 0.25},
        {Easing::QuadOut, 0.5, 0.75},
        {Easing::QuadInOut, 0.25, 0.125},
        {Easing::QuadInOut, 0.75, 0.875},
        {Easing::QuartIn, 0.5, 0.0625},
        {Easing::QuartOut, 0.5, 0.9375},
        {Easing::QuartInOut, 0.25, 0.03125},
        {Easing::SineIn, 0.5, 0.2928932188134524},
        {Easing::SineOut, 0.5, 0.7071067811865476},
        {Easing::SineInOut, 0.25, 0.1464466094067262},
        {Easing::CircIn, 0.5, 0.1339745962155614},
        {Easing::CircOut, 0.5, 0.8660254037844386},
        {Easing::CircInOut, 0.25, 0.0669872981077807},
        {Easing::BackIn, 0.5, -0.0876975},
        {Easing::BackOut, 0.5, 1.0876975},
        {Easing::BackInOut, 0.25, -0.09968184375},
        {Easing::BounceIn, 0.5, 0.234375},
        {Easing::BounceOut, 0.5, 0.765625},
        {Easing::BounceInOut, 0.25, 0.1171875},
        {Easing::ElasticIn, 0.5, -0.015625},
        {Easing::ElasticOut, 0.5, 1.015625},
        {Easing::ElasticInOut, 0.25, 0.011969444423734044},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Ease(c.easing, c.t), c.value, 1e-12) << static_cast<int>(c.easing) << " at " << c.t;
    }
    // In-out curves are point-symmetric about the middle.
    for (const NamedEasing& curve : AllEasings()) {
        // Chosen by the name's ending, so a new in-out curve is covered as soon as its name
        // follows the pattern.
        if (std::string(curve.name).ends_with("InOut")) {
            for (double t : {0.1, 0.3, 0.5}) {
                // QuadInOut, for example, gives 0.02 at 0.1 and 0.98 at 0.9. At 0.5 the sum forces
                // the value to be one half.
                EXPECT_NEAR(Ease(curve.easing, t) + Ease(curve.easing, 1 - t), 1, 1e-12) << curve.name << " " << t;
            }
        }
    }
}

}  // namespace
}  // namespace zun
