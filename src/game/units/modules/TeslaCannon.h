// The two chain-discharge weapons. `Component_TeslaCannon` throws lightning at its target and on to up to
// "BounceCount" further enemies, each within "BounceRange" cells of the last, every one hurt by the full "Damage";
// while it is switched on its unit carries the tag "Bounce". `Component_MicrowaveEmitter` does no damage: its beam
// adds 40 to the struck unit's shutdown meter, and it chains the same way only while its unit carries "Bounce" (from
// a tesla cannon beside it, or a module whose model lists the tag). It aims only at units that can be shut down and
// are not yet.
#pragma once

#include "game/units/modules/WeaponModule.h"

namespace game {

class Component_TeslaCannon : public WeaponModule {
public:
    static constexpr std::string_view kBounceTag = "Bounce";
    static constexpr double kBeamLife = 0.4;
    static constexpr double kMinPitch = 1;
    static constexpr double kMaxPitch = 1.4;

protected:
    void Enable() override;
    void Disable() override;
    void ShootAt(const UnitObject& target) override;

private:
    // The chain's level values, read when the shooting service is built.
    struct Chain {
        double damage = 0;
        int bounce_count = 0;
        int bounce_range = 0;
    };
    Chain chain_;
};

class Component_MicrowaveEmitter : public WeaponModule {
public:
    static constexpr double kShutdownStrength = 40;
    static constexpr double kBeamLife = 0.3;
    // Fixed, whatever the level: every shot empties the magazine of one, so every shot waits the refill.
    static constexpr double kBulletReloadTime = 0.5;
    static constexpr double kMagazineReloadTime = 0.4;

protected:
    void Enable() override;
    void ShootAt(const UnitObject& target) override;
    std::optional<TargetPredicate> MakeTargetPredicate() override;
    Settings ReadSettings() const override;

private:
    void Strike(zun::Vector from, const UnitObject& unit);
};

}  // namespace game
