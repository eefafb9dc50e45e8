/*
 * Turns a cost list into the icon row of a menu: costs are read from level data, become UI records
 * with a shortage mark, and a UI manager builds the composition from them. One name serves as
 * factory, composer and result key, so the three must agree.
 */
#include "game/ui/kit/PriceList.h"

#include <algorithm>
#include <map>
#include <memory>

#include "game/ui/kit/UIComposers.h"
#include "game/ui/kit/UIFactories.h"

namespace game::ui {

namespace {

constexpr const char* kPlayerResource = "PlayerResource";

}  // namespace

BuildCostList ReadUpgradeCost(const zun::DataStorage& level) {
    BuildCostList price;
    zun::DataPtr cost = level.GetData("UpgradeCost");
    if (!cost) return price;
    for (const zun::DataPtr& record : cost->GetDataArray("Records"))
        price.push_back({.resource = record->Get("ResourceName"), .value = record->GetFloat("Value", 0)});
    return price;
}

std::vector<UIRecord> MakePriceRecords(const BuildCostList& price, const BuildResourceCheck& check) {
    std::vector<UIRecord> records;
    for (const BuildCost& cost : price) {
        UIRecord record;
        record.factory = kPlayerResource;
        record.composer = kPlayerResource;
        record.resource_name = cost.resource;
        record.value = RecordValue(cost.value);
        // Without a missing list the mark keeps its default; with one, only the resource name is
        // compared, not the amount.
        if (check.missing)
            record.not_enough =
                std::any_of(check.missing->begin(), check.missing->end(),
                            [&](const BuildCost& missing) { return missing.resource == cost.resource; });
        records.push_back(std::move(record));
    }
    return records;
}

zun::ObjectPtr MakePriceList(const BuildCostList& price, const BuildResourceCheck& check,
                             const CustomComposition& place) {
    // The manager lives for this call only; the row is handed over through the returned pointer.
    UIManager manager;
    manager.Register(std::make_shared<PlayerResourceFactory>(), std::make_shared<PlayerResourceComposer>());
    std::map<std::string, zun::ObjectPtr> built = manager.CreateUI(MakePriceRecords(price, check), place);
    auto found = built.find(kPlayerResource);
    return found == built.end() ? nullptr : found->second;
}

}  // namespace game::ui
