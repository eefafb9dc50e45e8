// A small home base for the island tests: the real grid, units made from the real models as the unit factory makes
// them (a prebuilt unit's grid-element child holds its component; platforms go into "Units/EmptyUnit"), land enabled
// under islands and bridges, the island events broadcast to the base's systems, and an island manager and hovercraft
// parking wired to it. It counts saves and keeps the saved records of its units.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/world/entity/BaseEvents.h"
#include "game/world/entity/CommonServices.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/GridFixture.h"
#include "game/world/grid/HovercraftPlacement.h"
#include "game/world/grid/IslandManager.h"
#include "zun/data/Model.h"

namespace game::testing {

// The service by which the island manager knows an extractor.
class TestMining : public IService {
public:
    TestMining() : IService("Mining") {}
};

// Build, Create and the manager's CreateUnit callback all go through CreateUnit, so such units get
// a record, land and events in the same way; Hovercraft goes round it. The callbacks capture the
// fixture and read `grid` when they are called, which is why ResetBase can swap the grid without
// wiring the manager and the systems again.
class IslandTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        manager = std::make_unique<IslandManager>(IslandManager::Callbacks{
            .ForEachUnit =
                [this](const std::function<void(const UnitObject&)>& action) {
                    for (Unit* unit : grid->GetAllUnitsInGrid()) action(unit->GetObject()->GetPtr());
                },
            .GetGrid = [this] { return grid; },
            .CreateUnit = [this](const zun::DataPtr& record, CellIndex cell) { return CreateUnit(record, cell); },
            .SaveUnits = [this] { ++saves; },
            .RemoveUnitsFromBase = [this](const std::vector<UnitObject>& units) { RemoveUnits(units); },
        });
        auto parking = std::make_shared<System_HovercraftPlacement>(System_HovercraftPlacement::Callbacks{
            .GetUnitsByCategory = [this](UnitCategory category) { return UnitsOf(category); },
            .GetUnitRange = [this](const UnitObject& unit) { return grid->GetUnitRange(*GetUnit(unit)); },
            .GetPositionByCellIndex = [this](CellIndex cell) { return grid->GetPositionByCellIndex(1, cell); },
            .GetCellUnits =
                [this](CellIndex cell) {
                    std::vector<UnitObject> units;
                    // A cell beyond the edge answers with no units, so GetCellUnits is asked about
                    // existing cells only.
                    if (!grid->IsCellExists(1, cell)) return units;
                    for (Unit* unit : grid->GetCellUnits(1, cell)) units.push_back(unit->GetObject()->GetPtr());
                    return units;
                },
        });
        // A plain pointer for the tests' use; `systems` keeps the object alive, so it is valid
        // until TearDown clears them.
        parking_ = parking.get();
        systems.Add(parking);
    }
    // The order matters: the manager and the systems hold callbacks into this fixture and go
    // first, then the handles to units, then the scene's objects. The grid and the application,
    // which all of them rely on, are released last by the base class.
    void TearDown() override {
        manager.reset();
        systems.Clear();
        records.clear();
        removed.clear();
        Root().DetachChildren();
        Frames(1);
        GridTest::TearDown();
    }

    // A fresh, empty base: a new grid and nothing saved.
    void ResetBase() {
        // The records are keyed by the addresses of units on the old grid, so they must go with
        // it. `saves` is not reset and counts on.
        records.clear();
        removed.clear();
        ResetGrid();
    }

    UnitOwnerCallbacks MakeOwner() {
        return UnitOwnerCallbacks{.GetGrid = [this] { return grid; },
                                  .OnUnitChangeState = [](const UnitObject&) {},
                                  .GetPlatformLevelData = [](const std::string& platform, int level) -> zun::DataPtr {
                                      zun::ModelPtr model =
                                          zun::GetApplication().GetModelManager().GetModel("Units/PlatformLevelData");
                                      // Looks up PlatformLevels, then the platform, then its
                                      // level, such as "Tower" and "Level_1". A missing table or
                                      // platform gives null.
                                      zun::DataPtr table = model->GetData()->GetData("PlatformLevels");
                                      zun::DataPtr entry = table ? table->GetData(platform) : nullptr;
                                      return entry ? entry->GetData("Level_" + std::to_string(level)) : nullptr;
                                  },
                                  .GetModuleLevel = [](const std::string&) { return 1; },
                                  .SetUnitSpatialGridElement = [](const UnitObject&) {},
                                  .GetUnitMenuButtonsHandlers = [] { return UnitMenuHandlers(); }};
    }

    // Extractors are towers that mine, until the extractor platforms exist.
    UnitObject CreateUnit(const zun::DataPtr& record, CellIndex cell) {
        UnitObject object;
        // A record comes in two shapes: "ModelPath" names a prebuilt unit, as Create writes it,
        // and otherwise "PlatformName" and "Level" describe a building, as Build writes it.
        if (record->Has("ModelPath")) {
            object = zun::CreateObject(record->Get("ModelPath"));
            Unit* unit = GetUnit(object);
            std::shared_ptr<IComponent> component;
            if (zun::ObjectPtr child = unit->GetChildWithGridElementComponent()) {
                component = GetScriptComponent<IComponent>(*child);
            }
            // The component joins the unit before Bind but is set up after it, when the unit
            // already has its owner callbacks. A unit without a grid-element child has no
            // component here and is just bound.
            if (component) unit->GetComponents().Add(component);
            unit->Bind(MakeOwner());
            if (component) unit->SetupComponent(component);
        } else {
            const std::string name = record->Get("PlatformName");
            const bool mines = name.starts_with("Extractor");
            object = MakeBuilding(mines ? "Tower" : name, static_cast<int>(record->GetInt("Level", 1)));
            if (mines) GetUnit(object)->GetPlatform()->AddService(std::make_shared<TestMining>());
        }
        Unit* unit = GetUnit(object);
        std::string layer(layers::kOnGroundBack);
        // A component may name the layer its unit belongs on; if several do, the last one wins,
        // and if none does the default above stays.
        for (const auto& component : unit->GetComponentsWithServices({})) {
            if (auto named = component->GetGridLayer()) layer = *named;
        }
        zun::ObjectPtr element_object = unit->GetChildWithGridElementComponent();
        // The element is bound to the spatial grid inside AddUnit, which decides the moment. The
        // lambda captures locals by reference, so it must not be kept beyond this call.
        grid->AddUnit(*unit, layer, cell, [&] {
            element_object->GetComponent<zun::SpatialGridElement>()->SetGrid(&grid->GetSpatialGridComponent());
        });
        std::optional<UnitCategory> category = unit->GetCategory();
        // The range is read after AddUnit, since it depends on where the unit stands. Land is
        // enabled and the record stored before IslandAdded goes out, so that its handlers meet a
        // finished island.
        if (category == UnitCategory::Island || category == UnitCategory::Bridge) {
            grid->SetRangeEnabled(*grid->GetUnitRange(*unit), true);
        }
        records[object.get()] = record;
        if (category == UnitCategory::Island) Broadcast(systems, IslandAdded{.island = object});
        return object;
    }

    // Makes the building without placing it; CreateUnit does that. The category is filled in only
    // where the platform left it empty.
    UnitObject MakeBuilding(const std::string& platform, int level) {
        UnitObject object = zun::CreateObject("Units/EmptyUnit");
        Unit* unit = GetUnit(object);
        unit->Bind(MakeOwner());
        auto component = unit->AddPlatformOfLevel(platform, level);
        // The building platforms' own components set it, once they exist.
        if (!unit->GetCategory()) unit->SetCategory(UnitCategory::Building);
        return object;
    }

    // A building of the platform placed at the cell, as the build menu places one.
    UnitObject Build(const std::string& platform, CellIndex cell) {
        zun::DataPtr record = zun::DataStorage::Create();
        record->Set("PlatformName", platform);
        record->Set("Level", 1);
        record->Set("I", cell.i);
        record->Set("J", cell.j);
        return CreateUnit(record, cell);
    }
    UnitObject Create(const std::string& path, CellIndex cell) {
        zun::DataPtr record = zun::DataStorage::Create();
        record->Set("ModelPath", path);
        record->Set("I", cell.i);
        record->Set("J", cell.j);
        return CreateUnit(record, cell);
    }
    // A hovercraft stand-in: a unit with a 2 x 2 troop element, parked at the cell.
    UnitObject Hovercraft(CellIndex cell) {
        // Built by hand, without CreateUnit, so it has no record or owner callbacks and no event
        // is sent. At (10, 10) the hull covers (10, 10) to (11, 11).
        UnitObject object = zun::CreateObject("Units/EmptyUnit");
        auto hull = zun::Object::Create("Hull");
        hull->AddComponent<zun::SpatialGridElement>("", 2, 2, std::vector<std::string>(2, "=="));
        hull->AttachTo(*GetUnit(object)->GetMiddleLayer());
        Unit* unit = GetUnit(object);
        unit->SetCategory(UnitCategory::Hovercraft);
        grid->AddUnit(*unit, layers::kOnGroundBack, cell, [&] {
            hull->GetComponent<zun::SpatialGridElement>()->SetGrid(&grid->GetSpatialGridComponent());
        });
        return object;
    }

    void RemoveUnits(const std::vector<UnitObject>& units) {
        EXPECT_FALSE(units.empty());
        // Two passes: the systems hear of every island that goes while all the units are still
        // attached, and only then are units taken off. An empty list fails the test.
        for (const UnitObject& unit : units) {
            if (GetUnit(unit)->GetCategory() == UnitCategory::Island) Broadcast(systems, IslandRemoved{.island = unit});
        }
        for (const UnitObject& unit : units) {
            removed.push_back(unit);
            records.erase(unit.get());
            unit->Detach();
        }
        // Counts one save for the call, however many units it removed.
        ++saves;
    }

    std::vector<UnitObject> UnitsOf(UnitCategory category) const {
        std::vector<UnitObject> units;
        for (Unit* unit : grid->GetAllUnitsInGrid()) {
            // A unit without a category matches none, so it is left out.
            if (unit->GetCategory() == category) units.push_back(unit->GetObject()->GetPtr());
        }
        return units;
    }
    // The unit must stand on the grid, as the range is dereferenced unchecked.
    CellsRange RangeOf(const UnitObject& unit) const { return *grid->GetUnitRange(*GetUnit(unit)); }

    std::unique_ptr<IslandManager> manager;
    HardnamedMap<ISystem> systems;
    System_HovercraftPlacement* parking_ = nullptr;
    // Keyed by address without owning the unit, so an entry is erased when its unit is removed.
    std::map<const zun::Object*, zun::DataPtr> records;
    // Holding the handles keeps removed units alive for a test to examine.
    std::vector<UnitObject> removed;
    int saves = 0;
};

}  // namespace game::testing
