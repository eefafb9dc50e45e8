// Resource collection and capacity: changes of an amount are cut to the free storage room (gems never), a tap on an
// extractor collects what fits and leaves the rest mined, a full storage takes nothing, and the mining clocks follow
// construction and upgrades.
#include <gtest/gtest.h>

#include "game/systems/System_Resource.h"
#include "game/systems/SystemsFixture.h"
#include "game/units/services/Mining.h"
#include "game/units/services/Storage.h"
#include "game/world/components/TimedServices.h"
#include "game/world/entity/ConstructionEvents.h"
#include "game/world/entity/InputEvents.h"
#include "game/world/entity/ResourceEvents.h"
#include "zun/grid/SpatialGrid.h"

namespace game::testing {
namespace {

// Records what the resource system asks of the lobby: amounts are really changed, while panels,
// flights, sounds and full-storage texts are just noted for the tests to compare.
class ResourceSystemTest : public SystemsTest {
protected:
    // A fixed clock, so that start and stop times of mining can be compared exactly.
    static constexpr double kNow = 5000;

    System_Resource& MakeSystem() {
        system = std::make_unique<System_Resource>(
            System_Resource::Callbacks{
                .GetUnitsByService = [this](std::string_view service) { return UnitsByService(service); },
                .GetResourceValue = [this](const std::string& resource) { return amounts[resource]; },
                .SetResourceValue = {},
                .ChangeResourceAmmountBy =
                    [this](const std::string& resource, double change) {
                        // Changes the stored amount as well as noting the call, so a later
                        // GetResourceValue sees the result of an earlier change.
                        amounts[resource] += change;
                        changes.emplace_back(resource, change);
                    },
                .UpdateResourcePanel = [this](
                                           const std::string& resource, double,
                                           std::optional<double> capacity) { panels.emplace_back(resource, capacity); },
                .AddResourceFlyingAnimation = [this](const std::string&, double amount, zun::Vector,
                                                     std::function<void()>) { flights.push_back(amount); },
            },
            TestMiningAccess(),
            System_Resource::Effects{
                .PlaySound = [this](const std::string& sound) { sounds.push_back(sound); },
                .ShowStorageIsFull = [this](const UnitObject&) { ++full_texts; },
                .Now = [] { return kNow; },
            });
        return *system;
    }
    void Tap(const UnitObject& extractor) {
        // The click carries the mining service as a bare pointer next to the unit, so the
        // extractor has to stay alive during the call.
        system->Receive(OnUnitClick{GetUnit(extractor)->GetService("Mining").get(), extractor});
    }

    std::unique_ptr<System_Resource> system;
    std::vector<std::pair<std::string, double>> changes;
    std::vector<std::pair<std::string, std::optional<double>>> panels;
    std::vector<double> flights;
    std::vector<std::string> sounds;
    int full_texts = 0;
};

TEST_F(ResourceSystemTest, AChangeIsCutToTheCapacityButGemsAreNot) {
    MakeStorage("RedLiquid", 100);
    MakeStorage("RedLiquid", 200);
    MakeStorage("BlueLiquid", 50);
    System_Resource& resources = MakeSystem();
    EXPECT_EQ(resources.GetCapacity("RedLiquid"), 300);
    // Without a storage there is no capacity at all, which is not the same as a capacity of 0.
    EXPECT_EQ(resources.GetCapacity("GreenLiquid"), std::nullopt);

    struct Case {
        std::string resource;
        double amount;
        double change;
        double result;
    };
    // The limit is 300. 290 + 50 is cut to 300, and 350 - 10 = 340 is cut as well, so an amount
    // above the limit comes down even on a small payment. 350 - 60 = 290 already fits and stays.
    // Gems have no storage here and keep the full 1000.
    for (const Case& test :
         {Case{"RedLiquid", 290, 50, 300}, Case{"RedLiquid", 350, 10, 300}, Case{"RedLiquid", 350, -10, 300},
          Case{"RedLiquid", 350, -60, 290}, Case{"RedLiquid", 100, -30, 70}, Case{"Gem", 0, 1000, 1000}}) {
        SCOPED_TRACE(test.change);
        amounts[test.resource] = test.amount;
        resources.Receive(ResourceAmountChanged{test.resource, test.change});
        EXPECT_EQ(amounts[test.resource], test.result);
    }
    amounts["RedLiquid"] = 300;
    EXPECT_FALSE(resources.IsExistStoragesWithFreeAmount("RedLiquid"));
    // Nothing was ever stored of this one, so its amount reads as 0 of 50. The next resource has
    // no storage, which counts as no free room.
    EXPECT_TRUE(resources.IsExistStoragesWithFreeAmount("BlueLiquid"));
    EXPECT_FALSE(resources.IsExistStoragesWithFreeAmount("GreenLiquid"));
}

TEST_F(ResourceSystemTest, ATapCollectsWhatFitsAndAFullStorageTakesNothing) {
    MakeStorage("RedLiquid", 300);
    UnitObject extractor = MakeExtractor("RedLiquid", 0.5, 40);
    TestMining& mining = MiningOf(extractor);
    MakeSystem();

    // 25 of the 40 fit; the 15 left stay mined, as 30 s of mining at 0.5 a second.
    amounts["RedLiquid"] = 275;
    Tap(extractor);
    EXPECT_EQ(amounts["RedLiquid"], 300);
    // Collecting first restarts the clock at 5000, then the start is moved back to 4970, so that
    // the 15 left over count as already mined.
    EXPECT_EQ(mining.starts, (std::vector<double>{kNow, kNow - 30}));
    EXPECT_EQ(flights, std::vector<double>{25});
    EXPECT_EQ(sounds, std::vector<std::string>{System_Resource::kCollectSound});
    EXPECT_EQ(changes.size(), 1u);  // the lobby's change itself, not a second capped one

    // Now the storage is full: a text, and neither the amount nor the clock moves.
    mining.starts.clear();
    Tap(extractor);
    EXPECT_EQ(full_texts, 1);
    EXPECT_TRUE(mining.starts.empty());
    EXPECT_EQ(amounts["RedLiquid"], 300);

    // With room, all of it comes in and mining counts from now.
    amounts["RedLiquid"] = 0;
    Tap(extractor);
    EXPECT_EQ(amounts["RedLiquid"], 40);
    // One start and no shift back, since all 40 fit into the 300 free and nothing is left over.
    EXPECT_EQ(mining.starts, std::vector<double>{kNow});
}

TEST_F(ResourceSystemTest, NothingIsCollectedFromAnEmptyBusyOrSwitchedOffExtractor) {
    MakeStorage("GreenLiquid", 300);
    MakeSystem();
    UnitObject empty = MakeExtractor("GreenLiquid", 1, 0);
    UnitObject off = MakeExtractor("GreenLiquid", 1, 10);
    GetUnit(off)->GetService("Mining")->SetEnabled(false);
    UnitObject upgrading = MakeExtractor("GreenLiquid", 1, 10);
    // Any running process of this name on the unit makes it busy; it sits in a component of its
    // own, apart from the mining service.
    auto process = std::make_shared<Service_TimeDependent>("Upgrading");
    process->Start();
    GetUnit(upgrading)->GetComponents().Add([&] {
        auto component = std::make_shared<ServicesComponent>("Process");
        component->AddService(process);
        return component;
    }());
    for (const UnitObject& unit : {empty, off, upgrading}) Tap(unit);
    EXPECT_TRUE(changes.empty());
    // Neither mining service was even asked to collect. The empty extractor is left out of this
    // sum; for it the test requires that no amount changes.
    EXPECT_EQ(MiningOf(off).collects + MiningOf(upgrading).collects, 0);
    // The storage has plenty of room, so a tap that yields nothing must not be answered with the
    // text for a full one.
    EXPECT_EQ(full_texts, 0);
}

TEST_F(ResourceSystemTest, MiningClocksFollowConstructionAndUpgrades) {
    UnitObject extractor = MakeExtractor("BlueLiquid", 1, 0);
    TestMining& mining = MiningOf(extractor);
    System_Resource& resources = MakeSystem();
    std::shared_ptr<IComponent> component = GetUnit(extractor)->GetComponents().Get("Extractor")->front();

    // A completion with a time, here 1200, starts mining from that moment; without one the clock's
    // present time is taken.
    resources.Receive(ComponentConstructionComplete{component, 1200});
    resources.Receive(ComponentConstructionComplete{component, std::nullopt});
    EXPECT_EQ(mining.starts, (std::vector<double>{1200, kNow}));

    // The start of an upgrade stops mining at the given time or at the present one, and leaves the
    // service disabled.
    resources.Receive(UnitUpgradeStarted{extractor, 1300});
    resources.Receive(UnitUpgradeStarted{extractor, std::nullopt});
    EXPECT_FALSE(mining.IsEnabled());
    EXPECT_EQ(mining.stops, (std::vector<double>{1300, kNow}));

    // An end watched by the player (no time) leaves the start to the upgraded platform's own services.
    mining.starts.clear();
    resources.Receive(UnitUpgradeFinished{extractor, std::nullopt});
    EXPECT_TRUE(mining.starts.empty());
    // With a time the system itself enables the service and starts mining from 1400.
    resources.Receive(UnitUpgradeFinished{extractor, 1400});
    EXPECT_TRUE(mining.IsEnabled());
    // Switched off by hand, so that the cancel below has something to switch on again.
    mining.SetEnabled(false);
    resources.Receive(UnitUpgradeCanceled{extractor, 1500});
    EXPECT_TRUE(mining.IsEnabled());
    EXPECT_EQ(mining.starts, (std::vector<double>{1400, 1500}));
}

TEST_F(ResourceSystemTest, AStorageUnderConstructionAddsNoCapacityUntilItStands) {
    UnitObject first = MakeBuilding("StorageRed", 1);
    UnitObject second = MakeBuilding("StorageRed", 1);
    Index(first);
    Index(second);
    const int each = GetUnit(first)->GetService<Service_Storage>()->GetCapacity();
    // With a capacity of 0 one storage and two would look alike, and the checks below would prove
    // nothing.
    ASSERT_GT(each, 0);
    auto* construction = PlatformOf(second)->GetService<Service_Construction>();
    ASSERT_NE(construction, nullptr);
    // Started before the system is made, so the second storage is already under construction when
    // capacity is first read.
    construction->Start();
    System_Resource& resources = MakeSystem();
    EXPECT_EQ(resources.GetCapacity("RedLiquid"), each);

    // The process has to be finished before the event goes out, because the recount looks at the
    // state of the service to decide whether the storage counts.
    construction->Finish();
    resources.Receive(ComponentConstructionComplete{PlatformOf(second), std::nullopt});
    EXPECT_EQ(resources.GetCapacity("RedLiquid"), 2 * each);
    // The completion brings a single panel update, with the new total as its capacity; creating
    // the system sent none.
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0], std::make_pair(std::string("RedLiquid"), std::optional<double>(2 * each)));
}

// Uses the real mining service with plain callbacks in place of the test double, to check that
// MakeServiceMiningAccess reaches it the same way.
TEST_F(ResourceSystemTest, TheExtractorsOwnMiningServiceIsCollectedByDefault) {
    MakeStorage("GreenLiquid", 100);
    std::vector<double> starts;
    auto mining = std::make_shared<Service_Mining>(Service_Mining::Extractor{
        .Start = [&](double time) { starts.push_back(time); },
        .Collect =
            [] {
                return MinedAmount{30, "GreenLiquid"};
            },
        .GetResourceName = [] { return std::string("GreenLiquid"); },
        .GetMiningSpeed = [] { return 2.0; },
        .GetCapacity = [] { return 100; },
    });
    UnitObject extractor = MakeWithServices("Extractor", {mining});
    zun::ObjectPtr footprint = zun::Object::Create("Footprint");
    footprint->AddComponent<zun::SpatialGridElement>("", 1, 1, std::vector<std::string>{"#"});
    footprint->AttachTo(*GetUnit(extractor)->GetMiddleLayer());
    // Leaves room for 10 of the 30 mined.
    amounts["GreenLiquid"] = 90;
    // Sound and full-storage text stay unset here, so a collection has to work with the clock as
    // the sole effect.
    System_Resource resources(PlainResourceCallbacks(), MakeServiceMiningAccess(),
                              System_Resource::Effects{.Now = [] { return kNow; }});
    resources.Receive(OnUnitClick{mining.get(), extractor});
    EXPECT_EQ(amounts["GreenLiquid"], 100);
    // 30 - 10 = 20 stay mined, which at 2 a second are 10 s, so the second start is 4990.
    EXPECT_EQ(starts, (std::vector<double>{kNow, kNow - 10}));
}

}  // namespace
}  // namespace game::testing
