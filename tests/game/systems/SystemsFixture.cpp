/*
 * Builds the small world that the base system tests run in: a live grid, units with chosen
 * services, and callbacks that read and write plain maps. Units enter through Place, which puts a
 * real building on the grid, or through MakeWithServices, which makes a bare unit off the grid;
 * both end by listing the unit in the index. The systems then find units through that index and
 * reach mining through TestMiningAccess. The index is a snapshot taken when a unit is listed, so a
 * test that adds services later has to call Index again.
 */
#include "game/systems/SystemsFixture.h"

#include <algorithm>

#include "game/units/services/Storage.h"
#include "game/world/components/PlatformServices.h"
#include "zun/grid/SpatialGrid.h"

namespace game::testing {

// A failed assertion here keeps the test body from running, so tests can use the grid without
// checking it. One frame passes so that the new grid object is live before the first unit is
// placed.
void SystemsTest::SetUp() {
    BuildingTest::SetUp();
    grid_object = zun::CreateObject(Grid::kModelPath);
    ASSERT_TRUE(grid_object);
    grid_object->AttachTo(Root());
    grid = grid_object->GetScript<Grid>();
    ASSERT_NE(grid, nullptr);
    Frames(1);
}

// The index holds units strongly, so it is emptied before the grid goes. The plain grid pointer
// belongs to a script of the grid object and is cleared along with it.
void SystemsTest::TearDown() {
    index.clear();
    grid = nullptr;
    grid_object.reset();
    BuildingTest::TearDown();
}

UnitObject SystemsTest::Place(const std::string& platform, int level, CellIndex cell) {
    UnitObject object = MakeBuilding(platform, level);
    Unit* unit = GetUnit(object);
    // Detached first, so that the building comes to the grid without its earlier parent.
    object->Detach();
    const std::string layer = unit->GetPlatform()->GetGridLayer().value_or(std::string(layers::kOnGroundBack));
    // The callback ties the building's footprint element to this fixture's spatial grid; a
    // building without such an element is added as it is.
    grid->AddUnit(*unit, layer, cell, [&] {
        zun::ObjectPtr child = unit->GetChildWithGridElementComponent();
        if (auto* element = child ? child->GetComponent<zun::SpatialGridElement>() : nullptr)
            element->SetGrid(&grid->GetSpatialGridComponent());
    });
    // The range is known only once the unit is on the grid. Just the cells under the building are
    // enabled, so a test that needs open ground around it enables that itself.
    if (std::optional<CellsRange> range = grid->GetUnitRange(*unit)) grid->SetRangeEnabled(*range, true);
    Index(object);
    return object;
}

// The services must be in place before the unit is indexed, because the index reads the names
// present at that moment.
UnitObject SystemsTest::MakeWithServices(const std::string& component_name,
                                         std::vector<std::shared_ptr<IService>> services) {
    UnitObject object = zun::CreateObject("Units/EmptyUnit");
    object->AttachTo(Root());
    Unit* unit = GetUnit(object);
    unit->Bind(MakeOwner());
    auto component = std::make_shared<ServicesComponent>(component_name);
    for (auto& service : services) component->AddService(std::move(service));
    unit->GetComponents().Add(component);
    Index(object);
    return object;
}

UnitObject SystemsTest::MakeConsumer(double power) {
    return MakeWithServices("Consumer",
                            {std::make_shared<Service_PowerConsumption>([power] { return power; }, zun::WeakObject{})});
}

UnitObject SystemsTest::MakeStorage(const std::string& resource, int capacity) {
    return MakeWithServices("Storage", {std::make_shared<Service_Storage>([resource] { return resource; },
                                                                          [capacity] { return capacity; })});
}

UnitObject SystemsTest::MakeExtractor(const std::string& resource, double speed, double ready) {
    // The amount ready stays adjustable through MiningOf, since the unit holds this same service
    // object. With the click service beside it, a release reports both.
    auto mining = std::make_shared<TestMining>(resource, speed);
    mining->ready = ready;
    UnitObject unit = MakeWithServices("Extractor", {mining, std::make_shared<Service_SelectionByClick>()});
    // A footprint, which the collection's flight starts from.
    zun::ObjectPtr footprint = zun::Object::Create("Footprint");
    footprint->AddComponent<zun::SpatialGridElement>("", 2, 2, std::vector<std::string>{"##", "##"});
    footprint->AttachTo(*GetUnit(unit)->GetMiddleLayer());
    return unit;
}

// Safe to repeat: a unit is listed once under each name, even with two services of that name.
// Names are only added, so a service removed since stays listed until Unindex.
void SystemsTest::Index(const UnitObject& unit) {
    GetUnit(unit)->GetComponents().ForEach([&](IComponent& component) {
        component.GetServices().ForEach([&](IService& service) {
            auto& list = index[service.GetName()];
            if (std::find(list.begin(), list.end(), unit) == list.end()) list.push_back(unit);
        });
    });
}

void SystemsTest::Unindex(const UnitObject& unit) {
    for (auto& [name, list] : index) list.erase(std::remove(list.begin(), list.end(), unit), list.end());
}

// Returns a copy, so the caller can index or unindex units while walking the result.
std::vector<UnitObject> SystemsTest::UnitsByService(std::string_view service) const {
    auto found = index.find(service);
    return found == index.end() ? std::vector<UnitObject>{} : found->second;
}

// The unit must carry a TestMining under "Mining", as MakeExtractor gives it; the result is
// dereferenced unchecked.
TestMining& SystemsTest::MiningOf(const UnitObject& unit) {
    return *std::dynamic_pointer_cast<TestMining>(GetUnit(unit)->GetService("Mining"));
}

MiningAccess SystemsTest::TestMiningAccess() {
    auto as = [](IService& service) -> TestMining& { return dynamic_cast<TestMining&>(service); };
    return MiningAccess{
        .GetResourceName = [as](IService& service) { return as(service).resource; },
        .Collect =
            [as](IService& service) {
                // Counts the call but leaves the ready amount as it is, so a probe and the
                // collection after it both see the same 12.
                ++as(service).collects;
                return as(service).ready;
            },
        .Start = [as](IService& service, double time) { as(service).starts.push_back(time); },
        .Stop = [as](IService& service, double time) { as(service).stops.push_back(time); },
        .GetMiningSpeed = [as](IService& service) { return as(service).speed; },
    };
}

// Amounts change with no cap at the storage capacity, so any limit has to come from the system
// itself. A resource never set reads as 0.
System_Resource::Callbacks SystemsTest::PlainResourceCallbacks() {
    return System_Resource::Callbacks{
        .GetUnitsByService = [this](std::string_view service) { return UnitsByService(service); },
        .GetResourceValue = [this](const std::string& resource) { return amounts[resource]; },
        .SetResourceValue = {},
        .ChangeResourceAmmountBy = [this](const std::string& resource, double change) { amounts[resource] += change; },
        .UpdateResourcePanel = {},
        .AddResourceFlyingAnimation = {},
    };
}

}  // namespace game::testing
