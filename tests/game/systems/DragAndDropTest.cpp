// Unit drag and drop on a real grid: only the selected unit is picked up, it follows the pointer from cell to cell,
// a drop on a free place keeps it there, a drop on an occupied place takes it back to where this drag began, and a
// press released before the pick-up check leaves nothing behind that would swallow the next press.
#include <gtest/gtest.h>

#include "game/systems/System_UnitDragAndDrop.h"
#include "game/systems/SystemsFixture.h"
#include "game/world/entity/CommonServices.h"
#include "game/world/entity/InputEvents.h"
#include "zun/animation/CustomUpdate.h"

namespace game::testing {
namespace {

class DragAndDropTest : public SystemsTest {
protected:
    void SetUp() override {
        SystemsTest::SetUp();
        // Land wherever the tests move.
        grid->SetRangeEnabled(CreateRange({0, 0}, {40, 40}), true);
        base = zun::Object::Create("HomeBase");
        base->AttachTo(Root());
        system = std::make_unique<System_UnitDragAndDrop>(
            grid_object, System_UnitDragAndDrop::Callbacks{
                             .Delay =
                                 [this](double seconds, std::function<void()> action) {
                                     zun::ActionHandle handle = base->AddAction(seconds, std::move(action));
                                     return [handle]() mutable { handle.Remove(); };
                                 },
                             .GetUnitUnderCursor = [this] { return under; },
                             .CreateCustomUpdate =
                                 [this](std::string_view name, std::function<void(double)> update) {
                                     base->AddComponent<zun::CustomUpdate>(std::string(name), std::move(update));
                                     return [weak = zun::WeakObject(base), name = std::string(name)] {
                                         if (zun::ObjectPtr held = weak.lock()) held->RemoveComponent(name);
                                     };
                                 },
                             .GetCellIndexByCursorPosition = [this] { return pointer; },
                             .SetCameraEnabled = [this](bool enabled) { camera.push_back(enabled); },
                             .MoveCameraIfCursorReachesEdgeOfScreen = [] {},
                             .IsUnitSelected = [this](const UnitObject& unit) { return unit == selected; },
                             .OnStartDragging = [this] { ++deselections; },
                         });
    }
    void TearDown() override {
        system.reset();
        base.reset();
        SystemsTest::TearDown();
    }
    void Press(const UnitObject& unit) {
        system->Receive(UnitMouseDown{GetUnit(unit)->GetService<Service_DragAndDrop>().get(), unit});
    }
    void Release() { system->Receive(UnitMouseUp{}); }
    // Selects, presses and lets the pick-up check and the drag's first step run, with the pointer on the unit.
    void PickUp(const UnitObject& unit) {
        selected = under = unit;
        pointer = GetUnit(unit)->GetCellIndex();
        Press(unit);
        Frames(3);
    }
    void MoveTo(CellIndex cell) {
        pointer = cell;
        Frames(1);
    }
    static CellIndex CellOf(const UnitObject& unit) { return GetUnit(unit)->GetCellIndex(); }
    static std::string LayerOf(const UnitObject& unit) {
        zun::Object* layer = unit->GetParent();
        return layer && layer->GetParent() ? layer->GetParent()->GetName() + "->" + layer->GetName() : "";
    }

    zun::ObjectPtr base;
    std::unique_ptr<System_UnitDragAndDrop> system;
    UnitObject under;
    UnitObject selected;
    CellIndex pointer;
    std::vector<bool> camera;
    int deselections = 0;
};

TEST_F(DragAndDropTest, ADropOnAFreePlaceKeepsItAndOnAnOccupiedPlaceGoesBackToTheDragsStart) {
    UnitObject moved = Place("StorageRed", 1, {10, 10});
    UnitObject other = Place("StorageBlue", 1, {24, 24});
    const std::string layer = LayerOf(moved);
    const CellIndex free{16, 10};

    PickUp(moved);
    ASSERT_EQ(system->GetCarriedUnit(), moved);
    EXPECT_EQ(LayerOf(moved), std::string(layers::kAirFront));
    EXPECT_EQ(deselections, 1);
    EXPECT_TRUE(grid->IsDebugModeEnabled() || grid->GetDebugModeResolution() == 1);
    MoveTo(free);
    EXPECT_EQ(CellOf(moved), free);
    const int saves = owner.state_changes;
    Release();
    EXPECT_EQ(system->GetCarriedUnit(), nullptr);
    EXPECT_EQ(CellOf(moved), free);
    EXPECT_EQ(LayerOf(moved), layer);
    EXPECT_EQ(owner.state_changes, saves + 1);
    EXPECT_EQ(camera, (std::vector<bool>{false, true}));

    // Onto the other building: back to where this second drag began, and that place is the one saved.
    PickUp(moved);
    MoveTo(CellOf(other));
    EXPECT_EQ(CellOf(moved), CellOf(other));
    Release();
    EXPECT_EQ(CellOf(moved), free);
    EXPECT_EQ(owner.state_changes, saves + 2);
    EXPECT_FALSE(grid->HasIntersectionWithUnit(*GetUnit(moved)));
}

TEST_F(DragAndDropTest, OnlyTheSelectedUnitStillUnderThePointerIsPickedUp) {
    UnitObject unit = Place("StorageRed", 1, {10, 10});
    UnitObject other = Place("StorageBlue", 1, {24, 24});
    under = unit;
    Press(unit);
    Frames(2);
    EXPECT_EQ(system->GetCarriedUnit(), nullptr);
    EXPECT_FALSE(system->IsPressed());

    // Selected, but the pointer leaves it before the check.
    selected = unit;
    Press(unit);
    under = other;
    Frames(2);
    EXPECT_EQ(system->GetCarriedUnit(), nullptr);
    EXPECT_FALSE(system->IsPressed());
}

TEST_F(DragAndDropTest, APressReleasedBeforeThePickUpCheckLeavesNoWatcher) {
    UnitObject unit = Place("StorageRed", 1, {10, 10});
    selected = under = unit;
    Press(unit);
    Release();
    EXPECT_FALSE(system->IsPressed());
    Frames(2);
    EXPECT_EQ(system->GetCarriedUnit(), nullptr);

    // The next press, with the pointer still on the unit, is heard.
    Press(unit);
    Frames(2);
    EXPECT_EQ(system->GetCarriedUnit(), unit);
    Release();
}

}  // namespace
}  // namespace game::testing
