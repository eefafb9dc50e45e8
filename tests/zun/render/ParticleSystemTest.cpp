// Particle systems stepped by hand: emission over big steps, lifetimes, the cap, and the model's keys.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "zun/data/DataStorage.h"
#include "zun/render/ParticleSystem.h"
#include "zun/scene/Rectangle.h"

namespace zun::testing {
namespace {

// The mean tells how far the particles have travelled on average; an empty list gives 0 instead of
// dividing by zero.
double MeanX(const std::vector<Vector>& positions) {
    double sum = 0;
    for (Vector p : positions) sum += p.x;
    return positions.empty() ? 0 : sum / static_cast<double>(positions.size());
}

// With these settings 1000 x 1.5 = 1500 particles are alive once the first ones start to die.
// Their ages spread evenly from 0 to 1.5 seconds, so the mean x is 0.75 x 100 = 75.
ParticleSettings Moving() {
    ParticleSettings settings;
    settings.rate = 1000;
    settings.life = 1.5;
    settings.speed = 100;
    return settings;
}

TEST(ParticleSystemTest, OneBigStepLooksLikeManySmallOnes) {
    ParticleSystem big(Moving()), small(Moving());
    // One step twice as long as a lifetime must still place each birth at its own moment within
    // the step; particles all born at its start or end would miss the mean of 75.
    big.Step(3);
    for (int i = 0; i < 300; ++i) small.Step(0.01);
    EXPECT_NEAR(static_cast<double>(big.GetParticleCount()), 1500, 3);
    EXPECT_NEAR(static_cast<double>(small.GetParticleCount()), 1500, 3);
    EXPECT_NEAR(MeanX(big.GetPositions()), 75, 2);
    EXPECT_NEAR(MeanX(small.GetPositions()), 75, 2);
}

TEST(ParticleSystemTest, DurationLifetimeAndCap) {
    ParticleSettings finite = Moving();
    finite.duration = 0.5;
    ParticleSystem system(finite);
    system.Step(0.25);
    EXPECT_TRUE(system.IsEmitting());
    // This step runs from 0.25 to 0.75 seconds, past the end of emission at 0.5, so only 0.5 x
    // 1000 = 500 particles are made. The oldest is 0.75 seconds old and none has died yet.
    system.Step(0.5);
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_NEAR(static_cast<double>(system.GetParticleCount()), 500, 2);
    // At 2.75 seconds even the last particle, born at 0.5, has outlived its 1.5 seconds. Finished
    // means that emission is over and nothing is left alive.
    system.Step(2);
    EXPECT_TRUE(system.IsFinished());

    ParticleSettings endless = Moving();
    // Without a life particles do not die of age, so only the maximum bounds their number: 100
    // more seconds would owe 100,000, and the count stops at 700.
    endless.life.reset();
    endless.max_particles = 700;
    ParticleSystem capped(endless);
    capped.Step(0.5);
    EXPECT_NEAR(static_cast<double>(capped.GetParticleCount()), 500, 2);
    capped.Step(100);
    EXPECT_EQ(capped.GetParticleCount(), 700u);
}

TEST(ParticleSystemTest, PreWarmingWithBigStepsMakesOnlyTheSurvivors) {
    ParticleSettings burst = Moving();
    burst.rate = 20000;  // above the cap of 10,000 a second
    burst.life = 0.5;
    ParticleSystem system(burst);
    // The rate is limited when the system takes its settings, so the counts below follow from
    // 10,000 a second.
    EXPECT_EQ(system.GetSettings().rate, ParticleSettings::kMaxRate);
    // A step of 2 seconds is four lifetimes long. At its end 10,000 x 0.5 = 5000 particles live,
    // and the emitted count below allows 2 more per step for rounding.
    for (int i = 0; i < 225; ++i) system.Step(2);
    EXPECT_NEAR(static_cast<double>(system.GetParticleCount()), 5000, 3);
    // Of the 20,000 owed in each step only the last half second's are made.
    EXPECT_LE(system.GetEmittedCount(), 225u * 5002u);
    EXPECT_NEAR(MeanX(system.GetPositions()), 25, 1);  // spread evenly over their ages
}

using ParticleEmitters = SceneFixture;

TEST_F(ParticleEmitters, ShapesAndModelKeys) {
    auto data = DataStorage::FromXml(
        R"(<Model Emitter="Line" From="-100 0" To="100 0" Rate="400" Life="5" Direction="90" Spread="0"
                  Speed="10" StartColor="0xFFFF0000" EndColor="0x00FF0000" Blend="Add" Texture="Test/Red"/>)");
    ASSERT_TRUE(data);
    ParticleSettings settings = ParticleSettings::FromData(*data);
    EXPECT_EQ(settings.emitter, ParticleSettings::Emitter::Line);
    EXPECT_TRUE(settings.additive);
    EXPECT_EQ(settings.end_color, Color::FromArgb(0x00FF0000));
    // The sprite library is passed in because the settings name a texture.
    ParticleSystem line(settings, &app_->GetSprites());
    line.Step(1);
    // With no spread the particles move straight down, so x stays within the ends of the line they
    // were born on.
    for (Vector p : line.GetPositions()) {
        EXPECT_LE(std::abs(p.x), 100);
        EXPECT_NEAR(p.y, 5, 5.01);  // moving down (90 degrees) at 10 a second for at most a second
    }

    ParticleSettings mask;
    mask.emitter = ParticleSettings::Emitter::Mask;
    mask.mask = "Test/Half";  // opaque over x in [0, 8), hot spot at the top-left
    mask.rate = 500;
    mask.life = 10;
    ParticleSystem shaped(mask, &app_->GetSprites());
    shaped.Step(1);
    // One second at 500 a second, far below the life of 10 seconds, gives exactly 500: each birth
    // finds an opaque place.
    ASSERT_EQ(shaped.GetParticleCount(), 500u);
    for (Vector p : shaped.GetPositions()) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 8);
        EXPECT_LE(p.y, 16);
    }
}

}  // namespace
}  // namespace zun::testing

namespace zun::testing {
namespace {

TEST(ParticleSystemTest, RelativeSystemsLeaveTheirParticlesWhereTheyWereBorn) {
    // No speed is set, and the exact positions below depend on the particles staying where they
    // were born.
    ParticleSettings still;
    still.rate = 100;
    still.life = 10;
    ParticleSystem system(still);
    system.SetRelative(true);
    system.Step(1);
    system.OnMoveTo({50, 0});  // the carrier moved right by 50: old particles are drawn 50 further left
    for (Vector p : system.GetPositions()) EXPECT_NEAR(p.x, -50, 1e-9);
    // The second step adds about 100 particles at the carrier's new place, while the first 100
    // stay at -50 and are not counted.
    system.Step(1);
    std::size_t here = 0;
    for (Vector p : system.GetPositions()) here += std::abs(p.x) < 1e-9 ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(here), 100, 1);  // new ones come from the carrier's place
}

TEST_F(ParticleEmitters, MadeFromParticleModels) {
    std::filesystem::create_directories(sheet_.GetFolder() + "/Common/ParticleSystem");
    std::ofstream(sheet_.GetFolder() + "/Common/ParticleSystem/Spark.xml")
        << R"(<Model Emitter="Line" Angle="90" Length="200" Rate="50" Life="2"/>)";
    // The object's model only names the particle model by its path, so both ways of making a
    // system, directly and through an object, are tried on the same settings.
    std::ofstream(sheet_.GetFolder() + "/Common/Sparks.xml")
        << R"(<Object><ParticleSystem Path="Common/ParticleSystem/Spark"/></Object>)";
    auto system = CreateParticleSystem("Common/ParticleSystem/Spark");
    ASSERT_TRUE(system);
    EXPECT_EQ(system->GetSettings().emitter, ParticleSettings::Emitter::Line);
    // Angle and length describe a line centred on the origin: half of 200 along 90 degrees ends at
    // (0, 100).
    EXPECT_NEAR(system->GetSettings().line_to.y, 100, 1e-9);
    EXPECT_NEAR(system->GetSettings().line_to.x, 0, 1e-9);

    ObjectPtr sparks = CreateObject("Common/Sparks");
    ASSERT_TRUE(sparks);
    auto* effect = sparks->GetComponent<ParticleEffect>();
    ASSERT_NE(effect, nullptr);
    sparks->AttachTo(Root());
    app_->GetScene().Frame(0.1, nullptr);
    app_->GetScene().Frame(0.1, nullptr);
    EXPECT_GT(effect->GetSystem()->GetParticleCount(), 0u);  // stepped with its object
}

}  // namespace
}  // namespace zun::testing
