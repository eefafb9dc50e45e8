// The link between the home base's economy buildings and the player's resource amounts. A tap on an extractor
// collects what it has mined into the free storage room; the extractors' mining clocks are started when they are
// built, paused while they are upgraded and resumed after; the storage capacity of a liquid is the sum of the base's
// storages of it; and every change of an amount that the base makes passes through here, so that no liquid is credited
// beyond the capacity. "Gem" is never limited.
//
// The amounts themselves are the lobby's; this system reads and changes them only through its callbacks.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/systems/MiningAccess.h"
#include "game/world/entity/Entity.h"
#include "game/world/entity/UnitObject.h"
#include "zun/math/Vector.h"

namespace game {

class System_Resource : public ISystem {
public:
    static constexpr std::string_view kName = "Resource";
    static constexpr std::string_view kGem = "Gem";
    static constexpr const char* kCollectSound = "Sounds/resource_collect.ogg";

    struct Callbacks {
        std::function<std::vector<UnitObject>(std::string_view service)> GetUnitsByService;
        std::function<double(const std::string& resource)> GetResourceValue;
        // Not used here; the base checks that amounts stay at 0 or more.
        std::function<void(const std::string& resource, double amount)> SetResourceValue;
        // The lobby's own change of an amount (it also reports it to analytics).
        std::function<void(const std::string& resource, double change)> ChangeResourceAmmountBy;
        std::function<void(const std::string& resource, double amount, std::optional<double> capacity)>
            UpdateResourcePanel;
        std::function<void(const std::string& resource, double amount, zun::Vector from_global,
                           std::function<void()> on_finish)>
            AddResourceFlyingAnimation;
    };
    // What a collection shows and the clock it reads; the base gives them.
    struct Effects {
        std::function<void(const std::string& sound)> PlaySound;
        // The localised "StorageIsFull" over the unit.
        std::function<void(const UnitObject& unit)> ShowStorageIsFull;
        // Seconds of the game's clock; the toolbox's clock when absent.
        std::function<double()> Now;
    };

    System_Resource(Callbacks callbacks, MiningAccess mining = MakeServiceMiningAccess(), Effects effects = {});

    // The sum over the storages of that resource that are not being built; nothing when none holds it.
    std::optional<double> GetCapacity(const std::string& resource) const;
    // Capacity minus the current amount is above 0; false without a storage.
    bool IsExistStoragesWithFreeAmount(const std::string& resource) const;

private:
    void Collect(IService& mining, const UnitObject& unit);
    void ChangeCapped(const std::string& resource, double change);
    void UpdatePanel(const std::string& resource);
    double Now() const;

    Callbacks callbacks_;
    MiningAccess mining_;
    Effects effects_;
};

}  // namespace game
