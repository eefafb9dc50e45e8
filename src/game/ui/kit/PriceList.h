// Prices as the menus show them: the records of a cost, the answer of a resource test, and the row of resource icons
// with their amounts, red where the player lacks them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/kit/UIManager.h"
#include "game/ui/kit/UIRecord.h"
#include "zun/data/DataStorage.h"
#include "zun/scene/Object.h"

namespace game::ui {

// One record of a price, a shortage or a payment.
struct BuildCost {
    std::string resource;
    double value = 0;
    bool operator==(const BuildCost&) const = default;
};
using BuildCostList = std::vector<BuildCost>;

// What a payment in gems for missing liquid buys: the building or unit (its platform's name, a text key, and the level
// for an upgrade) and how much of each liquid the gems stand in for.
struct GemPurchase {
    std::string item;
    std::optional<int> level;
    BuildCostList missing;
};
// Offers the gems of a shortage in the window "NotEnoughResources"; `on_paid` runs only once they are paid.
using NotEnoughResourcesOffer = std::function<void(int gems, const BuildCostList& gem_cost, const GemPurchase& purchase,
                                                   std::function<void()> on_paid)>;

// The answer of a resource test: enough or not; the missing amounts (absent when none is short); what the player can
// pay of the price (absent for an empty price).
struct BuildResourceCheck {
    bool enough = true;
    std::optional<BuildCostList> missing;
    std::optional<BuildCostList> available;
};

// The "Records" of a level record's "UpgradeCost"; empty without one.
BuildCostList ReadUpgradeCost(const zun::DataStorage& level);
// One "PlayerResource" record per cost, marked short when the check names its resource among the missing.
std::vector<UIRecord> MakePriceRecords(const BuildCostList& price, const BuildResourceCheck& check);
// The "PlayerResource" composition of a price, placed by `place` when given; nothing for an empty price.
zun::ObjectPtr MakePriceList(const BuildCostList& price, const BuildResourceCheck& check,
                             const CustomComposition& place = {});

}  // namespace game::ui
