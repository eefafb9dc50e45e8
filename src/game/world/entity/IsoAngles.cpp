/*
 * Translates a preset direction into the matching angle on the grid's flattened cell. Sixteen
 * points on the cell's outline are measured from its centre and sorted by angle, and a preset's
 * position in its table picks the angle of the same rank.
 */
#include "game/world/entity/IsoAngles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "zun/core/Debug.h"
#include "zun/math/Vector.h"

namespace game {

namespace {

// The grid's cell offsets along i and j.
constexpr zun::Vector kCellStepI{-30, 18};
constexpr zun::Vector kCellStepJ{30, 18};

std::array<double, 16> ComputeIsoAngles() {
    // Half the sum of both steps: (-30 + 30, 18 + 18) * 0.5 = (0, 18), the middle of the cell
    // whose corners are the first four points.
    const zun::Vector centre = (kCellStepI + kCellStepJ) * 0.5;
    const std::array<zun::Vector, 16> points{{
        {0, 0},
        {0, 36},
        {-30, 18},
        {30, 18},
        {-15, 9},
        {15, 9},
        {-15, 27},
        {15, 27},
        {-7.5, 4.5},
        {7.5, 4.5},
        {-22.5, 13.5},
        {22.5, 13.5},
        {-22.5, 22.5},
        {-7.5, 31.5},
        {22.5, 22.5},
        {7.5, 31.5},
    }};
    std::array<double, 16> angles{};
    for (std::size_t k = 0; k < points.size(); ++k) angles[k] = (points[k] - centre).Angle();
    // The points are listed in no angular order; the lookup by rank depends on this sort.
    std::sort(angles.begin(), angles.end());
    return angles;
}

}  // namespace

std::optional<double> GetIsoAngle(double angle) {
    static const std::array<double, 16> iso_angles = ComputeIsoAngles();
    // Radians to whole degrees, so that floating-point error cannot spoil the exact comparison:
    // 0.785398 becomes 45.
    const int degrees = static_cast<int>(std::lround(angle / (std::numbers::pi / 180)));
    const auto preset = std::find(kPresetAngles.begin(), kPresetAngles.end(), degrees);
    if (preset == kPresetAngles.end()) {
        zun::Fail("Angle is incorrect, it is not in the list of PRESET_ANGLES !!!");
        return std::nullopt;
    }
    return iso_angles[static_cast<std::size_t>(preset - kPresetAngles.begin())];
}

}  // namespace game
