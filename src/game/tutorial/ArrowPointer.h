// The bouncing arrow that a tutorial hangs on the control it points at ("UI/Tutorial/ArrowPointer"). It is a child of
// its target, so it moves and hides with it; its picture already leans 35 degrees, its tip on the hot spot, and the
// bounce swings it along that lean towards the target and back, for as long as it is attached.
#pragma once

#include <optional>

#include "zun/math/Rect.h"
#include "zun/math/Vector.h"
#include "zun/scene/Script.h"

namespace game::tutorial {

class ArrowPointer : public zun::Script {
public:
    static constexpr const char* kModel = "UI/Tutorial/ArrowPointer";
    static constexpr const char* kObjectName = "ArrowPointer";
    static constexpr const char* kBounceAnimation = "BounceAnimation";
    static constexpr double kBounceDistance = 100;
    static constexpr double kBounceAngleDegrees = 35;
    static constexpr double kImageAngleDegrees = 35;
    // How far the tip stays from the point it shows, at rest.
    static constexpr double kRestOffset = 100;

    // Bounces from the target's origin with the default offset.
    void Init(zun::Object& object) override;
    // Replaces the running bounce: the arrow swings between `offset` and `offset` + 100 away from `local_position`.
    void BounceTowards(zun::Vector local_position, double offset);
    // The box that the arrow's picture sweeps over in one bounce, in its target's local units; nothing without a
    // picture.
    std::optional<zun::Rect> GetSweptBounds() const;

private:
    zun::Vector PositionAt(double distance) const;

    zun::Vector local_position_;
    double offset_ = kRestOffset;
};

}  // namespace game::tutorial
