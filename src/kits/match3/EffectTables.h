// The key tables of the board's effects: the vampire's fog and bats, the five gold sparkles and the path that the
// punishing hand circles. The corners that the effects are known by are kept as small constant tables; the rows in
// between are made here, in double, by a monotone cubic through the corners, so that each path is level where it
// turns and keeps its timing. Times are seconds, angles radians.
#pragma once

#include <string>
#include <vector>

#include "zun/animation/KeyChanger.h"
#include "zun/math/Vector.h"

namespace kits::match3 {

// Frames of the effect tables are 1/30 s.
inline constexpr double kEffectFps = 30;

struct EffectSprite {
    std::string sprite;
    std::vector<zun::ChangerKey> keys;
};

// The fourteen sprites of the vampire effect, with their positions offset by the cell's board position.
std::vector<EffectSprite> VampireEffect(zun::Vector cell_position);
// The five gold sparkles, in the cell's own space.
std::vector<EffectSprite> GoldSparkles();
// The 38 rows of the punishing hand: offsets from where the punishment began, one every 1/15 s.
std::vector<zun::ChangerKey> PunishingPath();

// A monotone cubic through the points (xs strictly rising): level at every local extreme, never overshooting.
double MonotoneCubic(const std::vector<double>& xs, const std::vector<double>& ys, double x);

}  // namespace kits::match3
