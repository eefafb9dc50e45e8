/*
 * Ties a storage service to a liquid and a capacity, for the storage building and for the fixed
 * storage alike. Both derive the liquid from their own name; the building reads its capacity from
 * the level record, while the fixed one answers with a constant.
 */
#include "game/units/platforms/StoragePlatform.h"

#include <cmath>
#include <utility>

#include "game/units/services/Storage.h"
#include "zun/core/Debug.h"

namespace game {

ZUN_SCRIPT(Component_StoragePlatform)

void Component_StoragePlatform::Init(zun::Object& object) {
    BuildingPlatform::Init(object);
    std::optional<std::string> resource = GetStorageResourceName(GetName());
    zun::Assert(resource.has_value(), "a storage building named " + GetName());
    resource_name_ = resource.value_or("");
}

std::vector<std::string_view> Component_StoragePlatform::GetMenuButtons() const {
    using namespace menu_buttons;
    return {kInfoButton, kUnitDesignUI, kUnitRemove, kUpgradeUnitUI};
}

void Component_StoragePlatform::AddBuildingServices() {
    std::optional<double> capacity = GetLevelData() ? GetLevelData()->FindFloat("Capacity") : std::nullopt;
    zun::Assert(capacity.has_value(), "a storage level record without \"Capacity\"");
    // Rounds to the nearest whole unit, where a bare cast would cut: 149.6 becomes 150, not 149.
    capacity_ = static_cast<int>(std::lround(capacity.value_or(0)));
    // The lambdas read the fields through this component, so the service must not be asked after
    // the component is gone.
    AddService(std::make_shared<Service_Storage>([this] { return resource_name_; }, [this] { return capacity_; }));
}

Component_Storage::Component_Storage(std::string name) : IComponent(std::move(name)) {
    std::optional<std::string> resource = GetStorageResourceName(GetName());
    zun::Assert(resource.has_value(), "a fixed storage named " + GetName());
    resource_name_ = resource.value_or("");
    // The storage lives in its unit's components map with its service; the service's routines outlive neither.
    AddService(std::make_shared<Service_Storage>([this] { return resource_name_; }, [] { return kCapacity; }));
}

}  // namespace game
