// The input bot on a real application: its events go through the input system to a button, and its lists start,
// chain and stop as the owner asks.
#include "toolbox/bot/Bot.h"

#include <gtest/gtest.h>

#include "zun/Fixture.h"
#include "zun/core/Debug.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Rectangle.h"

namespace toolbox {
namespace {

using namespace bot_actions;

class BotTest : public zun::testing::EngineTest {
protected:
    void SetUp() override {
        WriteModel("Common/Empty/ObjectWithSprite", "<Object Input=\"false\"/>");
        settings_.debug = true;
        App();
        // A target of 200 x 100 about (1000, 700).
        target_ = Attached("Target");
        target_->SetPosition({1000, 700});
        target_->AddComponent<zun::Rectangle>("Hit", zun::Rect{-100, -50, 200, 100});
        target_->SetOnMouseDown([this](const zun::PointerEvent& event) { presses_.push_back(event.position); });
        target_->SetOnMouseUp([this](const zun::PointerEvent& event) { releases_.push_back(event.position); });
        bot_ = std::make_unique<Bot>(24, [this](double, bool busy, const Bot::Execute& execute) {
            busy_seen_.push_back(busy);
            if (next_) execute(std::exchange(next_, {}).value());
        });
        bot_->GetRootObject()->AttachTo(Root());
    }
    void TearDown() override {
        bot_.reset();
        EngineTest::TearDown();
    }

    zun::ObjectPtr target_;
    std::unique_ptr<Bot> bot_;
    std::optional<ActionList> next_;
    std::vector<bool> busy_seen_;
    std::vector<zun::Vector> presses_, releases_;
};

TEST_F(BotTest, ListsJoinInWrittenOrder) {
    BotActionPtr a = Wait(1), b = MouseDown(0), c = MouseUp(0), d = Wait(2);
    EXPECT_EQ((a + b + c).actions, (std::vector<BotActionPtr>{a, b, c}));
    EXPECT_EQ((a + (b + c)).actions, (std::vector<BotActionPtr>{a, b, c}));
    EXPECT_EQ(((a + b) + (c + d)).actions, (std::vector<BotActionPtr>{a, b, c, d}));
    EXPECT_EQ(Click(0, 0, 0, 0).actions.size(), 5u);
    EXPECT_THROW(bot_->Run(ActionList{}), zun::AssertionError);
}

TEST_F(BotTest, PlaysAMoveAndAClickIntoTheGameFromItsUpdate) {
    next_ = MoveCursor(0, {1050, 720}, 0.25, zun::Easing::QuadOut) + Click(0, 0.1, 0.1, 0.1);
    Frames(2);
    EXPECT_TRUE(bot_->IsBusy());
    Frames(20);
    EXPECT_EQ(bot_->GetCursorObject()->GetPosition(), (zun::Vector{1050, 720}));
    EXPECT_TRUE(presses_.empty());
    Frames(30);
    EXPECT_EQ(presses_, (std::vector<zun::Vector>{{1050, 720}}));
    EXPECT_EQ(releases_, (std::vector<zun::Vector>{{1050, 720}}));
    EXPECT_FALSE(bot_->IsBusy());
    EXPECT_TRUE(busy_seen_.front() == false && busy_seen_[2]);
    EXPECT_EQ(zun::GetApplication().GetInputSystem().GetPosition(0), (zun::Vector{1050, 720}));
    // The cursor is back at its own size, and the list left nothing under the bot's root but the cursor.
    EXPECT_DOUBLE_EQ(bot_->GetCursorObject()->GetScale().x, 24);
    EXPECT_EQ(bot_->GetRootObject()->GetChildCount(), 1u);
}

TEST_F(BotTest, ClickWithoutWaitsPressesAndReleasesInOneFrame) {
    bot_->Run(MoveCursor(0, {950, 690}, 0) + Click(0, 0, 0, 0));
    EXPECT_FALSE(bot_->IsBusy());
    Frames(1);
    EXPECT_EQ(presses_.size(), 1u);
    EXPECT_EQ(releases_.size(), 1u);
}

TEST_F(BotTest, StartingAnotherActionStopsTheRunningMoveWhereItIs) {
    bot_->Run(MoveCursor(0, {0, 0}, 0) + MoveCursor(0, {1000, 0}, 1.0) + MouseDown(0));
    Frames(30);
    bot_->Run(Wait(2));
    zun::Vector stopped = bot_->GetCursorObject()->GetPosition();
    EXPECT_GT(stopped.x, 300);
    EXPECT_LT(stopped.x, 700);
    Frames(60);
    EXPECT_EQ(bot_->GetCursorObject()->GetPosition(), stopped);
    EXPECT_TRUE(bot_->IsBusy());
    Frames(70);
    EXPECT_FALSE(bot_->IsBusy());
    EXPECT_FALSE(zun::GetApplication().GetInputSystem().IsPressed(0));
}

}  // namespace
}  // namespace toolbox
