// The base's cost lists in the form the menus take them, and the base's resource test and payment answered in it.
#pragma once

#include <optional>

#include "game/base/Base.h"
#include "game/base/Economy.h"
#include "game/ui/buildmenu/BuildMenuCatalogue.h"

namespace game {

inline CostList ToCostList(const ui::BuildCostList& list) {
    CostList costs;
    costs.reserve(list.size());
    for (const ui::BuildCost& each : list) costs.push_back(CostRecord{.resource = each.resource, .value = each.value});
    return costs;
}

inline ui::BuildCostList ToBuildCostList(const CostList& list) {
    ui::BuildCostList costs;
    costs.reserve(list.size());
    for (const CostRecord& each : list) costs.push_back(ui::BuildCost{.resource = each.resource, .value = each.value});
    return costs;
}

inline std::optional<ui::BuildCostList> ToBuildCostList(const std::optional<CostList>& list) {
    if (!list) return std::nullopt;
    return ToBuildCostList(*list);
}

// Not enough while the base has no resource manager yet.
inline ui::BuildResourceCheck CheckForMenu(Base& base, const ui::BuildCostList& cost) {
    ResourceManager* resources = base.GetResourceManager();
    if (!resources) return ui::BuildResourceCheck{.enough = false};
    ResourceCheck check = resources->CheckIfEnoughResources(ToCostList(cost));
    return ui::BuildResourceCheck{.enough = check.enough,
                                  .missing = ToBuildCostList(check.missing),
                                  .available = ToBuildCostList(check.available)};
}

inline void SpendForMenu(Base& base, const ui::BuildCostList& cost) {
    if (ResourceManager* resources = base.GetResourceManager()) resources->SpendResources(ToCostList(cost));
}

}  // namespace game
