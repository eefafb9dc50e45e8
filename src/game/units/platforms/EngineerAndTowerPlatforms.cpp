/*
 * Lists the menu buttons of the engineer's laboratory and the tower in display order;
 * BuildingPlatform::SetContextMenu leaves out the upgrade button when the level table has no next
 * level.
 */
#include "game/units/platforms/EngineerAndTowerPlatforms.h"

namespace game {

ZUN_SCRIPT(Component_EngineerPlatform)
ZUN_SCRIPT(Component_TowerPlatform)

std::vector<std::string_view> Component_EngineerPlatform::GetMenuButtons() const {
    using namespace menu_buttons;
    return {kInfoButton, kUnitDesignUI, kEngineerUI, kUnitRemove, kUpgradeUnitUI};
}

std::vector<std::string_view> Component_TowerPlatform::GetMenuButtons() const {
    using namespace menu_buttons;
    return {kInfoButton, kUnitDesignUI, kUnitRemove, kUpgradeUnitUI};
}

}  // namespace game
