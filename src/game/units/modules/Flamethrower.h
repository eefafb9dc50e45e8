// The flamethrower sends short bursts of flame towards its target, each turned a little off the aim, and burns
// everything in a cone around the burst's direction at once: within the damage radius in cells of its unit's cell,
// between the least and greatest range in pixels from its unit and within half a radian of the burst, whatever its
// side. The flame itself is only a picture; its unit never burns itself.
//
// Flames come from the named pool and go back to it still attached, hidden, when their animation has played.
#pragma once

#include <string_view>

#include "game/units/modules/WeaponModule.h"

namespace game {

class Component_Flamethrower : public WeaponModule {
public:
    static constexpr std::string_view kScriptName = "Component_Flamethrower";
    // The deviation is 1 / k radian, k from 10 to 20, of either sign.
    static constexpr int kDeviationLeast = 10;
    static constexpr int kDeviationMost = 20;
    static constexpr double kConeHalfAngle = 0.5;

    // Burns the cone around the flame angle (radians) with the values read at enabling.
    void BurnCone(double flame_angle);

protected:
    // Keeps the cone's values, then the frame's three services.
    void Enable() override;
    void ShootAt(const UnitObject& target) override;

private:
    double min_range_ = 0;
    double max_range_ = 0;
    double damage_ = 0;
    double damage_radius_ = 0;  // cells
};

}  // namespace game
