/*
 * Maps storage names to liquids and adds up what a set of units can hold. A storage service
 * answers through the two functions it was built with, so the sum reflects the liquid and capacity
 * they give at that moment. The sum looks at components, not units, so one unit can contribute
 * several storages.
 */
#include "game/units/services/Storage.h"

#include <utility>

#include "game/world/components/TimedServices.h"
#include "game/world/entity/Unit.h"
#include "zun/core/Debug.h"

namespace game {

namespace {

constexpr std::pair<std::string_view, std::string_view> kStorageResources[] = {
    {"StorageBlue", "BlueLiquid"},
    {"StorageRed", "RedLiquid"},
    {"StorageGreen", "GreenLiquid"},
};

}  // namespace

Service_Storage::Service_Storage(std::function<std::string()> get_resource_name_impl,
                                 std::function<int()> get_capacity_impl)
    : IService(std::string(kName)),
      get_resource_name_impl_(std::move(get_resource_name_impl)),
      get_capacity_impl_(std::move(get_capacity_impl)) {
    zun::Assert(get_resource_name_impl_ && get_capacity_impl_, "a storage needs its liquid and its capacity");
}

std::string Service_Storage::GetResourceName() const {
    return get_resource_name_impl_ ? get_resource_name_impl_() : std::string();
}

int Service_Storage::GetCapacity() const {
    return get_capacity_impl_ ? get_capacity_impl_() : 0;
}

std::optional<std::string> GetStorageResourceName(std::string_view storage_name) {
    for (const auto& [name, resource] : kStorageResources)
        if (name == storage_name) return std::string(resource);
    return std::nullopt;
}

std::optional<int> SumStorageCapacity(const std::vector<UnitObject>& units, std::string_view resource) {
    // Stays empty until a storage counts, which keeps "no storage" apart from storages whose
    // capacities add up to 0.
    std::optional<int> sum;
    for (const UnitObject& object : units) {
        Unit* unit = object ? GetUnit(object) : nullptr;
        if (!unit) continue;
        unit->GetComponents().ForEach([&](IComponent& component) {
            auto* storage = component.GetService<Service_Storage>();
            if (!storage) return;
            auto* construction = component.GetService<Service_Construction>();
            // Leaves out this component only; the unit's other components are still visited. With
            // red storages of 1000 and 500 and a third still being built, the result for
            // "RedLiquid" is 1500.
            if (construction && construction->IsInProgress()) return;
            if (storage->GetResourceName() == resource) sum = sum.value_or(0) + storage->GetCapacity();
        });
    }
    return sum;
}

}  // namespace game
