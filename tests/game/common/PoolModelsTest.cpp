#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/common/ReusablesMap.h"
#include "zun/Fixture.h"
#include "zun/animation/FrameAnimation.h"
#include "zun/scene/Sprite.h"

namespace game {
namespace {

// The shipped pool models of shots, explosions, flames, tiles and mine effects: each makes an object that takes no
// input, whose pictures have sources, and whose animations are of the kind that its pool's preparation resets.
class PoolModelsTest : public ::testing::Test {
protected:
    PoolModelsTest() {
        zun::Application::Settings settings;
        settings.data_folder = "data";
        settings.assets_folder = "build/no-assets";
        settings.audio = false;
        app_ = std::make_unique<zun::Application>(settings);
    }

    // A picture has a source: an SVG of its path, a noise sequence whose frame it is, or a line of a template's
    // variants file in a folder above it (the line's first word is the picture's path below that folder).
    static bool HasSource(const std::string& picture) {
        const std::filesystem::path art = "art/pictures";
        if (std::filesystem::exists(art / (picture + ".svg"))) return true;
        const std::size_t slash = picture.rfind('/');
        if (slash != std::string::npos && std::filesystem::exists(art / (picture.substr(0, slash) + ".noise")))
            return true;
        for (std::size_t cut = picture.rfind('/'); cut != std::string::npos && cut > 0;
             cut = picture.rfind('/', cut - 1)) {
            const std::filesystem::path folder = art / picture.substr(0, cut);
            if (!std::filesystem::is_directory(folder)) continue;
            const std::string below = picture.substr(cut + 1);
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                if (entry.path().extension() != ".variants") continue;
                std::ifstream variants(entry.path());
                std::string word, line;
                while (std::getline(variants, line))
                    if (std::istringstream(line) >> word && word == below) return true;
            }
        }
        return false;
    }

    zun::testing::LogCatcher log_;
    std::unique_ptr<zun::Application> app_;
};

TEST_F(PoolModelsTest, EveryPoolModelMakesAQuietObjectWithRealPictures) {
    const std::string modules = "Units/_Components/Modules/";
    const std::string platforms = "Units/_Components/Platforms/";
    struct Expect {
        std::string path;
        std::string_view animation;  // "" for none
    };
    const std::string_view sprite = zun::FrameAnimation::kSpriteTypeName;
    const std::string_view texture = zun::FrameAnimation::kTextureTypeName;
    const std::vector<Expect> models{
        {platforms + "Common/Tile", ""},
        {"Units/_Animations/Destroy/Explosion", texture},
        {modules + "AimedMissileLauncher/Missile", ""},
        {modules + "AimedMissileLauncher/Smoke", ""},           // the shot swells and thins it
        {modules + "AimedMissileLauncher/Explosion_Fire", ""},  // its flames flicker on their own
        {modules + "AimedMissileLauncher/Explosion", texture},
        {modules + "Mortar/Bullet", ""},
        {modules + "Mortar/Explosion_Fire", ""},  // its flames flicker on their own
        {modules + "Mortar/Explosion", sprite},
        {platforms + "Mine/ExplosionAnimation", sprite},
        {platforms + "Mine/HoleAnimation", sprite},
        {"Common/Animations/BigExplosion", sprite},
        {"Common/Animations/ExtraExplosion", sprite},
        {"Common/Animations/MiddleExplosion", sprite},
        {"Common/Animations/SmallExplosion", sprite},
        {modules + "PurpleGun/Bullet", ""},
        {modules + "PurpleGun/Explosion", texture},
        {modules + "YellowGun/Bullet", ""},
        {modules + "YellowGun/Explosion", ""},
        {modules + "MiniGun/Bullet", ""},
        {modules + "MiniGun/Explosion", ""},
        {modules + "TeslaCannon/Explosion", sprite},
        {modules + "TeslaCannon/Bullet", ""},
        {modules + "TeslaCannon/MuzzleFlash", ""},
        {modules + "Tornado/Missile", ""},
        {modules + "Tornado/Explosion", texture},
        {modules + "Flamethrower/Flame", texture},
    };
    for (const Expect& expect : models) {
        SCOPED_TRACE(expect.path);
        zun::ObjectPtr object = zun::CreateObject(expect.path);
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(object->InputSwitch().Get());
        // The object or each of its children draws (a holder of several pictures may draw none of its own).
        std::vector<zun::ObjectPtr> parts = object->GetChildren();
        if (object->GetComponent<zun::Sprite>() || parts.empty()) parts.insert(parts.begin(), object);
        for (const zun::ObjectPtr& part : parts) {
            auto* picture = part->GetComponent<zun::Sprite>();
            ASSERT_NE(picture, nullptr) << part->GetName();
            EXPECT_TRUE(HasSource(picture->GetPath())) << picture->GetPath();
        }
        if (!expect.animation.empty()) {
            EXPECT_NE(object->GetComponentByType(expect.animation), nullptr);
        }
    }
    for (std::string missile : {"AimedMissileLauncher/Missile", "Tornado/Missile"})
        EXPECT_NE(zun::CreateObject(modules + missile)->GetChild("Fuel"), nullptr) << missile;
    EXPECT_EQ(log_.TakeErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace game
