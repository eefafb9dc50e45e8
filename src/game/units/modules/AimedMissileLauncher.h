// The homing missile launcher, `Component_AimedMissileLauncher`. Each shot puffs smoke at the launcher and sends a
// missile climbing away; it turns, ignites and chases its target, and where it arrives its contact acts: a blast that
// hurts the target alone by the level's "Damage", or, while the firing unit carries the tag "Fire", burning ground 4
// cells round the target for 4 s that hurts every unit in it, either side, by three eighths of "Damage" twice a
// second. The tag and "Damage" count as they are when the missile arrives; a missile whose target has died or hidden
// flies on to where the target was and acts there.
#pragma once

#include "game/units/modules/WeaponModule.h"

namespace game {

class Component_AimedMissileLauncher : public WeaponModule {
public:
    static constexpr std::string_view kFireTag = "Fire";
    static constexpr double kMinPitch = 0.3;
    static constexpr double kMaxPitch = 1.8;
    static constexpr double kBlinkTime = 0.3;
    static constexpr int kExplosionTurns = 180;
    // The burning ground.
    static constexpr double kFireHitsPerSecond = 2;
    static constexpr double kFireRadius = 4;
    static constexpr double kFireLife = 4;

    // The contact of a missile at its point: a function of the target and the point, made at the contact.
    using ContactPolicy = std::function<void(const UnitObject& target, zun::Vector contact)>;
    ContactPolicy CreateContactPolicy();

protected:
    void ShootAt(const UnitObject& target) override;

private:
    void CreateSmokeEffect();
};

}  // namespace game
