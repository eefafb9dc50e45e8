/*
 * Sets up what buildings have in common when the platform is bound to its unit, calling hooks
 * through which a subclass adds its services, animations and menu buttons. Bind runs these steps
 * in a fixed order and builds the menu after the services are in place. The menu and the level
 * readers look up the level table by platform name and level.
 */
#include "game/units/platforms/BuildingPlatform.h"

#include <utility>

#include "game/common/ProgressBar.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/UnitAnimations.h"
#include "zun/core/Debug.h"

namespace game {

void BuildingPlatform::Bind(const PlatformCallbacks& unit) {
    ObjectPlatform::Bind(unit);

    auto* hp = GetService<Service_HP>();
    zun::Assert(hp != nullptr, "a building's level record without \"HP\" and \"MaxHP\"");
    if (hp && GetObject()) AddHealthBar(*GetObject(), false, hp->GetMaxHP());

    AddMovementServices();
    AddService(std::make_shared<Service_SelectionByClick>(
        [this] {
            if (zun::Object* object = GetObject()) StartSelectAnimation(*object);
        },
        [this] {
            if (zun::Object* object = GetObject()) StartDeselectAnimation(*object);
        }));
    AddBuildingServices();
    StartBuildingAnimations();
    SetContextMenu();

    if (unit.SetCategory) unit.SetCategory(UnitCategory::Building);
    if (TakesPartInSpecialArea() && unit.SetSpecialAreaEnabled) unit.SetSpecialAreaEnabled(true, kSpecialAreaIndent);
}

void BuildingPlatform::SetContextMenu() {
    // Clearing first lets this be called again without doubling the buttons.
    ResetContextMenu();
    const bool next_level = HasNextLevel();
    for (std::string_view name : GetMenuButtons()) {
        if (name == menu_buttons::kUpgradeUnitUI && !next_level) continue;
        AddContextMenuButton(name);
    }
}

bool BuildingPlatform::HasNextLevel() const {
    return GetPlatformLevelData(GetName(), GetLevel() + 1) != nullptr;
}

// The returned function holds this platform by bare pointer, so it must not outlive it. The name
// is fixed here, while the level is asked for on each call.
std::function<double()> BuildingPlatform::ReadLevelValue(std::string key) const {
    const std::string platform = GetName();
    return [this, platform, key = std::move(key)] {
        zun::DataPtr record = GetPlatformLevelData(platform, GetLevel());
        return record ? record->GetFloat(key) : 0.0;
    };
}

}  // namespace game
