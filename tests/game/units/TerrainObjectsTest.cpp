// Every kind of terrain object, made from its shipped model through the unit factory's steps: its category, its part
// in the no-landing area and the save after a drop.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/units/BuildingFixture.h"
#include "game/world/components/ObjectTerrain.h"

namespace game::testing {
namespace {

// One kind of terrain. The name is used three ways: for the model's path, for the child that
// carries the component and for the script, which is the name after "Component_".
struct TerrainCase {
    const char* name;
    UnitCategory category;
};

// Has to match the shipped folder exactly: a row without a model fails when it is made, and a
// model without a row fails the folder check. A new kind also changes one of the totals asserted
// at the end of the test.
constexpr TerrainCase kTerrain[] = {
    {"BridgeLeft", UnitCategory::Bridge},
    {"BridgeRight", UnitCategory::Bridge},
    {"BushLeft", UnitCategory::Obstacle},
    {"BushRight", UnitCategory::Obstacle},
    {"DesolateLake", UnitCategory::Obstacle},
    {"DryIsland", UnitCategory::Island},
    {"GrassIsland1", UnitCategory::Island},
    {"GrassIsland2", UnitCategory::Island},
    {"GreenIsland", UnitCategory::Island},
    {"Hole", UnitCategory::Obstacle},
    {"IceCrystal1", UnitCategory::Obstacle},
    {"IceCrystal2", UnitCategory::Obstacle},
    {"IceIsland", UnitCategory::Island},
    {"IceTree1", UnitCategory::Obstacle},
    {"IceTree2", UnitCategory::Obstacle},
    {"IceTree3", UnitCategory::Obstacle},
    {"Island1", UnitCategory::Island},
    {"Island2", UnitCategory::Island},
    {"Lake", UnitCategory::Obstacle},
    {"LilacTree1", UnitCategory::Obstacle},
    {"LilacTree2", UnitCategory::Obstacle},
    {"LilacTree3", UnitCategory::Obstacle},
    {"OvergrownBigStoneLeft", UnitCategory::Obstacle},
    {"OvergrownBigStoneRight", UnitCategory::Obstacle},
    {"OvergrownSmallStoneLeft", UnitCategory::Obstacle},
    {"OvergrownSmallStoneRight", UnitCategory::Obstacle},
    {"Pillars", UnitCategory::Obstacle},
    {"Pins", UnitCategory::Obstacle},
    {"Ribs", UnitCategory::Obstacle},
    {"Rust", UnitCategory::Obstacle},
    {"SandIsland", UnitCategory::Island},
    {"SemiGreenIsland", UnitCategory::Island},
    {"WoodLeft", UnitCategory::Obstacle},
    {"WoodRight", UnitCategory::Obstacle},
};

// Searches by exact name and gives null for an unknown one, which is how the folder check spots a
// model without a row.
const TerrainCase* FindCase(std::string_view name) {
    for (const TerrainCase& test : kTerrain)
        if (test.name == name) return &test;
    return nullptr;
}

class TerrainObjectsTest : public BuildingTest {
protected:
    // As the unit factory makes a prebuilt unit: the object from its path, the component of its child of the same
    // name added to the unit, the unit bound, and that component set up.
    UnitObject MakePrebuilt(const std::string& path, const std::string& name) {
        UnitObject object = zun::CreateObject(path);
        if (!object) return nullptr;
        object->AttachTo(Root());
        Unit* unit = GetUnit(object);
        zun::ObjectPtr child = object->GetChild(name);
        // A model whose child is not named like the model itself gives no component, and the
        // function then returns null for the caller to assert on.
        auto component = child ? GetScriptComponent<IComponent>(*child) : nullptr;
        if (!unit || !component) return nullptr;
        unit->GetComponents().Add(component);
        // Bound after the component is added and before it is set up, so the setup can already
        // reach the owner.
        unit->Bind(MakeOwner());
        unit->SetupComponent(component);
        return object;
    }

    // Checks what follows from the category alone, whatever the particular model.
    static void ExpectKind(const UnitObject& object, UnitCategory category) {
        Unit* unit = GetUnit(object);
        EXPECT_EQ(unit->GetCategory(), category);
        // Obstacles alone take part in the special area; an island or a bridge with it enabled
        // fails here.
        EXPECT_EQ(unit->IsSpecialAreaEnabled(), category == UnitCategory::Obstacle);
        EXPECT_EQ(unit->GetSpecialAreaIndent(), 0);
        // Every kind registers under the same shared name, not its own. The assertion guards the
        // size check after it from a null result.
        ASSERT_TRUE(unit->GetComponents().Get(Component_ObjectTerrain::kName));
        EXPECT_EQ(unit->GetComponents().Get(Component_ObjectTerrain::kName)->size(), 1u);
    }
};

TEST_F(TerrainObjectsTest, EveryKindIsMadeFromItsModelAsTheFactoryMakesItAndSavesOnDrop) {
    int bridges = 0;
    int islands = 0;
    int obstacles = 0;
    for (const TerrainCase& test : kTerrain) {
        SCOPED_TRACE(test.name);
        UnitObject object = MakePrebuilt(std::string("Units/TerrainObjects/") + test.name, test.name);
        ASSERT_TRUE(object);
        ExpectKind(object, test.category);
        auto component = GetUnit(object)->GetComponents().Get(Component_ObjectTerrain::kName)->front();
        // The script is particular to the kind, for example Component_Hole for Hole, although the
        // component is found under the shared name.
        EXPECT_EQ(component->GetObject()->GetModel()->GetData()->Get("Script"), std::string("Component_") + test.name);
        EXPECT_TRUE(component->GetGridLayer().has_value());
        // Measured per object, as the owner's counter runs on through the whole table.
        const int saves = owner.state_changes;
        auto* drag = component->GetService<Service_DragAndDrop>();
        ASSERT_TRUE(drag);
        drag->Press();
        drag->Drag();
        drag->Drop();
        // The whole press, drag and drop must add exactly one save.
        EXPECT_EQ(owner.state_changes, saves + 1);
        // The comparison adds 1 when it holds and 0 when it does not.
        bridges += test.category == UnitCategory::Bridge;
        islands += test.category == UnitCategory::Island;
        obstacles += test.category == UnitCategory::Obstacle;
    }
    // The totals, 34 rows in all, catch a row that is lost or given another category by mistake.
    EXPECT_EQ(bridges, 2);
    EXPECT_EQ(islands, 9);
    EXPECT_EQ(obstacles, 23);

    // No shipped terrain model is of a kind outside the table.
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "data/Units/TerrainObjects";
    // This is the opposite direction to the loop above: that one shows each row has a model, this
    // one that each model has a row. The stem drops the extension before the search.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_TRUE(FindCase(entry.path().stem().string())) << entry.path().stem();
}

}  // namespace
}  // namespace game::testing
