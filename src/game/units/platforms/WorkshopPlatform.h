// The workshop is the building where the player raises the level of an attack-platform kind (the level at which
// every future troop of that kind is built). While a kind is upgraded the workshop shows a bar with the kind's
// picture at the level it will reach, and its menu offers to cancel or to finish at once.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/units/platforms/BuildingPlatform.h"
#include "game/units/services/AttackUnitUpgrading.h"

namespace game {

namespace menu_buttons {
inline constexpr const char* kWorkshopUI = "WorkshopUI";
inline constexpr const char* kCancelAttackUnitPlatformUpgrade = "CancelAttackUnitPlatformUpgrade";
inline constexpr const char* kInstantAttackUnitPlatformUpgrade = "InstantAttackUnitPlatformUpgrade";
}  // namespace menu_buttons

class Component_WorkshopPlatform : public BuildingPlatform {
public:
    static constexpr const char* kBackPlateModel = "Units/_Components/Platforms/Workshop/UpgradingPlatformBack";
    static constexpr const char* kUpdateName = "RealtimeTimerUpdate";

    // The player's levels of the attack-platform kinds, which the base owns; until it sets them the workshop sees
    // every kind at level 1 and raises none.
    static void SetAttackPlatformLevelsSource(std::function<AttackPlatformLevels()> source);

    void SetUpgradeContextMenu();

protected:
    std::vector<std::string_view> GetMenuButtons() const override;
    void AddBuildingServices() override;

private:
    Service_AttackUnitUpgrading::Stop StartUpgrading(ProcessTime start_time, double duration, const std::string& kind,
                                                     int target_level, std::function<void()> natural_end);
};

}  // namespace game
