// The build menu's confirmation on a real base: a building placed and put under construction, the surcharge of a
// second process whose dismissal refunds the card's whole price, and an extractor that is offered and built on a
// deposit that lies on an island.
#include <gtest/gtest.h>

#include "game/base/BaseFixture.h"
#include "game/base/BaseScenery.h"
#include "game/base/ConstructionFlows.h"
#include "game/common/WarningMessages.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/buildmenu/BuildMenu.h"
#include "game/ui/kit/ModalWindows.h"
#include "game/world/components/TimedServices.h"
#include "game/world/entity/ResourceEvents.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/HovercraftPlacement.h"
#include "toolbox/Value.h"
#include "zun/data/Localization.h"
#include "zun/input/InputEvent.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Text.h"

namespace game::testing {
namespace {

// Drives the build menu's confirmation against a live base and judges it by what changes there:
// units by name, recorded resource changes, opened windows and warnings. The fixture builds a
// base, gives it a gem value and a window handler, and then the tests hand a scheme and its
// already charged price to the confirmation or press a card on the screen. Because the price
// counts as charged beforehand, an ending without a building must show up as a positive resource
// change. Tests that sum such changes clear the recorder first, since it keeps collecting from the
// moment the base is made.
const char* const kBase =
    R"(<Item ModelPath="Units/TerrainObjects/GrassIsland1" I="54" J="46"/>
       <Item PlatformName="HQ" Level="1" I="60" J="52"/>
       <Item ModelPath="Units/Resources/BlueResource" I="54" J="46"/>)";

class ConstructionFlowsTest : public BaseTest {
protected:
    // Makes the base first and attaches the hooks afterwards, then lets five frames pass before a
    // test acts on it. The returned reference belongs to the fixture's base, and both hooks
    // capture the fixture, so neither may be used after the test ends.
    Base& MakeWindowedBase(const char* records = kBase) {
        Base& made = MakeBase(Records(records));
        // "Gem" is the one resource with a value here; other names answer null. Refunds of liquids
        // are therefore read from the recorder and not from a balance.
        made.SetResourceValuesGetter(
            [this](std::string_view name) -> toolbox::Value* { return name == "Gem" ? &gems : nullptr; });
        made.SetModalWindowCreationHandler([this](const std::string& path) {
            ui::ModalWindowHandle handle = ui::CreateModalWindow(path, Root());
            // The object is kept so that a test can count the windows opened so far and reach into
            // them by index; the list stays empty as long as nothing was asked.
            windows.push_back(handle.object);
            return ModalWindow{handle.window, handle.object};
        });
        Frames(5);
        return made;
    }
    // Adds up the recorded changes of one resource since the recorder was last cleared. Spending
    // and refunding would cancel each other out in the sum, and a resource without any record
    // gives 0.
    double Changed(const std::string& resource) const {
        double sum = 0;
        for (const ResourceAmountChanged& change : recorder->resources) {
            if (change.resource == resource) sum += change.amount;
        }
        return sum;
    }
    void PressAt(zun::Vector at) {
        // A frame runs after each half of the press, so the scene handles the button going down
        // before it sees it come up.
        for (auto kind : {zun::InputEvent::Kind::MouseDown, zun::InputEvent::Kind::MouseUp}) {
            app_->GetInputSystem().Push(zun::InputEvent{.kind = kind, .cursor = 0, .position = at});
            Frames(1);
        }
    }
    static UnitScheme Scheme(const std::string& platform) {
        // Level and modules keep their defaults; the flows here are told apart by the platform
        // name alone.
        UnitScheme scheme;
        scheme.platform = platform;
        return scheme;
    }

    toolbox::Value gems{10};
    std::vector<zun::ObjectPtr> windows;
};

TEST_F(ConstructionFlowsTest, ACardIsBuiltAtOnceAndASecondOneWaitsForTheSurcharge) {
    Base& made = MakeWindowedBase();
    // The price the card has already taken. The confirmation receives it only to know what to give
    // back.
    const CostList charged = {{"RedLiquid", 50}, {"Gem", 1}};
    recorder->events.clear();
    construction::ConfirmBuildMenuScheme(made, Scheme("Tower"), charged, {});
    ASSERT_EQ(UnitsNamed("Tower").size(), 1u);
    // The unit exists as soon as the confirmation returns, but its construction service is already
    // running. That running process is what makes the second card below ask for a surcharge.
    auto* service = GetUnit(UnitsNamed("Tower")[0])->GetPlatform()->GetService<Service_Construction>();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->IsInProgress());
    EXPECT_TRUE(construction::IsConstructionOrUpgradeRunning(made));
    EXPECT_TRUE(windows.empty());

    // A second card while the first is built: the window asks 2 gems; closing it (here by its shade) gives the card's
    // price back.
    recorder->resources.clear();
    construction::ConfirmBuildMenuScheme(made, Scheme("Tower"), charged, {});
    ASSERT_EQ(windows.size(), 1u);
    Frames(40);
    ASSERT_TRUE(windows[0]->GetChild("CloseButton"));
    auto* window = windows[0]->GetScript<ui::ConfirmGemSpendWindow>();
    ASSERT_NE(window, nullptr);
    // This point lies on the shade outside the window's panel, so the press takes the dismissal
    // path without touching CloseButton, whose presence was checked above.
    PressAt({60, 1480});
    Frames(40);
    EXPECT_EQ(UnitsNamed("Tower").size(), 1u);
    // Exactly the charged 50 and 1 come back. The surcharge of 2 gems is not part of the refund,
    // because a dismissed window never took it.
    EXPECT_DOUBLE_EQ(Changed("RedLiquid"), 50);
    EXPECT_DOUBLE_EQ(Changed("Gem"), 1);
}

TEST_F(ConstructionFlowsTest, ADepositOnAnIslandIsOfferedAndBuiltOn) {
    Base& made = MakeWindowedBase();
    // The deposit shares its cell with the island under it.
    const UnitObject island = UnitsNamed("GrassIsland1").at(0);
    // The precondition of the whole test: both units stand at 54, 46. If an island counted as an
    // occupant, this deposit would never be offered.
    EXPECT_EQ(GetUnit(island)->GetCellIndex(), GetUnit(UnitsNamed("BlueResource").at(0))->GetCellIndex());
    EXPECT_TRUE(construction::CheckIfConstructionRequirementsMet(made, "ExtractorBlue"));
    std::vector<UnitObject> offered;
    // The selector is called with the free deposits and a callback for the player's choice.
    // Answering inside the call finishes the flow before the confirmation returns, so the checks
    // below need no extra frames.
    construction::ConfirmBuildMenuScheme(made, Scheme("ExtractorBlue"), {{"BlueLiquid", 40}},
                                         [&](const std::vector<UnitObject>& candidates, auto on_choice) {
                                             offered = candidates;
                                             on_choice(candidates.at(0));
                                         });
    ASSERT_EQ(offered.size(), 1u);
    ASSERT_EQ(UnitsNamed("ExtractorBlue").size(), 1u);
    // The extractor takes over the cell of the chosen deposit, not a cell of the scheme's own.
    EXPECT_EQ(GetUnit(UnitsNamed("ExtractorBlue")[0])->GetCellIndex(), GetUnit(offered[0])->GetCellIndex());

    // Now taken: not offered, and a confirmation gives the price back.
    EXPECT_FALSE(construction::CheckIfConstructionRequirementsMet(made, "ExtractorBlue"));
    recorder->resources.clear();
    // An empty selector is enough here, since with no free deposit there is nothing to choose
    // from. The flow ends at once, and the 40 that was charged is returned.
    construction::ConfirmBuildMenuScheme(made, Scheme("ExtractorBlue"), {{"BlueLiquid", 40}}, {});
    EXPECT_EQ(UnitsNamed("ExtractorBlue").size(), 1u);
    EXPECT_DOUBLE_EQ(Changed("BlueLiquid"), 40);
    // The player is told why.
    std::vector<zun::ObjectPtr> warnings = GetWarningMessages(*made.GetObject()->GetChild(Base::kBaseUI));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0]->GetComponent<zun::Text>()->GetText(), "There is no room to place it.");
}

TEST_F(ConstructionFlowsTest, ACardThatFitsNowhereSaysSoInAWindow) {
    // No island: no cell of the grid is land.
    Base& made = MakeWindowedBase(R"(<Item PlatformName="HQ" Level="1" I="60" J="52"/>)");
    made.GetSlots().DisplayBuildMenu();
    Frames(60);
    // The card is reached by its path in the menu and pressed on the screen, so this test covers
    // the way from the menu to the window instead of calling the confirmation directly.
    zun::ObjectPtr card =
        made.GetObject()->GetChild("BaseUI->BuildMenu->ScrollContainer->Container->StorageBlue->Card");
    ASSERT_TRUE(card);
    PressAt(card->GetGlobalPosition());
    Frames(40);
    ASSERT_EQ(windows.size(), 1u);
    auto* window = windows[0]->GetScript<ui::ConfirmWindow>();
    ASSERT_NE(window, nullptr);
    zun::ObjectPtr message = windows[0]->GetChild("MessageText");
    const auto* text = message ? message->GetComponent<zun::Text>() : nullptr;
    ASSERT_TRUE(text);
    // Compared with the localized word and not with a literal, so the check holds whatever the
    // text of that key is.
    EXPECT_EQ(text->GetText(), app_->GetLocalization().GetWord("FreeSpaceNotExist"));
    EXPECT_TRUE(UnitsNamed("StorageBlue").empty());
}

TEST_F(ConstructionFlowsTest, BuildingTheLabCountsAsTheLabTutorialDone) {
    Base& made = MakeWindowedBase();
    int sends = 0;
    // The manager gets no first argument and a sender that only counts, so completing a tutorial
    // can be seen without anything leaving the test.
    auto tutorials = std::make_shared<tutorial::TutorialManager>(
        nullptr, tutorial::TutorialManager::Services{
                     .send_progress = [&sends](const std::string&, auto) { ++sends; },
                 });
    tutorial::SetTutorialManager(tutorials);
    ASSERT_FALSE(tutorials->IsTutorialComplete("LabConstruction"));
    construction::ConfirmBuildMenuScheme(made, Scheme("Engineer"), {{"BlueLiquid", 10}}, {});
    ASSERT_EQ(UnitsNamed("Engineer").size(), 1u);
    EXPECT_TRUE(tutorials->IsTutorialComplete("LabConstruction"));
    // One building reports progress once; a second send would mean that the completion was handled
    // twice.
    EXPECT_EQ(sends, 1);
    // The manager is shared through a global setter, and its sender refers to the local counter.
    // Left in place, it would reach later tests with a dangling reference.
    tutorial::SetTutorialManager(nullptr);
}

TEST_F(ConstructionFlowsTest, AHovercraftParksInTheNextSlotAndTheFirstBringsThePanButton) {
    Base& made = MakeWindowedBase();
    zun::ObjectPtr pan_button = made.GetObject()->GetChild(BaseScenery::kPanButton);
    ASSERT_TRUE(pan_button);
    EXPECT_FALSE(pan_button->IsShown());
    auto* parking = made.GetSystems().Find<System_HovercraftPlacement>();
    ASSERT_NE(parking, nullptr);
    // Read before the build, because the answer moves on once a hovercraft occupies the slot.
    const std::optional<CellIndex> slot = parking->GetPlacementCellIndex();
    ASSERT_TRUE(slot.has_value());
    construction::ConfirmBuildMenuScheme(made, Scheme("Hovercraft"), {{"BlueLiquid", 100}}, {});
    ASSERT_EQ(UnitsNamed("Hovercraft").size(), 1u);
    EXPECT_EQ(GetUnit(UnitsNamed("Hovercraft")[0])->GetCellIndex(), *slot);
    EXPECT_TRUE(pan_button->IsShown());
    // The next one takes the next slot.
    const std::optional<CellIndex> next = parking->GetPlacementCellIndex();
    ASSERT_TRUE(next.has_value());
    EXPECT_NE(*next, *slot);
}

TEST_F(ConstructionFlowsTest, TheShelfPriceThatTheBaseGivesItsBuildMenuIsAFifthOfTheConstructionCost) {
    Base& made = MakeWindowedBase();
    zun::ObjectPtr menu = made.GetObject()->GetChild(std::string(Base::kBaseUI) + "->BuildMenu");
    ASSERT_TRUE(menu);
    auto* script = menu->GetScript<ui::BuildMenu>();
    ASSERT_NE(script, nullptr);
    ASSERT_TRUE(script->GetCallbacks().GetResourceCostByUnitScheme);
    // A level above 1 and a mounted module make the price a sum of several parts, so the
    // comparison covers more than a bare platform.
    const UnitScheme tower{.platform = "Tower", .level = 2, .modules = {{2, "Laser"}}};
    const CostList whole = made.GetCostManager()->GetResourceCostByUnitScheme(tower, 1);
    ASSERT_FALSE(whole.empty());
    const ui::BuildCostList shelf = script->GetCallbacks().GetResourceCostByUnitScheme(tower, 1);
    ASSERT_EQ(shelf.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(shelf[i].resource, whole[i].resource);
        // Each entry is compared at the same index, so the shelf list must keep the order of the
        // full one. A resource that costs 100 to construct costs 20 from the shelf.
        EXPECT_DOUBLE_EQ(shelf[i].value, whole[i].value / 5);
    }
}

}  // namespace
}  // namespace game::testing
