// The arithmetic of the game's economy. `CostManager` prices things: the resources and the time that a unit scheme
// costs, the gems that buy a duration or a shortage of resources, and the gems of a second process. `ResourceManager`
// tests a cost against the player's amounts, spends it and refunds it. Neither keeps state of its own: every price is
// worked out when asked, from the level tables, the player's module levels and the current amounts.
//
// Prices, payments and refunds travel as cost lists: records of "ResourceName" and "Value". Values are reals read
// from text or numbers; a refund of half of 25 gives back 12.5.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/world/entity/UnitScheme.h"
#include "zun/data/DataStorage.h"

namespace game {

namespace cost_keys {
inline constexpr std::string_view kRecords = "Records";
inline constexpr std::string_view kResourceName = "ResourceName";
inline constexpr std::string_view kValue = "Value";
inline constexpr std::string_view kConstructionCost = "ConstructionCost";
inline constexpr std::string_view kUpgradeCost = "UpgradeCost";
inline constexpr std::string_view kConstructionDuration = "ConstructionDuration";
inline constexpr std::string_view kUpgradingDuration = "UpgradingDuration";
inline constexpr std::string_view kGem = "Gem";
}  // namespace cost_keys

// One record of a cost list.
struct CostRecord {
    std::string resource;
    double value = 0;
    bool operator==(const CostRecord&) const = default;
};
using CostList = std::vector<CostRecord>;

// Reads the records of a "Records" array; a value that does not read as a number counts as 0.
CostList ReadCostRecords(const std::vector<zun::DataPtr>& records);
// The "Records" of a cost storage ("ConstructionCost", "UpgradeCost"); empty when the storage is absent.
CostList ReadCost(const zun::DataPtr& cost_storage);

// A whole number of gems and the one-record "Gem" list that pays them.
struct GemPrice {
    int gems = 0;
    CostList cost;
};

class CostManager {
public:
    // The level record of a platform at a level, nothing past the top; the level record of a module at the player's
    // level of it.
    using PlatformData = std::function<zun::DataPtr(const std::string& platform, int level)>;
    using ModuleData = std::function<zun::DataPtr(const std::string& module)>;
    using Formula = std::function<double(double)>;

    // The tuned curve of duration prices: hours are seconds times this factor (not 1 / 3600).
    static constexpr double kHoursPerSecond = 0.00027;
    static constexpr int kAdditionalProcessGems = 2;

    CostManager(PlatformData get_platform_data, ModuleData get_module_data);

    static GemPrice GetGemCostByDuration(double seconds);
    // Each record is priced on its own, to its own ceiling, and the prices summed.
    static GemPrice GetGemCostByResourcesCost(const CostList& missing);
    static GemPrice GetGemCostOfAdditionalConstruction();
    static GemPrice GetGemCostOfAdditionalUpgrade();
    // The gems of one missing amount; amounts past the table's last row go on at its last rate.
    static int GetGemCostOfAmount(double amount);

    // One record per resource, in the order first met; the formula, when given, is applied to each total.
    CostList GetResourceCostByUnitScheme(const UnitScheme& scheme, int quantity, const Formula& formula = {}) const;
    double GetSchemeConstructionDuration(const UnitScheme& scheme, int quantity) const;
    GemPrice GetGemCostByUnitScheme(const UnitScheme& scheme, int quantity) const;
    CostList GetModuleCost(const std::string& module) const;
    double GetModuleConstructionDuration(const std::string& module) const;

private:
    zun::DataPtr ModuleRecord(const std::string& module) const;

    PlatformData get_platform_data_;
    ModuleData get_module_data_;
};

// The three answers of a test: enough or not; the missing amounts, absent when nothing is missing; what the player
// can pay of the cost, absent when the cost has no records.
struct ResourceCheck {
    bool enough = true;
    std::optional<CostList> missing;
    std::optional<CostList> available;
};

class ResourceManager {
public:
    using GetAmount = std::function<double(const std::string& resource)>;
    // Changes the amount by a signed change (the base broadcasts it; the resource system caps gains).
    using Spend = std::function<void(const std::string& resource, double signed_amount)>;

    ResourceManager(GetAmount get_resource_value, Spend spend_resource);

    ResourceCheck CheckIfEnoughResources(const CostList& cost) const;
    // Tests nothing: callers test first.
    void SpendResources(const CostList& cost) const;
    // Gives back the formula's part of each value (every refund in the game passes value / 2).
    void RollbackResourceSpend(const CostList& cost, const std::function<double(double)>& formula) const;

private:
    GetAmount get_resource_value_;
    Spend spend_resource_;
};

}  // namespace game
