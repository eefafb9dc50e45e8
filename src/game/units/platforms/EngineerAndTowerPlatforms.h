// Two buildings that add nothing to the pattern of a building but their menus. The engineer's laboratory opens the
// modules menu ("EngineerUI"); the tower is what its mounted modules make of it.
#pragma once

#include <string_view>
#include <vector>

#include "game/units/platforms/BuildingPlatform.h"

namespace game {

class Component_EngineerPlatform : public BuildingPlatform {
protected:
    std::vector<std::string_view> GetMenuButtons() const override;
};

class Component_TowerPlatform : public BuildingPlatform {
protected:
    std::vector<std::string_view> GetMenuButtons() const override;
};

}  // namespace game
