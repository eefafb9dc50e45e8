/*
 * Drives a HUD built from its model and checks what reaches the scene: captions, liquid bars, hint
 * bubbles, flying resource icons and the switch for the common counters. SetUp makes a fresh HUD
 * for each test, which feeds it values or taps and reads texts, positions and switches back from
 * the object tree. Time passes just in the frames a test steps, taps included, so waits and checks
 * depend on their order.
 */
#include "game/ui/hud/HUD.h"

#include "game/ui/UiFixture.h"
#include "game/ui/hud/ResourceCounters.h"
#include "game/ui/kit/UIRecord.h"
#include "zun/scene/Sprite.h"

namespace game::ui {
namespace {

class HUDTest : public testing::UiTest {
protected:
    void SetUp() override {
        // The base builds the application whose root Make attaches to, so it has to run first.
        UiTest::SetUp();
        object_ = Make(kHUDModel);
        hud_ = object_->GetScript<HUD>();
        // A fatal failure here keeps the test body from running with a null hud_.
        ASSERT_TRUE(hud_);
    }
    zun::Object& Counter(const std::string& name) { return *hud_->GetCounter(name); }
    // The filled length of a liquid's bar, and whether the bar shows.
    double Fill(const std::string& name) {
        zun::ObjectPtr line = Counter(name).GetChild("ResourceProgressBar->LineContainer->Line");
        return line->GetComponent<zun::Sprite>()->GetDrawSize().x;
    }
    // Null when no bubble is up. The pointer is borrowed and looked up afresh on each call, since
    // a tap can replace or remove the bubble.
    zun::Object* Hint() {
        zun::ObjectPtr container = object_->GetChild("HintContainer");
        return container->GetChildCount() ? container->GetChildren().front().get() : nullptr;
    }

    zun::ObjectPtr object_;
    HUD* hud_ = nullptr;
};

TEST_F(HUDTest, CaptionsGoToTheirCountersAndBarsStayWithinTheirTrough) {
    hud_->UpdateResourceCaption("BattleScore", 120, std::nullopt);
    EXPECT_EQ(TextOf(Counter("BattleScore"), "Text"), "120");
    EXPECT_EQ(Counter("BattleScore").GetParent()->GetName(), "CommonContainer");

    struct Case {
        double value;
        std::optional<double> capacity;
        double fill;  // of a 140 wide bar
    };
    // A storage removed leaves more than the capacity; no storage leaves no capacity at all.
    for (const Case& c : {Case{250, 1000, 35}, Case{1500, 1000, 140}, Case{30, 0, 0}, Case{30, std::nullopt, 0}}) {
        // 250 of 1000 fills a quarter of 140, which is 35; 1500 of 1000 stops at the full 140; a
        // capacity of zero or none gives an empty bar that still shows.
        hud_->UpdateResourceCaption("RedLiquid", c.value, c.capacity);
        EXPECT_EQ(TextOf(Counter("RedLiquid"), "Text"), FormatShownNumber(c.value));
        EXPECT_DOUBLE_EQ(Fill("RedLiquid"), c.fill) << c.value;
        EXPECT_TRUE(Counter("RedLiquid").GetChild("ResourceProgressBar")->RenderSwitch().GetSetValue());
    }
    hud_->UpdatePowerIndicators(40, 25, 30);
    EXPECT_EQ(TextOf(Counter("Power"), "Text"), "25 / 40");
    EXPECT_EQ(Counter("Power").GetChild("Text")->GetComponent<zun::Text>()->GetColor(), zun::Color::White());
}

TEST_F(HUDTest, ATapOnALiquidTogglesItsHintAndMovesItBetweenCounters) {
    // Stays empty, so the lookup below reports no capacity for blue, which the hint must print as
    // 0.
    std::optional<double> blue_capacity;
    hud_->SetupHUDResources([&](const std::string& name) -> std::optional<double> {
        if (name == "RedLiquid") return 1000;
        if (name == "GreenLiquid") return 500;
        return blue_capacity;
    });
    Tap(*Counter("RedLiquid").GetChild("Icon"));
    ASSERT_TRUE(Hint());
    Wait(0.5);
    EXPECT_EQ(TextOf(*Hint(), "Text"), "Red liquid fuels the army.\n\nTotal Capacity: 1000");
    EXPECT_EQ(Hint()->GetGlobalPosition(), Counter("RedLiquid").GetGlobalPosition() + zun::Vector(-10, 0));

    Tap(*Hint()->GetChild("Back"));  // the bubble keeps itself
    EXPECT_TRUE(Hint());
    TapAt({1024, 900});  // nothing there
    EXPECT_TRUE(Hint());
    Tap(Counter("GreenLiquid"));
    Frames(1);
    // A count of 1 shows that the new bubble replaced the old one instead of joining it.
    ASSERT_EQ(object_->GetChild("HintContainer")->GetChildCount(), 1u);
    EXPECT_EQ(TextOf(*Hint(), "Text"), "Green liquid pays for modules.\n\nTotal Capacity: 500");
    Tap(Counter("Gem"));
    Frames(1);
    EXPECT_FALSE(Hint());

    Tap(Counter("BlueLiquid"));  // no storage of blue yet
    ASSERT_TRUE(Hint());
    EXPECT_EQ(TextOf(*Hint(), "Text"), "Blue liquid pays for buildings.\n\nTotal Capacity: 0");
    Tap(Counter("BlueLiquid"));
    Frames(1);
    EXPECT_FALSE(Hint());
}

TEST_F(HUDTest, ABurstFliesOneIconPerThreeUpToTenAndFinishesOnce) {
    // One icon per three units, rounded down and held between 1 and 10: 5 gives 1, 6 gives 2, 31
    // gives 10 and so does 1000.
    for (auto [value, icons] : {std::pair{0.0, 1}, {2, 1}, {5, 1}, {6, 2}, {31, 10}, {1000, 10}})
        EXPECT_EQ(HUD::GetFlyingIconCount(value), icons) << value;

    int landed = 0, finished = 0;
    hud_->SetSoundPlayer([&](const std::string& path) {
        EXPECT_EQ(path, kResourcePlacedSound);
        ++landed;
    });
    const zun::Vector from{400, 900};
    hud_->AddResourceFlyingAnimation("GreenLiquid", 12, from, [&] { ++finished; });
    Frames(1);
    // A copy of the child list, so that the filter leaves the HUD alone and the pointers still
    // serve after the icons have left the scene.
    auto containers = object_->GetChildren();
    std::erase_if(containers, [](const zun::ObjectPtr& child) { return child->GetName() != "AnimationContainer"; });
    ASSERT_EQ(containers.size(), 4u);
    EXPECT_EQ(containers[0]->GetGlobalPosition(), from);
    // 12 units make four icons landing 0.1 s apart, the last at about 0.1 * 4 + 1.5 = 1.9 s. Just
    // before that three have sounded and the callback is still due; 0.1 s later the fourth has
    // landed and the callback has run once.
    Wait(0.1 * 4 + 1.5 - 0.05);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(landed, 3);
    Wait(0.1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(landed, 4);
    EXPECT_FALSE(containers[3]->IsOnScene());
    EXPECT_EQ(hud_->GetResourcePosition("GreenLiquid")->global,
              Counter("GreenLiquid").GetChild("Icon")->GetGlobalPosition());
}

TEST_F(HUDTest, FullScreenMenusSilenceOnlyTheCommonCounters) {
    hud_->SetCommonHUDEnabled(false);
    EXPECT_FALSE(object_->GetChild("CommonContainer->PlayerName")->IsRendered());
    EXPECT_FALSE(Counter("BattleScore").IsInputEnabled());
    EXPECT_FALSE(Counter("Level").IsUpdated());
    EXPECT_TRUE(Counter("Gem").IsRendered());
    hud_->SetCommonHUDEnabled(true);
    EXPECT_TRUE(Counter("BattleScore").IsRendered());
    EXPECT_EQ(TextOf(*object_, "CommonContainer->PlayerName"), "Commander");  // no nickname in this profile
}

}  // namespace
}  // namespace game::ui
