// The electromagnetic bomb lobs a charged ball at an enemy whose power shield still holds. Where it lands a wave
// rings out and empties every live power shield that it reaches, of either side, once per wave; it hurts no hull.
// Its target is tested again before every shot, so a target whose shield has fallen is dropped.
//
// Shell and wave are made for each shot and go with it: the shell when it lands, the wave at its full radius.
#pragma once

#include <string_view>

#include "game/units/modules/WeaponModule.h"
#include "game/world/entity/UnitObject.h"
#include "zun/math/Vector.h"

namespace game {

class Component_ElectromagneticBomb : public WeaponModule {
public:
    static constexpr std::string_view kScriptName = "Component_ElectromagneticBomb";
    static constexpr double kReadyToShootDelay = 0.5;
    static constexpr std::string_view kShellModel = "Units/_Components/Modules/Mortar/Bullet";
    static constexpr std::string_view kWaveModel = "Units/_Components/Modules/ElectromagneticBomb/Explosion";
    static constexpr double kWaveStartRadius = 1;

    // An enemy with a live power shield.
    bool AcceptsTarget(const UnitObject& candidate) const;
    // The wave object at the position on "Air->Front".
    zun::ObjectPtr CreateDefaultExplosion(zun::Vector position);

protected:
    // Reads the shell's speed and the wave's radius, then the frame's three services.
    void Enable() override;
    // One shell at the target's position.
    void ShootAt(const UnitObject& target) override;
    std::optional<TargetPredicate> MakeTargetPredicate() override;
    // The filter is also the shooting service's re-check.
    Settings ReadSettings() const override;

private:
    void Land(zun::Vector landing);

    double bullet_velocity_ = 0;
    // Cells; read at enabling.
    double wave_radius_ = 0;
};

}  // namespace game
