// Health, smoke, notifications and the blackout over real platforms, and a unit destroyed by its health reaching 0
// with nothing of it left alive a frame later.
#include <gtest/gtest.h>

#include "game/common/ProgressBar.h"
#include "game/world/components/NotificationsContainer.h"
#include "game/world/components/PlatformFixture.h"
#include "game/world/components/PlatformLook.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/CommonServices.h"

namespace game::testing {
namespace {

// Adds nothing to the fixture. The tests change one condition through a service or the platform,
// such as health or the blackout, and then look at what appears or disappears in the platform's
// object tree.
class PlatformConditionTest : public PlatformTest {};

// The steps share one unit and their order matters. Smoke is created on the first drop below half
// and then stays, so the step that expects none has to come first.
TEST_F(PlatformConditionTest, SmokeComesBelowHalfHealthAndThickensBelowAQuarter) {
    UnitObject unit = MakeUnit("Tracked", 1);
    auto platform = PlatformOf(unit);
    auto* hp = platform->GetService<Service_HP>();
    const double max = hp->GetMaxHP();
    zun::ObjectPtr bar = AddHealthBar(*platform->GetObject(), true, max);

    struct Step {
        double fraction;
        std::optional<double> emission;  // absent: no smoke yet
    };
    // Up to a quarter of health the rate is 100 - 200 x fraction: 0.2 gives 60 and 0.25 gives 50.
    // Just above a quarter it drops to a flat 5. At 0.9 the formula has no value, and the smoke
    // keeps the 5 of the step before.
    const Step steps[] = {
        {0.6, std::nullopt}, {0.4, 5}, {0.2, 60}, {0.25, 50}, {0.2501, 5}, {0.9, 5},  // healing keeps the smoke
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.fraction);
        hp->SetHP(max * step.fraction);
        if (!step.emission) {
            EXPECT_FALSE(platform->GetSmoke());
            continue;
        }
        ASSERT_TRUE(platform->GetSmoke());
        EXPECT_NEAR(platform->GetSmoke()->GetSettings().rate, *step.emission, 1e-6);
    }
    EXPECT_EQ(bar->GetParent(), platform->GetObject());

    // The formula alone, at its edges.
    EXPECT_EQ(GetSmokeEmission(50, 100), std::nullopt);
    EXPECT_EQ(GetSmokeEmission(25.01, 100), 5);
    EXPECT_NEAR(*GetSmokeEmission(0, 100), 100, 1e-9);
}

TEST_F(PlatformConditionTest, HealthReachingZeroDestroysTheUnitAndNothingOfItStaysAlive) {
    UnitObject unit = MakeUnit("Tracked", 1, {{1, "YellowGun"}});
    auto platform = PlatformOf(unit);
    auto* hp = platform->GetService<Service_HP>();
    AddHealthBar(*platform->GetObject(), true, hp->GetMaxHP());
    std::vector<std::pair<double, double>> reports;
    // The handler holds a reference to the local list, which is declared in this test and so
    // outlives the health changes made below.
    hp->AddOnHPChangeHandler("Report", [&](double previous, double now) { reports.emplace_back(previous, now); });

    // Leaves 70 percent, above the half where smoke begins, so the next hit takes the unit from
    // smokeless to destroyed in one step.
    hp->SetHPBy(-hp->GetMaxHP() * 0.3);
    EXPECT_FALSE(platform->GetSmoke());
    hp->SetHPBy(-10'000);  // not below 0
    EXPECT_EQ(hp->GetHP(), 0);
    EXPECT_EQ(owner.destroyed, 1);
    EXPECT_FALSE(platform->GetObject()->GetChild("ProgressBar"));
    // One report for each of the two changes. The clamped hit is reported once, however far it
    // overshoots 0.
    EXPECT_EQ(reports.size(), 2u);
    hp->SetHP(0);  // no change, no second destruction
    EXPECT_EQ(owner.destroyed, 1);

    // Weak pointers, so that watching the parts does not keep them alive. The test's own platform
    // and unit pointers must also be dropped before the frame runs, or they would hold the
    // objects. After that hp points to nothing usable.
    std::weak_ptr<ObjectPlatform> weak_platform = platform;
    std::weak_ptr<ObjectModule> weak_module = ModuleOf(unit, 1);
    zun::WeakObject weak_unit = unit;
    platform.reset();
    unit.reset();
    Frames(1);
    EXPECT_TRUE(weak_unit.expired());
    EXPECT_TRUE(weak_platform.expired());
    EXPECT_TRUE(weak_module.expired());
}

TEST_F(PlatformConditionTest, NotificationsAreKeptByIdInOneContainer) {
    UnitObject unit = MakeUnit("Tower", 1);
    auto platform = PlatformOf(unit);
    zun::ObjectPtr states = platform->GetObject()->GetChild("Visual->States");
    platform->RemoveUpgradeAvailableNotification();  // before any: no container is made
    EXPECT_FALSE(states->GetChild("NotificationsContainer"));

    platform->AddUpgradeAvailableNotification();
    // Repeated on purpose: the id is already present, so the second call must leave one icon, both
    // in the script's count and among the container's children.
    platform->AddUpgradeAvailableNotification();
    zun::ObjectPtr container = states->GetChild("NotificationsContainer");
    ASSERT_TRUE(container);
    auto* script = container->GetScript<NotificationsContainer>();
    ASSERT_TRUE(script);
    EXPECT_EQ(script->GetCount(), 1u);
    EXPECT_EQ(container->GetChildCount(), 1u);
    EXPECT_DOUBLE_EQ(container->GetChildren()[0]->GetScale().x, 0.6);

    platform->ShowBlackoutEffect(true);
    EXPECT_EQ(script->GetCount(), 2u);
    platform->RemoveUpgradeAvailableNotification();
    // Removing an absent id changes nothing, and the blackout's entry, kept under its own id,
    // survives both calls.
    platform->RemoveUpgradeAvailableNotification();
    EXPECT_EQ(script->GetCount(), 1u);
    EXPECT_TRUE(script->Has("Blackout"));
}

TEST_F(PlatformConditionTest, NotificationsFillTheirGridRowByRowUpToTheirMostIcons) {
    zun::ObjectPtr container = zun::CreateObject(kNotificationsContainerModel);
    ASSERT_TRUE(container);
    auto* script = container->GetScript<NotificationsContainer>();
    script->SetLayout(
        {.max_count = 4, .child_size_x = 40, .child_size_y = 40, .child_spacing = 10, .columns = 3, .rows = 2});
    // Neighbours stand 50 apart, the icon size of 40 plus the spacing of 10. Each further column
    // moves the first icon 30 to the left, so two icons stand at -30 and 20. The fourth icon does
    // not fit in three columns: it opens a second row at y 30 and lifts the first row to -20.
    const std::vector<std::vector<zun::Vector>> expected = {
        {{0, 0}},
        {{-30, 0}, {20, 0}},
        {{-60, 0}, {-10, 0}, {40, 0}},
        {{-60, -20}, {-10, -20}, {40, -20}, {-60, 30}},
    };
    std::vector<zun::ObjectPtr> icons;
    for (const std::vector<zun::Vector>& positions : expected) {
        icons.push_back(zun::Object::Create());
        ASSERT_TRUE(script->TryAdd("Notice" + std::to_string(icons.size()), icons.back()));
        // Checks the earlier icons again as well as the new one, because adding an icon shifts
        // those already placed.
        for (std::size_t k = 0; k < positions.size(); ++k) EXPECT_EQ(icons[k]->GetPosition(), positions[k]) << k;
    }
    // Full: a fifth id is refused and left unattached, and taken once a place is free; the rest close up.
    zun::ObjectPtr fifth = zun::Object::Create();
    EXPECT_FALSE(script->TryAdd("Notice5", fifth));
    EXPECT_EQ(fifth->GetParent(), nullptr);
    EXPECT_TRUE(script->TryRemove("Notice1"));
    EXPECT_TRUE(script->TryAdd("Notice5", fifth));
    // Places follow the order of adding, not the id. With the first icon gone the second moves
    // into the first place, and the late one takes the fourth.
    EXPECT_EQ(icons[1]->GetPosition(), zun::Vector(-60, -20));
    EXPECT_EQ(fifth->GetPosition(), zun::Vector(-60, 30));
}

TEST_F(PlatformConditionTest, ABlackoutDarkensTheStatesAndSwitchesTheWorkingServices) {
    UnitObject unit = MakeUnit("Tracked", 1);
    auto platform = PlatformOf(unit);
    auto* moving = platform->GetService<Service_PathMoving>();
    zun::ObjectPtr states = platform->GetObject()->GetChild("Visual->States");

    platform->ShowBlackoutEffect(true);
    EXPECT_FALSE(moving->IsEnabled());
    for (const zun::ObjectPtr& state : states->GetChildren()) {
        // Children without bounds of their own are skipped, so the tint is required just of those
        // that have something to draw. The notifications container hangs among these children too.
        if (state->GetLocalBounds()) {
            EXPECT_EQ(state->GetColor(), kBlackoutTint);
        }
    }
    zun::ObjectPtr container = states->GetChild("NotificationsContainer");
    ASSERT_TRUE(container);
    zun::ObjectPtr icon = container->GetChild("Blackout->BlackoutIcon");
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->GetComponentByName("FadeInOut"));
    // After 60 frames of fading the icon must still be visible, with an alpha above 50 of 255, or
    // about 0.2.
    Frames(60);  // the icon pulses
    EXPECT_GT(icon->GetAlpha(), 50 / 255.0);

    platform->ShowBlackoutEffect(false);
    EXPECT_TRUE(moving->IsEnabled());
    for (const zun::ObjectPtr& state : states->GetChildren()) {
        if (state->GetLocalBounds()) {
            // White is the neutral tint, so the pictures return to their own colours with no trace
            // of the blackout.
            EXPECT_EQ(state->GetColor(), zun::Color::White());
        }
    }
    // The container pointer was taken while the blackout was on, and it must now be empty:
    // switching off removes the icon as well as the tint.
    EXPECT_EQ(container->GetScript<NotificationsContainer>()->GetCount(), 0u);
}

}  // namespace
}  // namespace game::testing
