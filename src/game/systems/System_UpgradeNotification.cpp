/*
 * Works out every mark afresh on each event instead of tracking changes. A check walks the units
 * that have the upgrading service, looks up the record one level above each platform, and adds or
 * removes the mark by cost and by work in progress. A finished upgrade also compares the island
 * limits of the current level and the one below.
 */
#include "game/systems/System_UpgradeNotification.h"

#include "game/world/components/ObjectPlatform.h"
#include "game/world/components/TimedServices.h"
#include "game/world/entity/BaseEvents.h"
#include "game/world/entity/ConstructionEvents.h"
#include "game/world/entity/ResourceEvents.h"
#include "game/world/entity/Unit.h"
#include "zun/core/Log.h"

namespace game {
namespace {

// Null for an empty object, an object without a unit or another kind of platform, so callers need
// a single test.
std::shared_ptr<ObjectPlatform> PlatformOf(const UnitObject& object) {
    Unit* unit = object ? GetUnit(object) : nullptr;
    return unit ? std::dynamic_pointer_cast<ObjectPlatform>(unit->GetPlatform()) : nullptr;
}

}  // namespace

System_UpgradeNotification::System_UpgradeNotification(Callbacks callbacks)
    : ISystem(std::string(kName)), callbacks_(std::move(callbacks)) {
    zun::Assert(callbacks_.GetUnitsByService && callbacks_.CheckIfEnoughResources && callbacks_.GetPlatformLevelData,
                "the upgrade marks need the index, the resources and the tables");
    On<OnBaseReady>([this](const OnBaseReady&) { Check(); });
    On<ResourceAmountChanged>([this](const ResourceAmountChanged&) { Check(); });
    // The platform's level must already be raised when this event arrives, as the report takes the
    // current level for the new one.
    On<UnitUpgradeFinished>([this](const UnitUpgradeFinished& event) {
        Check();
        ReportIslandsLimit(event.unit);
    });
    On<UnitUpgradeCanceled>([this](const UnitUpgradeCanceled&) { Check(); });
    On<UnitConstructionFinished>([this](const UnitConstructionFinished&) { Check(); });
}

void System_UpgradeNotification::Check() {
    for (const UnitObject& object : callbacks_.GetUnitsByService(Service_Upgrading::kName)) {
        auto platform = PlatformOf(object);
        if (!platform) continue;
        const std::optional<UnitCategory> category = GetUnit(object)->GetCategory();
        // A unit without a category equals neither value and is skipped too.
        if (category != UnitCategory::Building && category != UnitCategory::Hovercraft) continue;
        // A platform at its top level keeps its mark as it is, and may have no upgrading service any more.
        zun::DataPtr next = callbacks_.GetPlatformLevelData(platform->GetName(), platform->GetLevel() + 1);
        if (!next) continue;
        auto* upgrading = platform->GetService<Service_Upgrading>();
        auto* construction = platform->GetService<Service_Construction>();
        zun::DataPtr cost = next->GetData("UpgradeCost");
        // A record without a cost is passed on as an empty list, which asks for nothing.
        const bool affordable =
            callbacks_.CheckIfEnoughResources(cost ? cost->GetDataArray("Records") : std::vector<zun::DataPtr>{});
        // A missing service counts as idle.
        const bool idle =
            (!upgrading || !upgrading->IsInProgress()) && (!construction || !construction->IsInProgress());
        if (affordable && idle && platform->GetName() != "Mine") {
            platform->AddUpgradeAvailableNotification();
        } else {
            platform->RemoveUpgradeAvailableNotification();
        }
    }
}

// Unlike Check, this filters by neither category nor next level, so marks that Check leaves alone
// at the top level go as well.
void System_UpgradeNotification::RemoveAllNotifications() {
    for (const UnitObject& object : callbacks_.GetUnitsByService(Service_Upgrading::kName))
        if (auto platform = PlatformOf(object)) platform->RemoveUpgradeAvailableNotification();
}

void System_UpgradeNotification::ReportIslandsLimit(const UnitObject& unit) {
    auto platform = PlatformOf(unit);
    if (!platform || platform->GetName() != kHeadquarters) return;
    const int level = platform->GetLevel();
    zun::DataPtr current = callbacks_.GetPlatformLevelData(platform->GetName(), level);
    zun::DataPtr previous = callbacks_.GetPlatformLevelData(platform->GetName(), level - 1);
    // A missing record counts as a limit of 0. With 3 islands at the level below and 4 at the
    // current one, the increase is reported; with 4 at both, only the log line is written.
    const std::int64_t new_limit = current ? current->GetInt("IslandsLimit") : 0;
    const std::int64_t old_limit = previous ? previous->GetInt("IslandsLimit") : 0;
    zun::Log("IslandsLimit " + std::to_string(old_limit) + " => " + std::to_string(new_limit));
    if (new_limit > old_limit && callbacks_.ShowIslandsLimitIncreased) callbacks_.ShowIslandsLimitIncreased();
}

}  // namespace game
