// Saved elements of models: typed reads that name what is missing, writes that replace the element and save the
// model into the profile, and the profile's copy read back at the next start.
#include <gtest/gtest.h>

#include "game/shell/SerializationManager.h"
#include "game/shell/ShellFixture.h"

#include <fstream>
#include <sstream>

namespace game::testing {
namespace {

using SavedStateTest = ShellTest;

TEST_F(SavedStateTest, ReadsTypedElementsAndNamesAMissingOne) {
    App();
    SerializationManager state;
    zun::ModelPtr model = FindModel("PlayerAttributes");
    ASSERT_TRUE(model);
    EXPECT_EQ(state.GetArray(*model, "DailyReward"), (std::vector<std::string>{"-1"}));
    EXPECT_EQ(state.GetInt(*model, "SuccessShareRewardDay"), 0);
    // Attribute values are kept as text, so the number is compared as the string "12.5".
    EXPECT_EQ(state.GetData(*model, "Resources").value()->GetData("BlueLiquid")->Get("Value"), "12.5");
    // The fixture's PlayerAttributes has no Units element at all. The read returns no value and
    // logs one error that names both the model and the element.
    EXPECT_FALSE(state.GetDataArray(*model, "Units"));
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"The model PlayerAttributes has no element Units"});
}

TEST_F(SavedStateTest, WritesReplaceTheElementAndTheProfileCopyShadowsTheShippedModelAtTheNextStart) {
    App();
    SerializationManager state;
    zun::ModelPtr model = FindModel("PlayerAttributes");
    state.SaveArray(*model, "DailyReward", {"40", "41"});
    zun::DataPtr units_record = zun::DataStorage::Create();
    units_record->Set("PlatformName", "HQ");
    state.SaveDataArray(*model, "Units", {units_record});
    zun::DataPtr shelve = zun::DataStorage::Create();
    // The new record has only TotalSlots, while the fixture's Shelve also has OccupiedSlots; that
    // difference lets the check below tell a replaced element from a merged one.
    shelve->Set("TotalSlots", 6);
    state.SaveData(*model, "Shelve", shelve);
    EXPECT_EQ(model->GetData()->GetValueArray("DailyReward"), (std::vector<std::string>{"40", "41"}));
    EXPECT_EQ(model->GetData()->GetData("Shelve")->Get("TotalSlots"), "6");
    EXPECT_FALSE(model->GetData()->GetData("Shelve")->Has("OccupiedSlots")) << "the child is replaced whole";

    // The next start reads the profile's copy.
    std::string profile_folder = GetProfile().GetFolder();
    // Called by hand to end the first run: it flushes the profile to disk and destroys the
    // application before a second one is made. The folder's path is fetched earlier because
    // GetProfile() would build a new application once this one is gone. The framework calls
    // TearDown again after the test, which works because it skips members that are already null.
    TearDown();
    app_.reset();
    zun::Application::Settings settings;
    settings.data_folder = data_.GetPath();
    settings.audio = false;
    zun::Application next(settings);
    zun::Profile::OpenResult opened = zun::Profile::Open(profile_folder);
    ASSERT_TRUE(opened.profile);
    next.SetProfile(std::move(opened.profile));
    zun::ModelPtr again = next.GetModelManager().GetModel("PlayerAttributes");
    // The data folder still holds the shipped model with DailyReward -1 and no Units, so these
    // values can only come from the profile.
    EXPECT_EQ(again->GetData()->GetValueArray("DailyReward"), (std::vector<std::string>{"40", "41"}));
    EXPECT_EQ(again->GetData()->GetDataArray("Units").size(), 1u);
}

}  // namespace
}  // namespace game::testing

#include "game/shell/CostRescaling.h"
#include "toolbox/console/Console.h"
#include "toolbox/console/DeveloperCommands.h"

namespace game::testing {
namespace {

TEST_F(SavedStateTest, TheCostToolDividesBlueAndRedCostsEachTimeAndWritesTheModelsOwnFile) {
    // Replaces the small table that the fixture's constructor wrote, and must come before App() so
    // that the model is loaded from this text. Level_3 is left out to put Level_4 behind a gap.
    WriteData("Units/ModuleLevelData.xml", R"(<Model><ModuleLevels><Laser>
  <Level_1><ConstructionCost><Records>
    <Item ResourceName="BlueLiquid" Value="7"/><Item ResourceName="RedLiquid" Value="5"/><Item ResourceName="Gem" Value="3"/>
  </Records></ConstructionCost></Level_1>
  <Level_2><UpgradeCost><Records><Item ResourceName="BlueLiquid" Value="5"/></Records></UpgradeCost></Level_2>
  <Level_4><UpgradeCost><Records><Item ResourceName="BlueLiquid" Value="100"/></Records></UpgradeCost></Level_4>
</Laser></ModuleLevels></Model>)");
    App();
    auto values = [&] {
        zun::DataPtr laser = FindModel("Units/ModuleLevelData")->GetData()->GetData("ModuleLevels")->GetData("Laser");
        std::vector<std::string> seen;
        // The order of these loops fixes the order of the expected lists: the three construction
        // costs of Level_1, then the upgrade costs of Level_2 and Level_4. A level without one of
        // the two costs adds nothing.
        for (const char* level : {"Level_1", "Level_2", "Level_4"})
            for (const char* cost : {"ConstructionCost", "UpgradeCost"})
                if (zun::DataPtr data = laser->GetData(level)->GetData(cost))
                    for (const zun::DataPtr& record : data->GetDataArray("Records"))
                        seen.push_back(record->Get("Value"));
        return seen;
    };
    ASSERT_TRUE(ProcessModulesConstructionAndUpgradeCosts());
    // Construction costs 7 and 5 both become 2, while the upgrade cost 5 becomes 1, so the two
    // kinds are scaled differently. Gem stays 3, and the 100 of Level_4 is never reached because
    // Level_3 is missing.
    EXPECT_EQ(values(), (std::vector<std::string>{"2", "2", "3", "1", "100"})) << "levels stop at the first gap";
    // The second pass as a designer runs it, from the developer console.
    toolbox::Console console;
    toolbox::DeveloperCommands commands(console);
    ASSERT_TRUE(console.Execute("RescaleCosts Modules"));
    // The tool works on its own earlier result: both 2s drop to 1, and the upgrade cost that is
    // already 1 stays 1 instead of falling to 0.
    EXPECT_EQ(values(), (std::vector<std::string>{"1", "1", "3", "1", "100"}));
    EXPECT_FALSE(console.Execute("RescaleCosts Islands"));
    EXPECT_EQ(TakeErrors().size(), 1u);
    // Reads the file itself rather than the loaded model, to prove that the result of the second
    // pass reached the disk.
    std::ifstream file(data_.GetPath() + "/Units/ModuleLevelData.xml");
    std::stringstream text;
    text << file.rdbuf();
    zun::DataPtr written = zun::DataStorage::FromXml(text.str());
    ASSERT_TRUE(written);
    EXPECT_EQ(written->GetData("ModuleLevels")
                  ->GetData("Laser")
                  ->GetData("Level_1")
                  ->GetData("ConstructionCost")
                  ->GetDataArray("Records")[0]
                  ->Get("Value"),
              "1");
    EXPECT_FALSE(GetProfile().LoadModel("Units/ModuleLevelData")) << "not the profile";
}

}  // namespace
}  // namespace game::testing
