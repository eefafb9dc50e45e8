// The world map over the shipped bases: the own base first and every opponent by battle score, with its name, score
// and island, and nothing that is no opponent (the benchmark's field, the tutorials' bases, the home base); each
// attack button reports its base, the own base's reports the player's uid, and the home button goes home.
#include <gtest/gtest.h>

#include "game/ui/UiFixture.h"
#include "game/ui/worldmap/WorldMap.h"
#include "zun/scene/Sprite.h"

namespace game::ui::testing {
namespace {

class WorldMapTest : public UiTest {};

TEST_F(WorldMapTest, ListsTheOwnBaseAndTheOpponentsByScoreAndReportsEachChoice) {
    std::vector<std::string> names;
    double previous = -1;
    for (const WorldMapBase& base : WorldMap::ListShippedOpponents()) {
        names.push_back(base.name);
        EXPECT_GE(base.battle_score, previous) << base.name;
        previous = base.battle_score;
        EXPECT_TRUE(base.island_picture.starts_with("Units/TerrainObjects/")) << base.name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Drifter", "Scrapper", "Beacon", "Quarry", "Thicket", "Frostbite",
                                               "Warden", "Overgrowth", "Anvil", "Stormcrest", "Citadel", "Bastion"}));

    zun::ObjectPtr map_object = Make(WorldMap::kModelPath);
    auto* map = map_object->GetScript<WorldMap>();
    ASSERT_TRUE(map);
    std::vector<std::string> attacks;
    int homes = 0;
    map->SetOnEnemyBaseButtonPress([&](std::optional<std::string> uid, std::optional<std::string> name) {
        EXPECT_FALSE(uid);
        attacks.push_back(name.value_or("?"));
    });
    map->SetOnSelfAttackButtonPress([&](std::optional<std::string> uid) { attacks.push_back("self " + *uid); });
    map->SetOnHomeBaseButtonPress([&] { ++homes; });
    map->Setup(std::string("uid-7"));
    Frames(1);
    zun::ObjectPtr entries = map_object->GetChild(WorldMap::kEntriesContainer);
    ASSERT_EQ(entries->GetChildren().size(), 13U);
    EXPECT_EQ(entries->GetChildren().front()->GetName(), WorldMap::kSelfAttackEntry);
    zun::ObjectPtr bastion = entries->GetChild("Bastion");
    ASSERT_TRUE(bastion);
    EXPECT_EQ(bastion->GetChild("Name")->GetComponent<zun::Text>()->GetText(), "Bastion");
    EXPECT_EQ(bastion->GetChild("Score")->GetComponent<zun::Text>()->GetText(), "1000");

    Tap(*entries->GetChild("Anvil->AttackButton"));
    Tap(*entries->GetChild("SelfAttack->AttackButton"));
    Tap(*map_object->GetChild(WorldMap::kHomeButton));
    EXPECT_EQ(attacks, (std::vector<std::string>{"Anvil", "self uid-7"}));
    EXPECT_EQ(homes, 1);
}

}  // namespace
}  // namespace game::ui::testing
