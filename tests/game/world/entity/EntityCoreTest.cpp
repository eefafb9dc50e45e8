/*
 * Pins down what the name-keyed containers, services, systems and events promise, mainly when they
 * are changed while in use. A callback may remove or add entries during a walk: entries removed
 * before their turn are skipped, and added ones are not visited. A broadcast builds on the same
 * map, so event handlers may change the set of systems that is being told.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/world/entity/BattleEvents.h"
#include "game/world/entity/ConstructionEvents.h"
#include "game/world/entity/Entity.h"
#include "game/world/entity/Hardnamed.h"
#include "game/world/entity/UnitLifeEvents.h"

namespace game {
namespace {

// The value tells apart entries that share a name.
struct Item : Hardnamed {
    explicit Item(std::string name, int value = 0) : Hardnamed(std::move(name)), value(value) {}
    int value;
};

// Adds nothing to ISystem but its constructors, so a test can make a system from a name and attach
// its reactions from outside with On.
class NamedSystem : public ISystem {
public:
    using ISystem::ISystem;
};

TEST(HardnamedMapTest, AWalkVisitsTheNamesItStartedWithAndHoldsEachValueForItsCall) {
    HardnamedMap<Item> map;
    map.Add(std::make_shared<Item>("b", 1));
    map.Add(std::make_shared<Item>("a", 2));
    map.Add(std::make_shared<Item>("c", 3));
    map.Add(std::make_shared<Item>("a", 4));  // replaces silently
    EXPECT_EQ(map.Size(), 3u);
    EXPECT_EQ(map.Get("a")->value, 4);

    std::vector<std::string> visited;
    // The walk goes in name order, a before b, although b was added first. "aa" sorts directly
    // after "a", so a walk that followed the live map would run into it.
    map.ForEach([&](Item& item) {
        visited.push_back(item.GetName());
        if (item.GetName() == "a") {
            map.Remove("a");                        // the one being run
            map.Remove("b");                        // not reached yet: skipped
            map.Add(std::make_shared<Item>("aa"));  // added during the walk: not visited
        }
        // For "a" the map has already dropped its entry here, so the walk itself must be holding
        // the item for this read to be valid.
        EXPECT_FALSE(item.GetName().empty()) << "the value lives for its call";
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(map.Has("aa"));
}

TEST(HardnamedMultiMapTest, EntriesAreTrackedByIdentityAndRemoveTakesTheLastOfAName) {
    HardnamedMultiMap<Item> map;
    auto first = std::make_shared<Item>("Gun", 1);
    auto second = std::make_shared<Item>("Gun", 2);
    auto third = std::make_shared<Item>("Gun", 3);
    map.Add(first);
    map.Add(second);
    map.Add(third);

    std::vector<int> visited;
    // After the first call the entries are 1, 2, 4. The new one sits where the third was, so
    // counting up to the starting length of 3 would reach it.
    map.ForEach([&](Item& item) {
        visited.push_back(item.value);
        if (item.value == 1) {
            map.Remove("Gun");                          // third leaves before it is reached
            map.Add(std::make_shared<Item>("Gun", 4));  // a remembered length would visit this one
        }
    });
    EXPECT_EQ(visited, (std::vector<int>{1, 2}));

    // Three removals take out what the walk left: 4, then 2, then 1.
    map.Remove("Gun");
    map.Remove("Gun");
    map.Remove("Gun");
    EXPECT_TRUE(map.Has("Gun")) << "an emptied name stays";
    // Get still returns a list for an emptied name, so a caller must check that the list has
    // entries and not rely on Has.
    EXPECT_TRUE(map.Get("Gun")->empty());
}

TEST(ServiceTest, OnlyAChangeOfTheEnabledStateIsReported) {
    struct Reporting : IService {
        Reporting() : IService("Reporting") {
            // The callback captures this, so the object must stay where it was built; a copy would
            // report into the first one's list.
            SetOnEnabledStateChange([this](bool enabled) { reports.push_back(enabled); });
        }
        std::vector<bool> reports;
    } service;
    // A service starts enabled, so this call changes nothing and leaves no report. Of the four
    // calls, the second and the fourth do.
    service.SetEnabled(true);
    service.SetEnabled(false);
    service.SetEnabled(false);
    service.SetEnabled(true);
    EXPECT_EQ(service.reports, (std::vector<bool>{false, true}));
}

TEST(SystemTest, ABroadcastReachesEachAnsweringSystemWhileHandlersChangeTheSystems) {
    HardnamedMap<ISystem> systems;
    std::vector<std::string> heard;
    auto first = std::make_shared<NamedSystem>("A");
    auto second = std::make_shared<NamedSystem>("B");
    auto third = std::make_shared<NamedSystem>("C");
    // The handler removes its own system while it runs. "C" has a reaction but must stay silent,
    // because it is gone before its turn.
    first->On<UnitCreated>([&](const UnitCreated&) {
        heard.push_back("A");
        systems.Remove("A");  // the system being run
        systems.Remove("C");  // not reached yet
        systems.Add(std::make_shared<NamedSystem>("D"));
    });
    second->On<UnitCreated>([&](const UnitCreated&) { heard.push_back("B"); });
    // A second reaction to one event replaces the first; other events are not heard.
    second->On<UnitCreated>([&](const UnitCreated&) { heard.push_back("B2"); });
    second->On<UnitDestroyed>([&](const UnitDestroyed&) { heard.push_back("B destroyed"); });
    third->On<UnitCreated>([&](const UnitCreated&) { heard.push_back("C"); });
    systems.Add(first);
    systems.Add(second);
    systems.Add(third);

    Broadcast(systems, UnitCreated{});
    EXPECT_EQ(heard, (std::vector<std::string>{"A", "B2"}));
    EXPECT_TRUE(second->Answers<UnitDestroyed>());
    second->Off<UnitDestroyed>();
    // "B" is still in the map, so silence here shows that Off took its reaction away.
    Broadcast(systems, UnitDestroyed{});
    EXPECT_EQ(heard.size(), 2u);
}

TEST(EventTest, EventsCarryTheirVocabularyNamesAndOptionalTimes) {
    static_assert(UnitUpgradeFinished::kName == "UnitUpgradeFinished");
    static_assert(ComponentConstructionComplete::kName == "ComponentConstructionComplete");
    UnitUpgradeFinished bought{};
    EXPECT_FALSE(bought.finish_time.has_value()) << "an outright purchase has no finish time";
    // Empty braces still give an index of 1, so the default comes from the event type itself.
    UnitsDeployed deployed{};
    EXPECT_EQ(deployed.hovercraft_index, 1) << "hovercraft count from 1";
}

}  // namespace
}  // namespace game
