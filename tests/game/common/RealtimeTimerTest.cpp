#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "game/common/RealtimeTimer.h"
#include "zun/Fixture.h"
#include "zun/core/Clock.h"

namespace game {
namespace {

// A timer over a clock that moves only when told; what it reports is written down.
class RealtimeTimerTest : public zun::testing::EngineTest {
protected:
    static constexpr std::int64_t kNow = 1'000'000;

    RealtimeTimerTest() {
        settings_.clock = clock_;
        App();
    }
    std::unique_ptr<RealtimeTimer> Make(std::optional<std::int64_t> start, double duration) {
        return std::make_unique<RealtimeTimer>(
            start, duration, [this](double progress, double remaining) { updates.emplace_back(progress, remaining); },
            [this](std::optional<std::int64_t> finish) { finishes.push_back(finish); });
    }
    void Advance(double seconds) { clock_->Advance(seconds); }

    std::vector<std::pair<double, double>> updates;
    std::vector<std::optional<std::int64_t>> finishes;

private:
    std::shared_ptr<zun::ManualClock> clock_ = std::make_shared<zun::ManualClock>(double(kNow));
};

TEST_F(RealtimeTimerTest, StartReportsWhatHappenedWhileAway) {
    auto ended = Make(kNow - 100, 60);
    EXPECT_TRUE(updates.empty() && finishes.empty());  // the constructor calls nothing
    EXPECT_TRUE(ended->Start());
    EXPECT_EQ(finishes, (std::vector<std::optional<std::int64_t>>{kNow - 40}));
    EXPECT_TRUE(updates.empty());
    EXPECT_TRUE(ended->HasReportedFinish());

    finishes.clear();
    auto halfway = Make(kNow - 30, 60);
    EXPECT_FALSE(halfway->Start());
    EXPECT_EQ(updates, (std::vector<std::pair<double, double>>{{0.5, 30}}));
    EXPECT_FALSE(halfway->HasReportedFinish());

    // At exactly the duration the start finishes, with the finish time.
    auto exact = Make(kNow - 60, 60);
    EXPECT_TRUE(exact->Start());
    EXPECT_EQ(finishes, (std::vector<std::optional<std::int64_t>>{kNow}));
}

TEST_F(RealtimeTimerTest, PollingReportsTheEndOnTheFirstReadingPastIt) {
    auto timer = Make(std::nullopt, 10);
    timer->Start();
    Advance(10);
    timer->Update();  // at the duration: progress 1, nothing left, not finished yet
    EXPECT_EQ(updates, (std::vector<std::pair<double, double>>{{0, 10}, {1, 0}}));
    EXPECT_TRUE(finishes.empty());
    Advance(1);
    timer->Update();
    EXPECT_EQ(finishes, (std::vector<std::optional<std::int64_t>>{std::nullopt}));
    EXPECT_TRUE(timer->HasReportedFinish());
    EXPECT_EQ(updates.size(), 2u);
}

TEST_F(RealtimeTimerTest, TheLastSecondTickingBetweenStartAndFirstReadingIsNotLost) {
    // The owner's old test "poll when GetRemainingTime is not 0" missed this finish; the timer now says it has not
    // reported one, so the owner polls and the next reading finishes it.
    auto timer = Make(kNow - 59, 60);
    EXPECT_FALSE(timer->Start());
    Advance(1);
    EXPECT_EQ(timer->GetRemainingTime(), 0);
    EXPECT_FALSE(timer->HasReportedFinish());
    Advance(1);
    timer->Update();
    EXPECT_EQ(finishes.size(), 1u);
}

TEST_F(RealtimeTimerTest, AClockSetBackLowersTheReportedProgressWhileTheGettersStayInRange) {
    auto timer = Make(kNow - 10, 40);
    timer->Start();
    Advance(-30);
    timer->Update();
    EXPECT_DOUBLE_EQ(updates.back().first, -0.5);  // reported as measured; bars clamp what they draw
    EXPECT_EQ(timer->GetProgress(), 0);
    EXPECT_EQ(timer->GetRemainingTime(), 60);
    Advance(200);
    EXPECT_EQ(timer->GetProgress(), 1);
    EXPECT_EQ(timer->GetRemainingTime(), 0);
}

TEST_F(RealtimeTimerTest, AFinishHandlerMayDropTheTimer) {
    std::unique_ptr<RealtimeTimer> timer;
    int finished = 0;
    timer = std::make_unique<RealtimeTimer>(kNow, 5, nullptr, [&](std::optional<std::int64_t>) {
        ++finished;
        timer.reset();
    });
    timer->Start();
    Advance(6);
    timer->Update();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(timer, nullptr);
}

TEST_F(RealtimeTimerTest, TheRandomSignIsOneOrMinusOne) {
    int plus = 0, minus = 0;
    for (int i = 0; i < 200; ++i) (GetRandomSign() == 1 ? plus : minus) += 1;
    EXPECT_GT(plus, 0);
    EXPECT_GT(minus, 0);
    EXPECT_EQ(plus + minus, 200);
}

}  // namespace
}  // namespace game
