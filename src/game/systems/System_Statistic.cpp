/*
 * Answers questions about a base by walking its units anew at each call, so there is no count to
 * keep in step with building or removal. The walks collect their result in local variables
 * captured by reference, which needs ForEachUnit to finish calling the action before it returns.
 */
#include "game/systems/System_Statistic.h"

#include "game/world/components/TimedServices.h"
#include "game/world/entity/Unit.h"

namespace game {

System_Statistic::System_Statistic(Callbacks callbacks)
    : ISystem(std::string(kName)), callbacks_(std::move(callbacks)) {
    zun::Assert(callbacks_.ForEachUnit && callbacks_.GetPlatformData, "the statistic needs the units and the tables");
}

int System_Statistic::GetPlatformQuanityOnBase(const std::string& platform) const {
    int count = 0;
    callbacks_.ForEachUnit([&](const UnitObject& object) {
        Unit* unit = object ? GetUnit(object) : nullptr;
        auto component = unit ? unit->GetPlatform() : nullptr;
        if (component && component->GetName() == platform) ++count;
    });
    return count;
}

bool System_Statistic::IsPlatformLimitReached(const std::string& platform) const {
    zun::DataPtr data = callbacks_.GetPlatformData(platform);
    std::optional<std::int64_t> limit = data ? data->FindInt("QuantityLimit") : std::nullopt;
    // Without a limit the units are not walked at all. A limit of 3 is reached with the third
    // unit, and a limit of 0 is reached on an empty base.
    return limit && GetPlatformQuanityOnBase(platform) >= *limit;
}

bool System_Statistic::IsConstructionOrUpgradeRunning() const {
    bool running = false;
    // The walk cannot be stopped early, so the flag is only ever raised and a later idle unit does
    // not clear it.
    callbacks_.ForEachUnit([&](const UnitObject& object) {
        Unit* unit = object ? GetUnit(object) : nullptr;
        auto platform = unit ? unit->GetPlatform() : nullptr;
        if (!platform) return;
        auto* construction = platform->GetService<Service_Construction>();
        auto* upgrading = platform->GetService<Service_Upgrading>();
        if ((construction && construction->IsInProgress()) || (upgrading && upgrading->IsInProgress())) running = true;
    });
    return running;
}

}  // namespace game
