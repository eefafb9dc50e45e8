// The base manager: a base from the server's text takes only its unit records into the shipped template, never the
// peer's objects; text that does not parse, a cut line and a missing local base all reach the failure callback, and a
// connection error keeps its status so that the lobby can hand it to the retry window.
#include <gtest/gtest.h>

#include "game/shell/AttributesManager.h"
#include "game/shell/ShellFixture.h"
#include "game/shell/lobby/BaseManager.h"

namespace game::testing {
namespace {

class BaseLoadingTest : public ShellTest {
protected:
    BaseLoadingTest() {
        // The template's scene is the game's own: a sky and an empty list of units.
        WriteData("Bases/BaseTemplate.xml", R"(<Object><Object Name="Sky"/><Units _array="true"/></Object>)");
    }

    // An opponent's base as the lobby describes it.
    BaseData Opponent(std::optional<std::string> uid, std::string name) {
        return {.owner_uid = std::move(uid),
                .base_name = std::move(name),
                .attributes_manager =
                    MakeBaseOwnerAttributesManager("Enemy", SerializationManager{}, TheShell().GetServer()),
                .presetup_action = [](zun::Object&) {}};
    }
};

TEST_F(BaseLoadingTest, OnlyTheUnitRecordsOfAPeersBaseReachTheSceneAndBrokenTextIsRefused) {
    TheShell();
    const std::string peer = R"(<Object Script="Anything">
  <Object Name="Planted" Script="Anything"><Sprite Path="../../secret"/></Object>
  <Units><Item PlatformName="HQ" Level="1" I="46" J="55"/><Item ModelPath="Units/Resources/BlueResource"/></Units>
</Object>)";
    std::string error;
    zun::ObjectPtr base = BaseManager::CreateBaseFromXML(peer, "EnemyBase", &error);
    ASSERT_TRUE(base) << error;
    EXPECT_EQ(base->GetName(), "EnemyBase");
    EXPECT_TRUE(base->GetChild("Sky"));
    EXPECT_FALSE(base->GetChild("Planted"));
    EXPECT_EQ(base->GetScript(), nullptr);
    zun::ModelPtr template_model = App().GetModelManager().GetModel("Bases/BaseTemplate");
    std::vector<zun::DataPtr> units = template_model->GetData()->GetDataArray("Units");
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0]->Get("PlatformName"), "HQ");

    EXPECT_FALSE(BaseManager::CreateBaseFromXML("<Object><Units>", "EnemyBase", &error));
    EXPECT_NE(error.find("does not parse"), std::string::npos) << error;
    // Found by fuzzing: a base nested thousands deep overflowed the reader's stack.
    std::string open = "<Object><Units>", close;
    for (int i = 0; i < 20000; ++i) {
        open += "<Item>";
        close += "</Item>";
    }
    EXPECT_FALSE(BaseManager::CreateBaseFromXML(open + close + "</Units></Object>", "EnemyBase", &error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    EXPECT_EQ(template_model->GetData()->GetDataArray("Units").size(), 2u) << "a refused base changes nothing";
}

TEST_F(BaseLoadingTest, FailuresReachTheCallerWithTheConnectionStatusOrAText) {
    TheShell();
    zun::ObjectPtr container = zun::Object::Create("ScreenContainer");
    BaseManager manager(*container, true, TheShell().GetServer());
    std::vector<BaseLoadFailure> failures;
    auto failed = [&](const BaseLoadFailure& failure) { failures.push_back(failure); };
    auto never = [](const zun::ObjectPtr&) { FAIL() << "no base was to be made"; };

    manager.CreateBase(Opponent(std::nullopt, "missing"), never, failed);
    ASSERT_EQ(failures.size(), 1u) << "a local base answers at once";
    EXPECT_FALSE(failures[0].connection);
    EXPECT_EQ(failures[0].text, "No model at path: Bases/NPC/missing");

    Transport().SetReachable(false);
    manager.CreateBase(Opponent("pub-000000000000000000000000", "HomeBase"), never, failed);
    Settle();
    ASSERT_EQ(failures.size(), 2u);
    ASSERT_TRUE(failures[1].connection);
    EXPECT_EQ(failures[1].connection->value, zun::net::kStatusUnreachable);
    EXPECT_EQ(failures[1].text, std::to_string(zun::net::kStatusUnreachable));

    // An answer for a container that has gone belongs to an earlier start and is dropped.
    Transport().SetReachable(true);
    manager.CreateBase(Opponent("pub-000000000000000000000000", "HomeBase"), never, failed);
    container.reset();
    Settle();
    EXPECT_EQ(failures.size(), 2u);
    TakeErrors();
}

}  // namespace
}  // namespace game::testing
