// Counts over the units standing on a base: how many units have a platform, whether a platform has reached its
// building limit, and whether some construction or upgrade is running. The build menu asks the first two; the base
// asks the third before it starts a second process, which costs gems.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/world/entity/Entity.h"
#include "game/world/entity/UnitObject.h"
#include "zun/data/DataStorage.h"

namespace game {

class System_Statistic : public ISystem {
public:
    static constexpr std::string_view kName = "Statistic";

    struct Callbacks {
        // Every unit on the base's grid.
        std::function<void(const std::function<void(const UnitObject& unit)>& action)> ForEachUnit;
        // The platform's entry of the level tables, or nothing.
        std::function<zun::DataPtr(const std::string& platform)> GetPlatformData;
    };

    explicit System_Statistic(Callbacks callbacks);

    // Units under construction count.
    int GetPlatformQuanityOnBase(const std::string& platform) const;
    // False for a platform without "QuantityLimit".
    bool IsPlatformLimitReached(const std::string& platform) const;
    bool IsConstructionOrUpgradeRunning() const;

private:
    Callbacks callbacks_;
};

}  // namespace game
