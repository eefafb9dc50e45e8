// The headquarters: the one building of every home base, which the player can never remove and whose destruction
// wins a battle. It produces power, sets how many islands the base may hold (both by its level, read afresh on every
// call), and gives its unit the three fixed storages, so that the base can always hold 150 of each liquid.
#pragma once

#include <string_view>
#include <vector>

#include "game/units/platforms/BuildingPlatform.h"

namespace game {

class Component_HQPlatform : public BuildingPlatform {
public:
    static constexpr std::string_view kPlatformName = "HQ";
    // The fixed storages, in the order they are added to the unit.
    static constexpr std::string_view kStorageNames[] = {"StorageRed", "StorageGreen", "StorageBlue"};

    // The building's Bind, then the three storages go to the unit through AddComponent.
    void Bind(const PlatformCallbacks& unit) override;
    using BuildingPlatform::Bind;

protected:
    std::vector<std::string_view> GetMenuButtons() const override;
    // "PowerProduction" and "IslandsProvider".
    void AddBuildingServices() override;
};

}  // namespace game
