// A soft shadow projected from a sprite's outline, leaning away from the sun: resource deposits and menu icons carry
// one. The object's model may tune the lean with "ProjectionOffsetMultiplier".
#pragma once

#include "zun/scene/Object.h"

namespace game {

inline constexpr double kDefaultShadowMultiplier = 4;
// Black at 0x60 of 0xFF.
inline constexpr double kShadowAlpha = 96.0 / 255;

// An object "SpriteProjection" projecting `shadowed_sprite`, attached to `shadow_layer` when one is given; `object`
// gives the model setting.
zun::ObjectPtr CreateShadowProjection(const zun::Object& object, zun::Object* shadow_layer,
                                      const zun::ObjectPtr& shadowed_sprite);
// The offsets of corners 0 and 1 (the far ones) and of corners 2 and 3, for a multiplier.
zun::Vector GetShadowFarCornerOffset(double multiplier);
zun::Vector GetShadowNearCornerOffset();

}  // namespace game
