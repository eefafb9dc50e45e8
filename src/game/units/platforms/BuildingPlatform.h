// What every building platform adds to the platform component: a health bar, selection by a tap with a context menu
// of buttons, the category "Building" and a part in the zone around the base's buildings where attackers may not land.
// Each building names its buttons and adds its own services; the menu offers "UpgradeUnitUI" only while the level
// table has a record for the next level. An upgrade replaces the whole platform, so all of this starts over.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/components/ObjectPlatform.h"

namespace game {

// The buttons of the buildings' normal menus.
namespace menu_buttons {
inline constexpr const char* kInfoButton = "InfoButton";
inline constexpr const char* kUnitRemove = "UnitRemove";
inline constexpr const char* kRollingUI = "RollingUI";
inline constexpr const char* kUpgradeUnitUI = "UpgradeUnitUI";
inline constexpr const char* kUnitDesignUI = "UnitDesignUI";
inline constexpr const char* kEngineerUI = "EngineerUI";
}  // namespace menu_buttons

class BuildingPlatform : public ObjectPlatform {
public:
    // Cells around the footprint.
    static constexpr int kSpecialAreaIndent = 3;

    // The platform's own services first, then health bar, selection, the building's services and animations, its
    // menu, its category and its part in the no-landing area.
    void Bind(const PlatformCallbacks& unit) override;
    using ObjectPlatform::Bind;
    // Empties the menu and adds the building's buttons in order.
    void SetContextMenu() override;
    // Whether the level table has a record for the level above this one.
    bool HasNextLevel() const;

protected:
    // The normal menu, in order; "UpgradeUnitUI" is dropped where no next level exists.
    virtual std::vector<std::string_view> GetMenuButtons() const = 0;
    // Before the selection service (the hover tower's path finding).
    virtual void AddMovementServices() {}
    virtual void AddBuildingServices() {}
    virtual void StartBuildingAnimations() {}
    virtual bool TakesPartInSpecialArea() const { return true; }
    // Reads a value of the level record of this platform's current level on every call; 0 when absent.
    std::function<double()> ReadLevelValue(std::string key) const;
};

}  // namespace game
