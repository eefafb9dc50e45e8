/*
 * Checks that flags are counted by name and that the counts decide what a target acquirer can see.
 * Acquirers and targets each wrap their own Flagger, and Equals asks whether the acquirer holds
 * every flag the target carries.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/world/entity/Flagger.h"

namespace game {
namespace {

TEST(FlaggerTest, FlagsAreCountedAndAnAcquirerSeesATargetWhoseFlagsItAllHolds) {
    Flagger flagger;
    const Flagger::Flags& live = flagger.GetFlags();
    flagger.IncreaseFlagCounter("stealth");
    flagger.IncreaseFlagCounter("stealth");
    EXPECT_EQ(live.at("stealth"), 2) << "the map is live";
    flagger.DecreaseFlagCounter("stealth");
    EXPECT_TRUE(flagger.HasFlag("stealth"));
    flagger.DecreaseFlagCounter("stealth");
    EXPECT_FALSE(flagger.HasFlag("stealth"));
    // Lowering a flag that was not raised leaves no entry, so the map holds no zero or negative
    // counts.
    flagger.DecreaseFlagCounter("mine");
    EXPECT_TRUE(live.empty());

    Service_TargetAcquirer plain(std::make_shared<Flagger>());
    Service_TargetAcquirer radar(std::make_shared<Flagger>());
    radar.IncreaseFlagCounter("stealth");
    Service_Targetable bare(std::make_shared<Flagger>());
    Service_Targetable hidden(std::make_shared<Flagger>());
    hidden.IncreaseFlagCounter("stealth");
    Service_Targetable mine(std::make_shared<Flagger>());
    mine.IncreaseFlagCounter("stealth");
    mine.IncreaseFlagCounter("mine");

    struct Case {
        const IFlagable& acquirer;
        const IFlagable& target;
        bool sees;
    };
    // A target without flags is seen by both acquirers. The radar holds "stealth" but not "mine",
    // so one missing flag is enough to hide the last target.
    for (const Case& each : {Case{plain, bare, true}, Case{plain, hidden, false}, Case{radar, bare, true},
                             Case{radar, hidden, true}, Case{radar, mine, false}})
        EXPECT_EQ(each.acquirer.Equals(each.target), each.sees);
    EXPECT_FALSE(hidden.Equals(radar) && !radar.Equals(hidden)) << "a subset test, one way";
    EXPECT_TRUE(radar.IsEnabled());
}

}  // namespace
}  // namespace game
