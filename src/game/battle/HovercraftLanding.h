// The arrival of one of the player's hovercraft over the enemy base where the player tapped: it sweeps in from the
// upper right, settles, opens its parking deck, and the units shown on its deck slide down one after another onto
// free cells around the tapped cell, where they become real units of the battle; then the empty hovercraft flies off
// to the upper left.
//
// Each landed unit is on the grid from the start of the unloading, hidden, flagged "absolute" (no one can aim at it)
// and owned by the player, so that the next unit's search for a free place sees it. At its touch-down it shows, loses
// the flag, and the camera jolts. The hovercraft itself never belongs to the battle: no owner, no index, no input.
//
// Times from the start, for n units: the arrival ends at 1.5 s, the deck has opened at 1.9 s, unit i touches down at
// 2.3 + 0.1 i s, and the departure starts with the last touch-down and takes 1.5 s. A unit for which no free place is
// left stays aboard and flies off with the hovercraft; the landing still completes after the last unit that did land,
// or at once when none did.
#pragma once

#include <functional>
#include <vector>

#include "game/world/entity/UnitObject.h"
#include "game/world/entity/UnitScheme.h"
#include "zun/grid/SpatialGrid.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"

namespace game {

class Grid;

// What a landing needs of the attacked base.
struct HovercraftLandingBase {
    // A detached unit from the base's factory (the hovercraft, its deck units).
    std::function<UnitObject(const UnitScheme& scheme)> CreatePlatformWithModules;
    // A real unit of the player on the grid at the cell, announced while it has no owner yet.
    std::function<UnitObject(const UnitScheme& scheme, zun::CellIndex cell)> CreateLandedUnitInCellIndex;
    // The object the hovercraft is drawn in, above the grid: the base's camera.
    std::function<zun::ObjectPtr()> GetCameraObject;
    std::function<Grid*()> GetGrid;
    std::function<void(int intensity, int strength, double duration)> ShakeCamera;
};

struct HovercraftLandingOrder {
    // Where the player tapped, as a global position, and the cell there (resolution 1).
    zun::Vector global_deploy_position;
    zun::CellIndex cell_index;
    // The scheme of the hovercraft's units.
    UnitScheme scheme;
    // At least 1.
    int units_quantity = 1;
    // The level of the player's hovercraft platform.
    int level = 1;
};

struct HovercraftLandingEvents {
    // Unit `index` (from 1, in landing order) has touched down.
    std::function<void(const UnitObject& unit, int index)> OnUnitLand;
    // After the last touch-down, with every unit that landed in landing order; at once with none when no unit found
    // a place.
    std::function<void(std::vector<UnitObject> landed)> OnLandingComplete;
};

namespace landing {
inline constexpr const char* kHovercraftPlatform = "Hovercraft";
inline constexpr const char* kPlatformsPath = "Units/_Components/Platforms/";
inline constexpr const char* kArrival = "Arrival";
inline constexpr const char* kParkingPlatformChild = "Visual->States->0->ParkingPlatform";
inline constexpr const char* kParkingFade = "Alpha";
// Spelled as the game has always spelled it.
inline constexpr const char* kSlide = "Langind";
inline constexpr const char* kAbsoluteFlag = "absolute";
inline constexpr double kFlightTime = 1.5;
inline constexpr zun::Vector kStopOffset{100, 200};
inline constexpr double kParkingFadeStep = 0.1;
inline constexpr double kUnloadingStagger = 0.1;
inline constexpr double kSlideTime = 0.4;
inline constexpr int kTouchDownShakeIntensity = 10;
inline constexpr int kTouchDownShakeStrength = 30;
inline constexpr double kTouchDownShakeDuration = 0.9;
}  // namespace landing

// Starts the landing; everything else runs over time on the hovercraft's and the deck units' objects. Returns the
// hovercraft, or nothing when it could not be made (then the landing completes at once, with no unit).
UnitObject StartHovercraftAnimation(const HovercraftLandingOrder& order, const HovercraftLandingBase& base,
                                    HovercraftLandingEvents events);

}  // namespace game
