/*
 * Turns a list of points into timelines on the unit's object and watches the drive while it runs.
 * StartUnitMovement checks that the drive is possible, smooths the points, ends the movement
 * before it and builds the mover, the rotator and the checker. The checker calls Check, which
 * pushes standing units aside by starting movements for them through the same entry point, and
 * then adjusts the speed. The closures reach the unit, the movement and the system through weak
 * pointers, and the `over` flag of a movement lets just one of its two end callbacks run.
 */
#include "game/systems/System_PathMoving.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "game/common/PathRender.h"
#include "game/units/services/combat/StatusServices.h"
#include "game/world/components/ObjectPlatform.h"
#include "game/world/entity/CommonServices.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/Rotation.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitSchemes.h"
#include "game/world/grid/Grid.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Debug.h"
#include "zun/render/DrawContext.h"
#include "zun/scene/Rectangle.h"

namespace game {

// What the checker of one movement knows: the points as given (the unit's position first), the cells it has seen and
// how the movement ends for its caller.
struct System_PathMoving::Movement {
    std::vector<zun::Vector> points;
    int cell_size = 1;
    // Empty until the first change of cell, so nothing is pushed out of the cell where the unit
    // started.
    std::optional<CellIndex> previous_cell;
    CellIndex current_cell;
    // Empty once the points are used up; the check then pushes nobody ahead.
    std::optional<CellIndex> next_cell;
    // Counts from 1: point 1 is where the unit started.
    std::size_t next_point = 2;
    MovementEnd ends;
    // Finished, stopped or replaced: its ends have run or must not.
    bool over = false;
};

namespace {

constexpr const char* kRecord = "PathMovingRecord";

// The running movement of a unit, kept on the unit's object so that it goes with the unit.
class MovementRecord : public zun::Component {
public:
    static constexpr std::string_view kTypeName = "Game::PathMovingRecord";
    std::string_view GetTypeName() const override { return kTypeName; }
    std::shared_ptr<void> movement;
};

// Rounded to two decimals, halves up.
double RoundToHundredths(double value) {
    // For 0.996 this gives floor(100.1) / 100 = 1, for 0.99 it gives 0.99, and for -0.125 it gives
    // -0.12, since halves go up and not away from zero.
    return std::floor(value * 100 + 0.5) / 100;
}

zun::Vector QuadraticBezier(zun::Vector from, zun::Vector control, zun::Vector to, double t) {
    const double u = 1 - t;
    return from * (u * u) + control * (2 * u * t) + to * (t * t);
}

// Null when the unit has no platform or the platform has no such service, so callers test one
// pointer for both cases.
Service_PathMoving* GetMovingService(const Unit& unit) {
    std::shared_ptr<IPlatform> platform = unit.GetPlatform();
    return platform ? platform->GetService<Service_PathMoving>() : nullptr;
}

CellCosts GetUnitCellCosts(const Unit& unit) {
    std::shared_ptr<IPlatform> platform = unit.GetPlatform();
    // The cast also yields null for a unit without a platform, which then gets the ground costs.
    if (auto* object_platform = dynamic_cast<ObjectPlatform*>(platform.get()))
        return object_platform->GetPlatformCellCosts();
    return GetGroundCellCosts();
}

void CallIfSet(const std::function<void()>& callback) {
    if (callback) {
        // The copy keeps the callable alive while it runs, even if the callback clears or replaces
        // the place it was stored in.
        std::function<void()> held = callback;
        held();
    }
}

}  // namespace

// alive_ is the one strong owner of its flag. Closures that use `this` later keep a weak copy,
// which expires with the system.
System_PathMoving::System_PathMoving(std::function<Grid*()> get_grid)
    : ISystem(std::string(kName)), get_grid_(std::move(get_grid)), alive_(std::make_shared<bool>(true)) {}

// ---- Starting and stopping

void System_PathMoving::StartUnitMovement(const UnitObject& unit_object, UnitMovementPoints points, MovementEnd ends) {
    zun::Assert(!points.empty(), "a movement needs at least one point");
    Unit* unit = GetUnit(unit_object);
    Grid* grid = get_grid_ ? get_grid_() : nullptr;
    Service_PathMoving* service = unit ? GetMovingService(*unit) : nullptr;
    std::shared_ptr<IPlatform> platform = unit ? unit->GetPlatform() : nullptr;
    // The service is null when the unit or its platform is missing, so past this test unit,
    // platform and service are all set.
    if (points.empty() || !grid || !service || !service->IsEnabled()) {
        // Refused: the running movement, if any, goes on, and the caller's marks are released.
        CallIfSet(ends.on_abandon);
        return;
    }
    // From here points[0] is the unit's own position and points[1] the caller's first point; the
    // cell tracking below relies on that. It also means the list has at least two points.
    points.insert(points.begin(), unit->GetPosition());
    std::vector<zun::Vector> smoothed = GetQuadraticSpline(points, kSmoothingIterations);

    double speed = service->GetMovementSpeed();
    // The last boost met wins.
    std::optional<double> boost;
    for (const auto& service_boost : unit->GetServices<Service_MovementBoost>())
        boost = service_boost->GetSpeedBoostMulitplier();
    if (boost) speed *= *boost;
    // A boost can bring the speed to zero or below. It is refused here because the durations and
    // the check period are divided by the speed, and because nothing on the unit has been changed
    // yet.
    if (speed <= 0) {
        CallIfSet(ends.on_abandon);
        return;
    }
    service->SetWheelsAnimationEnabled(true);

    // Both values are read before the components are set up again, because they come from the
    // mover and the checker of the movement that is about to be replaced.
    const bool was_moving = IsUnitMoving(unit_object);
    const double speed_factor = was_moving ? GetSpeedFactor(unit_object) : 0.0;
    // Comes before the new record is stored; otherwise the abandon callback of the new movement
    // would run in place of the old one's.
    AbandonMovement(unit_object);

    auto movement = std::make_shared<Movement>();
    movement->points = points;
    movement->cell_size = unit->GetGridResolution().value_or(1);
    movement->current_cell = grid->GetCellIndexByPosition(movement->cell_size, unit->GetPosition());
    movement->next_cell = grid->GetCellIndexByPosition(movement->cell_size, points[1]);
    movement->ends = std::move(ends);
    // The record holds the lasting strong reference to the movement. Once it lets go, the weak
    // pointers in the closures expire and they do nothing.
    unit_object->AddComponent<MovementRecord>(kRecord)->movement = movement;

    const zun::WeakObject weak_unit = unit_object;
    auto mover = unit_object->AddComponent<zun::Timeline>(kMover);
    mover->BindSetter([weak_unit](std::span<const double> values) {
        Unit* held = GetUnit(weak_unit.lock());
        if (!held) return;
        // The position before the step has to be saved first: CheckSlowDown and
        // IsUnitMovingOutsideOfCell take the unit's direction from the difference between the two.
        held->SetPreviousPosition(held->GetPosition());
        held->SetPosition({values[0], values[1]});
    });
    auto rotator = unit_object->AddComponent<zun::Timeline>(kRotator);
    std::weak_ptr<Service_Rotation> weak_rotation;
    if (platform) {
        // Must be filled before the setter below is bound, as the lambda copies the weak pointer.
        // Without a rotation service it stays empty and the rotator turns nothing.
        weak_rotation =
            std::dynamic_pointer_cast<Service_Rotation>(platform->GetServices().GetPtr(Service_Rotation::kName));
    }
    rotator->BindSetter([weak_rotation](std::span<const double> values) {
        if (auto rotation = weak_rotation.lock()) rotation->SetAngle(values[0], true);
    });

    // Keys of no duration give both timelines their starting values: the unit's present position
    // and the platform's present angle.
    mover->Tween(0, {smoothed.front().x, smoothed.front().y});
    const std::shared_ptr<Service_Rotation> rotation = weak_rotation.lock();
    rotator->Tween(0, {rotation ? rotation->GetAngle() : 0.0});
    // Each segment's direction holds from the start of that segment: the key that turns to it lasts as long as the
    // segment before. Segments of no length keep the direction they find.
    double previous_duration = 0;
    for (std::size_t k = 1; k < smoothed.size(); ++k) {
        const zun::Vector segment = smoothed[k] - smoothed[k - 1];
        const double duration = segment.Length() / speed;
        mover->Tween(duration, {smoothed[k].x, smoothed[k].y}, zun::Easing::Linear);
        if (segment.LengthSquared() == 0) {
            previous_duration += duration;
            continue;
        }
        rotator->Tween(previous_duration, {segment.Angle()}, zun::Easing::Hold);
        // With segments of 0.4, 0.2 and 0.3 s the rotator's keys last 0, 0.4 and 0.2 s, so the
        // directions begin at 0, 0.4 and 0.6 s, just when the mover enters each segment.
        previous_duration = duration;
    }
    std::weak_ptr<bool> alive = alive_;
    const std::weak_ptr<Movement> weak_movement = movement;
    mover->Call([this, alive, weak_unit, weak_movement] {
        UnitObject held = weak_unit.lock();
        std::shared_ptr<Movement> finished = weak_movement.lock();
        if (!held || !finished || finished->over) return;
        // Set before the callback runs: if on_finish starts another movement, AbandonMovement sees
        // this one as over and does not run its abandon callback too.
        finished->over = true;
        if (auto* checker = held->GetComponent<zun::CustomUpdate>(kChecker)) checker->SetEnabled(false);
        if (Unit* held_unit = GetUnit(held)) {
            if (Service_PathMoving* moving = GetMovingService(*held_unit)) moving->SetWheelsAnimationEnabled(false);
        }
        // Runs last because it may start a new movement. Were the checker and the wheels switched
        // off after it, that would hit the new movement.
        CallIfSet(finished->ends.on_finish);
    });

    auto checker = unit_object->AddComponent<zun::CustomUpdate>(kChecker);
    // At 100 px/s a check comes every 0.2 s. The checker shares the speed factor, so at a factor
    // of 0.2 the period stretches to 1 s and the distance between checks is still 20 px.
    checker->SetUpdatePeriod(kCheckDistance / speed);
    checker->Set([this, alive, weak_unit, weak_movement](double) {
        UnitObject held = weak_unit.lock();
        // This strong pointer keeps the movement alive through Check, which works on a reference
        // and may set off callbacks that replace the record.
        std::shared_ptr<Movement> running = weak_movement.lock();
        if (alive.expired() || !held || !running || running->over) return;
        Check(held, *running);
    });

    // A unit already on its way keeps its pace; one at a standstill accelerates from 0.
    const double factor = was_moving ? speed_factor : 0.0;
    mover->SetSpeed(factor);
    rotator->SetSpeed(factor);
    checker->SetSpeed(factor);
    // Has to follow the SetSpeed calls, since ChangeSpeedFactor starts its tween from the
    // checker's speed, which is 0 here.
    if (!was_moving) ChangeSpeedFactor(unit_object, 1, kAccelerationTime);
    SetPathDebugRender(unit_object, smoothed);
}

void System_PathMoving::StopUnitMovement(const UnitObject& unit_object) {
    if (!unit_object) return;
    AbandonMovement(unit_object);
    unit_object->RemoveComponent(kMover);
    unit_object->RemoveComponent(kRotator);
    // The checker is switched off but stays on the object, so GetSpeedFactor goes on returning the
    // last factor. That is why StartUnitMovement uses the factor only for a unit that is moving.
    if (auto* checker = unit_object->GetComponent<zun::CustomUpdate>(kChecker)) checker->SetEnabled(false);
    Unit* unit = GetUnit(unit_object);
    if (Service_PathMoving* service = unit ? GetMovingService(*unit) : nullptr)
        service->SetWheelsAnimationEnabled(false);
}

bool System_PathMoving::IsUnitMoving(const UnitObject& unit) const {
    auto* mover = unit ? unit->GetComponent<zun::Timeline>(kMover) : nullptr;
    return mover && mover->IsEnabled();
}

double System_PathMoving::GetSpeedFactor(const UnitObject& unit) const {
    auto* checker = unit ? unit->GetComponent<zun::CustomUpdate>(kChecker) : nullptr;
    return checker ? checker->GetSpeed() : 1.0;
}

// The record is emptied and the movement marked as over before the callback runs, so a callback
// that comes back here for the same unit cannot run it twice. A finished movement is dropped
// without a callback.
void System_PathMoving::AbandonMovement(const UnitObject& unit) {
    auto* record = unit->GetComponent<MovementRecord>(kRecord);
    if (!record || !record->movement) return;
    // The record holds a void pointer because Movement is private to the system. The cast is valid
    // as StartUnitMovement stores nothing else there.
    std::shared_ptr<Movement> movement = std::static_pointer_cast<Movement>(record->movement);
    record->movement.reset();
    if (movement->over) return;
    movement->over = true;
    CallIfSet(movement->ends.on_abandon);
}

// ---- Smoothing

std::vector<zun::Vector> System_PathMoving::GetQuadraticSpline(const std::vector<zun::Vector>& points, int iterations) {
    if (points.size() < 3) return points;
    zun::Assert(iterations > 0, "a curve needs at least one iteration");
    // If the assert lets the run go on, 0 iterations would divide 0 by 0 below and put invalid
    // points on the path.
    iterations = std::max(iterations, 1);
    std::vector<zun::Vector> result{points.front()};
    for (std::size_t k = 1; k + 1 < points.size(); ++k) {
        const zun::Vector in = (points[k] - points[k - 1]).Normalized();
        const zun::Vector out = (points[k + 1] - points[k]).Normalized();
        // A repeated point gives no direction: nothing to round off there.
        if (in.LengthSquared() == 0 || out.LengthSquared() == 0) continue;
        // The dot product of two unit vectors is the cosine of the turn. A turn of 5 degrees gives
        // 0.996, rounds to 1 and is skipped; one of 10 degrees gives 0.98 and is curved. A skipped
        // point is left out of the result, so the path runs straight past it.
        if (RoundToHundredths(in.Dot(out)) == 1) continue;
        const zun::Vector from = (points[k - 1] + points[k]) / 2;
        const zun::Vector to = (points[k + 1] + points[k]) / 2;
        for (int step = 0; step <= iterations; ++step)
            result.push_back(QuadraticBezier(from, points[k], to, static_cast<double>(step) / iterations));
    }
    result.push_back(points.back());
    return result;
}

// ---- The obstacle check

void System_PathMoving::Check(const UnitObject& unit_object, Movement& movement) {
    Unit* unit = GetUnit(unit_object);
    Grid* grid = get_grid_ ? get_grid_() : nullptr;
    if (!unit || !grid) return;
    const int cell_size = movement.cell_size;
    const CellIndex cell = grid->GetCellIndexByPosition(cell_size, unit->GetPosition());
    if (cell != movement.current_cell) {
        movement.previous_cell = movement.current_cell;
        movement.current_cell = cell;
        // With three points the first change of cell makes this 3 and looks at points[2]; the
        // second makes it 4, past the end, and next_cell stays empty.
        ++movement.next_point;
        movement.next_cell.reset();
        if (movement.next_point <= movement.points.size())
            movement.next_cell = grid->GetCellIndexByPosition(cell_size, movement.points[movement.next_point - 1]);
    }
    // Copies: a push starts other movements, and they may end this one.
    const std::optional<CellIndex> next = movement.next_cell;
    const std::optional<CellIndex> previous = movement.previous_cell;
    const CellIndex current = movement.current_cell;
    if (next) PushStandingUnitsFromCell(cell_size, current, *next, unit_object);
    // Clears the cell the unit has already entered, judged by the step that led into it. Once the
    // unit drives away from the centre this stops, as it is leaving the cell.
    if (previous && !IsUnitMovingOutsideOfCell(*unit))
        PushStandingUnitsFromCell(cell_size, *previous, current, unit_object);
    CheckSlowDown(unit_object, cell_size, current);
}

void System_PathMoving::CheckSlowDown(const UnitObject& unit_object, int cell_size, CellIndex cell) {
    Unit* unit = GetUnit(unit_object);
    // There is no previous position until the mover has made a step, and without one the unit has
    // no direction to compare.
    if (!unit || !unit->GetPreviousPosition()) return;
    const zun::Vector position = unit->GetPosition();
    const zun::Vector previous = *unit->GetPreviousPosition();
    const zun::Vector direction = position - previous;
    bool behind = false;
    if (direction.LengthSquared() > 0) {
        for (const UnitObject& other_object : GetCellMovableUnits(cell_size, cell)) {
            Unit* other = GetUnit(other_object);
            if (other == unit || !other || !IsUnitMoving(other_object) || !other->GetPreviousPosition()) continue;
            const zun::Vector other_direction = other->GetPosition() - *other->GetPreviousPosition();
            if (other_direction.LengthSquared() == 0) continue;
            // Units whose directions differ by a right angle or more are crossing or oncoming, so
            // neither counts as following the other.
            if (GetAngleDifference(direction.Angle(), other_direction.Angle()) >= std::numbers::pi / 2) continue;
            // The unit farther from the midpoint of the two previous positions is ahead. If this
            // one went from (0,0) to (2,0) and the other from (10,0) to (12,0), the midpoint is
            // (5,0), the squared distances are 9 and 49, and this one is behind. For the other
            // unit the same figures give the opposite answer, so the two do not both slow down.
            const zun::Vector middle = (previous + *other->GetPreviousPosition()) / 2;
            if ((other->GetPosition() - middle).LengthSquared() > (position - middle).LengthSquared()) {
                behind = true;
                break;
            }
        }
    }
    if (behind) {
        ChangeSpeedFactor(unit_object, kSlowDownFactor, kSlowDownTime);
    } else if (GetSpeedFactor(unit_object) < 1) {
        // Brings a slowed unit back to full speed. At a factor of 1 no tween is added, so an
        // unhindered unit costs nothing more.
        ChangeSpeedFactor(unit_object, 1, kSpeedUpTime);
    }
}

void System_PathMoving::ChangeSpeedFactor(const UnitObject& unit_object, double to, double time) {
    const double from = GetSpeedFactor(unit_object);
    const zun::WeakObject weak_unit = unit_object;
    auto changer = unit_object->AddComponent<zun::Timeline>(kSpeedChanger);
    // The components are looked up by name on every call and not captured, so a tween that is
    // still running also drives those of a movement started in the meantime.
    changer->BindSetter([weak_unit](std::span<const double> values) {
        UnitObject held = weak_unit.lock();
        if (!held) return;
        if (auto* mover = held->GetComponent<zun::Timeline>(kMover)) mover->SetSpeed(values[0]);
        if (auto* rotator = held->GetComponent<zun::Timeline>(kRotator)) rotator->SetSpeed(values[0]);
        if (auto* checker = held->GetComponent<zun::CustomUpdate>(kChecker)) checker->SetSpeed(values[0]);
    });
    changer->Tween(0, {from}).Tween(time, {to}, zun::Easing::QuadIn).SetRemoveOnFinish(true);
}

// ---- Pushing

std::vector<CellIndex> System_PathMoving::GetCellDIndexesToPushFromDirection(CellIndex from, CellIndex to) {
    // For a step of (0,1) the order is the two cells diagonally ahead, the two at the sides,
    // straight ahead, then the two diagonally behind; (0,-1) is left out. For (1,1) the missing
    // shift is (-1,-1).
    const CellIndex d = to - from;
    if (std::abs(d.i) > 1 || std::abs(d.j) > 1) return {};
    if (d.i == 0) {
        return {{-1, d.j}, {1, d.j}, {-1, 0}, {1, 0}, {0, d.j}, {-1, -d.j}, {1, -d.j}};
    }
    if (d.j == 0) {
        return {{d.i, -1}, {d.i, 1}, {0, -1}, {0, 1}, {d.i, 0}, {-d.i, -1}, {-d.i, 1}};
    }
    return {{d.i, 0}, {0, d.j}, {d.i, -d.j}, {-d.i, d.j}, {d.i, d.j}, {0, -d.j}, {-d.i, 0}};
}

std::vector<CellIndex> System_PathMoving::GetDiagonalCellIndexesForSegment(CellIndex from, CellIndex to) {
    const CellIndex d = to - from;
    if (d.i == 0) return {{to.i - 1, to.j}, {to.i + 1, to.j}};
    if (d.j == 0) return {{to.i, to.j - 1}, {to.i, to.j + 1}};
    // A diagonal step from (2,2) to (3,3) gives (2,3) and (3,2), the two cells whose shared corner
    // it crosses.
    return {{from.i, to.j}, {to.i, from.j}};
}

std::vector<UnitObject> System_PathMoving::GetCellMovableUnits(int cell_size, CellIndex cell) const {
    std::vector<UnitObject> units;
    Grid* grid = get_grid_ ? get_grid_() : nullptr;
    if (!grid || !grid->IsCellExists(cell_size, cell) || !grid->GetObject()) return units;
    for (zun::Object* object : grid->GetCellObjects(cell_size, cell)) {
        auto* platform = dynamic_cast<IPlatform*>(object->GetScript());
        if (!platform || !platform->GetService<Service_PathMoving>()) continue;
        UnitObject owner = FindOwnerUnit(*object, *grid->GetObject());
        // One platform can have several elements in the cell, so the owner is searched for before
        // it is added. The list keeps the order in which owners are first met.
        if (owner && std::find(units.begin(), units.end(), owner) == units.end()) units.push_back(owner);
    }
    return units;
}

bool System_PathMoving::CanPushUnitToCell(const Unit& unit, int cell_size, CellIndex cell) const {
    Grid* grid = get_grid_ ? get_grid_() : nullptr;
    if (!grid || !grid->IsCellExists(cell_size, cell) || !grid->IsCellEnabled(cell_size, cell)) return false;
    const CellCosts costs = GetUnitCellCosts(unit);
    for (char state : grid->GetCellStates(cell_size, cell)) {
        if (costs.impassable && state == *costs.impassable) return false;
        // A state without an entry in the table does not block the cell, and a cost of exactly
        // kMaxPushCellCost is still accepted.
        auto cost = costs.costs.find(state);
        if (cost != costs.costs.end() && cost->second > kMaxPushCellCost) return false;
    }
    return true;
}

void System_PathMoving::PushStandingUnitsFromCell(int cell_size, CellIndex from, CellIndex target,
                                                  const UnitObject& pushing_unit) {
    Grid* grid = get_grid_ ? get_grid_() : nullptr;
    if (!grid) return;
    const std::vector<CellIndex> shifts = GetCellDIndexesToPushFromDirection(from, target);
    if (shifts.empty()) return;
    for (const UnitObject& standing : GetCellMovableUnits(cell_size, target)) {
        Unit* unit = GetUnit(standing);
        // A unit pushed by an earlier check is moving by now and is passed over, so its push is
        // not restarted on every check.
        if (standing == pushing_unit || !unit || IsUnitMoving(standing)) continue;
        for (CellIndex shift : shifts) {
            const CellIndex cell = target + shift;
            if (!CanPushUnitToCell(*unit, cell_size, cell)) continue;
            const zun::WeakObject weak = standing;
            auto release = [weak] {
                if (Unit* held = GetUnit(weak.lock())) held->SetPushed(false);
            };
            MovementEnd ends(release);
            // The same release serves both ends, so the mark comes off however the push ends. It
            // holds the unit weakly and does nothing if the unit is gone.
            ends.on_abandon = release;
            // Set before the start, because a refused movement runs on_abandon at once; marking
            // afterwards would leave the unit pushed for good.
            unit->SetPushed(true);
            StartUnitMovement(standing, {grid->GetPositionByCellIndex(cell_size, cell)}, std::move(ends));
            break;
        }
    }
}

bool System_PathMoving::IsUnitMovingOutsideOfCell(const Unit& unit) const {
    Grid* grid = get_grid_ ? get_grid_() : nullptr;
    if (!grid || !IsUnitMoving(unit.GetUnitObject()) || !unit.GetPreviousPosition()) return false;
    const int cell_size = unit.GetGridResolution().value_or(1);
    const CellIndex cell = grid->GetCellIndexByPosition(cell_size, unit.GetPosition());
    if (!grid->IsCellExists(cell_size, cell)) return false;
    const zun::Vector centre = grid->GetPositionByCellIndex(cell_size, cell);
    // With the centre at (50,50), a step from (60,50) to (62,50) compares 144 with 100 and counts
    // as outward. Equal distances do not.
    return (unit.GetPosition() - centre).LengthSquared() > (*unit.GetPreviousPosition() - centre).LengthSquared();
}

bool System_PathMoving::HasUnitNotMovingOutsideOfCell(int cell_size, CellIndex cell) const {
    // A standing unit counts as well, since IsUnitMovingOutsideOfCell is false for it. An empty
    // cell gives false.
    for (const UnitObject& unit : GetCellMovableUnits(cell_size, cell))
        if (!IsUnitMovingOutsideOfCell(*GetUnit(unit))) return true;
    return false;
}

// ---- The debug path

void System_PathMoving::SetPathDebugRender(const UnitObject& unit_object, const std::vector<zun::Vector>& points) {
    // The render of the previous movement is taken off first, so that just the newest path can be
    // drawn.
    unit_object->RemoveComponent(kPathRender);
    PathRender render = CreatePathRender(points);
    std::weak_ptr<bool> alive = alive_;
    const zun::WeakObject weak_unit = unit_object;
    unit_object->AddComponent<zun::CustomRender>(
        kPathRender, [this, alive, weak_unit, render = std::move(render)](zun::DrawContext& context) {
            UnitObject held = weak_unit.lock();
            // The flag is read at each draw, so a toggle also affects movements already under way.
            // It belongs to the system, hence the test of `alive` before it.
            if (alive.expired() || !held || !debug_path_enabled_ || !context.renderer) return;
            // StopUnitMovement removes the mover but leaves this render in place, so the path of a
            // stopped unit is hidden here.
            if (!held->GetComponent<zun::Timeline>(kMover)) return;
            render(*held, *context.renderer);
        });
}

}  // namespace game
