// Building and upgrading: a component's or a unit's construction, and a unit's upgrade from start to its end.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "game/world/entity/UnitObject.h"

namespace game {

class IComponent;

struct AttackUnitUpgradeFinished {
    // ISystem files its reactions under this name, so event names must be unique: a second event
    // type with the same name would replace the first one's handler in a system.
    static constexpr std::string_view kName = "AttackUnitUpgradeFinished";
    UnitObject workshop;
};
struct ComponentConstructionComplete {
    static constexpr std::string_view kName = "ComponentConstructionComplete";
    // Shares ownership, so the component lives at least as long as the event. The forward
    // declaration is enough here; a handler that uses the component includes Entity.h.
    std::shared_ptr<IComponent> component;
    std::optional<TimeStamp> finish_time;
};
struct UnitConstructionFinished {
    static constexpr std::string_view kName = "UnitConstructionFinished";
    UnitObject unit;
};
struct UnitConstructionStarted {
    static constexpr std::string_view kName = "UnitConstructionStarted";
    UnitObject unit;
};
struct UnitUpgradeCanceled {
    static constexpr std::string_view kName = "UnitUpgradeCanceled";
    UnitObject unit;
    // Not optional, unlike the other times here: a sender that leaves it out sends 0, which
    // handlers cannot tell from a real 0.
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

}  // namespace game
