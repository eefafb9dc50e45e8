// One-shot sounds on an object: each plays under a name of its own, the path and then the path with the first free
// count, so that many of one sound play at once; a finished or removed one frees its name for the next.
#include <gtest/gtest.h>

#include "game/common/CommonFixture.h"
#include "game/common/Sounds.h"
#include "zun/scene/Audio.h"
#include "zun/scene/Object.h"

namespace game::testing {
namespace {

class SoundsTest : public CommonTest {};

TEST_F(SoundsTest, EachSoundTakesTheFirstFreeNameOfItsPath) {
    zun::ObjectPtr parent = zun::Object::Create("Speaker");
    parent->AttachTo(Root());
    // Names that only begin like the path, or carry a count with a leading zero, take no count.
    parent->AddComponent<zun::Audio>("Shot_01x", "Sounds/Other.ogg", zun::SoundOptions{});
    parent->AddComponent<zun::Audio>("Shot_0101", "Sounds/Other.ogg", zun::SoundOptions{});
    std::vector<std::string> names;
    std::vector<PlayedSound> sounds;
    for (int k = 0; k < 12; ++k) {
        sounds.push_back(PlayAudio("Shot_01", *parent));
        names.push_back(sounds.back().name);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Shot_01", "Shot_011", "Shot_012", "Shot_013", "Shot_014", "Shot_015",
                                        "Shot_016", "Shot_017", "Shot_018", "Shot_019", "Shot_0110", "Shot_0111"}));
    // Freed names are taken again, the lowest first.
    sounds[0].audio->Remove();
    sounds[3].audio->Remove();
    EXPECT_EQ(PlayAudio("Shot_01", *parent).name, "Shot_01");
    EXPECT_EQ(PlayAudio("Shot_01", *parent).name, "Shot_013");
    EXPECT_EQ(PlayAudio("Shot_01", *parent).name, "Shot_0112");
    EXPECT_EQ(PlayAudio("Laser", *parent).name, "Laser");
}

}  // namespace
}  // namespace game::testing
