// The power shield module: 0.1 s after mounting, the shield, its bar and a dome fitted to the platform's picture; hits
// flash the dome and fill in the bar; an emptied shield breaks down for good; a module taken off in those 0.1 s gets
// no dome; and each direction's fit is worked out once.
#include <gtest/gtest.h>

#include "game/common/ProgressBar.h"
#include "game/units/modules/Component_PowerShield.h"
#include "game/units/services/combat/StatusServices.h"
#include "game/world/components/PlatformFixture.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/Rotation.h"
#include "zun/scene/Sprite.h"

namespace game::testing {
namespace {

class PowerShieldTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        unit = MakeUnit("Tracked", 1, {{1, "PowerShield"}});
        module = std::dynamic_pointer_cast<Component_PowerShield>(ModuleOf(unit, 1));
        ASSERT_TRUE(module);
    }
    Service_PowerShield* Shield() const { return module->GetService<Service_PowerShield>(); }
    double HullHP() const { return GetUnit(unit)->GetService<Service_HP>()->GetHP(); }
    zun::ObjectPtr TopChild(std::string_view name) const { return GetUnit(unit)->GetTopLayer()->GetChild(name); }
    std::string StatePicture() const {
        zun::ObjectPtr states = module->GetObject()->GetChild("States");
        return states->GetChildren().front()->GetComponent<zun::Sprite>()->GetPath();
    }

    UnitObject unit;
    std::shared_ptr<Component_PowerShield> module;
};

TEST_F(PowerShieldTest, TheShieldComesAFifthOfATenthLaterAndTakesWholeHits) {
    EXPECT_FALSE(Shield());
    Frames(7);
    ASSERT_TRUE(Shield());
    EXPECT_EQ(Shield()->GetHP(), 150);
    ASSERT_TRUE(module->GetDome());
    EXPECT_EQ(TopChild("PowerShield").get(), module->GetDome());
    ASSERT_TRUE(module->GetShieldBar());
    EXPECT_FALSE(module->GetShieldBar()->IsRendered()) << "hidden until the first hit";

    // A hit flashes the dome and shows the bar; the hull is untouched.
    DealDamage(unit, -50);
    EXPECT_EQ(Shield()->GetHP(), 100);
    EXPECT_EQ(HullHP(), 520);
    EXPECT_TRUE(module->GetDome()->HasComponent<zun::Component>(Component_PowerShield::kDamageBlinking));
    EXPECT_TRUE(module->GetShieldBar()->IsRendered());
    // It regenerates 5 a second, without a flash; the bar follows.
    const double shown = module->GetShieldBar()->GetScript<ProgressBar>()->GetLine()->GetSize().x;
    PassSeconds(1.05);
    EXPECT_EQ(Shield()->GetHP(), 105);
    EXPECT_GT(module->GetShieldBar()->GetScript<ProgressBar>()->GetLine()->GetSize().x, shown);
    EXPECT_FALSE(module->GetDome()->HasComponent<zun::Component>(Component_PowerShield::kDamageBlinking));
    EXPECT_TRUE(module->GetDome()->HasComponent<zun::Component>(Component_PowerShield::kBlinking));

    // A hit larger than the shield empties it; the rest is lost.
    DealDamage(unit, -500);
    EXPECT_EQ(Shield()->GetHP(), 0);
    EXPECT_EQ(HullHP(), 520);
    EXPECT_FALSE(module->GetDome());
    EXPECT_FALSE(TopChild("PowerShield"));
    EXPECT_FALSE(module->GetShieldBar());
    EXPECT_TRUE(TopChild("EffectDisable"));
    Frames(121);
    EXPECT_FALSE(TopChild("EffectDisable"));
    EXPECT_EQ(StatePicture(), "Units/_Components/Modules/PowerShield/States/Inactive");
    // Empty for good: the hull takes the next hit.
    PassSeconds(3);
    DealDamage(unit, -20);
    EXPECT_EQ(Shield()->GetHP(), 0);
    EXPECT_EQ(HullHP(), 500);
}

TEST_F(PowerShieldTest, AModuleSwitchedOffWithinAFifthOfATenthGetsItsShieldButNoDome) {
    // As the design screens do: the module stays in place, switched off.
    Frames(2);
    module->SetEnabled(false);
    Frames(7);
    EXPECT_TRUE(Shield());
    EXPECT_TRUE(module->GetShieldBar());
    EXPECT_FALSE(module->GetDome());
    EXPECT_FALSE(TopChild("PowerShield"));
    // A hit empties the shield without a dome to break.
    DealDamage(unit, -500);
    EXPECT_FALSE(module->GetShieldBar());
    EXPECT_EQ(HullHP(), 520);
}

TEST_F(PowerShieldTest, EachDirectionIsFittedOnce) {
    Frames(7);
    ASSERT_TRUE(module->GetDome());
    EXPECT_EQ(module->GetFitComputations(), 1);
    const double first_scale = module->GetDome()->GetScale().x;
    EXPECT_GT(first_scale, 0);
    auto* rotation = PlatformOf(unit)->GetService<Service_Rotation>();
    auto* turret = module->GetService<Service_Rotation>();
    for (double angle : {1.6, 3.2, 1.6, 3.2}) {
        rotation->SetAngle(angle);
        turret->SetAngle(angle);
    }
    EXPECT_EQ(module->GetFitComputations(), 3);
    // The dome sits over the middle of the shown picture.
    zun::ObjectPtr state = rotation->GetState();
    const zun::Vector middle = state->GetSize() * 0.5 - state->GetAnchor();
    EXPECT_EQ(module->GetDome()->GetPosition(), middle);
}

}  // namespace
}  // namespace game::testing
