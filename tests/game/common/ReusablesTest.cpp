/*
 * Checks the object pools: the plain last-in first-out stock, the older pools kept by model path,
 * and the game's named pools. Most tests follow an object round one loop: Get takes it, the test
 * changes it, Reuse gives it back, and the next Get must return that same object in a fresh state.
 * Preparation belongs to the take, so state is checked after the second Get. Models must be
 * written before the pools that load them are created, and the pools are released before the
 * engine is torn down.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "game/common/ReusablesMap.h"
#include "game/common/ReusablesPool.h"
#include "zun/Fixture.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/animation/FrameAnimation.h"
#include "zun/core/Debug.h"

namespace game {
namespace {

class ReusablesTest : public zun::testing::EngineTest {
protected:
    void TearDown() override {
        ReleaseReusablePools();  // the pools hold objects: they go before the engine
        EngineTest::TearDown();
    }
    // A pool over made-by-code objects, counting what it makes and prepares.
    BasicReusablesPool<zun::Object, int> CountingPool() {
        // The first function makes an object when the stock is empty, the second prepares it at
        // each take. Both capture the fixture, so the pool must not outlive the test.
        return {[this] {
                    ++created;
                    return zun::Object::Create("Made" + std::to_string(created));
                },
                [this](zun::Object& object, int argument) {
                    inits.push_back(object.GetName() + ":" + std::to_string(argument));
                }};
    }

    int created = 0;
    std::vector<std::string> inits;
};

TEST_F(ReusablesTest, APoolIsALastInFirstOutStockThatPreparesEveryTake) {
    App();
    auto pool = CountingPool();
    zun::ObjectPtr first = pool.Get(7);  // empty: made and still prepared, with the take's argument
    EXPECT_EQ(created, 1);
    EXPECT_EQ(inits, (std::vector<std::string>{"Made1:7"}));
    zun::ObjectPtr second = pool.Get(0);
    pool.Reuse(first);
    pool.Reuse(second);
    // The object given back last comes out first. Both are taken from stock, so the count of made
    // objects stays at 2.
    EXPECT_EQ(pool.Get(1), second);
    EXPECT_EQ(pool.Get(2), first);
    EXPECT_EQ(created, 2);

    pool.SetCount(5);  // both are taken: five new ones
    // SetCount counts the stock alone, not the objects that are out: 2 made before and 5 now give
    // 7, and the new ones are Made3 to Made7.
    EXPECT_EQ(created, 7);
    for (const zun::ObjectPtr& object : {first, second}) pool.Reuse(object);
    // The stock is Made3 to Made7, Made1, Made2: shrinking to two keeps the first two given back.
    pool.SetCount(2);
    // Shrinking drops objects from the end where they are given back, so Made3 and Made4 remain,
    // and the later of them comes out first.
    EXPECT_EQ(pool.Get(0)->GetName(), "Made4");
    EXPECT_EQ(pool.Get(0)->GetName(), "Made3");
    EXPECT_EQ(pool.GetCount(), 0u);
}

TEST_F(ReusablesTest, TheOlderModelPoolNeverShrinksAndChecksTheModel) {
    WriteModel("Shots/Spark", "<Object/>");
    WriteModel("Shots/Smoke", "<Object/>");
    App();
    ReusableObjectsPoolManager manager;
    ReusableObjectsPool& sparks = manager.GetPool("Shots/Spark");
    // Addresses are compared because asking twice for one model must give the same pool, not an
    // equal one.
    EXPECT_EQ(&manager.GetPool("Shots/Spark"), &sparks);
    sparks.SetSize(5);
    // A smaller size is ignored, so the stock stays at 5.
    sparks.SetSize(2);
    EXPECT_EQ(sparks.GetSize(), 5u);
    zun::ObjectPtr spark = sparks.GetObject();
    EXPECT_EQ(spark->GetModelPath(), "Shots/Spark");
    // The model check is an assertion that the test needs debug mode to see. The mode is global,
    // so it is switched off again straight after.
    zun::SetDebugMode(true);
    EXPECT_THROW(sparks.ReuseObject(zun::CreateObject("Shots/Smoke")), zun::AssertionError);
    zun::SetDebugMode(false);
    sparks.ReuseObject(spark);
    // Taking the spark left 4 and giving it back makes 5, so the refused smoke object was not
    // stored.
    EXPECT_EQ(sparks.GetSize(), 5u);
}

// The named pools over small stand-in models written for the test.
class NamedPoolsTest : public ReusablesTest {
protected:
    NamedPoolsTest() {
        WriteModel("Units/_Components/Platforms/Common/Tile", "<Object Input=\"false\"/>");
        WriteModel("Common/ProgressBar", "<Object/>");
        WriteModel("Common/Empty/ObjectWithSprite",
                   R"(<Object Anchor="0 0" Alpha="1"><Sprite Path="Common/White" Color="0xFFFFFFFF"/></Object>)");
        // The outer animation has four frames at 10 a second and the fire has two at 20, so the
        // fire ends first. Resetting the outer one alone would leave the fire at its end.
        WriteModel("Common/Animations/BigExplosion", R"(<Object><Sprite/>
            <SpriteAnimation FPS="10"><Frames><Item>a</Item><Item>b</Item><Item>c</Item><Item>d</Item></Frames>
            </SpriteAnimation>
            <Object Name="Fire"><Sprite/>
              <SpriteAnimation FPS="20" BlankAtEnd="true"><Frames><Item>e</Item><Item>f</Item></Frames>
              </SpriteAnimation></Object></Object>)");
        const std::string modules = "Units/_Components/Modules/";
        WriteModel(modules + "AimedMissileLauncher/Missile", R"(<Object><Object Name="Fuel"/></Object>)");
        for (std::string gun : {"MiniGun", "PurpleGun"}) WriteModel(modules + gun + "/Bullet", "<Object/>");
        App();
        // Only the filling of the pools is timed, so the clock starts after the engine is up.
        const auto began = std::chrono::steady_clock::now();
        CreateReusablePools();
        fill_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }
    ReusablesPool& Pool(std::string_view name) {
        // An unknown name gives null, which is turned into an exception here so that the test
        // fails with the name of the pool.
        ReusablesPool* pool = FindReusablesPool(name);
        if (!pool) throw std::runtime_error("no pool " + std::string(name));
        return *pool;
    }

    double fill_seconds = 0;
};

TEST_F(NamedPoolsTest, ThirtyPoolsAndThreeThousandTilesReadyAtStart) {
    EXPECT_EQ(GetReusablesMap().GetCount(), 30u);
    ReusablesPool& tiles = Pool(pools::kSpecialAreaTiles);
    EXPECT_EQ(tiles.GetCount(), pools::kSpecialAreaTileCount);
    std::vector<zun::ObjectPtr> taken;
    // The list keeps the tiles out of the pool and alive, so the stock is empty when the live
    // objects are counted.
    for (std::size_t i = 0; i < pools::kSpecialAreaTileCount; ++i) taken.push_back(tiles.Get());
    const std::size_t live = zun::Scene::CountLiveObjects();
    taken.push_back(tiles.Get());  // the one past the stock is made
    EXPECT_EQ(zun::Scene::CountLiveObjects(), live + 1);
    // The time is recorded and not checked, as it depends on the machine.
    RecordProperty("fill_milliseconds", std::to_string(fill_seconds * 1000));
    EXPECT_EQ(FindReusablesPool("NoSuchPool"), nullptr);

    ReusablesPool& bars = Pool(pools::kProgressBar);
    zun::ObjectPtr bar = bars.Get();
    bars.Reuse(bar);
    EXPECT_EQ(bars.Get(), bar);
    // The first bar is still out, so a second take must give another one.
    EXPECT_NE(bars.Get(), bar);
}

TEST_F(NamedPoolsTest, AnExplosionGivenBackMidwayStartsAgainAtItsFirstFrame) {
    ReusablesPool& explosions = Pool(pools::kBigExplosion);
    zun::ObjectPtr explosion = explosions.Get();
    explosion->AttachTo(Root());
    auto* animation = explosion->GetComponent<zun::FrameAnimation>();
    ASSERT_NE(animation, nullptr);
    auto* fire = explosion->GetChild("Fire")->GetComponent<zun::FrameAnimation>();
    ASSERT_NE(fire, nullptr);
    // 15 steps of 0.02 s make 0.3 s, which is frame 3, the last of the four. The fire needs only 2
    // / 20 = 0.1 s.
    Frames(15, 0.02);  // 0.3 s at 10 frames a second; the fire has played out
    EXPECT_EQ(animation->GetFrame(), 3);
    EXPECT_NE(fire->GetFrame(), 0);
    // Switched off on purpose, so that the checks below show that preparation enables the
    // animation as well as rewinding it.
    animation->SetEnabled(false);
    explosions.Reuse(explosion);
    EXPECT_EQ(explosions.Get(), explosion);
    EXPECT_EQ(animation->GetFrame(), 0);
    EXPECT_TRUE(animation->IsEnabled());
    EXPECT_EQ(fire->GetFrame(), 0);
    EXPECT_TRUE(fire->IsEnabled());
}

TEST_F(NamedPoolsTest, BulletsComeBackWithoutTheirEnlargementAndOnlyTheMiniGunsAtScaleOne) {
    // The number is the scale expected after the second take: the mini gun's bullet goes back to
    // 1, while the purple gun's keeps the 2 set below.
    for (auto [name, scale] : {std::pair{pools::kMiniGunBullet, 1.0}, std::pair{pools::kPurpleGunBullet, 2.0}}) {
        ReusablesPool& pool = Pool(name);
        zun::ObjectPtr bullet = pool.Get();
        bullet->AddComponent<zun::CustomUpdate>("Enlarge");
        bullet->SetScale(2);
        pool.Reuse(bullet);
        // The result can be dropped: the stock is last-in first-out, so the object taken is the
        // one that bullet still points to.
        pool.Get();
        EXPECT_EQ(bullet->GetComponentByName("Enlarge"), nullptr) << name;
        EXPECT_EQ(bullet->GetScale(), zun::Scale(scale, scale)) << name;
    }
}

TEST_F(NamedPoolsTest, AMissileTakenBackInFlightStopsItsPursuitAndFlameOnTheNextFrame) {
    ReusablesPool& missiles = Pool(pools::kAimedMissile);
    zun::ObjectPtr missile = missiles.Get();
    int pursued = 0;
    // The counter shows whether the pursuit still runs: it must rise to 1 in the first frame and
    // stay there after the missile is given back.
    auto pursuit = missile->AddComponent<zun::CustomUpdate>("TargetPursuit", [&](double) { ++pursued; });
    missile->AttachTo(Root());
    Frames(1);
    EXPECT_EQ(pursued, 1);
    missiles.Reuse(missile);
    EXPECT_EQ(missiles.Get(), missile);
    // Right after the take the pursuit is disabled but the flame is still shown. Removing the
    // component and hiding the flame wait for the next frame, so both states are checked.
    EXPECT_FALSE(pursuit->IsEnabled());
    EXPECT_TRUE(missile->GetChild("Fuel")->RenderSwitch().Get());
    Frames(1);
    EXPECT_EQ(pursued, 1);
    EXPECT_EQ(missile->GetComponentByName("TargetPursuit"), nullptr);
    EXPECT_FALSE(missile->GetChild("Fuel")->RenderSwitch().Get());
}

TEST_F(NamedPoolsTest, ASpriteObjectComesBackWithTheModelsAnchorAlphaAndColour) {
    // A laser leaves half its width as anchor and a transparent colour; an outline segment leaves alpha 0.75. The next
    // taker, drawing an outline, must not inherit either.
    ReusablesPool& sprites = Pool(pools::kObjectWithSprite);
    zun::ObjectPtr ray = sprites.Get();
    ray->SetAnchor({50, 0});
    ray->SetColor(zun::Color(0, 1, 0, 0));
    ray->SetAlpha(0.75);
    sprites.Reuse(ray);
    zun::ObjectPtr segment = sprites.Get();
    // Without the same object back, the checks below would pass on a fresh sprite and prove
    // nothing.
    ASSERT_EQ(segment, ray);
    EXPECT_EQ(segment->GetAnchor(), zun::Vector(0, 0));
    EXPECT_EQ(segment->GetColor(), zun::Color::White());
    EXPECT_EQ(segment->GetAlpha(), 1);
    EXPECT_EQ(segment->GetModelPath(), "Common/Empty/ObjectWithSprite");
}

}  // namespace
}  // namespace game
