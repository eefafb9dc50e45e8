#include "game/common/Scrolling.h"

#include "game/common/CommonFixture.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/animation/Timeline.h"

namespace game {
namespace {

class ScrollingTest : public testing::CommonTest {
protected:
    std::shared_ptr<Scrolling> Make(Scrolling::Options options) {
        content_ = Attached("Content");
        return Scrolling::Create(*content_, options);
    }
    // Presses at `from`, drags to `to` over a few frames and releases there.
    void Drag(Scrolling& scrolling, zun::Vector from, zun::Vector to) {
        PlaceCursor(0, from);
        scrolling.SetDraggingMode(true);
        for (int i = 1; i <= 4; ++i) MoveCursor(0, from + (to - from) * (i / 4.0), 0.02);
        scrolling.SetDraggingMode(false);
    }
    zun::ObjectPtr content_;
};

Scrolling::Options Horizontal(double content, double visible, bool pulling, double multiplier = 0) {
    return {.x_axis = true,
            .content_size = {content, 0},
            .visible_size = {visible, 0},
            .inertia_multiplier = multiplier,
            .pulling = pulling};
}

TEST_F(ScrollingTest, DragStaysWithinTheLimitsWithoutPulling) {
    auto scrolling = Make(Horizontal(1000, 400, false));
    EXPECT_DOUBLE_EQ(scrolling->GetBorders().left, -600);
    EXPECT_DOUBLE_EQ(scrolling->GetBorders().right, 0);
    Drag(*scrolling, {1000, 500}, {200, 500});
    EXPECT_DOUBLE_EQ(content_->GetPosition().x, -600);
    Frames(80, 0.02);
    EXPECT_DOUBLE_EQ(content_->GetPosition().x, -600);
    Drag(*scrolling, {1000, 500}, {1300, 500});
    EXPECT_DOUBLE_EQ(content_->GetPosition().x, -300);
}

TEST_F(ScrollingTest, ShortContentSettlesRightOfItsStartButKeepsItsHeight) {
    auto scrolling = Make(Horizontal(300, 400, true));
    Drag(*scrolling, {1000, 500}, {900, 500});
    Frames(80, 0.02);
    EXPECT_DOUBLE_EQ(content_->GetPosition().x, 100);

    auto vertical =
        Make({.x_axis = false, .y_axis = true, .content_size = {0, 300}, .visible_size = {0, 400}, .pulling = true});
    Drag(*vertical, {1000, 500}, {1000, 300});
    Frames(80, 0.02);
    EXPECT_DOUBLE_EQ(content_->GetPosition().y, 0);
}

TEST_F(ScrollingTest, ReleaseGlidesOnAndALimitShortensTheGlide) {
    auto scrolling = Make(Horizontal(3000, 400, true, 0.4));
    // The last dragging frame at x 1000; the mouse is at 980 in the frame that sees the release.
    auto flick = [&] {
        PlaceCursor(0, {1000, 500});
        scrolling->SetDraggingMode(true);
        MoveCursor(0, {1000, 500}, 0.02);
        scrolling->SetDraggingMode(false);
        MoveCursor(0, {980, 500}, 0.02);
    };
    flick();
    // (20 / 0.02) · 0.4 = 400 further left, over the full second.
    ASSERT_TRUE(content_->HasComponent<zun::Timeline>(Scrolling::kGlideName));
    Frames(49, 0.02);
    EXPECT_GT(content_->GetPosition().x, -400);
    Frames(2, 0.02);
    EXPECT_DOUBLE_EQ(content_->GetPosition().x, -400);

    // Near the left limit (−2600) the same flick is cut to the limit, and the glide shortened to a quarter, which is
    // raised to half a second.
    content_->SetPosition({-2500, 0});
    flick();
    Frames(23, 0.02);
    EXPECT_GT(content_->GetPosition().x, -2600);
    Frames(2, 0.02);
    EXPECT_DOUBLE_EQ(content_->GetPosition().x, -2600);
    EXPECT_FALSE(content_->HasComponent<zun::Timeline>(Scrolling::kGlideName));
}

TEST_F(ScrollingTest, DisablingDuringADragLeavesTheContentWhereItIs) {
    auto scrolling = Make(Horizontal(1000, 400, true, 0.4));
    PlaceCursor(0, {1000, 500});
    scrolling->SetDraggingMode(true);
    MoveCursor(0, {900, 500}, 0.02);
    scrolling->SetEnabled(false);
    MoveCursor(0, {700, 500}, 0.02);
    Frames(60, 0.02);
    EXPECT_DOUBLE_EQ(content_->GetPosition().x, -100);
    EXPECT_FALSE(scrolling->IsDraggingMode());
}

TEST_F(ScrollingTest, EitherSideMayGoFirst) {
    // The scrolling goes first, in mid-drag: the update that it left on the content finds it gone and moves nothing.
    auto scrolling = Make(Horizontal(1000, 400, true));
    PlaceCursor(0, {1000, 500});
    scrolling->SetDraggingMode(true);
    scrolling.reset();
    MoveCursor(0, {700, 500}, 0.02);
    Frames(2);
    EXPECT_DOUBLE_EQ(content_->GetPosition().x, 0);
    EXPECT_NE(content_->GetComponentByName(Scrolling::kUpdateName), nullptr);

    // The content goes first: the scrolling does not keep it alive, and a step finds nothing to move.
    auto again = Make(Horizontal(1000, 400, true));
    zun::WeakObject content = content_;
    content_->Detach();
    content_.reset();
    Frames(1);
    EXPECT_TRUE(content.expired());
    again->SetDraggingMode(true);
    again->Step(0.02, {0, 0});
    EXPECT_TRUE(content.expired());
}

TEST_F(ScrollingTest, ScrollSpatialRelaysOnlyWhatIsSet) {
    ScrollSpatial plane;
    plane.OnDown({1, 1});
    std::vector<zun::Vector> seen;
    plane.SetOnUp([&](zun::Vector p) { seen.push_back(p); });
    plane.OnDown({2, 2});
    plane.OnUp({3, 3});
    EXPECT_EQ(seen, std::vector<zun::Vector>{zun::Vector(3, 3)});
}

}  // namespace
}  // namespace game
