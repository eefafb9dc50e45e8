/*
 * Checks how records become rows of interface: a UIManager has the factory a record names make the
 * element and the composer it names place it, and CreateUI returns the compositions by name. The
 * tests register the pairs they need, pass records in and read texts, colours, icons and positions
 * off the result. A manager keeps its compositions between calls, so the tests that loop over
 * cases make a new one for each. The last test leaves the manager out and drives a composer
 * directly over stepped frames.
 */
#include "game/ui/kit/UIManager.h"

#include "game/ui/UiFixture.h"
#include "game/ui/kit/UIComposers.h"
#include "game/ui/kit/UIFactories.h"
#include "zun/scene/Rectangle.h"

namespace game::ui {
namespace {

class UIManagerTest : public testing::UiTest {};

// Routes the record to the "Attribute" pair, which a test has to register before it gives a row.
// Leaving the upgrade unset differs from an upgrade of 0: MiningSpeed shows "+0" for the latter
// and no gain for the former.
UIRecord Attribute(const char* name, RecordValue value, std::optional<double> upgrade = std::nullopt) {
    return {
        .factory = "Attribute", .composer = "Attribute", .name = name, .value = std::move(value), .upgrade = upgrade};
}

// A factory of plain boxes as wide as the record's value, to measure what the composers do.
class BoxFactory : public UIFactory {
public:
    // The base gets the name that records ask for, so this factory takes the usual one's place
    // beside the real PlayerResourceComposer.
    BoxFactory() : UIFactory("PlayerResource") {}
    zun::ObjectPtr CreateElement(const UIRecord& record) const override {
        zun::ObjectPtr box = zun::Object::Create("Box");
        // The record has to carry a numeric value, which becomes the width.
        box->AddComponent<zun::Rectangle>("", zun::Rect{0, 0, *record.value->number, 30}, zun::Color::White());
        return box;
    }
};

TEST_F(UIManagerTest, RecordsReachOnlyRegisteredPairsAndCompositionsGrowAcrossCalls) {
    UIManager manager;
    EXPECT_TRUE(manager.CreateUI({}).empty());
    manager.Register(std::make_shared<AttributeFactory>(), std::make_shared<AttributeComposer>());
    manager.Register(std::make_shared<UnlockIconFactory>(), std::make_shared<UnlockIconComposer>());
    // One record names no composer and one a factory that isn't registered. Both are passed over
    // without an error in the log, or TearDown would fail the test.
    UIRecord unrouted = Attribute("HP", 1);
    unrouted.composer.reset();
    UIRecord unknown = Attribute("HP", 1);
    unknown.factory = "Nothing";
    auto first = manager.CreateUI({Attribute("HP", 400), Attribute("MaxHP", 400), Attribute("UnitSize", 2),
                                   Attribute("ProductionDurationCoefficient", 1), unrouted, unknown});
    // Six records leave one row. The UnlockIcon pair got no records and so has no composition;
    // MaxHP, UnitSize and ProductionDurationCoefficient add no row although their route exists.
    ASSERT_EQ(first.size(), 1u);
    ASSERT_TRUE(first.contains("Attribute"));
    EXPECT_EQ(first["Attribute"]->GetChildCount(), 1u);

    auto second = manager.CreateUI({Attribute("Damage", 12)});
    // The same object comes back, and the new row is appended to it, 85 along y from the first.
    EXPECT_EQ(second["Attribute"], first["Attribute"]);
    ASSERT_EQ(first["Attribute"]->GetChildCount(), 2u);
    EXPECT_EQ(first["Attribute"]->GetChildren()[1]->GetPosition(), (zun::Vector{0, 85}));
    EXPECT_TRUE(UIManager::IsRecordAllowed("Capacity"));
    EXPECT_FALSE(UIManager::IsRecordAllowed("ConstructionDuration"));
}

TEST_F(UIManagerTest, AttributeRowsShowTheirValueAndTheGainInGreen) {
    struct Case {
        UIRecord record;
        std::string current;
        std::string gain;  // "" where none is shown
    };
    // For HP a gain of zero or less is hidden. MiningSpeed with an upgrade is multiplied by 60, so
    // 0.35 gives 21 and 0.1 gives +6; without one the value is shown as it is, 0.5. The difference
    // 0.3 - 0.2 falls just short of 0.1 in binary and must be rounded for display.
    const Case cases[] = {
        {Attribute("HP", 400, 0), "400", ""},
        {Attribute("HP", 400, 150), "400", "+150"},
        {Attribute("HP", "12.5"), "12.5", ""},
        {Attribute("HP", 0.3 - 0.2, -1), "0.1", ""},
        // A mining speed is in units a second and its row is the next level's: per minute, and the gain over the
        // level before.
        {Attribute("MiningSpeed", 2, 0), "120", "+0"},
        {Attribute("MiningSpeed", 2, 1), "120", "+60"},
        {Attribute("MiningSpeed", 0.35, 0.1), "21", "+6"},
        {Attribute("MiningSpeed", 0.5), "0.5", ""},
    };
    for (const Case& c : cases) {
        UIManager manager;
        manager.Register(std::make_shared<AttributeFactory>(), std::make_shared<AttributeComposer>());
        zun::ObjectPtr field = manager.CreateUI({c.record})["Attribute"]->GetChildren().front();
        EXPECT_EQ(TextOf(*field, "CurrentValue"), c.current) << *c.record.name;
        EXPECT_EQ(TextOf(*field, "UpgradedValue"), c.gain) << *c.record.name << " " << c.current;
        if (!c.gain.empty()) {
            EXPECT_EQ(field->GetChild("UpgradedValue")->GetComponent<zun::Text>()->GetColor(), kUpgradeGreen);
        }
    }
}

TEST_F(UIManagerTest, AnAttributeWithoutItsOwnIconGetsTheDefaultOne) {
    UIManager manager;
    manager.Register(std::make_shared<AttributeFactory>(), std::make_shared<AttributeComposer>());
    auto rows =
        manager.CreateUI({Attribute("Damage", 1), Attribute("Capacity", 1), Attribute("Cooldown", 1)})["Attribute"]
            ->GetChildren();
    // Empties the log, since TearDown fails the test on errors left in it.
    TakeErrors();  // "Cooldown" has no text in the kit's own texts
    ASSERT_EQ(rows.size(), 3u);
    const auto icon_model = [](const zun::ObjectPtr& row) {
        return row->GetChild("Key->IconHolder")->GetChildren().front()->GetModelPath();
    };
    EXPECT_EQ(icon_model(rows[0]), "UI/UIManager/UIFactories/Attribute/Icons/Damage");
    EXPECT_EQ(icon_model(rows[2]), "UI/UIManager/UIFactories/Attribute/Icons/Default");
}

TEST_F(UIManagerTest, CostRowsMarkWhatIsMissingAndPlaceTheirAmount) {
    UIManager manager;
    manager.Register(std::make_shared<PlayerResourceFactory>(), std::make_shared<PlayerResourceComposer>());
    manager.Register(std::make_shared<UpgradeUICostFactory>(), std::make_shared<UpgradeUICostComposer>());
    auto lists = manager.CreateUI({
        {.factory = "PlayerResource", .composer = "PlayerResource", .value = 900, .resource_name = "BlueLiquid"},
        {.factory = "PlayerResource",
         .composer = "PlayerResource",
         .value = 12.5,
         .resource_name = "RedLiquid",
         .not_enough = true},
        {.factory = "UpgradeUICost", .composer = "UpgradeUICost", .value = "Instant", .resource_name = "Time"},
        {.factory = "UpgradeUICost", .composer = "UpgradeUICost", .value = 3, .resource_name = "Gem"},
    });
    ASSERT_EQ(lists.size(), 2u);
    auto row = lists["PlayerResource"]->GetChildren();
    ASSERT_EQ(row.size(), 2u);
    zun::ObjectPtr amount = row[1]->GetChild("Ammount");
    ASSERT_TRUE(amount);
    EXPECT_EQ(TextOf(*amount), "12.5");
    EXPECT_EQ(amount->GetComponent<zun::Text>()->GetColor(), kNotEnoughRed);
    EXPECT_EQ(amount->GetPosition(), (zun::Vector{-10, -2}));
    EXPECT_NE(row[0]->GetChild("Ammount")->GetComponent<zun::Text>()->GetColor(), kNotEnoughRed);
    EXPECT_GT(row[1]->GetPosition().x, row[0]->GetPosition().x);

    auto column = lists["UpgradeUICost"]->GetChildren();
    ASSERT_EQ(column.size(), 2u);
    EXPECT_EQ(TextOf(*column[0]->GetChild("Ammount")), "Instant");
    EXPECT_EQ(column[0]->GetChild("Ammount")->GetPosition(), (zun::Vector{10, -7}));
    EXPECT_EQ(column[0]->GetPosition(), (zun::Vector{0, -80}));
    // The second row starts where the first ends, measured with its children, so the step follows
    // the content instead of a fixed height.
    EXPECT_DOUBLE_EQ(column[1]->GetPosition().y, -80 + column[0]->GetSizeWithChildren().y);
}

TEST_F(UIManagerTest, AResourceRowPlacesByWidthOrByTheScreensOwnFunction) {
    for (bool custom : {false, true}) {
        UIManager manager;
        manager.Register(std::make_shared<BoxFactory>(), std::make_shared<PlayerResourceComposer>());
        std::vector<UIRecord> records;
        for (double width : {50, 60, 70})
            records.push_back({.factory = "PlayerResource", .composer = "PlayerResource", .value = width});
        CustomComposition upwards = [](zun::Object& element, double offset) {
            element.SetPosition({0, -offset});
            return offset + 80;
        };
        // An empty CustomComposition selects the composer's own placement.
        auto boxes = manager.CreateUI(records, custom ? upwards : CustomComposition())["PlayerResource"]->GetChildren();
        ASSERT_EQ(boxes.size(), 3u);
        // By width, each box starts 40 after the end of the one before: 50 + 40 = 90, then 90 + 60
        // + 40 = 190. The custom function gets the running offset, at first 0, and what it returns
        // is handed to the next element: 0, 80, 160.
        const std::vector<zun::Vector> expected = custom ? std::vector<zun::Vector>{{0, 0}, {0, -80}, {0, -160}}
                                                         : std::vector<zun::Vector>{{0, 0}, {90, 0}, {190, 0}};
        for (std::size_t n = 0; n < 3; ++n) EXPECT_EQ(boxes[n]->GetPosition(), expected[n]) << custom << n;
    }
}

TEST_F(UIManagerTest, ShownNumbersAreWholeWithoutAPointAndRounded) {
    EXPECT_EQ(FormatShownNumber(59), "59");
    EXPECT_EQ(FormatShownNumber(12.5), "12.5");
    EXPECT_EQ(FormatShownNumber(0.3 - 0.2), "0.1");
    // Rounding must not leave a minus sign on zero.
    EXPECT_EQ(FormatShownNumber(-1e-12), "0");
    // The values are stored as strings and come back as numbers; keys that are absent leave
    // factory empty and not_enough false.
    zun::DataPtr entry = zun::DataStorage::Create();
    entry->Set("ResourceName", "BlueLiquid");
    entry->Set("Value", "250");
    entry->Set("Upgrade", "1.5");
    const UIRecord record = UIRecord::FromData(*entry);
    EXPECT_EQ(record.value->ToNumber(), 250);
    EXPECT_EQ(record.upgrade, 1.5);
    EXPECT_FALSE(record.not_enough);
    EXPECT_FALSE(record.factory);
}

}  // namespace
}  // namespace game::ui

namespace game::ui {
namespace {

// The composer alone: unlocked modules grow in one after another, 0.2 s apart, back to their own scale.
class UnlockModulesComposerProbe : public UnlockModulesComposer {
public:
    using UnlockModulesComposer::GetCompositionObject;
};

TEST_F(UIManagerTest, UnlockedModulesPopInOneAfterAnother) {
    UnlockModulesComposerProbe composer;
    std::vector<zun::ObjectPtr> icons;
    // Two different scales, so that growing to a fixed 1 would be caught on the second icon.
    for (double scale : {1.0, 2.0}) {
        icons.push_back(zun::Object::Create("Module"));
        icons.back()->SetScale(scale);
        composer.AddElement(icons.back());
    }
    zun::ObjectPtr row = composer.GetUIComposition({});
    ASSERT_TRUE(row);
    row->AttachTo(Root());
    EXPECT_EQ(icons[1]->GetPosition(), (zun::Vector{200, 0}));
    Frames(1);
    EXPECT_DOUBLE_EQ(icons[0]->GetScale().x, 0.01);
    // The first icon is done by about 1.2 s while the second, 0.2 s behind it, is not; the later
    // 0.25 s cover that delay.
    Wait(0.2 + 1);
    EXPECT_NEAR(icons[0]->GetScale().x, 1, 1e-9);
    EXPECT_GT(std::abs(icons[1]->GetScale().x - 2), 1e-3);  // still growing (and overshooting)
    Wait(0.25);
    EXPECT_NEAR(icons[1]->GetScale().x, 2, 1e-9);
    EXPECT_FALSE(icons[1]->GetComponentByName(kUnlockModulesAppearName));
}

}  // namespace
}  // namespace game::ui
