// The three deposits, made from their shipped models as the unit factory makes a prebuilt unit: their liquid, their
// menu and selection on the base, their dragging in the terrain editor, the cube's shadow and the taps they take.
#include <gtest/gtest.h>

#include "game/common/SceneUtilities.h"
#include "game/units/BuildingFixture.h"
#include "game/units/platforms/ResourceDeposits.h"
#include "game/world/components/TerrainEditorMode.h"
#include "zun/animation/FrameAnimation.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/SceneInternals.h"

namespace game::testing {
namespace {

// One deposit's names. The unit is both the model under Units/Resources and the child that carries
// the component; the liquid is the resource's name and also the key the component is found under
// in the unit; the script is what the model's data must name.
struct DepositCase {
    const char* unit;
    const char* liquid;
    const char* script;
};

constexpr DepositCase kDeposits[] = {
    {"BlueResource", "BlueLiquid", "Component_BlueResource"},
    {"GreenResource", "GreenLiquid", "Component_GreenResource"},
    {"RedResource", "RedLiquid", "Component_RedResource"},
};

class ResourceDepositsTest : public BuildingTest {
protected:
    // The editor mode outlives a single test, so it is switched off here, which also covers a test
    // that left early on a failed assertion.
    void TearDown() override {
        SetTerrainEditorMode(false);
        BuildingTest::TearDown();
    }

    // Builds a deposit in the factory's order and gives null when the model, its child, the unit
    // or the component is missing, so that callers can assert on a single result.
    UnitObject MakeDeposit(const DepositCase& deposit) {
        UnitObject object = zun::CreateObject(std::string("Units/Resources/") + deposit.unit);
        if (!object) return nullptr;
        object->AttachTo(Root());
        Unit* unit = GetUnit(object);
        zun::ObjectPtr child = object->GetChild(deposit.unit);
        auto component = child ? GetScriptComponent<IComponent>(*child) : nullptr;
        if (!unit || !component) return nullptr;
        // The component joins the unit before Bind and is set up after it, so its setup runs with
        // the owner's callbacks already in place.
        unit->GetComponents().Add(component);
        UnitOwnerCallbacks callbacks = MakeOwner();
        // Replaces just the menu handlers of the fixture's owner; the rest of its callbacks stay
        // as MakeOwner filled them. The info handler records the unit it was called with.
        callbacks.GetUnitMenuButtonsHandlers = [this] {
            UnitMenuHandlers handlers;
            handlers.Add(menu_buttons::kInfoButton, [this](const UnitObject& unit) { infos.push_back(unit); });
            return handlers;
        };
        unit->Bind(std::move(callbacks));
        unit->SetupComponent(component);
        return object;
    }

    // Looks the component up by the liquid's name and gives null unless exactly one is registered
    // there and it is a resource, so a duplicate fails the test as surely as a missing one.
    static std::shared_ptr<Component_Resource> DepositOf(const UnitObject& object, const DepositCase& deposit) {
        auto components = GetUnit(object)->GetComponents().Get(deposit.liquid);
        if (!components || components->size() != 1) return nullptr;
        return std::dynamic_pointer_cast<Component_Resource>(components->front());
    }

    // The units whose info button was pressed, in the order of the presses.
    std::vector<UnitObject> infos;
};

TEST_F(ResourceDepositsTest, OnTheBaseEachDepositNamesItsLiquidIsSelectedByATapAndOffersOnlyItsInfo) {
    for (const DepositCase& test : kDeposits) {
        SCOPED_TRACE(test.unit);
        UnitObject object = MakeDeposit(test);
        ASSERT_TRUE(object);
        auto deposit = DepositOf(object, test);
        ASSERT_TRUE(deposit);
        EXPECT_EQ(deposit->GetObject()->GetModel()->GetData()->Get("Script"), test.script);
        EXPECT_EQ(deposit->GetResourceName(), test.liquid);

        Unit* unit = GetUnit(object);
        EXPECT_EQ(unit->GetCategory(), UnitCategory::Resource);
        EXPECT_TRUE(unit->IsSpecialAreaEnabled());
        EXPECT_EQ(unit->GetSpecialAreaIndent(), 0);

        auto* provider = deposit->GetService<Service_ResourceProvider>();
        ASSERT_TRUE(provider);
        EXPECT_EQ(provider->GetResourceName(), test.liquid);

        // Lying on the base, a deposit cannot be dragged; a drop there saves nothing.
        auto* drag = deposit->GetService<Service_DragAndDrop>();
        ASSERT_TRUE(drag);
        EXPECT_FALSE(drag->IsEnabled());

        auto* selection = deposit->GetService<Service_SelectionByClick>();
        ASSERT_TRUE(selection);
        ASSERT_EQ(selection->GetInterfaceButton().size(), 1u);
        EXPECT_EQ(selection->GetInterfaceButton()[0].name, menu_buttons::kInfoButton);
        // The list is shared by all deposits of the loop, so it is emptied before the press whose
        // single entry is checked.
        infos.clear();
        selection->GetInterfaceButton()[0].on_mouse_up();
        ASSERT_EQ(infos.size(), 1u);
        // The handler must receive the unit's own object, not the child that carries the
        // component.
        EXPECT_EQ(infos[0], object);

        // The selection pulses the deposit, and the deselection brings it back to its size.
        selection->Select();
        // Twenty frames let the pulse get under way, so the deselection has a changed size to
        // undo; the sixty after it give the return time to settle within 1e-6 of 1.
        Frames(20);
        selection->Deselect();
        Frames(60);
        EXPECT_NEAR(deposit->GetObject()->GetScale().x, 1, 1e-6);
    }
    // Checked once after the loop, so an error logged while making or selecting any of the three
    // deposits fails the test.
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(ResourceDepositsTest, InTheTerrainEditorADepositIsDraggedAndSavedByTheDropWithNoSelectionOrMenu) {
    // Switched on before the first deposit is made, so each is set up in editor mode; TearDown
    // switches it off.
    SetTerrainEditorMode(true);
    for (const DepositCase& test : kDeposits) {
        SCOPED_TRACE(test.unit);
        UnitObject object = MakeDeposit(test);
        ASSERT_TRUE(object);
        auto deposit = DepositOf(object, test);
        ASSERT_TRUE(deposit);
        EXPECT_FALSE(deposit->GetService<Service_SelectionByClick>());
        EXPECT_TRUE(deposit->GetService<Service_ResourceProvider>());
        EXPECT_EQ(GetUnit(object)->GetCategory(), UnitCategory::Resource);
        EXPECT_TRUE(GetUnit(object)->IsSpecialAreaEnabled());

        auto* drag = deposit->GetService<Service_DragAndDrop>();
        ASSERT_TRUE(drag);
        ASSERT_TRUE(drag->IsEnabled());
        // The owner's counter keeps growing over the deposits, so each is measured from its value
        // just before the drag.
        const int saves = owner.state_changes;
        drag->Press();
        drag->Drag();
        // Pressing and dragging must not save yet. The drop saves once, so a drag of any length
        // costs one save.
        EXPECT_EQ(owner.state_changes, saves);
        drag->Drop();
        EXPECT_EQ(owner.state_changes, saves + 1);
    }
}

TEST_F(ResourceDepositsTest, TheTurningCubeCastsItsShadowUnderItselfAndTapsReachTheDeposit) {
    for (const DepositCase& test : kDeposits) {
        SCOPED_TRACE(test.unit);
        UnitObject object = MakeDeposit(test);
        ASSERT_TRUE(object);
        auto deposit = DepositOf(object, test);
        ASSERT_TRUE(deposit);
        zun::Object& body = *deposit->GetObject();
        // The picture's child is named after the unit, for example BlueResourceAnimation, with the
        // cube inside it.
        const std::string animation = std::string(test.unit) + "Animation";
        zun::ObjectPtr cube = body.GetChild(animation + "->cube");
        ASSERT_TRUE(cube);

        // The cube turns on its own: its frames move on while the game runs.
        auto* turning = cube->GetComponent<zun::FrameAnimation>();
        ASSERT_TRUE(turning);
        const int frame = turning->GetFrame();
        Frames(10);
        // Asks just for a different frame after ten, as the test depends on the cube turning and
        // not on its speed.
        EXPECT_NE(turning->GetFrame(), frame);

        // The shadow projects the cube, lies on the deposit under everything else and takes no taps.
        const zun::ObjectPtr& shadow = deposit->GetShadow();
        ASSERT_TRUE(shadow);
        EXPECT_EQ(shadow->GetParent(), &body);
        EXPECT_TRUE(shadow->GetComponent<zun::Projection>());
        // With its input switched off, the shadow cannot take a tap meant for the deposit.
        EXPECT_FALSE(shadow->InputSwitch().Get());
        const auto& children = body.GetChildren();
        // Gives the child's place among the body's children, or -1 when it is not a direct child.
        // A missing animation therefore fails the comparison below, since 0 is not less than -1.
        const auto at = [&](const zun::Object* child) {
            for (std::size_t i = 0; i < children.size(); ++i)
                if (children[i].get() == child) return static_cast<int>(i);
            return -1;
        };
        // Place 0 is the bottom of the drawing order, so the shadow lies under all its siblings,
        // the animation among them.
        EXPECT_EQ(at(shadow.get()), 0);
        EXPECT_LT(at(shadow.get()), at(body.GetChild(animation).get()));

        // Press and release callbacks are added up on the deposit's picture.
        int downs = 0;
        int ups = 0;
        deposit->SetOnMouseDown([&] { ++downs; });
        deposit->SetOnMouseUp([&] { ++ups; });
        // The second release callback adds 10 to tell the outcomes apart: both running give 11, a
        // replaced first one would give 10 and an ignored second one 1.
        deposit->SetOnMouseUp([&] { ups += 10; });
        zun::Object* drawn = nullptr;
        // Finds the first visited part with bounds of its own, leaving out the shadow, which has
        // its input off. That is the part expected to carry the tap handlers.
        ForEachChildRecursively(body, [&](zun::Object& part) {
            if (!drawn && part.GetLocalBounds() && &part != shadow.get()) drawn = &part;
        });
        ASSERT_TRUE(drawn);
        ASSERT_TRUE(drawn->GetHandlers() && drawn->GetHandlers()->on_mouse_down && drawn->GetHandlers()->on_mouse_up);
        // The handlers are called directly, so no pointer position or hit test takes part in the
        // result.
        drawn->GetHandlers()->on_mouse_down(zun::PointerEvent{.kind = zun::PointerEvent::Kind::Down});
        drawn->GetHandlers()->on_mouse_up(zun::PointerEvent{.kind = zun::PointerEvent::Kind::Up});
        EXPECT_EQ(downs, 1);
        EXPECT_EQ(ups, 11);
    }
}

}  // namespace
}  // namespace game::testing
