/*
 * Turns platform names into card entries and reads the price of an entry. CreateCardEntries puts
 * its questions to the callbacks and stores the level records in each entry, so GetCardPrice can
 * work later from the entry alone. Nothing is kept between calls: an entry is a snapshot and has
 * to be built again once units or power change.
 */
#include "game/ui/buildmenu/BuildMenuCatalogue.h"

#include <algorithm>
#include <charconv>

namespace game::ui {

namespace {

// Reads the longest numeric prefix, so "12x" gives 12, while text with no number at its start, or
// one out of range, gives 0.
double ReadNumber(const std::string& text) {
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

}  // namespace

std::optional<int> GetPriceLevel(int standing, int max_upgrade_level) {
    if (standing < 1) return std::nullopt;
    // With a top level of 5, one standing unit gives level 3, and four give min(6, 5) = 5.
    return std::min(standing + 2, max_upgrade_level);
}

BuildCostList ReadBuildCost(const zun::DataPtr& cost_storage) {
    BuildCostList list;
    if (!cost_storage) return list;
    for (const zun::DataPtr& record : cost_storage->GetDataArray("Records"))
        list.push_back({record->Get("ResourceName"), ReadNumber(record->Get("Value"))});
    return list;
}

std::vector<BuildCardEntry> CreateCardEntries(const std::vector<std::string>& platforms,
                                              const BuildMenuCallbacks& callbacks) {
    std::vector<BuildCardEntry> entries;
    entries.reserve(platforms.size());
    for (const std::string& name : platforms) {
        BuildCardEntry entry;
        entry.scheme.platform = name;
        entry.scheme.level = 1;
        const int standing = callbacks.GetUnitsQuantityByPlatform ? callbacks.GetUnitsQuantityByPlatform(name) : 0;
        const zun::DataPtr platform_data = callbacks.GetPlatformData ? callbacks.GetPlatformData(name) : nullptr;
        // Without platform data the top level counts as 1, which caps the price level at 1 too.
        const int max_level = platform_data ? static_cast<int>(platform_data->GetInt("MaxUpgradeLevel", 1)) : 1;
        if (const std::optional<int> level = GetPriceLevel(standing, max_level))
            entry.target_level_data = callbacks.GetPlatformLevelData(name, *level);
        entry.level_data = callbacks.GetPlatformLevelData(name, 1);
        entry.required_power = entry.level_data ? entry.level_data->GetFloat("ConsumedPower", 0) : 0;
        const double available_power = callbacks.GetAvailablePower ? callbacks.GetAvailablePower() : 0;
        // The first check that fails supplies the reason, so a platform at its limit reports that
        // even when power is short too. An unset check counts as passed.
        if (callbacks.CheckIfConstructionRequirementsMet && !callbacks.CheckIfConstructionRequirementsMet(name)) {
            entry.reason = "";
        } else if (callbacks.IsPlatformQuantityLimitReached && callbacks.IsPlatformQuantityLimitReached(name)) {
            entry.reason = kLimitReachedReason;
        } else if (available_power - entry.required_power < 0) {
            entry.reason = kNotEnoughPowerReason;
        } else {
            entry.is_available = true;
        }
        entries.push_back(std::move(entry));
    }
    // The stable form keeps list order inside both groups: A (unavailable), B, C becomes B, C, A.
    std::stable_partition(entries.begin(), entries.end(), [](const BuildCardEntry& e) { return e.is_available; });
    return entries;
}

BuildCostList GetCardPrice(const BuildCardEntry& entry) {
    if (entry.target_level_data) return ReadBuildCost(entry.target_level_data->GetData("UpgradeCost"));
    // A missing level record passes null on, which reads as an empty price.
    return ReadBuildCost(entry.level_data ? entry.level_data->GetData("ConstructionCost") : nullptr);
}

}  // namespace game::ui
