// The upgrade-available marks of the home base: every building and hovercraft that the player could upgrade right
// now carries a small icon, which goes as soon as the upgrade is out of reach or under way. When the headquarters has
// been upgraded to a level that allows more islands, the player is told.
//
// The marks are checked again whenever the base becomes ready, resources change, or a construction or upgrade ends.
// The "Resource" system, which applies a resource change, is walked before this one, so a check sees the new amounts.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/entity/Entity.h"
#include "game/world/entity/UnitObject.h"
#include "zun/data/DataStorage.h"

namespace game {

class System_UpgradeNotification : public ISystem {
public:
    static constexpr std::string_view kName = "UpgradeNotification";
    static constexpr std::string_view kHeadquarters = "HQ";

    struct Callbacks {
        std::function<std::vector<UnitObject>(std::string_view service)> GetUnitsByService;
        // Whether the player holds every record ("ResourceName", "Value") of a cost list.
        std::function<bool(const std::vector<zun::DataPtr>& cost_records)> CheckIfEnoughResources;
        // The level's record; nothing past the top level.
        std::function<zun::DataPtr(const std::string& platform, int level)> GetPlatformLevelData;
        // The window that tells of a higher island limit (optional).
        std::function<void()> ShowIslandsLimitIncreased;
    };

    explicit System_UpgradeNotification(Callbacks callbacks);

    void Check();
    // Before the base goes into battle mode.
    void RemoveAllNotifications();

private:
    void ReportIslandsLimit(const UnitObject& unit);

    Callbacks callbacks_;
};

}  // namespace game
