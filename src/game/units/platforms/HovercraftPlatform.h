// The hovercraft holds the player's attack troops on the home base and flies them into battle. It runs the troop
// production (a progress bar over it and a deploy menu while a batch runs), draws the troops aboard on its deck and
// offers "ReinforceTroops" when there is room for more. It cannot be dragged and is no building: no health bar, no
// no-landing zone, no remove button.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "game/units/services/AttackUnitProduction.h"
#include "game/world/components/ObjectPlatform.h"

namespace game {

namespace menu_buttons {
inline constexpr const char* kHovercraftUnitScheme = "HovercraftUnitScheme";
inline constexpr const char* kCancelUnitsDeploy = "CancelUnitsDeploy";
inline constexpr const char* kInstantUnitsDeploy = "InstantUnitsDeploy";
inline constexpr const char* kReinforceTroops = "ReinforceTroops";
}  // namespace menu_buttons

// Where troop `index` (from 0) of a deck laid out for `maximum` stands, relative to the deck container: rows of
// floor(sqrt(maximum)) along the i offset, columns filled first along the j offset, a third of a cell in from the
// corner. `size` is the deck's rendered size.
zun::Vector GetUnitPositionOnHovercraft(int index, int maximum, zun::Vector size, zun::Vector offset_i,
                                        zun::Vector offset_j);

class Component_Hovercraft : public ObjectPlatform {
public:
    static constexpr const char* kUpdateName = "RealtimeTimerUpdate";
    static constexpr const char* kBarModel = "Common/ProgressBarWithText";

    void Bind(const PlatformCallbacks& unit) override;
    using ObjectPlatform::Bind;

    void SetContextMenu() override;
    void SetDeployContextMenu();
    // Once; not while the hovercraft itself is being upgraded, as the batch would be dropped by the upgrade.
    void AddReinforceTroopsMenuButton();
    // Whether "ReinforceTroops" may be offered now.
    bool CanReinforce() const;

    void ClearUnitsGroupPresentation();
    void UpdateUnitsGroupPresentation(int quantity, int maximum, const UnitScheme& scheme);
    std::vector<UnitObject> CreateUnitsGroupPresentation(int quantity, int maximum, const UnitScheme& scheme);

    void ReinitializeServicesOnUpgradeComplete(const std::vector<std::shared_ptr<IService>>& old) override;

private:
    void AddProductionService();
    Service_AttackUnitProduction::Production StartProduction(double start_time, int batch_size, double duration,
                                                             Service_AttackUnitProduction::UnitsProduced produced,
                                                             std::function<void()> natural_end);
};

// Restores a loaded hovercraft's production from its record; the design takes the player's current level of its
// platform. A batch that was running resumes from its saved start.
void InitAttackUnitProductionService(Service_AttackUnitProduction& service, const zun::DataStorage& record,
                                     const std::function<int(const std::string& platform)>& get_platform_level);

}  // namespace game
