// The build menu over its shipped model, with a small base behind its callbacks: what each card offers and costs, and
// what a tap, a swipe and a tap on the platform picture do.
#include <gtest/gtest.h>

#include <map>

#include "game/ui/UiFixture.h"
#include "game/ui/buildmenu/BuildMenu.h"
#include "game/ui/kit/ModalWindows.h"
#include "game/ui/unit/ParametersEditor.h"
#include "zun/scene/Application.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Text.h"

namespace game::ui {
namespace {

// Three levels; level 2 costs 200, level 3 upgrades for 300, level 4 for 400. "Heavy" consumes 10 power; "NoThree"
// lacks level 3 and "NoPower" has no "ConsumedPower".
zun::DataPtr LevelTable() {
    // Every amount tells its source: construction costs level * 100 in BlueLiquid, an upgrade
    // level * 100 + 1 in RedLiquid. Level 3 thus gives 300 blue or 301 red, so a price taken from
    // the wrong level or the wrong record cannot pass by coincidence.
    std::string xml = "<Model>";
    for (const char* name : {"Light", "Heavy", "NoThree", "NoPower"}) {
        xml += std::string("<") + name + " MaxUpgradeLevel=\"4\">";
        for (int level = 1; level <= 4; ++level) {
            // MaxUpgradeLevel stays 4 although the record is left out, so level 3 is within the
            // range and still has no data. A gap above the maximum would only test the clamp to
            // the top level.
            if (std::string(name) == "NoThree" && level == 3) continue;
            xml += "<Level_" + std::to_string(level) + " ConstructionDuration=\"90\"";
            // Against FakeBase's default power of 5, a consumption of 10 is too much and 2 fits.
            // "NoPower" gets no attribute at all, which is a different case from an attribute of
            // zero.
            if (std::string(name) == "Heavy")
                xml += " ConsumedPower=\"10\"";
            else if (std::string(name) != "NoPower")
                xml += " ConsumedPower=\"2\"";
            xml += "><ConstructionCost><Records><Item ResourceName=\"BlueLiquid\" Value=\"" +
                   std::to_string(level * 100) + "\"/></Records></ConstructionCost><UpgradeCost><Records>" +
                   "<Item ResourceName=\"RedLiquid\" Value=\"" + std::to_string(level * 100 + 1) +
                   "\"/></Records></UpgradeCost></Level_" + std::to_string(level) + ">";
        }
        xml += std::string("</") + name + ">";
    }
    return zun::DataStorage::FromXml(xml + "</Model>");
}

// The state behind the catalogue's callbacks. The lambdas capture this and read the fields when
// they are called, so a test may change a field after Callbacks() was made, but the FakeBase has
// to outlive every copy of those callbacks and stay where it is.
struct FakeBase {
    zun::DataPtr table = LevelTable();
    // Looked up with operator[], so a platform a test never mentions reads as zero units standing,
    // no limit reached and no requirement unmet. A test therefore sets only what departs from
    // that.
    std::map<std::string, int> standing;
    std::map<std::string, bool> limit_reached, requirement_unmet;
    double power = 5;

    BuildMenuCallbacks Callbacks() {
        BuildMenuCallbacks c;
        c.GetAvailablePower = [this] { return power; };
        c.GetPlatformData = [this](const std::string& name) { return table->GetData(name); };
        // An unknown platform name answers null instead of being dereferenced, so the catalogue
        // can ask for any name and level.
        c.GetPlatformLevelData = [this](const std::string& name, int level) -> zun::DataPtr {
            zun::DataPtr platform = table->GetData(name);
            return platform ? platform->GetData("Level_" + std::to_string(level)) : nullptr;
        };
        c.GetUnitsQuantityByPlatform = [this](const std::string& name) { return standing[name]; };
        c.IsPlatformQuantityLimitReached = [this](const std::string& name) { return limit_reached[name]; };
        // The map holds the unmet requirements while the callback asks whether they are met, hence
        // the negation: an entry missing from the map means the requirement is met.
        c.CheckIfConstructionRequirementsMet = [this](const std::string& name) { return !requirement_unmet[name]; };
        return c;
    }
};

// With n units standing, n of at least 1, the price is the upgrade cost of level min(n + 2, 4).
// One unit gives level 3 and 301 red, two give level 4 and 401, and seven would give level 9,
// which is held at 4 and gives 401 again.
TEST(BuildMenuCatalogueTest, PriceRisesWithTheUnitsStandingUpToTheTopLevel) {
    struct Case {
        int standing;
        BuildCostList price;
    } cases[] = {
        {0, {{"BlueLiquid", 100}}},  // the first of its kind: level 1's construction cost
        {1, {{"RedLiquid", 301}}},   // then level n + 2's upgrade cost: level 2 is skipped
        {2, {{"RedLiquid", 401}}},
        {7, {{"RedLiquid", 401}}},  // never past the top level
    };
    for (const Case& c : cases) {
        // A new base for each case keeps the count of one case out of the next.
        FakeBase base;
        base.standing["Light"] = c.standing;
        const auto entries = CreateCardEntries({"Light"}, base.Callbacks());
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(GetCardPrice(entries[0]), c.price) << c.standing;
        // Time and power stay level 1's.
        EXPECT_EQ(entries[0].level_data->GetInt("ConstructionDuration"), 90);
        // LevelTable gives "Light" a consumption of 2 on every level, so this shows that the
        // consumption was read, while the scheme's level below shows that the card still builds a
        // level 1 unit.
        EXPECT_EQ(entries[0].required_power, 2);
        EXPECT_EQ(entries[0].scheme.level, 1);
    }
    FakeBase base;
    // One unit standing asks for level 3, the record LevelTable skips for this name. The price
    // falls back to 100 blue, not to the upgrade cost of a neighbouring level.
    base.standing["NoThree"] = 1;  // the escalated level has no record: level 1's construction cost
    EXPECT_EQ(GetCardPrice(CreateCardEntries({"NoThree"}, base.Callbacks())[0]), (BuildCostList{{"BlueLiquid", 100}}));
}

// With 5 power left, "Heavy" is short because it needs 10, "Light" is at its limit and "NoPower"
// can be built. "NoPower" is third in the list handed in and first in the result, while the three
// unavailable cards keep their order among themselves.
TEST(BuildMenuCatalogueTest, ReasonsInTheirOrderAndAvailableCardsFirstInListOrder) {
    FakeBase base;
    base.requirement_unmet["NoThree"] = true;
    base.limit_reached["NoThree"] = true;  // the requirement is tested first: an empty reason
    base.limit_reached["Light"] = true;
    const auto entries = CreateCardEntries({"Heavy", "Light", "NoPower", "NoThree"}, base.Callbacks());
    // Name and reason are compared as pairs in one vector, so a wrong order and a reason on the
    // wrong card both fail the same check.
    std::vector<std::pair<std::string, std::string>> shown;
    for (const auto& entry : entries) shown.emplace_back(*entry.scheme.platform, entry.reason);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                         {"NoPower", ""},
                         {"Heavy", kNotEnoughPowerReason},
                         {"Light", kLimitReachedReason},
                         {"NoThree", ""},
                     }));
    EXPECT_TRUE(entries[0].is_available);

    base.power = 10;  // consumption equal to the power left is allowed
    EXPECT_TRUE(CreateCardEntries({"Heavy"}, base.Callbacks())[0].is_available);
    base.power = -1;  // without consumption a card is short only while the balance is negative
    EXPECT_FALSE(CreateCardEntries({"NoPower"}, base.Callbacks())[0].is_available);
}

// Opens the shipped menu in SetUp and lets each test steer the base through the fields below. The
// lambdas read those fields at the moment of the call, but what a card shows is settled when it is
// built, so a test that changes what is shown has to close or display the menu again.
class BuildMenuTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        menu_object_ = Make(kBuildMenuModel);
        ASSERT_TRUE(menu_object_);
        menu_ = menu_object_->GetScript<BuildMenu>();
        ASSERT_TRUE(menu_);
        // Power, unit counts, limits and requirements still come from base_. Both table lookups
        // are replaced, because the cards of the shipped menu have names that LevelTable does not
        // contain; the new ones answer for any name. Their records have no ConsumedPower, so the
        // default power of 5 leaves no card short.
        BuildMenuCallbacks c = base_.Callbacks();
        c.GetPlatformData = [](const std::string&) {
            return zun::DataStorage::FromXml("<Model MaxUpgradeLevel=\"5\"/>");
        };
        // Level 1 costs 100 blue, the price the tests below expect, and its 90 seconds are what a
        // card shows as "1m 30s". The second liquid is added only on request, for the test that
        // looks at two price rows.
        c.GetPlatformLevelData = [this](const std::string&, int level) {
            const std::string red = two_liquids_ ? "<Item ResourceName=\"RedLiquid\" Value=\"5\"/>" : "";
            return zun::DataStorage::FromXml(
                "<Model ConstructionDuration=\"90\"><ConstructionCost><Records><Item ResourceName=\"BlueLiquid\" "
                "Value=\"" +
                std::to_string(level * 100) + "\"/>" + red + "</Records></ConstructionCost></Model>");
        };
        c.CreatePlatformWithModules = [this](const UnitScheme&) {
            // A stand-in for a unit with a live click handler over the whole card.
            zun::ObjectPtr unit = zun::Object::Create("Unit");
            unit->AddComponent<zun::Rectangle>("", zun::Rect{-300, -300, 600, 600});
            // Counts the clicks that get through to the unit. Its rectangle reaches 300 to each
            // side of its origin, so a tap on the platform picture would land on it if the menu
            // left the unit's handler active.
            unit->SetOnMouseUp([this](const zun::PointerEvent&) { ++unit_clicks_; });
            return unit;
        };
        // Looks at the first cost only, so the list must not be empty. With blue_ at 40 and a
        // price of 100 it answers 60 missing and 40 available; with enough in stock the available
        // part is the whole cost.
        c.CheckIfEnoughResources = [this](const BuildCostList& cost) {
            BuildResourceCheck check;
            check.enough = cost.front().value <= blue_;
            if (!check.enough) {
                check.missing = BuildCostList{{"BlueLiquid", cost.front().value - blue_}};
                check.available = BuildCostList{{"BlueLiquid", blue_}};
            } else {
                check.available = cost;
            }
            return check;
        };
        // Records the charge and leaves blue_ as it is, so a later tap in the same test sees the
        // same stock unless the test changes it.
        c.SpendResources = [this](const BuildCostList& cost) { spent_.push_back(cost); };
        c.HasAvailableSpaceForUnit = [this](GridSize) -> std::optional<zun::CellIndex> {
            if (!has_space_) return std::nullopt;
            return zun::CellIndex{1, 1};
        };
        c.OnNotEnoughSpaceForUnit = [this] { ++no_space_; };
        // A fixed quote of 3 gems whatever is missing, so the tests can tell the gem amount from
        // the liquid amounts.
        c.GetGemCostByMissingResources = [](const BuildCostList&) {
            return std::pair<int, BuildCostList>{3, {{"Gem", 3}}};
        };
        // Keeps the confirmation instead of running it. A test can then look at the state between
        // the offer and the payment, and pays by calling gem_confirm_.
        c.OnNotEnoughResources = [this](int gems, const BuildCostList&, const GemPurchase& purchase,
                                        std::function<void()> on_confirm) {
            offered_gems_ = gems;
            purchase_ = purchase;
            gem_confirm_ = std::move(on_confirm);
        };
        // The callbacks have to be in place before DisplayMenu, which builds the cards from them.
        // The wait lets the opening run to its end, so that the tests tap a menu that stands
        // still.
        menu_->Setup(std::move(c));
        menu_->SetOnConstructionConfirm([this](const BuildOrder& order) { orders_.push_back(order); });
        menu_->SetOnClose([this] { ++closed_; });
        menu_->DisplayMenu([this] { ++shown_; });
        Wait(2);
    }
    // A card is a child named after its platform, and it is there only while its tab is open. The
    // result may be null, so a caller that dereferences it at once relies on the right tab being
    // shown.
    zun::ObjectPtr Card(const std::string& name) const {
        return menu_object_->GetChild("ScrollContainer->Container->" + name);
    }
    // Press and release go in separate frames, so the press has been handled before the pointer
    // turns up elsewhere. No move event is sent between them: the distance between the two points
    // is what makes it a swipe.
    void Drag(zun::Vector from, zun::Vector to) {
        auto& input = zun::GetApplication().GetInputSystem();
        input.Push(zun::InputEvent{.kind = zun::InputEvent::Kind::MouseDown, .position = from});
        Frames(1);
        input.Push(zun::InputEvent{.kind = zun::InputEvent::Kind::MouseUp, .position = to});
        Frames(1);
    }
    // A point on the card's face clear of the platform picture.
    zun::Vector FaceOf(const zun::Object& card) const { return card.LocalToGlobal({40, 40}); }

    FakeBase base_;
    zun::ObjectPtr menu_object_;
    // Belongs to the object in menu_object_ and is usable only as long as that member holds it.
    BuildMenu* menu_ = nullptr;
    double blue_ = 1000;
    bool has_space_ = true;
    bool two_liquids_ = false;
    int unit_clicks_ = 0, no_space_ = 0, closed_ = 0, shown_ = 0, offered_gems_ = 0;
    GemPurchase purchase_;
    std::function<void()> gem_confirm_;
    std::vector<BuildCostList> spent_;
    std::vector<BuildOrder> orders_;
};

// SetUp has already displayed the menu, so shown_ is 1 before the test does anything. Engineer is
// first on the Army tab and must be absent until that tab is tapped.
TEST_F(BuildMenuTest, OpensOnResourcesWithTheTabsAndCardsByName) {
    EXPECT_EQ(shown_, 1);
    for (const char* tab : kBuildMenuTabs) EXPECT_TRUE(menu_object_->GetChild(tab)) << tab;
    EXPECT_EQ(menu_->GetPlatformsOfTab("Resources").front(), "ExtractorBlue");
    EXPECT_EQ(menu_->GetPlatformsOfTab("Army").front(), "Engineer");
    zun::ObjectPtr card = Card("ExtractorBlue");
    ASSERT_TRUE(card);
    EXPECT_EQ(TextOf(*card, "TextContainer->Duration->Text"), "1m 30s");
    EXPECT_FALSE(menu_object_->GetChild("ScrollContainer->Container->Engineer"));

    Tap(*menu_object_->GetChild("Army->Default"));
    EXPECT_TRUE(Card("Engineer"));
    // The menu is closed with Army open, so finding a Resources card afterwards proves that the
    // chosen tab is not carried over to the next opening.
    menu_->CloseMenu();
    menu_->DisplayMenu({});
    EXPECT_TRUE(Card("ExtractorBlue")) << "reopening shows Resources again";
}

TEST_F(BuildMenuTest, TabsCardsAndPriceRowsStandWhereTheirNumbersSayWithYGrowingDownwards) {
    for (std::size_t i = 0; i < std::size(kBuildMenuTabs); ++i) {
        zun::ObjectPtr tab = menu_object_->GetChild(kBuildMenuTabs[i]);
        ASSERT_TRUE(tab);
        // The first tab stands at -1120 + 560 = -560 and each further one 560 to the right, all of
        // them at the same height.
        EXPECT_EQ(tab->GetPosition(), (zun::Vector{-1120 + 560.0 * static_cast<double>(i + 1), 550})) << i;
    }
    // The price rows are made with the card, so the flag takes effect only after closing and
    // displaying again.
    two_liquids_ = true;
    menu_->CloseMenu();
    menu_->DisplayMenu({});
    Wait(2);
    zun::ObjectPtr card = Card("ExtractorBlue");
    ASSERT_TRUE(card);
    auto* hit = card->GetComponent<zun::Rectangle>();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->GetRect(), (zun::Rect{0, 0, 522, 525})) << "the card hangs down from its origin";
    zun::ObjectPtr cost = card->GetChild("TextContainer->Cost");
    ASSERT_TRUE(cost);
    // The cost holder has one child, a block that carries the offset; the rows for blue and red
    // sit inside that block and are placed relative to it.
    ASSERT_EQ(cost->GetChildren().size(), 1u);
    const zun::ObjectPtr block = cost->GetChildren().front();
    EXPECT_EQ(block->GetPosition(), (zun::Vector{-60, 310}));
    const auto rows = block->GetChildren();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->GetPosition(), (zun::Vector{0, 0}));
    EXPECT_EQ(rows[1]->GetPosition(), (zun::Vector{0, -80})) << "the next row stands above";
    zun::ObjectPtr edit = card->GetChild("ButtonEdit");
    // A second copy made straight from the model gives the button's own position. The card must
    // add 100 to its y, and the check holds even if the model is moved.
    zun::ObjectPtr model = zun::CreateObject("UI/BuildMenu/ButtonEdit");
    ASSERT_TRUE(edit && model);
    EXPECT_EQ(edit->GetPosition(), model->GetPosition() + zun::Vector(0, 100));
}

TEST_F(BuildMenuTest, TapBuysEvenOverThePlatformAndASwipeDoesNothing) {
    zun::ObjectPtr card = Card("ExtractorBlue");
    ASSERT_TRUE(card);
    const zun::Vector face = FaceOf(*card);
    // The release is 60 to the right of the press. The press alone must not buy, and the swipe
    // must not close the menu either.
    Drag(face, face + zun::Vector{60, 0});
    EXPECT_TRUE(orders_.empty());
    EXPECT_EQ(closed_, 0);

    Tap(*card->GetChild("PlatformHolder"));
    EXPECT_EQ(unit_clicks_, 0) << "the catalogue unit must not take the tap";
    ASSERT_EQ(orders_.size(), 1u);
    EXPECT_EQ(*orders_[0].scheme.platform, "ExtractorBlue");
    EXPECT_TRUE(orders_[0].is_construction_required);
    // The order carries what was paid, and the same list went to SpendResources exactly once: 100
    // blue, the construction cost of level 1.
    EXPECT_EQ(orders_[0].charged, (BuildCostList{{"BlueLiquid", 100}}));
    EXPECT_EQ(spent_, (std::vector<BuildCostList>{{{"BlueLiquid", 100}}}));
    EXPECT_EQ(closed_, 1);
}

TEST_F(BuildMenuTest, NoSpaceChargesNothingAndAShortageGoesThroughTheGemOffer) {
    // Read when the card is tapped, so the menu need not be displayed again. The missing place has
    // to be found before anything is charged.
    has_space_ = false;
    Tap(*Card("ExtractorBlue"));
    EXPECT_EQ(no_space_, 1);
    EXPECT_TRUE(spent_.empty());
    EXPECT_TRUE(orders_.empty());
    menu_->DisplayMenu({});
    Tap(*menu_object_->GetChild("Army->Default"));
    Wait(2);
    // has_space_ is still false here, so this order shows that the place check is skipped for the
    // Hovercraft, and no_space_ staying at 1 shows that no complaint was raised.
    Tap(*Card("Hovercraft"));  // parks off the grid: no place needed
    ASSERT_EQ(orders_.size(), 1u);
    EXPECT_EQ(no_space_, 1);
    // Emptied so that the sizes and lists checked below belong to the gem purchase alone.
    orders_.clear();
    spent_.clear();

    has_space_ = true;
    blue_ = 40;
    menu_->DisplayMenu({});  // fresh checks on opening
    Wait(2);
    Tap(*Card("ExtractorBlue"));
    EXPECT_EQ(offered_gems_, 3);
    EXPECT_TRUE(spent_.empty()) << "nothing is spent before the gems are paid";
    ASSERT_TRUE(gem_confirm_);
    gem_confirm_();
    // Only the 40 blue in hand pass through SpendResources; the gems do not. The order's charge
    // lists both, the 3 gems and the 40 blue, because it records the whole price that was paid.
    EXPECT_EQ(spent_, (std::vector<BuildCostList>{{{"BlueLiquid", 40}}}));
    ASSERT_EQ(orders_.size(), 1u);
    EXPECT_EQ(orders_[0].charged, (BuildCostList{{"Gem", 3}, {"BlueLiquid", 40}}));
}

// The card was built with 1000 blue in stock and is not rebuilt. Had the tap used the check made
// at that time, it would have spent 100 with only 30 there.
TEST_F(BuildMenuTest, ATapChecksTheHoldingsOfItsMomentNotThoseTheCardWasShownWith) {
    // Shown while the stock was enough; spent elsewhere before the tap (a gem window's purchase confirmed meanwhile).
    blue_ = 30;
    Tap(*Card("ExtractorBlue"));
    EXPECT_TRUE(spent_.empty()) << "nothing is spent past what is there";
    EXPECT_EQ(offered_gems_, 3);
    // The window says what the gems buy.
    EXPECT_EQ(purchase_.item, "ExtractorBlue");
    // The price of 100 less the 30 in stock. The sentence below turns the identifiers into
    // readable names and leaves out the level for this new building, while the Hovercraft example
    // names level 2.
    EXPECT_EQ(purchase_.missing, (BuildCostList{{"BlueLiquid", 70}}));
    EXPECT_EQ(DescribeGemPurchase(purchase_), "Blue Extractor: 70 Blue Liquid missing");
    // 119.2 is rounded up to 120, so the text never names less than is missing. Commas separate
    // the entries and "and" joins the last one.
    EXPECT_EQ(DescribeGemPurchase({.item = "Hovercraft",
                                   .level = 2,
                                   .missing = {{"BlueLiquid", 119.2}, {"RedLiquid", 30}, {"GreenLiquid", 4}}}),
              "Hovercraft, level 2: 120 Blue Liquid, 30 Red Liquid and 4 Green Liquid missing");
    ASSERT_TRUE(gem_confirm_);
    gem_confirm_();
    EXPECT_EQ(spent_, (std::vector<BuildCostList>{{{"BlueLiquid", 30}}}));
}

TEST_F(BuildMenuTest, TheDeveloperEditButtonBuysNothingAndAnOpeningDuringTheFadeAddsNoSecondFade) {
    zun::ObjectPtr edit = Card("ExtractorBlue")->GetChild("ButtonEdit");
    ASSERT_TRUE(edit) << "debug mode shows the edit button";
    // The button lies on the card, and a tap on the card buys. An empty order list and an open
    // menu show that the tap stopped at the button.
    Tap(*edit);
    EXPECT_TRUE(orders_.empty());
    EXPECT_EQ(closed_, 0);
    // It opens the developer's sheet of the platform's level table.
    zun::ObjectPtr sheet = menu_object_->GetChild("ParametersEditor");
    ASSERT_TRUE(sheet && sheet->GetScript<ParametersEditor>());
    const std::string values = sheet->GetChild("ValuesText")->GetComponent<zun::Text>()->GetText();
    EXPECT_NE(values.find("Level 1:  "), std::string::npos) << values;
    sheet->Detach();

    int first = 0, second = 0;
    menu_->CloseMenu();
    menu_->DisplayMenu([&] { ++first; });
    // This call comes while the fade of the first is still running. It is ignored and its callback
    // is dropped, not queued, so second stays 0 even after the fade has ended.
    menu_->DisplayMenu([&] { ++second; });
    Wait(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_DOUBLE_EQ(menu_object_->GetAlpha(), 1);
}

}  // namespace
}  // namespace game::ui
