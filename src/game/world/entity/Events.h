// The closed vocabulary of base events. Systems hear about units and talk to each other only through these, broadcast
// by the base. Units travel as their scene objects (the Unit is the object's script). Times are stamps of the game's
// clock (seconds; fractional after a partial collection); an absent time means "now" to the handler.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zun/grid/SpatialGrid.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"

namespace game {

// Declarations are enough here, because the events hold these types only through pointers; code
// that calls into a component, service or system must include its full definition.
class IComponent;
class IService;
class ISystem;

using UnitObject = zun::ObjectPtr;
using TimeStamp = double;
// Accepts a target unit; a switched-off filter accepts every target.
using TargetPredicate = std::function<bool(const UnitObject& target)>;

// These structs have no constructors, so senders fill them as aggregates: reordering fields
// changes what a positional initializer means, and designated initializers must follow the
// declared order. kName is static and adds nothing to an event's size.
struct AbilityBecameUnuseable {
    static constexpr std::string_view kName = "AbilityBecameUnuseable";
    std::string ability_system;  // "RayAbility", "StealthAbility"
};
struct AbilityChangedState {
    static constexpr std::string_view kName = "AbilityChangedState";
    std::string ability;
    // The state after the change, so one event covers switching on and switching off.
    bool enabled = false;
};
struct AbilityCreated {
    static constexpr std::string_view kName = "AbilityCreated";
    // The system object itself, whereas AbilityBecameUnuseable carries only a name in its field of
    // the same name. The shared pointer keeps the system alive for as long as a copy of the event
    // is held.
    std::shared_ptr<ISystem> ability_system;
};
struct ActivateStealthForTeam {
    static constexpr std::string_view kName = "ActivateStealthForTeam";
    std::string owner;
};
struct ApplyShutdownEffect {
    static constexpr std::string_view kName = "ApplyShutdownEffect";
    UnitObject target;
    double strength = 0;
};
struct AttackUnitUpgradeFinished {
    static constexpr std::string_view kName = "AttackUnitUpgradeFinished";
    UnitObject workshop;
};
struct BattleEnd {
    static constexpr std::string_view kName = "BattleEnd";
};
struct BattleStart {
    static constexpr std::string_view kName = "BattleStart";
};
struct ClickedOnGrid {
    static constexpr std::string_view kName = "ClickedOnGrid";
    zun::Vector target_position;
    // Left empty unless the sender sets it, and calling an empty std::function throws, so test it
    // first.
    std::function<void()> shake_camera;
};
struct ComponentConstructionComplete {
    static constexpr std::string_view kName = "ComponentConstructionComplete";
    std::shared_ptr<IComponent> component;
    // Absent and 0 differ: 0 is a real stamp at the start of the clock, so test for presence, not
    // for a nonzero value.
    std::optional<TimeStamp> finish_time;
};
struct IslandAdded {
    static constexpr std::string_view kName = "IslandAdded";
    UnitObject island;
};
struct IslandRemoved {
    static constexpr std::string_view kName = "IslandRemoved";
    UnitObject island;
};
// A question put as an event: the result comes back through the callback, not through a return
// value.
struct LookingForFilterCheckedTarget {
    static constexpr std::string_view kName = "LookingForFilterCheckedTarget";
    UnitObject searcher;
    TargetPredicate filter;
    std::function<void(UnitObject target)> answer;  // nothing when none is accepted
};
struct LookingForNearestTarget {
    static constexpr std::string_view kName = "LookingForNearestTarget";
    UnitObject searcher;
    // The path is optional apart from the target, so a receiver must check it before reading it
    // even when a target was given.
    std::function<void(UnitObject target, std::optional<zun::GridPath> path)> on_target_found;
};
struct OnBaseEmptyFieldMouseUp {
    static constexpr std::string_view kName = "OnBaseEmptyFieldMouseUp";
};
struct OnBaseReady {
    static constexpr std::string_view kName = "OnBaseReady";
    zun::ObjectPtr base;
};
struct OnEmptyClick {
    static constexpr std::string_view kName = "OnEmptyClick";
};
struct OnUnitClick {
    static constexpr std::string_view kName = "OnUnitClick";
    // A plain pointer that does not own the service: it must not be kept beyond the life of the
    // component that holds the service.
    IService* service = nullptr;  // "SelectionByClick" or "Mining"
    UnitObject unit;
};
struct PathNeedsTrimming {
    static constexpr std::string_view kName = "PathNeedsTrimming";
    // Held by value, so trimming works on the event's own copy; the sender sees the result only
    // through on_path_trimmed.
    zun::GridPath path;
    UnitObject unit;
    zun::Vector target_position;
    std::function<void(zun::GridPath trimmed)> on_path_trimmed;
};
struct ResourceAmountChanged {
    static constexpr std::string_view kName = "ResourceAmountChanged";
    std::string resource;
    // A stock that falls from 200 to 150 is sent as -50, not as 150.
    double amount = 0;  // signed change
};
struct ToggleShutdownEffect {
    static constexpr std::string_view kName = "ToggleShutdownEffect";
    UnitObject target;
    bool active = false;
};
struct UnitConstructionFinished {
    static constexpr std::string_view kName = "UnitConstructionFinished";
    UnitObject unit;
};
struct UnitConstructionStarted {
    static constexpr std::string_view kName = "UnitConstructionStarted";
    UnitObject unit;
};
struct UnitCreated {
    static constexpr std::string_view kName = "UnitCreated";
    UnitObject unit;
};
struct UnitDestroyed {
    static constexpr std::string_view kName = "UnitDestroyed";
    UnitObject unit;
};
struct UnitMouseDown {
    static constexpr std::string_view kName = "UnitMouseDown";
    // Not owned, and null unless the sender sets it.
    IService* drag_and_drop = nullptr;
    UnitObject unit;
};
struct UnitMouseUp {
    static constexpr std::string_view kName = "UnitMouseUp";
};
struct UnitRemovedFromServicesMap {
    static constexpr std::string_view kName = "UnitRemovedFromServicesMap";
    UnitObject unit;
};
struct UnitUpgradeCanceled {
    static constexpr std::string_view kName = "UnitUpgradeCanceled";
    UnitObject unit;
    // Not optional, unlike the stamps of the upgrade's start and finish: left unset it reads as
    // stamp 0, not as "now", so the sender has to fill it in.
    TimeStamp time = 0;
};
struct UnitUpgradeFinished {
    static constexpr std::string_view kName = "UnitUpgradeFinished";
    UnitObject unit;
    std::optional<TimeStamp> finish_time;
};
struct UnitUpgradeStarted {
    static constexpr std::string_view kName = "UnitUpgradeStarted";
    UnitObject unit;
    std::optional<TimeStamp> start_time;
};
struct UnitsDeployed {
    static constexpr std::string_view kName = "UnitsDeployed";
    std::vector<UnitObject> units;
    UnitObject hovercraft;
    // Subtract 1 before using it to index a zero-based container.
    int hovercraft_index = 1;  // counts from 1
    std::function<void(int previous, int current)> on_quantity_change;
};
struct Update {
    static constexpr std::string_view kName = "Update";
    double dt = 0;
};

}  // namespace game
