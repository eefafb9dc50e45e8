// The console's "ResetProgress" as the shell fills it: the profile's saved models go, loaded models read the shipped
// content again, and the command is there only while a shell is.
#include "game/shell/ProgressReset.h"

#include <gtest/gtest.h>

#include "game/shell/SerializationManager.h"
#include "game/shell/ShellFixture.h"
#include "toolbox/console/Console.h"

namespace game::testing {
namespace {

class ProgressResetTest : public ShellTest {};

TEST_F(ProgressResetTest, ResetsTheSavedModelsWhicheverOfConsoleAndShellCameFirst) {
    WriteData("PlayerAttributes.xml", kPlayerAttributes);
    App();
    for (bool console_first : {true, false}) {
        SCOPED_TRACE(console_first ? "console first" : "shell first");
        toolbox::Console console;
        std::unique_ptr<toolbox::DeveloperCommands> commands;
        if (console_first) commands = std::make_unique<toolbox::DeveloperCommands>(console);
        TheShell();
        if (!console_first) commands = std::make_unique<toolbox::DeveloperCommands>(console);

        zun::ModelPtr model = FindModel("PlayerAttributes");
        SerializationManager().SaveArray(*model, "DailyReward", {"40", "41"});
        ASSERT_TRUE(GetProfile().LoadModel("PlayerAttributes"));
        ASSERT_TRUE(console.Execute("ResetProgress"));
        EXPECT_FALSE(GetProfile().LoadModel("PlayerAttributes"));
        EXPECT_EQ(model->GetData()->GetValueArray("DailyReward"), std::vector<std::string>{"-1"});
        EXPECT_TRUE(Logged("Progress reset"));

        // Without the shell the command says so.
        shell_.reset();
        ASSERT_TRUE(console.Execute("ResetProgress"));
        EXPECT_EQ(TakeErrors(),
                  std::vector<std::string>{"Console: ResetProgress needs the game's shell, which is not running"});
    }
}

}  // namespace
}  // namespace game::testing
