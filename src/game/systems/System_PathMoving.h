// Drives units along paths on a base's grid. Every base has it ("PathMoving"); it answers no events and is used by
// direct calls: the battle system sends units to their targets and flares, factory defenders drive to their
// checkpoint through the unit callback `StartUnitMovement`, and the shutdown system stops units.
//
// A movement smooths the corners of its points with quadratic curves and plays the result on three components of the
// unit's object: the mover "PathMoving" (x and y of the position), the rotator "RotateDuringPathMoving" (the
// platform's angle, which jumps to each segment's direction as the segment begins) and the checker
// "ObstaclesChecking", which runs once per 20 px of travel. The checker pushes standing units out of the cells ahead
// and slows the unit behind another one driving the same way. A fourth component, "MovementSpeedChanger", tweens the
// speed factor that the three share: a unit starting from standstill accelerates over 0.3 s.
//
// The checker walks the points as given, one point per change of cell, while the mover plays the smoothed ones. Point
// indices count from 1 and the unit's own position is point 1, so the caller's first point is point 2.
//
// A unit pushed out of the way is marked `pushed` until its push ends, however it ends: reached, refused, stopped or
// replaced by another movement. The same holds for the end callback that a caller may give with its movement.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "game/world/entity/Entity.h"
#include "game/world/entity/UnitCallbacks.h"
#include "game/world/entity/UnitObject.h"
#include "game/world/grid/Cells.h"
#include "zun/math/Vector.h"

namespace game {

class Grid;
class Unit;

class System_PathMoving : public ISystem {
public:
    static constexpr std::string_view kName = "PathMoving";
    static constexpr const char* kMover = "PathMoving";
    static constexpr const char* kRotator = "RotateDuringPathMoving";
    static constexpr const char* kChecker = "ObstaclesChecking";
    static constexpr const char* kSpeedChanger = "MovementSpeedChanger";
    static constexpr const char* kPathRender = "PathCustomRender";

    // Pixels of travel between two obstacle checks.
    static constexpr double kCheckDistance = 20;
    static constexpr int kSmoothingIterations = 3;
    static constexpr double kAccelerationTime = 0.3;
    static constexpr double kSlowDownFactor = 0.2;
    static constexpr double kSlowDownTime = 0.3;
    static constexpr double kSpeedUpTime = 0.5;
    // Cells whose dearest state costs more than this take no pushed unit.
    static constexpr double kMaxPushCellCost = 10;

    explicit System_PathMoving(std::function<Grid*()> get_grid);

    // Moves the unit through the points (at least one, asserted), in the grid's space. The unit's position is put in
    // front of the list. `ends.on_finish` runs when the last point is reached; `ends.on_abandon` when the movement is
    // refused (the platform's "PathMoving" service is off, or the unit has no platform), stopped or replaced. A
    // refused movement changes nothing else.
    void StartUnitMovement(const UnitObject& unit, UnitMovementPoints points, MovementEnd ends = {});
    // Ends the movement where the unit stands: the wheels stop and the end callback of the movement is not called
    // (its abandon callback is). Does nothing on a unit that has never moved.
    void StopUnitMovement(const UnitObject& unit);
    bool IsUnitMoving(const UnitObject& unit) const;
    void TogglePathDebugRender() { debug_path_enabled_ = !debug_path_enabled_; }
    bool IsPathDebugRenderEnabled() const { return debug_path_enabled_; }

    // Keeps the end points and replaces each corner (directions that differ by more than about 5.7 degrees) by
    // `iterations` + 1 samples of a quadratic curve from the middle of the edge in to the middle of the edge out.
    static std::vector<zun::Vector> GetQuadraticSpline(const std::vector<zun::Vector>& points, int iterations);
    // The cells, relative to `to`, into which a unit standing at `to` is pushed by a unit stepping from `from`, in
    // the order tried; none for a step between cells that are not neighbours. Never straight back.
    static std::vector<CellIndex> GetCellDIndexesToPushFromDirection(CellIndex from, CellIndex to);
    // The two cells beside `to` across the step from `from`.
    static std::vector<CellIndex> GetDiagonalCellIndexesForSegment(CellIndex from, CellIndex to);

    // The units whose platform can drive and has an element in the cell, each once, in element order.
    std::vector<UnitObject> GetCellMovableUnits(int cell_size, CellIndex cell) const;
    // The cell exists and has land at that resolution, and none of its states is impassable for the unit or costs
    // it more than kMaxPushCellCost.
    bool CanPushUnitToCell(const Unit& unit, int cell_size, CellIndex cell) const;
    // Pushes every standing movable unit of `target` but the pusher into the first free cell around it.
    void PushStandingUnitsFromCell(int cell_size, CellIndex from, CellIndex target, const UnitObject& pushing_unit);
    // Moving, and farther from the centre of its cell than before the mover's last step.
    bool IsUnitMovingOutsideOfCell(const Unit& unit) const;
    // A platform in the cell belongs to a unit that is not driving away from the cell's centre.
    bool HasUnitNotMovingOutsideOfCell(int cell_size, CellIndex cell) const;

    // The speed factor that the mover, rotator and checker share; 1 for a unit that has never moved.
    double GetSpeedFactor(const UnitObject& unit) const;

private:
    struct Movement;

    void Check(const UnitObject& unit, Movement& movement);
    void CheckSlowDown(const UnitObject& unit, int cell_size, CellIndex cell);
    void ChangeSpeedFactor(const UnitObject& unit, double to, double time);
    void SetPathDebugRender(const UnitObject& unit, const std::vector<zun::Vector>& points);
    // Runs and forgets the abandon callback of the unit's running movement, if any.
    void AbandonMovement(const UnitObject& unit);

    std::function<Grid*()> get_grid_;
    bool debug_path_enabled_ = false;
    // The closures on the units' objects hold this weakly.
    std::shared_ptr<bool> alive_;
};

}  // namespace game
