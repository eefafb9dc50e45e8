// The sixteen preset directions of platforms and modules (0, 22, 45, 67, ... 337 whole degrees: 22.5 degree steps cut
// to whole degrees) and the screen angle at which each is drawn on the isometric grid: the angles from a cell's centre
// to the sixteen points on its edges (corners, midpoints and quarter points), taken in ascending order.
#pragma once

#include <array>
#include <optional>

namespace game {

inline constexpr std::array<int, 16> kPresetAngles{0,   22,  45,  67,  90,  112, 135, 157,
                                                   180, 202, 225, 247, 270, 292, 315, 337};

// The isometric screen angle (radians) of the preset nearest to `angle` (radians) in whole degrees. An angle whose
// nearest whole degree is no preset fails the assertion and answers nothing. 22.5 degrees rounds to 23: no preset.
std::optional<double> GetIsoAngle(double angle);

}  // namespace game
