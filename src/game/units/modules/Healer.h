// The healer mends damaged units of its own side with a blue-white beam: the beam is laid from the healer's unit to
// its target at the moment of the shot, shown for the time between two shots, and when it goes the target gains the
// healing points, if it still lives and is still damaged then. Its filter is also the shooting service's re-check, so
// a target healed to full, or gone over to the other side, is dropped at the next look.
//
// Beams are the plain sprite objects of the shared pool, given back when they go; a beam holds its target until then.
#pragma once

#include <string_view>

#include "game/units/modules/WeaponModule.h"
#include "zun/math/Color.h"

namespace game {

class Component_Healer : public WeaponModule {
public:
    static constexpr std::string_view kScriptName = "Component_Healer";
    static constexpr double kBeamThickness = 10;
    // Opaque, red 132, green 203, blue 255.
    static constexpr zun::Color kBeamColor{1, 132.0 / 255, 203.0 / 255, 1};
    // A beam between two units at one place still has a length.
    static constexpr double kLeastBeamLength = 0.05;

    // Of the healer's own side, and damaged.
    bool AcceptsTarget(const UnitObject& candidate) const;

protected:
    void ShootAt(const UnitObject& target) override;
    std::optional<TargetPredicate> MakeTargetPredicate() override;
    Settings ReadSettings() const override;
};

}  // namespace game
