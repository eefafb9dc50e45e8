// The end-of-battle screen and the chest reward over their shipped models: the draw of a chest from the holdings, the
// hand-out by taps on the chest with each card's bar, the final row and the close, and the end screen's chest offer.
#include <gtest/gtest.h>

#include <set>

#include "game/common/ProgressBar.h"
#include "game/ui/UiFixture.h"
#include "game/ui/battle/ChestRewardWindow.h"
#include "game/ui/battle/EndBattleScreen.h"
#include "game/ui/kit/BasicModalWindow.h"
#include "zun/core/Random.h"
#include "zun/scene/Application.h"

namespace game::ui {
namespace {

// Modules by name: whether unlocked ("-" for a record without the key), collected cards and level.
zun::DataPtr Holdings(const std::vector<std::tuple<std::string, std::string, int, int>>& modules) {
    // The names become tag names unescaped, so they must be valid XML names. A "-" leaves the
    // attribute out altogether: MiniGun with "-", 0, 1 gives a record holding only Collected="0"
    // and Level="1".
    std::string xml = "<Modules>";
    for (const auto& [name, unlocked, collected, level] : modules) {
        xml += "<" + name + (unlocked == "-" ? "" : " Unlocked=\"" + unlocked + "\"") + " Collected=\"" +
               std::to_string(collected) + "\" Level=\"" + std::to_string(level) + "\"/>";
    }
    return zun::DataStorage::FromXml(xml + "</Modules>");
}

TEST(ChestRewardDrawTest, OnlyModulesThatTakePartAreDrawnAndTheLockedOnesOnlyWhileMoreThanFourAreLocked) {
    // This test runs without the UI fixture, so it makes its own application, which lives until
    // the last draw.
    zun::Application app({.debug = true, .audio = false});
    struct Case {
        std::vector<std::tuple<std::string, std::string, int, int>> modules;
        std::set<std::string> allowed;
        bool some_locked;  // over many chests, some give cards of a locked module
    } cases[] = {
        // "MovementBoost" and a record without "Unlocked" never take part.
        {{{"Laser", "true", 0, 1}, {"MovementBoost", "true", 0, 1}, {"MiniGun", "-", 0, 1}}, {"Laser"}, false},
        // Four locked: the last four never unlock.
        {{{"Laser", "true", 0, 1},
          {"A", "false", 0, 1},
          {"B", "false", 0, 1},
          {"C", "false", 0, 1},
          {"D", "false", 0, 1}},
         {"Laser"},
         false},
        {{{"Laser", "true", 0, 1},
          {"A", "false", 0, 1},
          {"B", "false", 0, 1},
          {"C", "false", 0, 1},
          {"D", "false", 0, 1},
          {"E", "false", 0, 1}},
         {"Laser", "A", "B", "C", "D", "E"},
         true},
    };
    for (const Case& c : cases) {
        zun::DataPtr modules = Holdings(c.modules);
        int locked = 0;
        // Enough chests for the rate to show: at one in twenty about 100 of 2000 give a locked
        // module, well inside the bounds of 50 and 200 checked below.
        constexpr int kChests = 2000;
        for (int chest = 0; chest < kChests; ++chest) {
            // Asks for one kind with at most 20 cards; the map goes from module name to card
            // count.
            const std::map<std::string, int> reward = ChestRewardWindow::GetRewardArray(*modules, 1, 20);
            ASSERT_EQ(reward.size(), 1u);
            const auto& [name, count] = *reward.begin();
            EXPECT_TRUE(c.allowed.contains(name)) << name;
            EXPECT_GE(count, 1);
            EXPECT_LE(count, 20);
            // Laser is the only unlocked module that takes part in any case, so every other
            // allowed name is a locked one.
            if (name != "Laser") ++locked;
        }
        if (c.some_locked) {
            // One chest in twenty.
            EXPECT_GT(locked, kChests / 40);
            EXPECT_LT(locked, kChests / 10);
        } else {
            EXPECT_EQ(locked, 0);
        }
    }
    // Every kind differs; never more kinds than candidates, and none from an empty list.
    zun::DataPtr two = Holdings({{"Laser", "true", 0, 1}, {"Mortar", "true", 0, 1}});
    EXPECT_EQ(ChestRewardWindow::GetRewardArray(*two, 2, 5).size(), 2u);
    // Three kinds asked of two candidates give two, not a repeated kind and not an endless search.
    EXPECT_EQ(ChestRewardWindow::GetRewardArray(*two, 3, 5).size(), 2u);
    EXPECT_TRUE(ChestRewardWindow::GetRewardArray(*Holdings({}), 1, 5).empty());
}

class ChestRewardWindowTest : public testing::UiTest {
protected:
    // Opens the window over one module's holdings, with the next level's requirement given or at the top level.
    ChestRewardWindow& Open(int collected, std::optional<int> required) {
        // Set before Setup, because the callbacks read the holdings through this member. They see
        // the current holdings, so a second Open replaces them.
        modules_ = Holdings({{"Laser", "true", collected, 1}});
        object_ = Make(kChestRewardWindowModel);
        auto* window = object_->GetScript<ChestRewardWindow>();
        EXPECT_TRUE(window);
        window->StartWindowShowAnimation();
        window->Setup(1, 20,
                      {
                          .GetModules = [this] { return modules_; },
                          .IncreaseCardsCount =
                              [this](const std::string& name, int count) {
                                  // Changes the record in place, so the window's later queries and
                                  // the test's own checks see the sum: 3 held and 5 drawn become
                                  // 8.
                                  zun::DataPtr record = modules_->GetData(name);
                                  record->Set("Collected", static_cast<int>(record->GetInt("Collected")) + count);
                              },
                          .GetCurrentModuleCardsCount =
                              [this](const std::string& name) {
                                  return static_cast<int>(modules_->GetData(name)->GetInt("Collected"));
                              },
                          .GetMaxModuleCardsCount = [required](const std::string&) { return required; },
                      });
        // Lets the show animation pass before a test taps anything.
        Wait(0.6);
        return *window;
    }
    zun::ObjectPtr Chest() { return object_->GetChild("Chest"); }

    zun::DataPtr modules_;
    zun::ObjectPtr object_;
};

TEST_F(ChestRewardWindowTest, AChestOfOneKindIsSavedAtOnceHandedOutByTapsAndClosedFromTheBackground) {
    ChestRewardWindow& window = Open(3, 20);
    ASSERT_EQ(window.GetEntries().size(), 1u);
    // A copy, because the count is still compared after the window has closed.
    const ChestRewardWindow::Entry entry = window.GetEntries().front();
    EXPECT_EQ(entry.module_name, "Laser");
    // The entry keeps the count from before the reward, although the holdings already include it.
    // With 5 cards drawn the entry says 3, the holdings 8 and the card's bar 8/20.
    EXPECT_EQ(entry.current_cards_count, 3);
    // The cards are in the holdings before any is shown.
    EXPECT_EQ(modules_->GetData("Laser")->GetInt("Collected"), 3 + entry.count);
    // The chest counts the kinds still to be handed out, not the cards: it shows 1 however many
    // cards the entry has.
    EXPECT_EQ(TextOf(*object_, "Chest->Count->Text"), "1");
    // Before the final row the background closes nothing.
    Tap(*object_->GetChild("Background"));
    EXPECT_TRUE(object_->GetParent());

    Tap(*Chest());
    EXPECT_EQ(TextOf(*object_, "Chest->Count->Text"), "0");
    ASSERT_EQ(window.GetCards().size(), 1u);
    // Lets the card finish its flight, since its position is compared exactly.
    Wait(2.1);
    zun::ObjectPtr card = window.GetCards().front();
    EXPECT_EQ(card->GetPosition(), object_->GetChild("CardFinishPosition")->GetPosition());
    EXPECT_EQ(TextOf(*card, "Title"), "Laser");
    EXPECT_EQ(TextOf(*card, "ProgressBar->Text"), fmt::format("{}/20", 3 + entry.count));

    // No kind is left, so this tap brings the final row: the card moves to the demonstration
    // container and loses its bar and title, and the chest loses its counter and its input.
    Tap(*Chest());
    Wait(1);
    EXPECT_EQ(card->GetParent(), object_->GetChild("ChestDemonstrationContainer").get());
    EXPECT_FALSE(card->GetChild("ProgressBar"));
    EXPECT_FALSE(card->GetChild("Title"));
    EXPECT_FALSE(Chest()->GetChild("Count"));
    EXPECT_FALSE(Chest()->IsInputEnabled());
    // The same tap that did nothing earlier closes the window now that the final row stands.
    Tap(*object_->GetChild("Background"));
    Wait(0.4);
    EXPECT_FALSE(object_->GetParent());
    // Unchanged since the window opened, so neither handing out nor closing adds the cards a
    // second time.
    EXPECT_EQ(modules_->GetData("Laser")->GetInt("Collected"), 3 + entry.count);
}

TEST_F(ChestRewardWindowTest, ACardsBarFillsPastItsLevelInGreenWithTheArrowOrShowsTheTopLevel) {
    // A requirement of 1 is met by any draw, since a draw has at least one card: 7 cards from an
    // empty holding read 7/1. The empty value is the top level, which has no requirement to show.
    for (const std::optional<int> required : {std::optional<int>(1), std::optional<int>()}) {
        ChestRewardWindow& window = Open(0, required);
        Tap(*Chest());
        Wait(2.2);
        zun::ObjectPtr bar_object = window.GetCards().front()->GetChild("ProgressBar");
        ASSERT_TRUE(bar_object);
        auto* bar = bar_object->GetScript<ProgressBar>();
        const int count = window.GetEntries().front().count;
        if (required) {
            EXPECT_EQ(TextOf(*bar_object, "Text"), fmt::format("{}/1", count));
            EXPECT_EQ(bar->GetLine()->GetColor(), zun::Color::FromArgb(0xFF00FF00));
            ASSERT_TRUE(bar_object->GetChild("GreenArrow"));
            EXPECT_EQ(TextOf(*bar_object->GetChild("GreenArrow"), "Text"), "Upgrade!");
        } else {
            EXPECT_EQ(TextOf(*bar_object, "Text"), "MAX");
            EXPECT_EQ(bar->GetColor(), zun::Color::FromArgb(0xFFD6C42E));
            EXPECT_FALSE(bar_object->GetChild("GreenArrow"));
        }
        // Open replaces object_ in the next round, so the old window is taken out of the scene
        // first and a frame passes without it.
        object_->Detach();
        Frames(1);
    }
}

TEST_F(ChestRewardWindowTest, TheEndScreenOffersTheChestOnceAndShowsTheWayHomeAfterIt) {
    zun::ObjectPtr screen_object = Make(kEndBattleScreenModel);
    auto* screen = screen_object->GetScript<EndBattleScreen>();
    ASSERT_TRUE(screen);
    zun::ObjectPtr chest = screen_object->GetChild("Chest");
    zun::ObjectPtr home = screen_object->GetChild("ReturnButton");
    EXPECT_TRUE(home->IsRendered());
    EXPECT_FALSE(chest->IsRendered());
    // Only the outcome is set here, without a loss or reward, so the summary shows its wording for
    // two empty lists.
    screen->ShowOutcome(false);
    EXPECT_EQ(TextOf(*screen_object, "Text"), kDefeatText);
    EXPECT_FALSE(screen_object->GetChild("TextGlow")->IsRendered());
    EXPECT_FALSE(screen_object->GetChild("RewardsTitle")->IsRendered());
    // Nothing lost: the note stands in the losses' row until a loss comes.
    EXPECT_TRUE(screen_object->GetChild("NoLosses")->IsRendered());
    EXPECT_EQ(TextOf(*screen_object, "Summary"), "Nothing won. Nothing lost.");
    // The second argument is the number lost, which appears both under the picture and in the
    // summary.
    screen->AddLoss(zun::Object::Create("Unit"), 2);
    EXPECT_EQ(TextOf(*screen_object, "Summary"), "Nothing won. Lost: 2.");
    EXPECT_FALSE(screen_object->GetChild("NoLosses")->IsRendered());
    EXPECT_EQ(TextOf(*screen_object, "LossesContainer->ImageText->Text"), "2");
    // The losses stand where the loot would; a victory's loot heading comes with its first reward.
    const zun::Vector raised = screen_object->GetChild("LossesTitle")->GetPosition();
    screen->ShowOutcome(true);
    EXPECT_EQ(TextOf(*screen_object, "Text"), kVictoryText);
    EXPECT_TRUE(screen_object->GetChild("TextGlow")->IsRendered());
    EXPECT_FALSE(screen_object->GetChild("RewardsTitle")->IsRendered());
    EXPECT_EQ(screen_object->GetChild("LossesTitle")->GetPosition(), raised);
    screen->AddReward("BlueLiquid", 420);
    EXPECT_EQ(TextOf(*screen_object, "RewardsContainer->ImageText->Text"), "420");
    EXPECT_TRUE(screen_object->GetChild("RewardsTitle")->IsRendered());
    // A greater y is further down: the losses make room for the loot row.
    EXPECT_GT(screen_object->GetChild("LossesTitle")->GetPosition().y, raised.y);
    screen->AddReward("RedLiquid", 10);
    EXPECT_TRUE(screen_object->GetChild("RewardsTitle")->IsRendered());
    // Two rewards are joined with "and"; the chest offered below becomes a third item, so the
    // first two are then parted by a comma.
    EXPECT_EQ(TextOf(*screen_object, "Summary"), "Won: 420 Blue Liquid and 10 Red Liquid. Lost: 2.");

    int opened = 0, returned = 0;
    screen->SetOnReturn([&] { ++returned; });
    screen->OfferChest([&] { ++opened; });
    // The chest is in the summary from the offer on, before the screen has entered and before it
    // is opened.
    EXPECT_EQ(TextOf(*screen_object, "Summary"),
              "Won: 420 Blue Liquid, 10 Red Liquid and a chest of module cards. Lost: 2.");
    screen->Enter();
    // Waits out the entry, so that the screen stands at its final position before that is compared
    // and the chest is tapped.
    Wait(1.1);
    EXPECT_EQ(screen_object->GetPosition(), zun::Vector(1024, 768));
    EXPECT_FALSE(home->IsRendered());
    Tap(*chest);
    // The second tap must find no chest to open: the callback has run once and the chest is
    // hidden.
    Tap(*chest);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(chest->IsRendered());
    // The way home was hidden while the chest was on offer; once the chest has been opened the
    // button takes taps again.
    Tap(*home);
    EXPECT_EQ(returned, 1);
}

}  // namespace
}  // namespace game::ui
