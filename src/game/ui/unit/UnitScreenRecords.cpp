/*
 * Turns level data and prices into flat record lists that a screen passes to its UIManager, and
 * holds two small helpers for price rows. Nothing here keeps state; the factory and composer names
 * written into a record decide which list it joins.
 */
#include "game/ui/unit/UnitScreenRecords.h"

#include <algorithm>

namespace game::ui {

namespace {

constexpr const char* kAttribute = "Attribute";
constexpr double kAmountGap = 16;

}  // namespace

std::vector<UIRecord> MakeAttributeRecords(const zun::DataStorage& level, const zun::DataStorage* previous) {
    std::vector<UIRecord> records;
    for (const std::string& key : level.GetValueKeys()) {
        UIRecord record{.factory = kAttribute, .composer = kAttribute, .name = key};
        const RecordValue value(level.Get(key));
        record.value = value;
        if (previous) {
            // Values that are not numbers count as 0: 120 after 100 gives a gain of 20, and a key
            // new to this level gains its full value. A key found only in the previous level gets
            // no row.
            const double next = value.ToNumber().value_or(0);
            const double current = previous->HasValue(key) ? RecordValue(previous->Get(key)).ToNumber().value_or(0) : 0;
            record.upgrade = next - current;
        }
        records.push_back(std::move(record));
    }
    return records;
}

void SpaceAmount(zun::Object& widget) {
    // The shift is relative, so call this once per widget: a second call would move the amount 32
    // in all.
    if (zun::ObjectPtr amount = widget.GetChild("Ammount"))
        amount->SetPosition(amount->GetPosition() + zun::Vector{kAmountGap, 0});
}

bool IsMissing(const std::optional<CostRows>& missing, const std::string& resource) {
    // No list at all means that nothing is short.
    if (!missing) return false;
    return std::any_of(missing->begin(), missing->end(),
                       [&](const BuildCost& each) { return each.resource == resource; });
}

std::vector<UIRecord> MakeCostRecords(const std::string& list, const std::optional<std::string>& time_text,
                                      const CostRows& cost, const std::optional<CostRows>& missing) {
    std::vector<UIRecord> records;
    if (time_text) {
        records.push_back(UIRecord{.factory = list, .composer = list, .value = *time_text, .resource_name = "Time"});
    }
    for (const BuildCost& each : cost) {
        records.push_back(UIRecord{.factory = list,
                                   .composer = list,
                                   .value = each.value,
                                   .resource_name = each.resource,
                                   .not_enough = IsMissing(missing, each.resource)});
    }
    return records;
}

}  // namespace game::ui
