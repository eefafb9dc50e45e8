// Every sound that the screens and their openers play by name is baked under that name: a sound that is missing
// plays nothing and says nothing, so only this list catches a recipe named otherwise than its callers ask.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "zun/Fixture.h"

namespace game {
namespace {

TEST(ScreenSoundsTest, EverySoundTheScreensPlayIsBaked) {
    const std::filesystem::path assets = zun::testing::ShippedContentSettings(3).assets_folder;
    for (const char* path :
         {"Sounds/button_click.ogg", "Sounds/zoom_in.ogg", "Sounds/zoom_out.ogg", "Sounds/construction_started.ogg",
          "Sounds/resource_placed.ogg", "Sounds/roll_island.ogg", "Sounds/island_attach.ogg", "Sounds/enemy_found.ogg",
          "Sounds/battle_win.ogg", "Sounds/battle_loose_or_retreat.ogg", "Sounds/lootbox_open.ogg",
          "Sounds/card_out_of_lootbox.ogg", "Sounds/daily_reward_window.ogg"}) {
        EXPECT_TRUE(std::filesystem::exists(assets / path)) << path;
    }
}

}  // namespace
}  // namespace game
