// The home base's small menus, made from their real models and used by taps: the settings sliders and the gem shop
// (neither has an opener in the game), and the daily-reward strip and buttons.
#include <gtest/gtest.h>

#include "game/ui/UiFixture.h"
#include "game/ui/dailyreward/DailyReward.h"
#include "game/ui/settings/Settings.h"
#include "game/ui/shop/ShopMenu.h"
#include "zun/Fixture.h"
#include "zun/data/Profile.h"

namespace game::ui {
namespace {

// Gives the application a profile in a temporary folder, so that settings stored by a menu can be
// read back and stay out of any real profile.
class HomeMenusTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        zun::Profile::OpenResult opened = zun::Profile::Open(folder_.GetPath() + "/profile");
        // Checked before the move, since the application takes over the profile and the local
        // result is empty afterwards.
        ASSERT_TRUE(opened.profile);
        zun::GetApplication().SetProfile(std::move(opened.profile));
    }
    // One event per frame, so each press, move or release is handled before the next one is sent.
    void Press(zun::InputEvent::Kind kind, zun::Vector at) {
        zun::GetApplication().GetInputSystem().Push(zun::InputEvent{.kind = kind, .position = at});
        Frames(1);
    }
    static double KnobX(const zun::Object& window, const char* knob) { return window.GetChild(knob)->GetPosition().x; }

    zun::testing::TemporaryFolder folder_;
};

TEST_F(HomeMenusTest, SettingsKnobsFollowTheProfileAndADragIsPinnedToTheTrackAndStoredOnRelease) {
    // Set before the window is made, which reads the volumes to place its knobs. The middle of the
    // track is x = 0 and its ends are -453 and 453, so a volume v stands at (v - 0.5) * 906: 0.5
    // gives 0 and a full volume 453.
    zun::GetApplication().SetAudioVolume("Music", 0.5);
    zun::ObjectPtr window = Make(Settings::kModelPath);
    ASSERT_TRUE(window);
    EXPECT_DOUBLE_EQ(KnobX(*window, "MusicKnob"), 0);
    EXPECT_DOUBLE_EQ(KnobX(*window, "SoundKnob"), 453) << "an unset volume is full";

    using Kind = zun::InputEvent::Kind;
    Press(Kind::MouseMove, {600, 718});
    EXPECT_DOUBLE_EQ(KnobX(*window, "MusicKnob"), 0) << "no drag without a press on the track";

    // The drag is measured from the track's own place on the screen, so an offset from this point
    // is directly the x the knob should reach.
    const zun::Vector track = window->GetChild("MusicSpatial")->GetGlobalPosition();
    Press(Kind::MouseDown, track);
    // Far beyond the left end, yet the knob stops at -453. The drag goes on, and the next move
    // picks the knob up from there.
    Press(Kind::MouseMove, {track.x - 2000, track.y});
    EXPECT_DOUBLE_EQ(KnobX(*window, "MusicKnob"), -453) << "pinned at the left end";
    Press(Kind::MouseMove, {track.x + 226.5, track.y});
    EXPECT_NEAR(KnobX(*window, "MusicKnob"), 226.5, 1e-9);
    Press(Kind::MouseUp, {track.x + 226.5, track.y});
    // 226.5 / 906 is 0.25, and added to the middle it gives 0.75. The profile holds the same value
    // as text once the button is released.
    EXPECT_DOUBLE_EQ(zun::GetApplication().GetAudioVolume("Music"), 0.75);
    EXPECT_EQ(zun::GetApplication().GetProfile()->GetString("MusicVolume"), "0.75");

    Press(Kind::MouseMove, {track.x - 300, track.y});
    EXPECT_NEAR(KnobX(*window, "MusicKnob"), 226.5, 1e-9) << "the release on the track ended the drag";

    // Closing takes the window off the scene and leaves the stored volume as it was.
    Tap(*window->GetChild("CloseButton"));
    EXPECT_FALSE(window->IsOnScene());
    EXPECT_DOUBLE_EQ(zun::GetApplication().GetAudioVolume("Music"), 0.75);
}

TEST_F(HomeMenusTest, TheShopClosesFirstAndThenReportsAnActivePacksGems) {
    zun::ObjectPtr object = Make(ShopMenu::kModelPath);
    auto* shop = object->GetScript<ShopMenu>();
    std::vector<std::string> calls;
    shop->Setup([&](double value) { calls.push_back("buy " + std::to_string(static_cast<int>(value))); });
    shop->SetOnClose([&] { calls.push_back("close"); });
    bool shown = false;
    shop->DisplayMenu([&] { shown = true; });
    // The callback of a display request made during the pop-up is dropped; if it were run later,
    // it would fail the test during the wait.
    shop->DisplayMenu([] { FAIL() << "a second display while the pop-up runs changes nothing"; });
    Wait(0.6);
    EXPECT_TRUE(shown);
    EXPECT_DOUBLE_EQ(object->GetScale().x, 1);

    Tap(*object->GetChild("Blocks->Medium"));
    // The window reports its closing before the purchase, so whoever handles the purchase finds
    // the shop already closed.
    EXPECT_EQ(calls, (std::vector<std::string>{"close", "buy 500"}));
    // The shop is switched off and not removed from the scene, which is why the same object can be
    // displayed again below.
    EXPECT_FALSE(object->RenderSwitch().GetSetValue());

    shop->DisplayMenu({});
    Wait(0.6);
    Tap(*object->GetChild("CloseMenuButton"));
    EXPECT_EQ(calls.back(), "close");
    // Two entries from the purchase and one more "close": the close button reports no purchase.
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(HomeMenusTest, TheDailyRewardStripMarksTodayAndTheButtonsRunTheirCallbacksInOrder) {
    const std::vector<DayReward> week = {{"BlueLiquid", 50},   {"RedLiquid", 100},  {"GreenLiquid", 500},
                                         {"BlueLiquid", 1000}, {"RedLiquid", 2000}, {"GreenLiquid", 5000},
                                         {"Gem", 200}};
    struct Case {
        const char* button;
        std::vector<std::string> calls;
    };
    // Sharing also claims, and claiming also closes, so each button runs the tail of the longest
    // sequence. Every case gets a new window, as the one before has been closed by its button.
    for (const Case& each : {Case{"ShareButton", {"share", "claim", "close"}}, Case{"ClaimButton", {"claim", "close"}},
                             Case{"CloseButton", {"close"}}}) {
        zun::ObjectPtr object = Make(DailyReward::kModelPath);
        auto* window = object->GetScript<DailyReward>();
        std::vector<std::string> calls;
        // The lambdas hold week and calls by reference, so the window must not be used after the
        // end of the loop's pass.
        window->Setup({.GetDayNumber = [] { return 3; },
                       .GetRewardByDays = [&] { return week; },
                       .OnClaim = [&] { calls.push_back("claim"); },
                       .OnClose = [&] { calls.push_back("close"); },
                       .OnShare = [&] { calls.push_back("share"); }});
        std::vector<zun::ObjectPtr> tiles = object->GetChild("RewardsContainer")->GetChildren();
        ASSERT_EQ(tiles.size(), 7u);
        EXPECT_DOUBLE_EQ(tiles[6]->GetPosition().x, 1524);
        // Day numbers start at 1 and tiles at 0: day 3 is the tile with index 2, and no other tile
        // may show its frame.
        for (std::size_t i = 0; i < tiles.size(); ++i)
            EXPECT_EQ(tiles[i]->GetChild("Frame")->RenderSwitch().GetSetValue(), i == 2) << "tile " << i + 1;
        EXPECT_EQ(TextOf(*tiles[6], "Amount->Text"), "200");
        window->Display({});
        Wait(0.6);
        Tap(*object->GetChild(each.button));
        EXPECT_EQ(calls, each.calls) << each.button;
        // Takes the window off the scene before calls goes out of scope, and keeps it from lying
        // over the next case's window.
        object->Detach();
    }
}

}  // namespace
}  // namespace game::ui
