/*
 * Prices units, modules, shortages and waiting time, and checks, spends or returns the player's
 * resources. CostManager reads level records through its two lookups and merges them into one cost
 * list per scheme, or sums their durations and turns the total into gems. ResourceManager works on
 * such lists through two callbacks and keeps no balance itself. A spend and its refund use the
 * same callback and differ only in sign.
 */
#include "game/base/Economy.h"

#include <array>
#include <cmath>

#include "zun/core/Debug.h"
#include "zun/core/Format.h"

namespace game {

namespace {

// The plateaus of shortage prices: an amount of resources and what it costs in gems.
struct Plateau {
    double amount;
    double gems;
};
// Both columns must rise strictly: the lookup walks the amounts upwards, and the slope divides by
// the difference in gems.
constexpr std::array<Plateau, 7> kPlateaus{
    {{0, 0}, {100, 1}, {1'000, 5}, {10'000, 25}, {100'000, 125}, {1'000'000, 600}, {10'000'000, 3000}}};

// The duration curve: gems = ceil(1.25 * 20.147 * hours ^ 0.7513).
constexpr double kDurationFactor = 1.25;
constexpr double kDurationScale = 20.147;
constexpr double kDurationExponent = 0.7513;

// Keeps one record per resource, in the order of first appearance, so costs of platform and
// modules merge into one list.
void AddTo(CostList& totals, const std::string& resource, double value) {
    for (CostRecord& record : totals) {
        if (record.resource == resource) {
            record.value += value;
            return;
        }
    }
    totals.push_back({resource, value});
}

void AddAll(CostList& totals, const CostList& records) {
    for (const CostRecord& record : records) AddTo(totals, record.resource, record.value);
}

// Holds the same count twice, as a plain number and as a cost list that can be spent like any
// other.
GemPrice MakeGemPrice(int gems) {
    return GemPrice{gems, {{std::string(cost_keys::kGem), static_cast<double>(gems)}}};
}

double ReadNumber(const zun::DataStorage& record, std::string_view key) {
    if (auto number = record.FindFloat(key)) return *number;
    return 0;
}

}  // namespace

// Each record must be non-null. A missing value reads as 0, and repeated resources stay separate
// here.
CostList ReadCostRecords(const std::vector<zun::DataPtr>& records) {
    CostList list;
    for (const zun::DataPtr& record : records) {
        list.push_back({record->Get(cost_keys::kResourceName), ReadNumber(*record, cost_keys::kValue)});
    }
    return list;
}

CostList ReadCost(const zun::DataPtr& cost_storage) {
    if (!cost_storage) return {};
    return ReadCostRecords(cost_storage->GetDataArray(cost_keys::kRecords));
}

CostManager::CostManager(PlatformData get_platform_data, ModuleData get_module_data)
    : get_platform_data_(std::move(get_platform_data)), get_module_data_(std::move(get_module_data)) {}

// At one hour the power is 1, so the price is 25.18 rounded up to 26. Zero or negative time is
// free.
GemPrice CostManager::GetGemCostByDuration(double seconds) {
    if (seconds <= 0) return MakeGemPrice(0);
    double hours = seconds * kHoursPerSecond;
    double gems = kDurationFactor * (kDurationScale * std::pow(hours, kDurationExponent));
    return MakeGemPrice(static_cast<int>(std::ceil(gems)));
}

// Interpolates between two plateaus and rounds up. For 550 the segment runs from 100 to 1,000 at
// 225 per gem, giving 1 + 450 / 225 = 3. Beyond the table the last slope goes on: 20,000,000 costs
// 5,667.
int CostManager::GetGemCostOfAmount(double amount) {
    if (amount <= 0) return 0;
    // The higher of two segments that share a plateau: the first segment whose upper end lies above the amount,
    // else the last.
    std::size_t k = 0;
    while (k + 2 < kPlateaus.size() && amount >= kPlateaus[k + 1].amount) ++k;
    const Plateau& low = kPlateaus[k];
    const Plateau& high = kPlateaus[k + 1];
    double per_gem = (high.amount - low.amount) / (high.gems - low.gems);
    return static_cast<int>(std::ceil(low.gems + (amount - low.amount) / per_gem));
}

// Each resource is rounded up on its own, so two shortages of 50 cost 2 gems although a single one
// of 100 costs 1.
GemPrice CostManager::GetGemCostByResourcesCost(const CostList& missing) {
    int gems = 0;
    for (const CostRecord& record : missing) gems += GetGemCostOfAmount(record.value);
    return MakeGemPrice(gems);
}

GemPrice CostManager::GetGemCostOfAdditionalConstruction() {
    return MakeGemPrice(kAdditionalProcessGems);
}

GemPrice CostManager::GetGemCostOfAdditionalUpgrade() {
    return MakeGemPrice(kAdditionalProcessGems);
}

zun::DataPtr CostManager::ModuleRecord(const std::string& module) const {
    zun::DataPtr record = get_module_data_(module);
    zun::Assert(record != nullptr, "a module level without a record cannot be priced");
    return record;
}

// Quantity and formula apply after merging, so the formula sees one total per resource: two
// records of 100 at quantity 3 reach it as 600. An empty formula leaves the totals alone.
CostList CostManager::GetResourceCostByUnitScheme(const UnitScheme& scheme, int quantity,
                                                  const Formula& formula) const {
    CostList totals;
    if (scheme.platform) {
        zun::DataPtr level = get_platform_data_(*scheme.platform, scheme.level);
        zun::Assert(level != nullptr, "a platform level without a record cannot be priced");
        if (level) AddAll(totals, ReadCost(level->GetData(cost_keys::kConstructionCost)));
    }
    for (const auto& [index, module] : scheme.modules) {
        if (zun::DataPtr record = ModuleRecord(module)) {
            AddAll(totals, ReadCost(record->GetData(cost_keys::kConstructionCost)));
        }
    }
    for (CostRecord& record : totals) {
        record.value *= quantity;
        if (formula) record.value = formula(record.value);
    }
    return totals;
}

double CostManager::GetSchemeConstructionDuration(const UnitScheme& scheme, int quantity) const {
    double seconds = 0;
    if (scheme.platform) {
        zun::DataPtr level = get_platform_data_(*scheme.platform, scheme.level);
        zun::Assert(level != nullptr, "a platform level without a record has no duration");
        if (level) seconds += ReadNumber(*level, cost_keys::kConstructionDuration);
    }
    for (const auto& [index, module] : scheme.modules) {
        if (zun::DataPtr record = ModuleRecord(module))
            seconds += ReadNumber(*record, cost_keys::kConstructionDuration);
    }
    return seconds * quantity;
}

// The durations are summed before pricing, and the curve flattens with time: two units of one hour
// each cost 43 gems together, not twice 26.
GemPrice CostManager::GetGemCostByUnitScheme(const UnitScheme& scheme, int quantity) const {
    return GetGemCostByDuration(GetSchemeConstructionDuration(scheme, quantity));
}

CostList CostManager::GetModuleCost(const std::string& module) const {
    zun::DataPtr record = ModuleRecord(module);
    return record ? ReadCost(record->GetData(cost_keys::kConstructionCost)) : CostList{};
}

double CostManager::GetModuleConstructionDuration(const std::string& module) const {
    zun::DataPtr record = ModuleRecord(module);
    return record ? ReadNumber(*record, cost_keys::kConstructionDuration) : 0;
}

ResourceManager::ResourceManager(GetAmount get_resource_value, Spend spend_resource)
    : get_resource_value_(std::move(get_resource_value)), spend_resource_(std::move(spend_resource)) {}

// Needing 300 with 120 held gives 180 missing and 120 available; a covered record lists its full
// cost as available. Every record is compared with the whole holding, so a resource should appear
// once in the list. An empty side leaves its field unset.
ResourceCheck ResourceManager::CheckIfEnoughResources(const CostList& cost) const {
    ResourceCheck check;
    CostList missing;
    CostList available;
    for (const CostRecord& record : cost) {
        double have = get_resource_value_(record.resource);
        if (have < record.value) {
            missing.push_back({record.resource, record.value - have});
            available.push_back({record.resource, have});
            check.enough = false;
        } else {
            available.push_back({record.resource, record.value});
        }
    }
    if (!missing.empty()) check.missing = std::move(missing);
    if (!available.empty()) check.available = std::move(available);
    return check;
}

// Does not check the holdings; CheckIfEnoughResources has to be asked first.
void ResourceManager::SpendResources(const CostList& cost) const {
    for (const CostRecord& record : cost) spend_resource_(record.resource, -record.value);
}

// The formula turns each spent value into the amount returned, so x / 2 would give back half.
void ResourceManager::RollbackResourceSpend(const CostList& cost, const std::function<double(double)>& formula) const {
    zun::Assert(static_cast<bool>(formula), "a refund needs its formula");
    if (!formula) return;
    for (const CostRecord& record : cost) spend_resource_(record.resource, formula(record.value));
}

}  // namespace game
