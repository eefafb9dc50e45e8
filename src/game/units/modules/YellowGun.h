// The machine guns. `Component_YellowGun` fires tracer rounds at 3000 a second at a point near its target: each
// round grows out of the barrel, flies straight, hurts the target by the level's "Damage" on arrival and bursts where
// it lands, with a muzzle flash at the turret and a firing sound on six shots of every seven. `Component_MiniGun` is
// the same gun on the drones, with its own rounds, flash and sound and no target filter: its targets come from its
// drone spawner, never from the battle system.
#pragma once

#include <string>
#include <string_view>

#include "game/units/modules/WeaponModule.h"

namespace game {

class Component_YellowGun : public WeaponModule {
public:
    static constexpr double kBulletSpeed = 3000;
    static constexpr int kAimSpread = 60;
    static constexpr double kEnlargeTime = 0.05;
    static constexpr double kMinPitch = 1;
    static constexpr double kMaxPitch = 1.2;

    // The pooled rounds and bursts, the flash and the sound of one kind of machine gun.
    struct Look {
        std::string_view bullet_pool;
        std::string_view explosion_pool;
        std::string flash_model;
        std::string sound;
    };

protected:
    void ShootAt(const UnitObject& target) override;
    virtual Look GetLook() const;
};

class Component_MiniGun : public Component_YellowGun {
protected:
    std::optional<TargetPredicate> MakeTargetPredicate() override { return std::nullopt; }
    Look GetLook() const override;
};

}  // namespace game
