/*
 * Turns unit and resource events into calls on the extractors' mining clocks and on the lobby's
 * amounts. The constructor checks its callbacks and subscribes the handlers; after that the code
 * runs when an event arrives or a caller asks about storage. A tap leads to Collect, which limits
 * the taken amount to the free room and credits it directly, while a reported change goes through
 * ChangeCapped, which limits the change itself. Both measure room as GetCapacity minus the current
 * amount, read anew each time because nothing is cached here.
 */
#include "game/systems/System_Resource.h"

#include "game/units/services/Storage.h"
#include "game/world/components/TimedServices.h"
#include "game/world/entity/ConstructionEvents.h"
#include "game/world/entity/InputEvents.h"
#include "game/world/entity/ResourceEvents.h"
#include "game/world/entity/Unit.h"
#include "toolbox/TextFunctions.h"

namespace game {
namespace {

constexpr std::string_view kMining = "Mining";

// The cast of a missing service gives null, so a unit without the service counts as not running
// it.
bool IsProcessRunning(const Unit& unit, std::string_view service) {
    auto process = std::dynamic_pointer_cast<Service_TimeDependent>(unit.GetService(service));
    return process && process->IsInProgress();
}

}  // namespace

System_Resource::System_Resource(Callbacks callbacks, MiningAccess mining, Effects effects)
    : ISystem(std::string(kName)),
      callbacks_(std::move(callbacks)),
      mining_(std::move(mining)),
      effects_(std::move(effects)) {
    // Only the callbacks that are called without a test are required here. The panel, the flying
    // animation and the effects are tested at each use and may be left empty.
    zun::Assert(callbacks_.GetUnitsByService && callbacks_.GetResourceValue && callbacks_.ChangeResourceAmmountBy,
                "the resource system needs the index and the amounts");
    zun::Assert(mining_.GetResourceName && mining_.Collect && mining_.Start && mining_.Stop && mining_.GetMiningSpeed,
                "the resource system needs the extractors' mining");

    On<OnUnitClick>([this](const OnUnitClick& event) {
        if (event.service && event.service->GetName() == kMining) Collect(*event.service, event.unit);
    });
    On<ComponentConstructionComplete>([this](const ComponentConstructionComplete& event) {
        if (!event.component) return;
        const HardnamedMap<IService>& services = event.component->GetServices();
        if (IService* mining = services.Get(kMining)) {
            // The clock starts at the moment the building was finished, not when the event is
            // handled: finished at 1000 and reported at 1060, the extractor already has 60 seconds
            // of mining.
            mining_.Start(*mining, event.finish_time.value_or(Now()));
        } else if (auto* storage = services.Find<Service_Storage>()) {
            // A storage has no clock to start, but once built it counts towards the capacity, so
            // the panel has to be told.
            UpdatePanel(storage->GetResourceName());
        }
    });
    On<UnitUpgradeStarted>([this](const UnitUpgradeStarted& event) {
        Unit* unit = event.unit ? GetUnit(event.unit) : nullptr;
        std::shared_ptr<IService> mining = unit ? unit->GetService(kMining) : nullptr;
        if (!mining) return;
        // A disabled service makes Collect return early, so a tap during the upgrade takes
        // nothing.
        mining->SetEnabled(false);
        mining_.Stop(*mining, event.start_time.value_or(Now()));
    });
    On<UnitUpgradeFinished>([this](const UnitUpgradeFinished& event) {
        Unit* unit = event.unit ? GetUnit(event.unit) : nullptr;
        if (!unit) return;
        std::shared_ptr<IService> mining = unit->GetService(kMining);
        if (mining && event.finish_time) {
            mining->SetEnabled(true);
            mining_.Start(*mining, *event.finish_time);
        } else if (auto storage = unit->GetService<Service_Storage>()) {
            UpdatePanel(storage->GetResourceName());
        }
    });
    On<UnitUpgradeCanceled>([this](const UnitUpgradeCanceled& event) {
        Unit* unit = event.unit ? GetUnit(event.unit) : nullptr;
        std::shared_ptr<IService> mining = unit ? unit->GetService(kMining) : nullptr;
        if (!mining) return;
        mining->SetEnabled(true);
        // Mining resumes from the time of the cancellation, so the time spent upgrading is not
        // counted as mined.
        mining_.Start(*mining, event.time);
    });
    On<ResourceAmountChanged>(
        [this](const ResourceAmountChanged& event) { ChangeCapped(event.resource, event.amount); });
}

std::optional<double> System_Resource::GetCapacity(const std::string& resource) const {
    std::optional<int> sum = SumStorageCapacity(callbacks_.GetUnitsByService(Service_Storage::kName), resource);
    // No storage is kept apart from a capacity of 0, because callers differ on it: ChangeCapped
    // then applies no cap, while Collect and IsExistStoragesWithFreeAmount see no room.
    if (!sum) return std::nullopt;
    return static_cast<double>(*sum);
}

bool System_Resource::IsExistStoragesWithFreeAmount(const std::string& resource) const {
    std::optional<double> capacity = GetCapacity(resource);
    return capacity && *capacity - callbacks_.GetResourceValue(resource) > 0;
}

void System_Resource::Collect(IService& mining, const UnitObject& object) {
    Unit* unit = object ? GetUnit(object) : nullptr;
    if (!unit || !mining.IsEnabled()) return;
    if (IsProcessRunning(*unit, Service_Construction::kName) || IsProcessRunning(*unit, Service_Upgrading::kName))
        return;
    const std::string resource = mining_.GetResourceName(mining);
    double amount = mining_.Collect(mining);
    if (amount <= 0) return;
    std::optional<double> capacity = GetCapacity(resource);
    const double free = capacity ? *capacity - callbacks_.GetResourceValue(resource) : 0;
    if (free <= 0) {
        // Mining is not restarted: the extractor keeps what it holds.
        if (effects_.ShowStorageIsFull) effects_.ShowStorageIsFull(object);
        return;
    }
    // Read once, so that both possible starts below are measured from the same moment.
    const double now = Now();
    mining_.Start(mining, now);
    if (amount > free) {
        // What does not fit stays in the extractor as mining already done.
        const double rest = amount - free;
        const double speed = mining_.GetMiningSpeed(mining);
        // The start is moved back by the time it takes to mine the rest. With 80 collected, room
        // for 50 and a speed of 2, the rest of 30 puts the start 15 seconds before now, and 50 are
        // credited. At a speed of 0 the division is skipped and the start at now stands.
        if (speed > 0) mining_.Start(mining, now - rest / speed);
        amount = free;
    }
    if (effects_.PlaySound) effects_.PlaySound(kCollectSound);
    if (callbacks_.AddResourceFlyingAnimation)
        callbacks_.AddResourceFlyingAnimation(resource, amount, unit->GetGlobalPosition(), [] {});
    // The lobby's own change: the amount is already within the room, and is not capped again.
    callbacks_.ChangeResourceAmmountBy(resource, amount);
}

void System_Resource::ChangeCapped(const std::string& resource, double change) {
    if (resource != kGem) {
        // A liquid that no storage holds has no cap; the headquarters stores every liquid the game passes.
        if (std::optional<double> capacity = GetCapacity(resource)) {
            const double free = *capacity - callbacks_.GetResourceValue(resource);
            // With a capacity of 1000 and 950 held, a change of 100 becomes 50, while a change of
            // -200 is below the room and passes as it is.
            if (change > free) change = free;
        }
    }
    callbacks_.ChangeResourceAmmountBy(resource, change);
}

void System_Resource::UpdatePanel(const std::string& resource) {
    if (callbacks_.UpdateResourcePanel)
        callbacks_.UpdateResourcePanel(resource, callbacks_.GetResourceValue(resource), GetCapacity(resource));
}

double System_Resource::Now() const {
    return effects_.Now ? effects_.Now() : static_cast<double>(toolbox::GetTimeInSeconds());
}

}  // namespace game
