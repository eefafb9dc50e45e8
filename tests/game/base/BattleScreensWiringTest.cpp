// The battle screens on a real base: the battle button's screen opens only over a loaded hovercraft, and a victory's
// chest, opened through battle mode's screens, pays its cards into the holdings of the home base.
#include <gtest/gtest.h>

#include "game/base/BaseFixture.h"
#include "game/base/BattleModeSetup.h"
#include "game/battle/BattleMode.h"
#include "game/common/WarningMessages.h"
#include "game/systems/System_AbilityUI.h"
#include "game/ui/battle/BattlePanel.h"
#include "game/ui/battle/BattleStartScreen.h"
#include "game/ui/battle/ChestRewardWindow.h"
#include "game/ui/battle/EndBattleScreen.h"
#include "zun/scene/Text.h"

namespace game::testing {
namespace {

// Builds a base from a short string of records holding an HQ and one hovercraft, calls the entry
// points that the battle button, battle mode and the ability systems go through, and reads the
// result back from the scene by child path. Hooks and window handlers go into presetup before
// MakeBase, so that they are in place on the base under test. The fixture's attributes hold the
// module data that the chest pays into, which lets a test compare the window's figures with the
// stored ones.
class BattleScreensWiringTest : public BaseTest {
protected:
    // The quantity is the number of troops aboard: 6 gives a loaded hovercraft, 0 one that has a
    // production scheme but nobody to land. The result is a bare run of items without a root, so
    // it goes through Records before MakeBase.
    static std::string Hovercraft(int quantity) {
        return "<Item PlatformName=\"HQ\" Level=\"1\" I=\"46\" J=\"55\"/>"
               "<Item PlatformName=\"Hovercraft\" Level=\"1\" CurrentUnitsQuantity=\"" +
               std::to_string(quantity) +
               "\" I=\"62\" J=\"72\"><ProductionUnitScheme PlatformName=\"Minion\"><Modules><Item "
               "MountPointIndex=\"1\" "
               "ModuleName=\"YellowGun\"/></Modules></ProductionUnitScheme></Item>";
    }
    zun::ObjectPtr StartScreen() const { return base_object->GetChild("BaseUI->BattleStartScreen"); }
};

TEST_F(BattleScreensWiringTest, TheBattleButtonOpensTheSearchOnlyOverALoadedHovercraft) {
    for (const int aboard : {6, 0}) {
        // The hook holds this count by reference and the count lives for one pass, so every pass
        // sets presetup anew before it makes its own base.
        int shows = 0;
        presetup = [&shows](Base& made) {
            made.Hooks().OnFullScreenMenuShow = [&shows](std::function<void()> next) {
                ++shows;
                // The hook is handed the continuation and has to run it itself; an empty one is
                // skipped.
                if (next) next();
            };
        };
        MakeBase(Records(Hovercraft(aboard)));
        ASSERT_TRUE(StartScreen());
        EXPECT_TRUE(base_object->GetChild("BaseUI->BattlePanel"));
        // The screen exists from the start but is hidden, so the check after the button tests
        // showing and not creation.
        EXPECT_FALSE(StartScreen()->IsRendered());
        base->GetSlots().DisplayBattleScreen();
        Frames(2);
        EXPECT_EQ(StartScreen()->IsRendered(), aboard > 0) << aboard;
        EXPECT_EQ(shows, aboard > 0 ? 1 : 0) << aboard;
        const std::vector<zun::ObjectPtr> warnings = GetWarningMessages(*base_object);
        // This has to stop the test on failure, because front() below needs a warning to be there.
        ASSERT_EQ(warnings.size(), aboard > 0 ? 0u : 1u) << aboard;
        if (aboard == 0) {
            const auto* text = warnings.front()->GetComponent<zun::Text>();
            ASSERT_TRUE(text);
            EXPECT_EQ(text->GetText(), "Load your hovercraft with troops before you attack.");
        }
        // The base of this pass leaves the scene before the next pass makes another one.
        base_object->Detach();
        Frames(1);
    }
}

TEST_F(BattleScreensWiringTest, AVictorysChestPaysItsCardsIntoTheHomeHoldings) {
    presetup = [this](Base& made) {
        // The handler hangs the window straight under the root, which is where the test looks it
        // up by name afterwards.
        made.SetModalWindowCreationHandler([this](const std::string& path) -> ModalWindow {
            zun::ObjectPtr window = zun::CreateObject(path);
            window->AttachTo(Root());
            return {window->GetScript(), window};
        });
    };
    // Only one module takes part: the chest can draw nothing else.
    zun::DataPtr modules = attributes->GetData("Modules");
    // The data is edited in place before the base is made, and the same data is read back after
    // the chest has paid.
    for (const std::string& name : modules->GetDataKeys()) modules->GetData(name)->Set("Unlocked", false);
    modules->GetData("Laser")->Set("Unlocked", true);
    modules->GetData("Laser")->Set("Collected", 3);
    Base& home = MakeBase(Records(Hovercraft(6)));
    BattleModeScreens screens = MakeBattleModeScreens(home, home);
    screens.OpenChestRewardWindow();
    zun::ObjectPtr window_object = Root().GetChild("ChestRewardWindow");
    auto* window = window_object ? window_object->GetScript<ui::ChestRewardWindow>() : nullptr;
    ASSERT_TRUE(window);
    ASSERT_EQ(window->GetEntries().size(), 1u);
    const ui::ChestRewardWindow::Entry& entry = window->GetEntries().front();
    EXPECT_EQ(entry.module_name, "Laser");
    // The entry keeps the count from before the chest, while the stored count already includes the
    // reward. With a reward of 2 the entry still says 3 and the data says 5.
    EXPECT_EQ(entry.current_cards_count, 3);
    // The entry's upper figure is what the next level, 2, asks for.
    zun::DataPtr next = home.GetModuleLevelData("Laser", 2);
    ASSERT_TRUE(next);
    EXPECT_EQ(entry.max_cards_count, std::optional<int>(static_cast<int>(next->GetInt("RequiredQuantityToUpgrade"))));
    EXPECT_EQ(attributes->GetData("Modules")->GetData("Laser")->GetInt("Collected"), 3 + entry.count);
    EXPECT_GE(attribute_saves, 1);

    // The end screen that battle mode makes through the same screens: the loss cell and the chest offer.
    zun::ObjectPtr screen = screens.CreateEndBattleScreen(*base_object->GetChild(Base::kBaseUI));
    ASSERT_TRUE(screen);
    // The number of lost units comes back as the text of the cell, here "4".
    screens.AddLoss(*screen, zun::Object::Create("Unit"), 4);
    zun::ObjectPtr cell = screen->GetChild("LossesContainer->ImageText");
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->GetChild("ImageHolder->IconObject"));
    EXPECT_EQ(cell->GetChild("Text")->GetComponent<zun::Text>()->GetText(), "4");
    // Offering the chest swaps the two controls: the chest appears and the return button is
    // hidden.
    screens.OfferChest(*screen, [] {});
    EXPECT_TRUE(screen->GetChild("Chest")->IsRendered());
    EXPECT_FALSE(screen->GetChild("ReturnButton")->IsRendered());
    // The window hangs under the root and not under the base, so it is detached separately.
    window_object->Detach();
}

TEST_F(BattleScreensWiringTest, TheAbilitySystemsPutTheirButtonsOnTheBasesPanel) {
    Base& made = MakeBase(Records(Hovercraft(6)), false);
    AbilityPanel panel = made.GetSlots().GetAbilityPanel();
    int activations = 0;
    // The second request carries the same name and must not add a second button.
    for (int twice = 0; twice < 2; ++twice) {
        panel.TryAddAbilityButton({.name = "StealthAbility", .charges = 2, .cooldown = 30},
                                  [&](std::function<void()>) { ++activations; }, {}, {});
    }
    zun::ObjectPtr panel_object = base_object->GetChild("BaseUI->BattlePanel");
    auto* script = panel_object->GetScript<ui::BattlePanel>();
    ASSERT_EQ(script->GetAbilityButtons().size(), 1u);
    EXPECT_EQ(
        script->GetAbilityButtons().front()->GetChild("ChargesCounter->Text")->GetComponent<zun::Text>()->GetText(),
        "2");
    // Disabling and removing find the button by the ability's name, the same key that stops
    // duplicates.
    panel.SetAbilityButtonEnabled("StealthAbility", false);
    EXPECT_FALSE(script->GetAbilityButtons().front()->GetScript<ui::AbilityButton>()->IsEnabled());
    panel.RemoveAbilityButton("StealthAbility");
    EXPECT_TRUE(script->GetAbilityButtons().empty());
}

}  // namespace
}  // namespace game::testing
