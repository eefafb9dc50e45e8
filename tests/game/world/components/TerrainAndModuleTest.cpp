// Terrain objects as prebuilt units (category and no-landing area by kind, dragging, pointer handlers) and the module
// component's own contract (enabling, direction callbacks, tags, level record).
#include <gtest/gtest.h>

#include "game/world/components/ObjectTerrain.h"
#include "game/world/components/PlatformFixture.h"
#include "game/world/components/TerrainEditorMode.h"
#include "game/world/entity/CommonServices.h"
#include "game/world/entity/Rotation.h"
#include "zun/scene/SceneInternals.h"

namespace game::testing {
namespace {

// Makes terrain units whose component is already part of the model, where MakeUnit would add a
// platform to an empty unit. The rest of the fixture, its owner record above all, is used as it
// is.
class TerrainTest : public PlatformTest {
protected:
    // A prebuilt unit of the kind's script over a baked picture, made as the unit factory makes one.
    UnitObject MakeTerrain(const std::string& kind) {
        const std::string path = "Test/Terrain/" + kind;
        // The kind serves both as the child's name and as the end of its script name: "Lake" gives
        // a child Lake with the script Component_Lake. The picture is the same for all kinds, so
        // differences between them come from their scripts.
        WriteModel(path, R"(<Object Script="Unit"><Object Name=")" + kind +
                             R"(" Extends="Baked/Units/TerrainObjects/GrassIsland1" Script="Component_)" + kind +
                             R"(" GridLayer="Ground->Back"><SpatialGridElement SizeI="2" SizeJ="2" State="#"/>)"
                             R"(</Object></Object>)");
        UnitObject unit = zun::CreateObject(path);
        unit->AttachTo(Root());
        Unit* script = GetUnit(unit);
        auto component = GetScriptComponent<IComponent>(*unit->GetChild(kind));
        // The component is already in the tree but not yet known to the unit, so it is added by
        // hand. The owner is bound before SetupComponent, so that its callbacks are there during
        // the setup.
        script->GetComponents().Add(component);
        script->Bind(MakeOwner());
        script->SetupComponent(component);
        return unit;
    }
};

TEST_F(TerrainTest, EachKindSetsItsCategoryAndItsPartInTheNoLandingArea) {
    struct Case {
        const char* kind;
        UnitCategory category;
        bool special_area;
    };
    // Of the three kinds, only the obstacle takes part in the special area.
    for (const Case& test :
         {Case{"Pillars", UnitCategory::Obstacle, true}, Case{"Island2", UnitCategory::Island, false},
          Case{"BridgeLeft", UnitCategory::Bridge, false}}) {
        SCOPED_TRACE(test.kind);
        UnitObject unit = MakeTerrain(test.kind);
        Unit* script = GetUnit(unit);
        EXPECT_EQ(script->GetCategory(), test.category);
        EXPECT_EQ(script->IsSpecialAreaEnabled(), test.special_area);
        EXPECT_EQ(script->GetSpecialAreaIndent(), 0);
        // Terrain is listed under the shared name TerrainObject and not under its kind, so one
        // lookup serves all the kinds.
        auto component = script->GetComponents().Get("TerrainObject");
        ASSERT_TRUE(component && component->size() == 1);
        EXPECT_EQ((*component)[0]->GetGridLayer(), "Ground->Back");
    }
}

// Drags the same object twice, first in normal mode and then in the editor. A drop is reported to
// the owner both times, while the alpha changes only in the second round.
TEST_F(TerrainTest, DraggingReportsTheDropAndFadesOnlyInTheEditor) {
    UnitObject unit = MakeTerrain("Lake");
    zun::ObjectPtr object = unit->GetChild("Lake");
    auto* drag = GetScriptComponent<IComponent>(*object)->GetService<Service_DragAndDrop>();
    ASSERT_TRUE(drag);
    drag->Press();
    drag->Drag();
    EXPECT_EQ(object->GetAlpha(), 1);
    drag->Drop();
    EXPECT_EQ(owner.state_changes, 1);

    // The mode isn't held by the fixture, so the test itself has to turn it off again before it
    // ends.
    SetTerrainEditorMode(true);
    drag->Drag();
    EXPECT_EQ(object->GetAlpha(), 0.5);
    drag->Drop();
    SetTerrainEditorMode(false);
    EXPECT_EQ(object->GetAlpha(), 1);
    EXPECT_EQ(owner.state_changes, 2);
}

// Sets two callbacks in a row and then calls the handlers directly on the parts, without going
// through the scene's input. A single 2 in the list shows that the first callback was replaced and
// not chained.
TEST_F(TerrainTest, ASecondPointerCallbackReplacesTheFirstOnEveryDrawnPart) {
    UnitObject unit = MakeTerrain("Hole");
    zun::ObjectPtr object = unit->GetChild("Hole");
    auto component = GetScriptComponent<IComponent>(*object);
    std::vector<int> calls;
    component->SetOnMouseUp([&] { calls.push_back(1); });
    component->SetOnMouseUp([&] { calls.push_back(2); });
    int drawn = 0;
    for (zun::Object* part : {object.get(), object->GetChild("Visual->States->0").get()}) {
        // A part without bounds draws nothing and must have no handler either.
        if (!part->GetLocalBounds()) {
            EXPECT_FALSE(part->GetHandlers() && part->GetHandlers()->on_mouse_up);
            continue;
        }
        ++drawn;
        ASSERT_TRUE(part->GetHandlers() && part->GetHandlers()->on_mouse_up);
        part->GetHandlers()->on_mouse_up(zun::PointerEvent{.kind = zun::PointerEvent::Kind::Up});
    }
    // Guards the loop: had no part been drawn, the handler checks would have been skipped without
    // notice.
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(calls, std::vector<int>{2});
}

// A module that counts its switches.
class CountingModule : public ObjectModule {
public:
    int enables = 0;
    int disables = 0;

protected:
    // Neither override calls the base class, so a switch only counts here and the module's usual
    // work on it doesn't run.
    void Enable() override { ++enables; }
    void Disable() override { ++disables; }
};
ZUN_SCRIPT(CountingModule)

class ModuleTest : public PlatformTest {
protected:
    // Hands the scene object back through holder, so that the caller can keep it and later check
    // its parent and position. The level is set here because Setup, which each test calls itself,
    // reads the record for it.
    std::shared_ptr<CountingModule> MakeModule(zun::ObjectPtr& holder) {
        holder = zun::CreateObject("Test/CountingModule/YellowGun");
        auto module = std::dynamic_pointer_cast<CountingModule>(GetScriptComponent<IModule>(*holder));
        module->SetLevel(1);
        return module;
    }
    // The level callback is copied out of a temporary owner set, which works because it refers to
    // the fixture and not to that set. The unit is captured by value, so the callback doesn't
    // depend on the caller's variable.
    ModuleCallbacks Callbacks(const UnitObject& unit) {
        UnitOwnerCallbacks owner_callbacks = MakeOwner();
        return ModuleCallbacks{.GetModuleLevelData = owner_callbacks.GetModuleLevelData,
                               .GetUnit = [unit] { return unit; }};
    }
    // The base class goes first, and the model is written before any test asks for its path. It
    // adds the Bounce tag to the real module, which the tag test counts.
    void SetUp() override {
        PlatformTest::SetUp();
        WriteModel("Test/CountingModule/YellowGun",
                   R"(<Object Extends="Units/_Components/Modules/YellowGun" Script="CountingModule">)"
                   R"(<Tags><Item Name="Bounce"/></Tags></Object>)");
    }
};

TEST_F(ModuleTest, EveryChangeOfTheSwitchCallsOneSideAndRotationStays) {
    UnitObject unit = MakeUnit("Tracked", 1);
    zun::ObjectPtr holder;
    auto module = MakeModule(holder);
    module->Setup(Callbacks(unit));
    EXPECT_EQ(module->GetName(), "YellowGun");
    // A module that has just been set up is off, so this is no change and calls nothing. Of the
    // three calls that follow, the repeated true is ignored too, which leaves one enable and one
    // disable.
    module->SetEnabled(false);
    EXPECT_EQ(module->disables, 0);
    module->SetEnabled(true);
    module->SetEnabled(true);
    module->SetEnabled(false);
    EXPECT_EQ(module->enables, 1);
    EXPECT_EQ(module->disables, 1);
    ASSERT_TRUE(module->GetRotation());
    EXPECT_EQ(module->GetRotation()->GetAngle(), 0);
    EXPECT_EQ(module->GetRotation()->GetSpeed(), LevelRecord("ModuleLevels", "YellowGun", 1)->GetFloat("RotateSpeed"));

    // The level record is read once, at Setup.
    const zun::DataPtr record = module->GetModuleLevelData();
    module->SetLevel(2);
    EXPECT_EQ(module->GetLevel(), 2);
    // The level number has changed, yet the same record object is returned, so the module's values
    // still come from level 1.
    EXPECT_EQ(module->GetModuleLevelData(), record);
}

TEST_F(ModuleTest, TheDirectionCallbackRunsTwicePerShownChangeAndTagsAreCounted) {
    UnitObject unit = MakeUnit("Tracked", 1);
    zun::ObjectPtr first_holder;
    zun::ObjectPtr second_holder;
    auto first = MakeModule(first_holder);
    auto second = MakeModule(second_holder);
    first->Setup(Callbacks(unit));
    second->Setup(Callbacks(unit));
    Unit* script = GetUnit(unit);
    EXPECT_TRUE(script->HasTag("Bounce"));
    // Tags are counted per giver: two modules bring the count to 2, and one removal leaves 1, so
    // the unit still has the tag.
    script->RemoveTag("Bounce");
    EXPECT_TRUE(script->HasTag("Bounce"));  // two modules gave it

    int rotations = 0;
    first->SetOnRotate([&] { ++rotations; });
    // Setting the callback doesn't call it; only a later change of the shown state does.
    EXPECT_EQ(rotations, 0);
    auto states = first->ReadStatesFromModel();
    ASSERT_GE(states.size(), 2u);
    // The angle changes, but it still falls to the first state, so the picture stays the same and
    // the callback isn't run.
    first->GetRotation()->SetAngle(states[0].first + 0.01);  // the same state
    EXPECT_EQ(rotations, 0);
    first->GetRotation()->SetAngle(states[1].first);
    EXPECT_EQ(rotations, 2);

    // Detached modules wait at (0, 0).
    first->Attach(Root());
    // A position other than zero makes the reset visible: without it, the check after Detach would
    // pass even if nothing had been reset.
    first->SetPosition({5, 6});
    first->Detach();
    EXPECT_EQ(first_holder->GetParent(), nullptr);
    EXPECT_EQ(first_holder->GetPosition(), zun::Vector{});
}

}  // namespace
}  // namespace game::testing
