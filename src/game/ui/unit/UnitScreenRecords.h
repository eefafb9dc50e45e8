// The rows that the unit screens hand the record-driven lists: the attributes of a level (with the gain over the level
// before, where a screen shows an upgrade) and the rows of a price (a time row first, then one row per resource, red
// where the player lacks it). The screens speak of prices in the build menu's cost records.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/ui/buildmenu/BuildMenuCatalogue.h"
#include "game/ui/kit/UIRecord.h"
#include "zun/data/DataStorage.h"
#include "zun/scene/Object.h"

namespace game::ui {

using CostRows = BuildCostList;
using ResourceTest = BuildResourceCheck;

// One "Attribute" row per plain value of `level`; with `previous`, each carries the gain over it (a key absent from
// either level counts as 0).
std::vector<UIRecord> MakeAttributeRecords(const zun::DataStorage& level, const zun::DataStorage* previous);
// The time row ("ResourceName" "Time") and one row per cost record, all routed to `list`; a record whose resource is
// among `missing` is marked short.
std::vector<UIRecord> MakeCostRecords(const std::string& list, const std::optional<std::string>& time_text,
                                      const CostRows& cost, const std::optional<CostRows>& missing);
// Moves a price widget's amount clear of its icon, which the widget's own layout lets it touch.
void SpaceAmount(zun::Object& widget);
// Whether the resource is among the missing amounts.
bool IsMissing(const std::optional<CostRows>& missing, const std::string& resource);

}  // namespace game::ui
