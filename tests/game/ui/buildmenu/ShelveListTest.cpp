// The shelf page on its real model, used by taps: a card that can be had is bought (or paid up in gems), a swipe buys
// nothing, the remove icon asks first, and the cards that cannot be had say why.
#include "game/ui/buildmenu/ShelveList.h"

#include "game/ui/UiFixture.h"

namespace game::ui {
namespace {

// All callbacks write into the one list calls_, so a test can compare the order of steps across
// different callbacks and not just whether each was run.
class ShelveListTest : public testing::UiTest {
protected:
    // The reference points into object_, which keeps the page alive; opening another page replaces
    // the object and ends the use of the earlier reference.
    ShelveList& Open() {
        object_ = Make(ShelveList::kModelPath);
        return *object_->GetScript<ShelveList>();
    }
    ShelveListCallbacks Callbacks() {
        // Two callbacks are left empty, so the tests also show that the page can be filled and
        // used without a power reading and without a unit to picture.
        return {
            .PlatformWasSelected =
                [this](const UnitScheme& scheme) { calls_.push_back("selected " + *scheme.platform); },
            .GetRequiredAndActualPower = {},
            .GetShelvePlatformsSchemeList = [this] { return shelf_; },
            .CreatePlatformWithModules = {},
            .CheckIfEnoughResources =
                [this](const BuildCostList& cost) {
                    // An empty cost counts as free. For the Factory's 300 against a stock of 150
                    // the answer is 150 missing and 150 available.
                    const double price = cost.empty() ? 0 : cost.front().value;
                    if (price <= blue_) return BuildResourceCheck{.enough = true, .available = cost};
                    return BuildResourceCheck{.enough = false,
                                              .missing = BuildCostList{{"BlueLiquid", price - blue_}},
                                              .available = BuildCostList{{"BlueLiquid", blue_}}};
                },
            .SpendResources =
                [this](const BuildCostList& cost) {
                    calls_.push_back("spend " + std::to_string(int(cost.front().value)));
                },
            .GetResourceCostByUnitScheme =
                [](const UnitScheme& scheme, int) {
                    // The price follows the scheme's level alone: 100 for the Tower at level 1 and
                    // 300 for the Factory at level 3.
                    return BuildCostList{{"BlueLiquid", scheme.level * 100.0}};
                },
            .GetGemCostByMissingResources =
                [](const BuildCostList&) {
                    return std::pair<int, BuildCostList>{7, {{"Gem", 7}}};
                },
            .OnNotEnoughResources =
                [this](int gems, const BuildCostList&, const GemPurchase&, std::function<void()> on_paid) {
                    // Pays at once, inside the call, so the steps that follow a payment appear in
                    // calls_ directly after the gem offer.
                    calls_.push_back("gems " + std::to_string(gems));
                    on_paid();
                },
            .RemovePlatformFromShelve =
                [this](const std::string& id) {
                    calls_.push_back("remove " + id);
                    // The entry really leaves shelf_, so a row rebuilt from
                    // GetShelvePlatformsSchemeList comes out one card shorter.
                    std::erase_if(shelf_, [&](const ShelveEntry& entry) { return entry.id == id; });
                },
            .ShowRemovePlatformConfirmWindow =
                [this](std::function<void()> on_confirm) {
                    calls_.push_back("confirm?");
                    // With confirm_ false the question is logged and nothing follows, which is how
                    // a declined window looks to the page.
                    if (confirm_) on_confirm();
                },
            .IsPlatformQuantityLimitReached = [this](const std::string& name) { return name == limited_; },
            .CheckIfConstructionRequirementsMet = [](const std::string&) { return true; },
            .PreparePlayerResourceFactoryContent =
                [](const BuildCostList& cost) {
                    std::vector<UIRecord> records;
                    for (const BuildCost& each : cost)
                        records.push_back({.factory = "PlayerResource",
                                           .composer = "PlayerResource",
                                           .value = RecordValue(each.value),
                                           .resource_name = each.resource});
                    return records;
                },
            .CloseMenu = [this] { calls_.push_back("close"); },
        };
    }
    // Dereferences the lookup, so the named card must be in the row. Take the reference anew after
    // a rebuild, since the earlier card may be gone.
    zun::Object& Card(const std::string& name) { return *object_->GetChild("ScrollContainer->Container->" + name); }

    zun::ObjectPtr object_;
    std::vector<ShelveEntry> shelf_{{"a", {.platform = "Tower", .level = 1}},
                                    {"b", {.platform = "Factory", .level = 3}}};
    std::vector<std::string> calls_;
    // Enough for the Tower at 100 and too little for the Factory at 300, so the default shelf
    // covers both ways of paying.
    double blue_ = 150;
    bool confirm_ = true;
    std::string limited_;
};

TEST_F(ShelveListTest, ACardThatCanBeHadIsBoughtInOrderAndAShortfallIsPaidInGems) {
    ShelveList& page = Open();
    page.Setup(Callbacks());
    page.FillPage();
    Wait(3);  // the pop-up
    ASSERT_EQ(object_->GetChild("ScrollContainer->Container")->GetChildren().size(), 2u);
    // Cards stand 530 apart with the first at 530, which puts the second at 1060.
    EXPECT_DOUBLE_EQ(Card("Factory").GetPosition().x, 1060);
    EXPECT_EQ(TextOf(Card("Factory"), "TextContainer->Level"), "Level 3");

    Tap(*Card("Tower").GetChild("Card"));
    // The menu closes before anything is charged, and the entry leaves the shelf before the
    // platform is handed over as selected.
    EXPECT_EQ(calls_, (std::vector<std::string>{"close", "spend 100", "remove a", "selected Tower"}));
    calls_.clear();
    // "close" is only logged here, so the page still takes a second tap. Spending does not lower
    // blue_ either: the Factory is 150 short, and after the gems the 150 in stock are spent.
    Tap(*Card("Factory").GetChild("Card"));
    EXPECT_EQ(calls_, (std::vector<std::string>{"close", "gems 7", "spend 150", "remove b", "selected Factory"}));
}

TEST_F(ShelveListTest, RemovalAsksFirstAndRebuildsTheRowWhileUnusableCardsSayWhy) {
    // Set before FillPage, because the reason is written into the card when the row is filled. It
    // takes the place of the duration text.
    limited_ = "Factory";
    ShelveList& page = Open();
    page.Setup(Callbacks());
    page.FillPage();
    Wait(3);
    EXPECT_EQ(TextOf(Card("Factory"), "TextContainer->Duration"), "Limit is reached");
    Tap(*Card("Factory").GetChild("Card"));
    EXPECT_TRUE(calls_.empty()) << "a card at its limit takes no tap";

    confirm_ = false;
    // The icon must not set off the purchase of the card it sits on: the question is the only
    // entry, and both cards are still there after the refusal.
    Tap(*Card("Tower").GetChild("RemoveIcon"));
    EXPECT_EQ(calls_, (std::vector<std::string>{"confirm?"}));
    EXPECT_EQ(object_->GetChild("ScrollContainer->Container")->GetChildren().size(), 2u);
    confirm_ = true;
    Tap(*Card("Tower").GetChild("RemoveIcon"));
    Wait(3);
    // Only the last entry is compared, as the accepted question has added another "confirm?"
    // before it.
    EXPECT_EQ(calls_.back(), "remove a");
    ASSERT_EQ(object_->GetChild("ScrollContainer->Container")->GetChildren().size(), 1u);
    // The Factory moves from 1060 to the first place at 530, so the row was laid out again and not
    // just thinned out.
    EXPECT_DOUBLE_EQ(Card("Factory").GetPosition().x, 530);
}

TEST_F(ShelveListTest, AnEmptyShelfGivesAnEmptyRow) {
    shelf_.clear();
    ShelveList& page = Open();
    page.Setup(Callbacks());
    // The container itself must still exist with nothing on the shelf; only its children are
    // missing.
    page.FillPage();
    EXPECT_TRUE(object_->GetChild("ScrollContainer->Container")->GetChildren().empty());
}

}  // namespace
}  // namespace game::ui
