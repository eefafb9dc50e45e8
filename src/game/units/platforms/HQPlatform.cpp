/*
 * Sets the headquarters up in two steps: Bind runs the common building binding and then hands
 * three storage components to the unit, while the power and island services are given functions
 * that read the level's values when asked.
 */
#include "game/units/platforms/HQPlatform.h"

#include <cmath>

#include "game/units/platforms/StoragePlatform.h"
#include "game/units/services/IslandsProvider.h"
#include "game/units/services/PowerProduction.h"
#include "zun/core/Debug.h"

namespace game {

ZUN_SCRIPT(Component_HQPlatform)

void Component_HQPlatform::Bind(const PlatformCallbacks& unit) {
    BuildingPlatform::Bind(unit);
    zun::Assert(static_cast<bool>(unit.AddComponent), "the headquarters is bound without AddComponent");
    // Calling an empty std::function throws, so the storages are left out when the callback is not
    // set.
    if (!unit.AddComponent) return;
    for (std::string_view name : kStorageNames)
        unit.AddComponent(std::make_shared<Component_Storage>(std::string(name)));
}

std::vector<std::string_view> Component_HQPlatform::GetMenuButtons() const {
    using namespace menu_buttons;
    return {kInfoButton, kUnitDesignUI, kUpgradeUnitUI, kRollingUI};
}

void Component_HQPlatform::AddBuildingServices() {
    AddService(std::make_shared<Service_PowerProduction>(ReadLevelValue("ProducedPower")));
    // Rounds to the nearest whole number, so a limit read as 2.9999 counts as 3, not 2.
    AddService(std::make_shared<Service_IslandsProvider>(
        [limit = ReadLevelValue("IslandsLimit")] { return static_cast<int>(std::lround(limit())); }));
}

}  // namespace game
