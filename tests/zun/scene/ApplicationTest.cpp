/*
 * Checks that one Application at a time is current, from its construction to its destruction, and
 * that it takes its clock, seed and debug mode from its settings.
 */
#include <gtest/gtest.h>

#include "zun/Fixture.h"
#include "zun/core/Clock.h"
#include "zun/core/Debug.h"
#include "zun/core/Random.h"
#include "zun/scene/Application.h"

namespace zun {
namespace {

TEST(ApplicationTest, OneIsCurrentAtATimeWithTheInjectedClockSeedAndDebugMode) {
    testing::TemporaryFolder data;
    EXPECT_FALSE(Application::Exists());
    EXPECT_THROW(Application::Get(), AssertionError);

    auto clock = std::make_shared<ManualClock>(1'700'000'000.0, 3600);
    Application::Settings settings{.data_folder = data.GetPath(), .debug = true, .seed = 42, .clock = clock};
    std::vector<std::int64_t> first;
    {
        // Lives in a block of its own, so that it is gone before the second application is made
        // from the same settings.
        Application app(settings);
        EXPECT_EQ(&Application::Get(), &app);
        EXPECT_TRUE(app.IsInDebugMode());
        clock->Advance(5);
        EXPECT_DOUBLE_EQ(app.GetClock().UnixTime(), 1'700'000'005.0);
        EXPECT_EQ(app.GetClock().StandardZoneOffset(), 3600);
        for (int i = 0; i < 5; ++i) first.push_back(app.GetRandom().Int(0, 1000));
        EXPECT_EQ(&app.GetGame(), &app.GetScene().GetRoot());
        // A missing picture library is answered with null, a missing sound manager with an
        // assertion.
        EXPECT_EQ(app.FindSprites(), nullptr);
        EXPECT_THROW(app.GetSoundManager(), AssertionError);
    }
    EXPECT_FALSE(Application::Exists());

    // IsDebugMode takes no application, so the check below shows the mode following the new
    // settings instead of staying on from the first.
    settings.debug = false;
    Application again(settings);
    EXPECT_FALSE(IsDebugMode());
    std::vector<std::int64_t> second;
    for (int i = 0; i < 5; ++i) second.push_back(again.GetRandom().Int(0, 1000));
    EXPECT_EQ(first, second);  // the same seed gives the same game
}

}  // namespace
}  // namespace zun
