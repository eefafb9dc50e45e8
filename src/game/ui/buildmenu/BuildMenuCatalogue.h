// What the build menu offers and what a card costs, apart from the scene: the menu asks the base through
// `BuildMenuCallbacks` (one named function per question the base answers) and turns a tab's list of platform names
// into card entries. A platform's first unit costs its level 1 "ConstructionCost"; each further one costs the
// "UpgradeCost" of level n + 2 (n the units of its kind standing), capped at the top level, yet is still built at
// level 1 with level 1's time and power. Available cards come first, each group in list order.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/ui/kit/PriceList.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitScheme.h"
#include "zun/data/DataStorage.h"
#include "zun/grid/SpatialGrid.h"
#include "zun/scene/Object.h"

namespace game::ui {

// What a card's purchase hands back to the base: the scheme to build, whether it is built by a construction (always
// true from this menu), and everything that was charged for it, gems included, so that a flow which ends without a
// unit can give it back exactly.
struct BuildOrder {
    UnitScheme scheme;
    bool is_construction_required = true;
    BuildCostList charged;
};

struct BuildMenuCallbacks {
    // The shelf, kept for the shelf page; the menu itself calls none of these four.
    std::function<std::vector<std::pair<std::string, UnitScheme>>()> GetShelvePlatformsSchemeList;
    std::function<void(const std::string& shelf_id)> RemovePlatformFromShelve;
    std::function<bool()> IsShelveNotEmpty;
    std::function<void(std::function<void()> on_confirm)> ShowRemovePlatformConfirmWindow;
    // Production minus consumption.
    std::function<double()> GetAvailablePower;
    // A detached unit, not on any grid.
    std::function<zun::ObjectPtr(const UnitScheme& scheme)> CreatePlatformWithModules;
    std::function<zun::DataPtr(const std::string& platform)> GetPlatformData;
    // Nothing when the level does not exist.
    std::function<zun::DataPtr(const std::string& platform, int level)> GetPlatformLevelData;
    // Kept for the shelf page.
    std::function<BuildCostList(const UnitScheme& scheme, int quantity)> GetResourceCostByUnitScheme;
    // The gems of a shortage and the one-record "Gem" list that pays them.
    std::function<std::pair<int, BuildCostList>(const BuildCostList& missing)> GetGemCostByMissingResources;
    std::function<void(const BuildCostList& cost)> SpendResources;
    std::function<BuildResourceCheck(const BuildCostList& cost)> CheckIfEnoughResources;
    // Offers the gems; the continuation runs only once they are paid.
    NotEnoughResourcesOffer OnNotEnoughResources;
    std::function<bool(const std::string& platform)> IsPlatformQuantityLimitReached;
    std::function<bool(const std::string& platform)> CheckIfConstructionRequirementsMet;
    std::function<int(const std::string& platform)> GetUnitsQuantityByPlatform;
    // A free cell when a place of that size exists.
    std::function<std::optional<zun::CellIndex>(GridSize size)> HasAvailableSpaceForUnit;
    std::function<void()> OnNotEnoughSpaceForUnit;
};

inline constexpr const char* kLimitReachedReason = "Limit is reached";
inline constexpr const char* kNotEnoughPowerReason = "Not enough power";

struct BuildCardEntry {
    UnitScheme scheme;
    zun::DataPtr level_data;
    // The record whose "UpgradeCost" prices a further unit; absent for the first of its kind.
    zun::DataPtr target_level_data;
    bool is_available = false;
    std::string reason;
    double required_power = 0;
};

// The level that prices one more unit when `standing` units of the kind exist; nothing for the first.
std::optional<int> GetPriceLevel(int standing, int max_upgrade_level);
// One entry per name, available ones first, each group in list order.
std::vector<BuildCardEntry> CreateCardEntries(const std::vector<std::string>& platforms,
                                              const BuildMenuCallbacks& callbacks);
// The escalated "UpgradeCost" where there is a target record, else level 1's "ConstructionCost".
BuildCostList GetCardPrice(const BuildCardEntry& entry);
// The "Records" of a cost storage; a value that does not read as a number counts as 0.
BuildCostList ReadBuildCost(const zun::DataPtr& cost_storage);

}  // namespace game::ui
