// The tornado sends a heavy rocket straight up out of sight; 10.1 s later the rocket falls on a cell up to five cells
// from where its target stood at the launch, and hurts every unit, of either side and on every layer, within the
// damage radius of that cell. A mark on the ground shows the landing cell meanwhile, and the launcher looks empty
// from the launch until the landing, then charged again. Shots overlap freely.
//
// A rocket in flight holds the launcher and its unit: the landing reads the launcher's level record and grid and
// sets its picture, also after either has been destroyed or disabled. Rockets and landing blasts come from the named
// pools; the mark is made for each shot.
#pragma once

#include <string_view>

#include "game/units/modules/WeaponModule.h"
#include "zun/math/Vector.h"

namespace game {

class Component_Tornado : public WeaponModule {
public:
    static constexpr std::string_view kScriptName = "Component_Tornado";
    static constexpr int kScatterCells = 5;
    static constexpr double kClimb = 3000;  // px straight up
    static constexpr double kClimbTime = 5;
    static constexpr double kShiftTime = 0.1;
    static constexpr double kFallTime = 5;
    static constexpr double kTargetMarkAlpha = 0.7;
    static constexpr std::string_view kTargetMarkModel = "Units/_Components/Modules/Tornado/TargetMark";
    static constexpr std::string_view kEmptyPicture = "Units/_Components/Modules/Tornado/Platform/Empty";
    static constexpr std::string_view kChargedPicture = "Units/_Components/Modules/Tornado/Platform/Charged";
    static constexpr std::string_view kFlyAnimation = "MissileFlyAnimation";
    static constexpr std::string_view kFuel = "Fuel";
    static constexpr std::string_view kShotSound = "Sounds/RocketShoot.ogg";
    static constexpr std::string_view kLandingSound = "Sounds/Explode.ogg";
    static constexpr double kPitchLow = 0.3;
    static constexpr double kPitchHigh = 1.8;

    // The landing at F: the blast, its sound and the damage, with the level record as it is now.
    void Land(zun::Vector landing);

protected:
    void ShootAt(const UnitObject& target) override;

private:
    // On each axis k x s, k from 0 to 5 and s either sign: an offset of 0 is twice as likely as any other.
    static int DrawScatter();
};

}  // namespace game
