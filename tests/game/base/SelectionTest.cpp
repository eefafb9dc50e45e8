// The selected unit's caption, badge and pulse; releases on the base field; the shadow of a sprite.
#include <gtest/gtest.h>

#include "game/base/BaseFixture.h"
#include "game/base/BaseInput.h"
#include "game/base/SelectionInterface.h"
#include "game/battle/SpecialArea.h"
#include "game/common/Shadow.h"
#include "game/world/grid/Grid.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Text.h"

namespace game::testing {
namespace {

// Builds a base from short XML records and checks what a selection puts on the field and takes off
// again. ShowSelectedUnitInterface returns the function that hides what it showed, so each test
// keeps that function and calls it when the selection should end. The zone is read back through
// the base. The release test instead pushes mouse events through the input system and compares the
// names the recorder collected, and the shadow test needs no base at all.
const char* const kBase =
    R"(<Item ModelPath="Units/TerrainObjects/GrassIsland1" I="80" J="80"/>
       <Item PlatformName="HQ" Level="2" I="80" J="80"/>)";

TEST_F(BaseTest, ASelectedPlatformShowsItsNameAndLevelUntilHidden) {
    Base& made = MakeBase(Records(kBase));
    UnitObject hq = UnitsNamed("HQ").at(0);
    std::function<void()> hide = made.GetSelectionInterface().ShowSelectedUnitInterface(hq);
    zun::ObjectPtr layer = made.GetGridScript()->GetChild(layers::kAirFront);
    ASSERT_EQ(layer->GetChildCount(), 1u);
    zun::ObjectPtr caption = layer->GetChildren()[0];
    EXPECT_EQ(caption->GetChild("Level->Text")->GetComponent<zun::Text>()->GetText(), "2");
    EXPECT_TRUE(caption->GetChild("Level")->IsRendered());
    EXPECT_NEAR(caption->GetGlobalScale().x, 1, 1e-9);
    // Screen y grows downwards, so the smaller y is the higher one.
    EXPECT_LT(caption->GetGlobalPosition().y, GetUnit(hq)->GetGlobalPosition().y) << "above the unit";
    Frames(10);
    hide();
    Frames(1);
    EXPECT_EQ(layer->GetChildCount(), 0u);

    // Scenery without a platform shows no badge.
    hide = made.GetSelectionInterface().ShowSelectedUnitInterface(UnitsNamed("GrassIsland1").at(0));
    EXPECT_FALSE(layer->GetChildren()[0]->GetChild("Level")->IsRendered());
    hide();
}

// The no-landing zone of a selected building outlives the selection and fades on its own; the next selection takes
// it away at once.
TEST_F(BaseTest, ASelectedBuildingsZoneFadesOnItsOwnAndGoesWithTheNextSelection) {
    Base& made = MakeBase(Records(kBase));
    UnitObject hq = UnitsNamed("HQ").at(0);
    std::function<void()> hide = made.GetSelectionInterface().ShowSelectedUnitInterface(hq);
    // Holding the zone here lets the test still ask it after the base has moved on to another.
    std::shared_ptr<SpecialArea> first = made.GetSpecialArea();
    ASSERT_TRUE(first && first->IsShown());
    hide();
    Frames(1);
    EXPECT_TRUE(first->IsShown()) << "left to its fade";

    hide = made.GetSelectionInterface().ShowSelectedUnitInterface(hq);
    std::shared_ptr<SpecialArea> second = made.GetSpecialArea();
    EXPECT_FALSE(first->IsShown());
    ASSERT_TRUE(second && second != first && second->IsShown());
    hide();
}

TEST_F(BaseTest, AReleaseOverTheFieldClosesTheSelectionUnlessOverTheTopLayer) {
    Base& made = MakeBase(Records(kBase));
    Frames(100);
    zun::InputSystem& input = app_->GetInputSystem();
    auto release_at = [&](zun::Vector point) {
        // Cleared first, so each comparison sees the events of its own click alone.
        recorder->events.clear();
        input.Push({.kind = zun::InputEvent::Kind::MouseDown, .position = point});
        input.Push({.kind = zun::InputEvent::Kind::MouseUp, .position = point});
        input.Dispatch();
    };
    release_at({200, 200});  // the sky
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"OnBaseEmptyFieldMouseUp", "OnEmptyClick"}));

    // The caption lies at the very point clicked next, so the field still reports the release but
    // OnEmptyClick stays away.
    zun::ObjectPtr caption = made.GetSelectionInterface().CreateCaption({1024, 300}, {}, 1);
    Frames(1);
    release_at({1024, 300});
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"OnBaseEmptyFieldMouseUp"}));

    made.SetBaseFieldInputAllowed(false);
    release_at({200, 200});
    EXPECT_TRUE(recorder->events.empty());
    // The barred field tells no event, yet the press is still noted: the position moves from
    // {1024, 300} to {200, 200}.
    EXPECT_EQ(made.GetInput().GetMouseDownPosition(), (zun::Vector{200, 200}));
}

TEST(Shadows, LeanByTheModelsMultiplier) {
    // From multiplier 2 to 4, x doubles from -28 to -56, while y goes from 0 to -20 and so is not
    // proportional.
    EXPECT_EQ(GetShadowFarCornerOffset(4), (zun::Vector{-56, -20}));
    EXPECT_EQ(GetShadowFarCornerOffset(2), (zun::Vector{-28, 0}));
    EXPECT_EQ(GetShadowNearCornerOffset(), (zun::Vector{20, 0}));
}

}  // namespace
}  // namespace game::testing
