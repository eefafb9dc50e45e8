/*
 * Fills in two hooks of the building base: the buttons of the plant's menu, and a power service
 * given the level record's "ProducedPower".
 */
#include "game/units/platforms/PowerPlantPlatform.h"

#include "game/units/services/PowerProduction.h"

namespace game {

ZUN_SCRIPT(Component_PowerPlantPlatform)

std::vector<std::string_view> Component_PowerPlantPlatform::GetMenuButtons() const {
    using namespace menu_buttons;
    return {kInfoButton, kUnitDesignUI, kUnitRemove, kUpgradeUnitUI};
}

void Component_PowerPlantPlatform::AddBuildingServices() {
    AddService(std::make_shared<Service_PowerProduction>(ReadLevelValue("ProducedPower")));
}

}  // namespace game
