// Stand-alone visual effects on scene objects: the blur hook of the full-screen unit menus, the drop of a unit that
// lands on an enemy base, and the pulse of a button that waits to be pressed. An effect that runs until told to stop
// returns a remover, which stops it and puts back what it changed; a remover called after its object has gone does
// nothing.
#pragma once

#include <functional>

#include "zun/math/Vector.h"
#include "zun/scene/Object.h"

namespace game {

using Remover = std::function<void()>;

inline constexpr const char* kFallFromSkyName = "FallFromSky";
inline constexpr const char* kZoomingButtonName = "ZoomingButtonAnimation";
inline constexpr const char* kDustModel = "Common/Sprites/Dust";

// A hook without drawing: neither the call nor its remover changes anything.
Remover AddBlurEffect(zun::Object& object);

struct FallFromSky {
    double start_dy = 0;      // the drawing offset, in scene units, from which the fall starts (negative is above)
    zun::Vector dust_offset;  // added to the object's global position at landing to place the dust
    // Receives the dust and attaches it where it must be drawn; required.
    std::function<void(zun::Object& dust)> attach_dust;
    std::function<void()> on_land;
};
// A 0.2 s drop of the object's picture (its anchor; the position stays in its cell), then the dust: it grows to twice
// its size in 1 s and fades out in 2 s, and goes.
void StartFallFromSkyAnimation(zun::Object& object, FallFromSky fall);

// A pulse to 110 % and back every 0.75 s; the remover leaves the object at scale 1.
Remover AddZoomingButtonAnimation(zun::Object& object);

}  // namespace game
