// What the tests of the utility systems and modules stand on: the systems fixture's grid and index, units on real
// platforms with real modules placed on that grid with an owner, and a map of systems to broadcast events to, as a
// base does.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/systems/SystemsFixture.h"
#include "game/world/entity/Entity.h"
#include "game/world/entity/FrameEvents.h"
#include "game/world/entity/Hardnamed.h"

namespace game::testing {

class UtilityTest : public SystemsTest {
protected:
    void TearDown() override {
        systems.Clear();
        SystemsTest::TearDown();
    }

    // A unit of the platform with the modules at level 1, on the grid at the cell, owned as given, in the index.
    UnitObject PlaceUnit(const std::string& platform, const MountedNames& modules, CellIndex cell,
                         std::optional<std::string> unit_owner) {
        UnitObject object = MakeUnit(platform, 1, modules);
        Unit* unit = GetUnit(object);
        object->Detach();
        const std::string layer = unit->GetPlatform()->GetGridLayer().value_or(std::string(layers::kOnGroundBack));
        grid->AddUnit(*unit, layer, cell, [&] {
            zun::ObjectPtr child = unit->GetChildWithGridElementComponent();
            if (auto* element = child ? child->GetComponent<zun::SpatialGridElement>() : nullptr)
                element->SetGrid(&grid->GetSpatialGridComponent());
        });
        if (std::optional<CellsRange> range = grid->GetUnitRange(*unit)) grid->SetRangeEnabled(*range, true);
        unit->SetOwner(std::move(unit_owner));
        Index(object);
        return object;
    }

    template <class E>
    void Send(const E& event) {
        Broadcast(systems, event);
    }
    // Frames of `dt` with an "Update" broadcast in each, as the base's "SystemsUpdate" does.
    void UpdateFrames(int count, double dt) {
        for (int i = 0; i < count; ++i) {
            Send(Update{.dt = dt});
            Frames(1, dt);
        }
    }

    HardnamedMap<ISystem> systems;
};

}  // namespace game::testing
