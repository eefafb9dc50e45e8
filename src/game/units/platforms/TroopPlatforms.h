// The seven platforms of the units that move and fight on the grid: factory defenders ("Defensive"), spawned drones
// ("Drone") and the player's attack platforms ("Heavy", "Minion", "Quadrocopter", "Tracked", "Wheeled"). A troop
// platform is an ObjectPlatform that adds little and fixed: the category "Troops", a machine's compact health bar, a
// path-finding service, whether the unit may be dragged, and the cost of each cell state for its path search (ground
// or flying). The drone brings its own target acquirer; the quadrocopter hovers and never stops its texture
// animations. Troops have no selection service and no context menu: a click on one opens nothing.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "game/world/components/ObjectPlatform.h"

namespace game {

class TroopPlatform : public ObjectPlatform {
public:
    void Bind(const PlatformCallbacks& unit) override;
    using ObjectPlatform::Bind;

protected:
    virtual bool MayBeDragged() const { return false; }
    // Runs last in Bind.
    virtual void AddOwnParts() {}
};

class Component_DefensivePlatform : public TroopPlatform {};

class Component_DronePlatform : public TroopPlatform {
public:
    CellCosts GetPlatformCellCosts() const override { return GetFlyingCellCosts(); }

protected:
    bool MayBeDragged() const override { return true; }
    // A "TargetAcquirer" over an empty flag set: the drone sees what has no flag.
    void AddOwnParts() override;
};

class Component_HeavyPlatform : public TroopPlatform {
protected:
    bool MayBeDragged() const override { return true; }
};

class Component_MinionPlatform : public TroopPlatform {
protected:
    bool MayBeDragged() const override { return true; }
};

class Component_QuadrocopterPlatform : public TroopPlatform {
public:
    static constexpr const char* kHoverAnimation = "HoverAnimation";
    // Half of the 7 s hover cycle, and the lift of the visual at the top of it.
    static constexpr double kHoverHalfCycle = 3.5;
    static constexpr double kHoverLift = 6;
    // Where the shadow lies from the visual's rest position.
    static constexpr zun::Vector kHoverShadowOffset{-30, 100};

    CellCosts GetPlatformCellCosts() const override { return GetFlyingCellCosts(); }
    // Its rotors turn all the time.
    void SetWheelsAnimationEnabled(bool /*enabled*/) override {}

protected:
    void AddOwnParts() override;

private:
    void ApplyHover(double d);
    zun::Vector rest_position_;
};

class Component_TrackedPlatform : public TroopPlatform {};

class Component_WheeledPlatform : public TroopPlatform {};

}  // namespace game
