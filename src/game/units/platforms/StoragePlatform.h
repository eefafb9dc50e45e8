// Storages of the three liquids. A storage building ("StorageRed", "StorageGreen", "StorageBlue") adds the capacity
// of its level; as each level is a platform object of its own, the capacity is read once and never changes. The
// headquarters carries one fixed storage of each liquid, a component without an object of its own, whose capacity
// is 150 at every level and which is never under construction.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/units/platforms/BuildingPlatform.h"
#include "game/world/entity/Entity.h"

namespace game {

class Component_StoragePlatform : public BuildingPlatform {
public:
    // Takes the liquid from the platform's name; a name that is no storage's breaks the contract.
    void Init(zun::Object& object) override;
    const std::string& GetResourceName() const { return resource_name_; }
    int GetCapacity() const { return capacity_; }

protected:
    std::vector<std::string_view> GetMenuButtons() const override;
    // Reads "Capacity" of the level record (required) and adds the "Storage" service.
    void AddBuildingServices() override;

private:
    std::string resource_name_;
    int capacity_ = 0;
};

class Component_Storage : public IComponent {
public:
    static constexpr int kCapacity = 150;

    // "StorageRed", "StorageGreen" or "StorageBlue"; gives itself the "Storage" service.
    explicit Component_Storage(std::string name);
    const std::string& GetResourceName() const { return resource_name_; }
    int GetCapacity() const { return kCapacity; }

protected:
    // Nothing of it is drawn.
    void SetOnMouseDownImpl(std::function<void()> /*callback*/) override {}
    void SetOnMouseUpImpl(std::function<void()> /*callback*/) override {}

private:
    std::string resource_name_;
};

}  // namespace game
