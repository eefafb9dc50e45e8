// The power plant: a building that produces the power of its level ("ProducedPower"), counted by the base's power
// system from the moment its construction completes.
#pragma once

#include <string_view>
#include <vector>

#include "game/units/platforms/BuildingPlatform.h"

namespace game {

class Component_PowerPlantPlatform : public BuildingPlatform {
protected:
    std::vector<std::string_view> GetMenuButtons() const override;
    void AddBuildingServices() override;
};

}  // namespace game
