// The blackout: shutdown hits fill a unit's meter and stun it when full, the stun wears off 5 s after the last full
// hit, the power system's toggle holds a unit dark apart from its meter, and while either holds the unit's shooting,
// production and movement are off, its pictures dark and its icon shown. Hits and wear-off count only in battle.
#include <gtest/gtest.h>

#include "game/systems/System_Shutdown.h"
#include "game/systems/UtilityFixture.h"
#include "game/world/components/NotificationsContainer.h"
#include "game/world/components/PlatformLook.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/BattleEvents.h"
#include "game/world/entity/FrameEvents.h"
#include "game/world/entity/ShutdownEvents.h"

namespace game::testing {
namespace {

class ShutdownTest : public UtilityTest {
protected:
    void SetUp() override {
        UtilityTest::SetUp();
        systems.Add(std::make_shared<System_Shutdown>(System_Shutdown::Callbacks{
            .GetUnitsByService = [this](std::string_view service) { return UnitsByService(service); },
            .StopUnitMovement = [this](const UnitObject& unit) { stopped.push_back(unit); },
            .PlaySound = [this](const std::string& path) { sounds.push_back(path); },
        }));
        unit = PlaceUnit("Tracked", {}, {20, 20}, "Enemy");
        // Stand-ins for the module's gun and a factory's production.
        auto extra = std::make_shared<ServicesComponent>("Gun");
        extra->AddService(std::make_shared<IService>("Shooting"));
        extra->AddService(std::make_shared<IService>("DefensiveUnitProduction"));
        GetUnit(unit)->GetComponents().Add(extra);
    }
    System_Shutdown& Shutdown() { return *dynamic_cast<System_Shutdown*>(systems.Get(System_Shutdown::kName)); }
    Service_Shutdown& Meter() { return *GetUnit(unit)->GetService<Service_Shutdown>(); }
    void Hit(double strength = 40) { Send(ApplyShutdownEffect{.target = unit, .strength = strength}); }
    bool IsDark() {
        for (std::string_view name : {"Shooting", "DefensiveUnitProduction", "PathMoving"})
            if (GetUnit(unit)->GetService(name)->IsEnabled()) return false;
        return true;
    }
    bool IsLit() {
        for (std::string_view name : {"Shooting", "DefensiveUnitProduction", "PathMoving"})
            if (!GetUnit(unit)->GetService(name)->IsEnabled()) return false;
        return true;
    }
    bool ShowsIcon() {
        zun::ObjectPtr states = PlatformOf(unit)->GetObject()->GetChild("Visual->States");
        zun::ObjectPtr container = states->GetChild("NotificationsContainer");
        auto* script = container ? container->GetScript<NotificationsContainer>() : nullptr;
        return script && script->Has("Blackout") && script->GetCount() == 1;
    }
    zun::Color StateColor() {
        zun::ObjectPtr states = PlatformOf(unit)->GetObject()->GetChild("Visual->States");
        for (const zun::ObjectPtr& state : states->GetChildren())
            if (state->GetLocalBounds()) return state->GetColor();
        return {};
    }

    UnitObject unit;
    std::vector<UnitObject> stopped;
    std::vector<std::string> sounds;
};

TEST_F(ShutdownTest, ThreeHitsInOneFrameStunAndTheStunWearsOffFiveSecondsLater) {
    Send(BattleStart{});
    Hit();
    Hit();
    EXPECT_TRUE(IsLit());
    Hit();
    EXPECT_EQ(Meter().GetCurrent(), 100);
    EXPECT_TRUE(Meter().IsShutdownActive());
    EXPECT_TRUE(IsDark());
    EXPECT_TRUE(ShowsIcon());
    EXPECT_EQ(StateColor(), kBlackoutTint);
    EXPECT_EQ(stopped.size(), 1u);
    EXPECT_EQ(sounds, std::vector<std::string>{System_Shutdown::kEnableSound});

    UpdateFrames(19, 0.25);
    EXPECT_TRUE(IsDark()) << "0.25 s of meter is left";
    UpdateFrames(1, 0.25);
    EXPECT_FALSE(Meter().IsShutdownActive());
    EXPECT_TRUE(IsLit());
    EXPECT_FALSE(ShowsIcon());
    EXPECT_EQ(StateColor(), zun::Color::White());
    EXPECT_EQ(sounds.back(), System_Shutdown::kDisableSound);
    // It does not move again by itself: the movement was stopped on both switches and nothing restarts it.
    EXPECT_EQ(stopped.size(), 2u);
}

TEST_F(ShutdownTest, HitsOncePerSecondStunAtTheFourthAndNothingCountsOutsideBattle) {
    Hit(100);
    EXPECT_EQ(Meter().GetCurrent(), 0) << "no battle yet";
    Send(BattleStart{});
    std::vector<double> meters;
    for (int hit = 0; hit < 4; ++hit) {
        if (hit > 0) UpdateFrames(4, 0.25);
        meters.push_back(Meter().GetCurrent());
        Hit();
        meters.push_back(Meter().GetCurrent());
    }
    EXPECT_EQ(meters, (std::vector<double>{0, 40, 20, 60, 40, 80, 60, 100}));
    EXPECT_TRUE(IsDark());

    Send(BattleEnd{});
    UpdateFrames(40, 0.25);
    EXPECT_EQ(Meter().GetCurrent(), 100) << "no wear-off after the battle";
    EXPECT_TRUE(IsDark());
}

TEST_F(ShutdownTest, APowerToggleHoldsTheUnitApartFromItsMeter) {
    Send(BattleStart{});
    // Toggled: hits are ignored, and the toggle's end lifts the effect at once.
    Shutdown().ToggleShutdownEffect(unit, true);
    EXPECT_TRUE(IsDark());
    Hit(100);
    EXPECT_EQ(Meter().GetCurrent(), 0);
    Send(ToggleShutdownEffect{.target = unit, .active = false});
    EXPECT_TRUE(IsLit());

    // Stunned, then toggled: the meter stands still while toggled, and the stun still has to wear off after.
    Hit(100);
    Shutdown().ToggleShutdownEffect(unit, true);
    EXPECT_TRUE(ShowsIcon()) << "a second switch keeps one icon";
    UpdateFrames(40, 0.25);
    EXPECT_EQ(Meter().GetCurrent(), 100);
    Shutdown().ToggleShutdownEffect(unit, false);
    EXPECT_TRUE(IsDark());
    UpdateFrames(20, 0.25);
    EXPECT_TRUE(IsLit());

    // Units without the service are ignored.
    UnitObject bare = MakeWithServices("Bare", {});
    Shutdown().ToggleShutdownEffect(bare, true);
    Send(ApplyShutdownEffect{.target = bare, .strength = 100});
}

// A system that ends the battle from inside "Update", as the battle system does, before the shutdown system hears it.
class BattleEnder : public ISystem {
public:
    explicit BattleEnder(HardnamedMap<ISystem>& systems) : ISystem("Battle") {
        On<Update>([&systems](const Update&) { Broadcast(systems, BattleEnd{}); });
    }
};

// Frames with nothing to wear off skip the pass; a meter or stun set afterwards, by a hit or straight on the service,
// wears off all the same.
TEST_F(ShutdownTest, AQuietBattleStillWearsOffWhatIsSetLater) {
    Send(BattleStart{});
    UpdateFrames(8, 0.25);
    Meter().ChangeShutdownMeterBy(30);
    UpdateFrames(1, 0.5);
    EXPECT_EQ(Meter().GetCurrent(), 20);
    UpdateFrames(8, 0.25);
    EXPECT_EQ(Meter().GetCurrent(), 0);

    Hit(100);
    EXPECT_TRUE(IsDark());
    UpdateFrames(20, 0.25);
    EXPECT_TRUE(IsLit());
    UpdateFrames(8, 0.25);
    Meter().SetShutdownActive(true);
    UpdateFrames(1, 0.25);
    EXPECT_FALSE(Meter().IsShutdownActive());
}

TEST_F(ShutdownTest, ABattleThatEndsDuringAnUpdateStopsTheWearOff) {
    Send(BattleStart{});
    Hit(100);
    systems.Add(std::make_shared<BattleEnder>(systems));
    Send(Update{.dt = 1});
    EXPECT_EQ(Meter().GetCurrent(), 100);
    EXPECT_FALSE(Shutdown().Answers<Update>());
}

}  // namespace
}  // namespace game::testing
