// The factory makes defensive units while its base is attacked: every ten seconds units of the player's design rise
// out of it on its lift and drive to a free cell beside it, owned by the defender. On the home base the player chooses
// the design, which stands as a model on the lift and is saved with the unit ("DefensiveUnitSheme").
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "game/units/platforms/BuildingPlatform.h"
#include "game/units/services/UnitProductionCycles.h"
#include "game/world/grid/Grid.h"

namespace game {

namespace menu_buttons {
inline constexpr const char* kDefensiveUnitScheme = "DefensiveUnitScheme";
}  // namespace menu_buttons

// The path from the factory's cell to its exit: the first of its four neighbours (i + 1, i - 1, j + 1, j - 1) on the
// grid, with land, without an obstacle ("#") and preferably without a building ("%"); nothing when no path of more
// than one cell leads there. Cells are at `cell_size`.
std::optional<std::vector<zun::Vector>> GetPathToCheckPoint(int cell_size, zun::Vector start, const Grid& grid,
                                                            const CellCosts& costs);

class Component_FactoryPlatform : public BuildingPlatform {
public:
    static constexpr const char* kLift = "Visual->States->0->SpawnContainer";
    static constexpr const char* kDesignName = "UnitSchemeDisplaying";

    void Init(zun::Object& object) override;
    void ReinitializeServicesOnUpgradeComplete(const std::vector<std::shared_ptr<IService>>& old) override;

protected:
    std::vector<std::string_view> GetMenuButtons() const override;
    void AddBuildingServices() override;

private:
    void DisplayUnitPrototype(const UnitScheme& scheme);
    void CreateUnit(const UnitScheme& scheme);
    void SendOut(const UnitObject& unit);
    std::function<void()> SetupUpdate(double interval, std::function<void()> cycle);

    zun::Vector lift_rest_;
};

}  // namespace game
