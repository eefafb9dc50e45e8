// The player's holdings and resource values over the live "PlayerAttributes": every change is written into the model,
// shown, sent whole to the server, and saved into the profile once the server has it; opponents send nothing.
#include <gtest/gtest.h>

#include "game/shell/AttributesManager.h"
#include "game/shell/Base64.h"
#include "game/shell/GameParameters.h"
#include "game/shell/ResourceValues.h"
#include "game/shell/SerializationManager.h"
#include "game/shell/ShellFixture.h"
#include "game/shell/UserIdentity.h"
#include "zun/core/Format.h"

namespace game::testing {
namespace {

// A change to the holdings passes through three places, and the fixture can read each: the live
// model, the last save sent to the server, and the copy in the profile. Comparing them tells how
// far a change got, for example when the server refuses it.
class HoldingsTest : public ShellTest {
protected:
    void SetUp() override {
        App();
        // With an id already in the profile, the tests need no exchange with the server to obtain
        // one, and the saves they count stand by themselves.
        UserIDHelper::SaveUIDToProfile("00112233445566778899aabbccddeeff");
    }
    zun::ModelPtr PlayerAttributes() { return App().GetModelManager().GetModel("PlayerAttributes"); }
    // The "attributes_model" of the last save that reached the server, decoded.
    zun::DataPtr LastSentModel() {
        auto sent = Transport().Sent();
        // The search runs from the newest request back and passes over other actions, so it finds
        // the latest save; with none sent, the result is null.
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->first == "SavePlayerAttributesState")
                return zun::DataStorage::FromXml(Base64Decode(it->second.value("attributes_model", "")));
        return nullptr;
    }
    zun::DataPtr SavedInProfile() {
        // Flushing first makes a save that is still waiting to be written count as saved.
        GetProfile().Flush();
        std::optional<std::string> xml = GetProfile().LoadModel("PlayerAttributes");
        return xml ? zun::DataStorage::FromXml(*xml) : nullptr;
    }
};

TEST_F(HoldingsTest, ResourceValuesCapSendEveryChangeOnceAndSaveOnceTheServerHasIt) {
    TheShell();
    std::vector<std::string> shown;
    // The limit applies to RedLiquid above 150 and returns other amounts unchanged, so one test
    // sees both a capped and an uncapped resource.
    auto capacity = [](const std::string& resource, double amount) {
        // Only liquids have storages.
        return resource == "RedLiquid" && amount > 150 ? 150.0 : amount;
    };
    // The callback records each amount as it is shown, after the capacity has been applied, in the
    // order of the changes.
    auto values = ResourceValues::CreateResourceValues(
        PlayerAttributes(), TheShell().GetServer(), SerializationManager{},
        [&](const std::string& resource, double amount) {
            shown.push_back(resource + "=" + zun::FormatNumber(amount));
        },
        capacity);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->GetNames(),
              (std::vector<std::string>{"BattleScore", "BlueLiquid", "Gem", "GreenLiquid", "RedLiquid"}));
    EXPECT_DOUBLE_EQ(values->Get("BlueLiquid")->Get(), 12.5) << "a stored half reads back";

    // RedLiquid ends at its limit of 150 instead of the full sum. Gem starts at 50, so adding 0
    // shows 50 again and adding 1000 shows 1050: three calls, three amounts shown and three saves
    // sent.
    values->Get("RedLiquid")->SetBy(80);
    values->Get("Gem")->SetBy(0);
    values->Get("Gem")->SetBy(1000);
    Settle();
    EXPECT_EQ(shown, (std::vector<std::string>{"RedLiquid=150", "Gem=50", "Gem=1050"}));
    EXPECT_EQ(Transport().CountSent("SavePlayerAttributesState"), 3) << "a change by 0 is sent too";
    EXPECT_EQ(LastSentModel()->GetData("Resources")->GetData("Gem")->Get("Value"), "1050");
    EXPECT_EQ(LastSentModel()->GetData("Resources")->GetData("RedLiquid")->Get("Value"), "150");
    ASSERT_TRUE(SavedInProfile());
    EXPECT_EQ(SavedInProfile()->GetData("Resources")->GetData("Gem")->Get("Value"), "1050");

    // A refused save is not written into the profile, but the value keeps its amount.
    Transport().SetReachable(false);
    // The live value goes from 1050 to 1000 at once, without waiting for the server. As the save
    // fails, the profile keeps 1050, and the two differ from here on.
    values->Get("Gem")->SetBy(-50);
    Settle();
    EXPECT_DOUBLE_EQ(values->Get("Gem")->Get(), 1000);
    EXPECT_EQ(SavedInProfile()->GetData("Resources")->GetData("Gem")->Get("Value"), "1050");
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(HoldingsTest, PlayersHoldingsAreLiveSentAndSavedWhileAnOpponentsSendNothing) {
    TheShell();
    SerializationManager saved_state;
    // The name "Player" gives access to the live model, while the other name stands for an
    // opponent, whose changes must stay out of the player's model, the server and the profile.
    auto player = MakeBaseOwnerAttributesManager("Player", saved_state, TheShell().GetServer());
    auto enemy = MakeBaseOwnerAttributesManager("pub-0123", saved_state, TheShell().GetServer());
    ASSERT_TRUE(player && enemy);
    zun::DataPtr modules = player->Get("Modules");
    // This compares pointers, not contents: an equal copy would fail.
    EXPECT_EQ(modules, PlayerAttributes()->GetData()->GetData("Modules")) << "the live child";
    // As the child is live, the new level is in the model before Set is called with that same
    // child.
    modules->GetData("YellowGun")->Set("Level", 2);
    player->Set("Modules", modules);
    enemy->Get("Modules")->GetData("YellowGun")->Set("Level", 5);
    enemy->Set("Modules", enemy->Get("Modules"));
    Settle();
    // Both owners called Set, so a count of one means that the opponent's call sent nothing; the
    // level 2 below, not 5, shows that its change did not reach the player's data either.
    EXPECT_EQ(Transport().CountSent("SavePlayerAttributesState"), 1);
    EXPECT_EQ(LastSentModel()->GetData("Modules")->GetData("YellowGun")->Get("Level"), "2");
    EXPECT_EQ(SavedInProfile()->GetData("Modules")->GetData("YellowGun")->Get("Level"), "2");
    EXPECT_EQ(player->Get("Modules"), PlayerAttributes()->GetData()->GetData("Modules"))
        << "storing the live child back changes nothing";
}

TEST_F(HoldingsTest, MissingHoldingsOrLevelTablesAreNamedAndGiveNothing) {
    // The data files are written before the shell is first used, so the shell finds these
    // versions. The first has three of the expected elements but no AttackPlatforms.
    WriteData("EnemyAttributes.xml", R"(<Model><Resources/><Modules/><Shelve/></Model>)");
    WriteData("CommonAttributes.xml", R"(<Model/>)");
    TheShell();
    SerializationManager saved_state;
    EXPECT_FALSE(MakeBaseOwnerAttributesManager("Enemy", saved_state, TheShell().GetServer()));
    EXPECT_FALSE(LoadCommonGameParameters(saved_state));
    // Each failed load logs one error, naming one missing element: the empty CommonAttributes
    // reports PlayStoreLink and stops there.
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"The model EnemyAttributes has no element AttackPlatforms",
                                                      "The model CommonAttributes has no element PlayStoreLink"}));
}

}  // namespace
}  // namespace game::testing
