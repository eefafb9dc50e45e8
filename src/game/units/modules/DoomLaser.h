// The doom laser holds one continuous red beam on one enemy, with sparks where it burns, and hurts it every frame at
// a rate that climbs steeply while the beam stays on that target and falls back to the base rate whenever it changes
// targets. Its shots only choose the target and show the beam; the damage comes from the beam's own update
// "RayCustomUpdate", which goes on while the weapon is shut down or no longer picks the target, and ends only when
// the target dies or leaves the greatest range, the laser's unit dies, or the laser turns on another target.
//
// The beam's objects (a container on "Air->Front", the ray with a wide glow under it, and the sparks) are made once, at
// the first target, and kept for the laser's life; they go with the laser's object. The held target is a weak handle.
#pragma once

#include <string_view>

#include "game/units/modules/WeaponModule.h"
#include "zun/math/Vector.h"

namespace game {

class Component_DoomLaser : public WeaponModule {
public:
    static constexpr std::string_view kScriptName = "Component_DoomLaser";
    static constexpr std::string_view kRayUpdate = "RayCustomUpdate";
    static constexpr std::string_view kSparksModel = "Units/_Animations/Sparks";
    // Its own magazine: a shot every 0.01 s.
    static constexpr double kReloadTime = 0.01;
    static constexpr double kThickness = 5;
    static constexpr double kPulseThinnest = 2;
    static constexpr double kPulseTime = 2;
    static constexpr double kRayAlpha = 0.5;
    // The glow under the ray: added light, wider and fainter.
    static constexpr double kGlowThickness = 16;
    static constexpr double kGlowAlpha = 0.35;
    static constexpr int kBeamRenderOrder = 1;
    // The charge term grows with the 6th power of the share of the charge time.
    static constexpr int kChargePower = 6;

    void OnDestroy() override;

    // The damage a second now.
    double GetDamageRate() const { return damage_rate_; }
    double GetChargeTime() const { return charge_time_; }
    UnitObject GetHeldTarget() const { return held_target_.lock(); }
    bool IsBeamShown() const;

    // The beam's frame: the charge grows by dt, the target takes rate x dt.
    void UpdateRay(double dt);

protected:
    // Reads the level values, clears the charge, then the frame's three services. Disabling leaves the beam alone.
    void Enable() override;
    void ShootAt(const UnitObject& target) override;
    Settings ReadSettings() const override;

private:
    void CreateAnimationAndStartUpdating();
    void CreateLaser();
    void ResetLaser();
    void SetSparksAndRayVisible(bool visible);
    // Lays the ray from `start` to the target's position.
    void UpdateDoomLaserRayPosition(const UnitObject& target, zun::Vector start);
    zun::Vector GetMuzzle() const;
    bool IsOwnUnitDestroyed() const;

    double min_range_ = 0;
    double max_range_ = 0;
    double min_damage_ = 0;
    double max_damage_ = 0;
    double time_to_charge_ = 1;
    double charge_time_ = 0;
    double damage_rate_ = 0;
    zun::WeakObject held_target_;
    zun::ObjectPtr container_;
    zun::ObjectPtr ray_;
    zun::ObjectPtr glow_;
    zun::ObjectPtr sparks_;
    bool sparks_ordered_ = false;
};

}  // namespace game
