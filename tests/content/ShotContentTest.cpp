// The shots of the bullet guns, the laser, the chain weapons and the missile launcher as the game makes them: every
// model the weapons take or create makes an object whose pictures are baked, the beams have the sizes their
// stretching assumes, the missile's flame waits for ignition, and every firing and blast sound is baked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "zun/Fixture.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Application.h"
#include "zun/scene/Object.h"
#include "zun/scene/Sprite.h"

namespace game {
namespace {

const std::string kModules = "Units/_Components/Modules/";

class ShotContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<zun::Application>(zun::testing::ShippedContentSettings(3));
        app_->SetSprites(std::make_unique<zun::SpriteLibrary>(zun::testing::ShippedContentSettings(3).assets_folder));
    }
    void TearDown() override {
        app_.reset();
        EXPECT_EQ(log_.TakeErrors(), std::vector<std::string>{});
    }
    // Every sprite of the object's subtree, by path.
    std::vector<std::string> Pictures(const zun::ObjectPtr& object) {
        std::vector<std::string> paths;
        std::vector<zun::ObjectPtr> walk{object};
        while (!walk.empty()) {
            zun::ObjectPtr next = walk.back();
            walk.pop_back();
            if (auto* sprite = next->GetComponent<zun::Sprite>(); sprite && !sprite->GetPath().empty())
                paths.push_back(sprite->GetPath());
            for (const zun::ObjectPtr& child : next->GetChildren()) walk.push_back(child);
        }
        return paths;
    }

    zun::testing::LogCatcher log_;
    std::unique_ptr<zun::Application> app_;
};

TEST_F(ShotContentTest, EveryShotModelMakesAnObjectWithBakedPicturesAndTheBeamsHaveTheirSizes) {
    for (const char* shot :
         {"YellowGun/Bullet", "YellowGun/Explosion", "YellowGun/MuzzleFlash", "MiniGun/Bullet", "MiniGun/Explosion",
          "MiniGun/MuzzleFlash", "PurpleGun/Bullet", "PurpleGun/Explosion", "Laser/Glow", "Laser/Impact",
          "TeslaCannon/Bullet", "TeslaCannon/MuzzleFlash", "MicrowaveEmitter/Bullet", "AimedMissileLauncher/Missile",
          "AimedMissileLauncher/Smoke", "AimedMissileLauncher/Explosion", "AimedMissileLauncher/Explosion_Fire"}) {
        SCOPED_TRACE(shot);
        zun::ObjectPtr object = zun::CreateObject(kModules + shot);
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(object->IsInputEnabled()) << "shots take no input";
        std::vector<std::string> pictures = Pictures(object);
        EXPECT_FALSE(pictures.empty());
        for (const std::string& path : pictures) EXPECT_TRUE(app_->GetSprites().Has(path)) << path;
    }
    // The beams are stretched over these widths, about their centres.
    EXPECT_EQ(zun::CreateObject(kModules + "TeslaCannon/Bullet")->GetSize(), zun::Vector(256, 64));
    EXPECT_EQ(zun::CreateObject(kModules + "MicrowaveEmitter/Bullet")->GetSize(), zun::Vector(128, 128));
    EXPECT_EQ(zun::CreateObject("Common/Empty/ObjectWithSprite")->GetSize(), zun::Vector(1, 1));
    zun::ObjectPtr missile = zun::CreateObject(kModules + "AimedMissileLauncher/Missile");
    ASSERT_TRUE(missile->GetChild("Fuel"));
    EXPECT_FALSE(missile->GetChild("Fuel")->IsRendered()) << "unlit until ignition";
}

TEST_F(ShotContentTest, EveryFiringAndBlastSoundIsBaked) {
    const std::filesystem::path sounds =
        std::filesystem::path(zun::testing::ShippedContentSettings(3).assets_folder) / "Sounds";
    for (const char* name :
         {"MachineGun_01", "MachineGunDrone", "Laser", "TeslaFire", "MicrowaveFire", "RocketShoot", "Explode"}) {
        EXPECT_TRUE(std::filesystem::exists(sounds / (std::string(name) + ".ogg"))) << name;
    }
}

}  // namespace
}  // namespace game
