// The three modules that change their unit without a look of their own while it lives. Each adds one thing when it is
// switched on (mounted) and takes it away when switched off:
// - LocalRepair: a repair cycle ("HPRecovery": "HPRecoveryPerCycle" hit points every "CycleDuration" seconds), which
//   the repair system runs in battle;
// - MovementBoost: a factor on the unit's movement speed ("MovementBoost": "SpeedMulitplier"), read by path moving
//   at the start of each movement;
// - Suicide: the hit-point handler "Suicide", which blows the unit up when its hit points reach 0, hitting every unit
//   within "DamageRadius" cells for "Damage", of both sides, shields first.
#pragma once

#include <memory>
#include <string_view>

#include "game/world/components/ObjectModule.h"
#include "game/world/components/PlatformServices.h"

namespace game {

class Component_LocalRepair : public ObjectModule {
protected:
    void Enable() override;
    void Disable() override;
};

class Component_MovementBoost : public ObjectModule {
protected:
    void Enable() override;
    void Disable() override;
};

class Component_Suicide : public ObjectModule {
public:
    static constexpr std::string_view kHandlerId = "Suicide";
    // Relative to the module's model path.
    static constexpr std::string_view kExplosionAnimation = "/ExplosionAnimation";

    // The blast at the unit's position: the explosion on "Air->Front", then the damage to every unit in the radius.
    void Explode();

protected:
    void Enable() override;
    void Disable() override;

private:
    // The service the handler was registered on, to take it off the same one.
    std::weak_ptr<Service_HP> hp_;
};

}  // namespace game
