// A storage of one liquid. Storages hold no stock: the player's amount of a liquid is one value, and the sum of the
// capacities of that liquid's storages caps it. The headquarters carries one fixed storage of each liquid; every
// storage building adds one more.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/entity/Entity.h"
#include "game/world/entity/UnitObject.h"

namespace game {

class Service_Storage : public IService {
public:
    static constexpr std::string_view kName = "Storage";

    // Both are asked on every call.
    Service_Storage(std::function<std::string()> get_resource_name_impl, std::function<int()> get_capacity_impl);

    // "RedLiquid", "GreenLiquid" or "BlueLiquid".
    std::string GetResourceName() const;
    int GetCapacity() const;

private:
    std::function<std::string()> get_resource_name_impl_;
    std::function<int()> get_capacity_impl_;
};

// The liquid that a storage of that name keeps ("StorageRed" keeps "RedLiquid"); nothing for another name.
std::optional<std::string> GetStorageResourceName(std::string_view storage_name);

// The base's capacity for a liquid over the given units: every component with a "Storage" service of that liquid
// counts, unless a construction of it is in progress (also a change of its modules). Nothing when none counts.
std::optional<int> SumStorageCapacity(const std::vector<UnitObject>& units, std::string_view resource);

}  // namespace game
