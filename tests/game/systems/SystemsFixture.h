// What a base system test stands on: real buildings on a real grid, an index of units by service kept as the base
// keeps it (in the order of adding), and stand-ins for what the buildings below do not yet give: consumers and
// storages of chosen sizes, and extractors whose mined amount the test sets.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/systems/MiningAccess.h"
#include "game/systems/System_Resource.h"
#include "game/units/BuildingFixture.h"
#include "game/world/grid/Grid.h"

namespace game::testing {

// A component of the unit that carries the services it is given.
class ServicesComponent : public IComponent {
public:
    explicit ServicesComponent(std::string name) : IComponent(std::move(name)) {}

protected:
    void SetOnMouseDownImpl(std::function<void()>) override {}
    void SetOnMouseUpImpl(std::function<void()>) override {}
};

// An extractor's mining as the systems see it: the amount ready is set by the test; starts and stops are recorded.
class TestMining : public IService {
public:
    TestMining(std::string resource, double speed) : IService("Mining"), resource(std::move(resource)), speed(speed) {}
    std::string resource;
    double speed;
    double ready = 0;
    int collects = 0;
    std::vector<double> starts;
    std::vector<double> stops;
};

class SystemsTest : public BuildingTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A unit of the building on the grid at the cell (its cells given land), listed in the index.
    UnitObject Place(const std::string& platform, int level, CellIndex cell);
    // An empty unit with one component of those services, listed in the index; not on the grid.
    UnitObject MakeWithServices(const std::string& component, std::vector<std::shared_ptr<IService>> services);
    UnitObject MakeConsumer(double power);
    UnitObject MakeStorage(const std::string& resource, int capacity);
    UnitObject MakeExtractor(const std::string& resource, double speed, double ready);

    void Index(const UnitObject& unit);
    void Unindex(const UnitObject& unit);
    std::vector<UnitObject> UnitsByService(std::string_view service) const;
    static TestMining& MiningOf(const UnitObject& unit);
    static MiningAccess TestMiningAccess();
    // The resource system's callbacks over `amounts` and the index, with no panel and no flying icons.
    System_Resource::Callbacks PlainResourceCallbacks();

    zun::ObjectPtr grid_object;
    std::map<std::string, std::vector<UnitObject>, std::less<>> index;
    std::map<std::string, double> amounts;
};

}  // namespace game::testing
