// The owner of a base keeps, beside the resources, three holdings in the attributes model: the levels of the attack
// platforms ("AttackPlatforms"), the state of every module ("Modules": unlocked, level, collected cards) and the shelve
// ("Shelve"), a pocket of platforms with fixed schemes. Three thin wrappers give the game named operations over them.
//
// Each fetches its holding from the owner's attributes on every call, changes it in place and hands the whole holding
// back once when it changed something: for the player that sends the attributes to the server and saves them; for an
// opponent it only keeps them in memory. Every reader sees a change at once, since the holding is the live storage.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/entity/UnitScheme.h"
#include "zun/data/DataStorage.h"

namespace game {

namespace holding_names {
inline constexpr std::string_view kResources = "Resources";
inline constexpr std::string_view kAttackPlatforms = "AttackPlatforms";
inline constexpr std::string_view kModules = "Modules";
inline constexpr std::string_view kShelve = "Shelve";
}  // namespace holding_names

// What the base needs of an owner's attributes manager: the live holding of a name, and handing a changed one back.
struct OwnerAttributes {
    std::function<zun::DataPtr(std::string_view name)> Get;
    std::function<void(std::string_view name, const zun::DataPtr& element)> Set;
};

class PlayerAttackPlatform {
public:
    explicit PlayerAttackPlatform(OwnerAttributes attributes) : attributes_(std::move(attributes)) {}

    zun::DataPtr GetAll() const;
    int GetPlatformLevel(const std::string& platform) const;
    // Asserts that the level changes.
    bool SetPlatformLevel(const std::string& platform, int level);

private:
    zun::DataPtr Record(const std::string& platform) const;
    OwnerAttributes attributes_;
};

class PlayerModules {
public:
    explicit PlayerModules(OwnerAttributes attributes) : attributes_(std::move(attributes)) {}

    // Asserts that the module was locked.
    bool UnlockModuleRequest(const std::string& module);
    bool IsModuleUnlocked(const std::string& module) const;
    int GetModuleLevel(const std::string& module) const;
    int GetCollectedModuleCards(const std::string& module) const;
    // Asserts a quantity above 0.
    bool SetCollectedModuleCardsBy(const std::string& module, int quantity);
    bool SetCollectedModuleCards(const std::string& module, int value);
    // Asserts that the level changes.
    bool UpdateModuleLevel(const std::string& module, int level);

private:
    zun::DataPtr Record(const std::string& module) const;
    void Save(const zun::DataPtr& modules);
    OwnerAttributes attributes_;
};

class PlayerShelve {
public:
    // A shelved platform: its id (the shelving time in whole seconds, as text) and its scheme.
    struct Entry {
        std::string id;
        UnitScheme scheme;
    };
    // Whole seconds of UTC time, for the ids.
    using Now = std::function<std::int64_t()>;

    explicit PlayerShelve(OwnerAttributes attributes, Now now = {});

    zun::DataPtr GetShelveData() const;
    int GetTotalSlots() const;
    int GetOccupiedSlots() const;
    int GetFreeSlotsQuantity() const;
    std::vector<Entry> GetShelvePlatformsSchemeList() const;
    // Shelves the platform (saving once), then removes its unit from the base. A free slot is not required. Returns
    // the id; a platform shelved within the same second as another takes the next free second.
    std::string AddPlatform(const UnitScheme& scheme, const std::function<void()>& remove_unit_from_base);
    // Nothing changes and nothing is sent for an id that the shelve does not hold.
    void RemovePlatform(const std::string& id);

private:
    void IncreaseOccupiedSlots(zun::DataStorage& shelve);
    void DecreaseOccupiedSlots(zun::DataStorage& shelve);
    OwnerAttributes attributes_;
    Now now_;
};

}  // namespace game
