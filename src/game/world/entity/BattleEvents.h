// A battle's course: its start and end, the squads that land, the player's clicks on the grid, a team's stealth.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/entity/UnitObject.h"
#include "zun/math/Vector.h"

namespace game {

struct ActivateStealthForTeam {
    static constexpr std::string_view kName = "ActivateStealthForTeam";
    std::string owner;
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
    std::function<void()> shake_camera;
};
struct UnitsDeployed {
    static constexpr std::string_view kName = "UnitsDeployed";
    std::vector<UnitObject> units;
    UnitObject hovercraft;
    int hovercraft_index = 1;  // counts from 1
    std::function<void(int previous, int current)> on_quantity_change;
};

}  // namespace game
