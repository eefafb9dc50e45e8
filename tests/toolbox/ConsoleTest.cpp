// The developer console's table, its line reading from a pipe, and the developer's commands on a real application.
#include "toolbox/console/Console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "toolbox/console/ConsoleInput.h"
#include "toolbox/console/DeveloperCommands.h"
#include "zun/Fixture.h"
#include "zun/data/Model.h"

namespace toolbox {
namespace {

TEST(ConsoleLine, SplitsAtBlanksAndKeepsQuotedWords) {
    struct Case {
        std::string line;
        std::optional<Console::Arguments> words;
    };
    std::vector<Case> cases = {
        {"  Load   UI/HUD ", Console::Arguments{"Load", "UI/HUD"}},
        {R"(Load "My Folder/A b" x)", Console::Arguments{"Load", "My Folder/A b", "x"}},
        {R"(Say "a \"quoted\" \\ word")", Console::Arguments{"Say", R"(a "quoted" \ word)"}},
        {"", Console::Arguments{}},
        {R"(Load "unclosed)", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Console::SplitLine(c.line), c.words) << c.line;
}

class ConsoleTest : public zun::testing::EngineTest {
protected:
    Console console_;
    std::vector<Console::Arguments> calls_;
    void RegisterRecorder(std::string name, std::size_t min, std::size_t max) {
        console_.Register(std::move(name), {.usage = "A [B]",
                                            .min_arguments = min,
                                            .max_arguments = max,
                                            .run = [this](const Console::Arguments& a) { calls_.push_back(a); }});
    }
};

TEST_F(ConsoleTest, RunsKnownCommandsWithTheirArgumentsAndRefusesTheRest) {
    App();
    RegisterRecorder("Pick", 1, 2);
    console_.Register("Throws", {.run = [](const Console::Arguments&) { throw std::runtime_error("broken"); }});

    EXPECT_TRUE(console_.Execute("Pick a"));
    EXPECT_TRUE(console_.Execute("Pick a \"b c\""));
    EXPECT_TRUE(console_.Execute("   "));
    EXPECT_FALSE(console_.Execute("Pick"));
    EXPECT_FALSE(console_.Execute("Pick a b c"));
    EXPECT_FALSE(console_.Execute("Nothing here"));
    EXPECT_FALSE(console_.Execute("Throws"));
    EXPECT_TRUE(console_.Execute("Pick after"));

    EXPECT_EQ(calls_, (std::vector<Console::Arguments>{{"a"}, {"a", "b c"}, {"after"}}));
    std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "Console: Pick takes A [B]");
    EXPECT_EQ(errors[2], "Console: no command \"Nothing\"; the commands are Pick, Throws");
    EXPECT_NE(errors[3].find("broken"), std::string::npos);
}

TEST_F(ConsoleTest, InputRunsWholeLinesAsTheyArrive) {
    App();
    RegisterRecorder("Pick", 1, 1);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ConsoleInput input(console_, ends[0]);
    input.Poll();  // nothing there: it does not wait
    ASSERT_EQ(::write(ends[1], "Pick one\nPick tw", 16), 16);
    input.Poll();
    EXPECT_EQ(calls_, (std::vector<Console::Arguments>{{"one"}}));
    ASSERT_EQ(::write(ends[1], "o\nPick three", 12), 12);
    ::close(ends[1]);
    input.Poll();
    EXPECT_FALSE(input.IsOpen());
    EXPECT_EQ(calls_, (std::vector<Console::Arguments>{{"one"}, {"two"}, {"three"}}));
    ::close(ends[0]);
}

struct FakeQuest : IQuestScenes {
    std::vector<std::string> calls;
    void MoveToScene(const std::string& path) override { calls.push_back("scene " + path); }
    void OpenZoom(const std::string& name) override { calls.push_back("zoom " + name); }
};
struct FakeReset : IProgressReset {
    int resets = 0;
    void ResetProgress() override { ++resets; }
};

TEST_F(ConsoleTest, SwapsWhatTheGameShowsAndMarksTheEditedObject) {
    WriteModel("Dev/Panel", "<Object><Object Name=\"Inner\"/></Object>");
    App();
    DeveloperCommands commands(console_);
    EXPECT_TRUE(console_.Execute("Clear"));  // on an empty root
    Attached("First");
    Attached("Second");
    ASSERT_TRUE(console_.Execute("Load Dev/Panel"));
    EXPECT_EQ(Root().GetChildCount(), 3u);
    ASSERT_TRUE(console_.Execute("Edit Dev/Panel"));
    ASSERT_EQ(Root().GetChildCount(), 1u);
    EXPECT_TRUE(commands.GetEditor().enabled);
    EXPECT_EQ(commands.GetEditor().selection.lock(), Root().GetChildren()[0]);
    EXPECT_TRUE(Root().GetChild("Panel->Inner"));
    EXPECT_TRUE(console_.Execute("Load Dev/Missing"));
    EXPECT_EQ(TakeErrors().size(), 2u);  // the engine's and the console's
}

TEST_F(ConsoleTest, GeneratedModelWarnsOnlyWhenItReplacesOne) {
    App();
    DeveloperCommands commands(console_);
    ASSERT_TRUE(console_.Execute("GenerateObjectAndEdit Dev/Fresh"));
    EXPECT_TRUE(std::filesystem::exists(data_.GetPath() + "/Dev/Fresh.xml"));
    EXPECT_TRUE(Root().GetChild("Fresh"));
    ASSERT_TRUE(console_.Execute("GenerateObject Dev/Fresh"));
    int warnings = 0;
    for (const std::string& line : log_.GetLines()) warnings += line == "Warning: Dev/Fresh model has been overwritten";
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(console_.Execute("GenerateObject ../outside"));
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Console: ../outside is not a resource path"});
}

TEST_F(ConsoleTest, QuestAndProgressCommandsReachTheirPiecesOnceThereAre) {
    WriteModel("Quest/Quest", "<Object/>");
    App();
    DeveloperCommands commands(console_);
    ASSERT_EQ(DeveloperCommands::Find(), &commands);
    for (const char* line : {"MoveToScene Quest/Scenes/Hall", "OpenZoom Desk", "ResetProgress"})
        EXPECT_TRUE(console_.Execute(line));
    EXPECT_EQ(TakeErrors().size(), 3u);

    auto quest = std::make_shared<FakeQuest>();
    auto reset = std::make_shared<FakeReset>();
    commands.SetQuestScenes(quest);
    commands.SetProgressReset(reset);
    zun::ObjectPtr keep = Attached("Keep");
    console_.Execute("MoveToScene Quest/Scenes/Hall");
    // With a quest there, everything else stays.
    zun::ObjectPtr other = Attached("Other");
    console_.Execute("MoveToScene Quest/Scenes/Yard");
    console_.Execute("OpenZoom Desk");
    console_.Execute("ResetProgress");

    EXPECT_EQ(quest->calls,
              (std::vector<std::string>{"scene Quest/Scenes/Hall", "scene Quest/Scenes/Yard", "zoom Desk"}));
    EXPECT_EQ(reset->resets, 1);
    EXPECT_FALSE(keep->IsOnScene());
    EXPECT_TRUE(other->IsOnScene());
    EXPECT_TRUE(Root().GetChild("Quest"));
}

TEST_F(ConsoleTest, PiecesInstallOnCommandsMadeBeforeAndAfterAndOpenTheirModels) {
    WriteModel("Dev/Opened", "<Object/>");
    App();
    // The installer stays for the rest of the run, so it holds nothing of this test's own.
    auto installs = std::make_shared<int>(0);
    auto opens = std::make_shared<int>(0);
    auto install = [installs, opens](DeveloperCommands& commands) {
        ++*installs;
        commands.SetOpener("Dev/Opened", [opens] {
            ++*opens;
            zun::ObjectPtr object = zun::CreateObject("Dev/Opened");
            object->SetName("ItsOwnWay");
            object->AttachTo(zun::GetApplication().GetGame());
            return object;
        });
    };
    {
        DeveloperCommands commands(console_);
        DeveloperCommands::WhenMade(install);
        EXPECT_EQ(*installs, 1);
    }
    Console console;
    DeveloperCommands commands(console);
    EXPECT_EQ(*installs, 2);
    ASSERT_TRUE(console.Execute("ClearAndLoad Dev/Opened"));
    EXPECT_EQ(*opens, 1);
    EXPECT_TRUE(Root().GetChild("ItsOwnWay"));
    // An opener that opens nothing is reported.
    commands.SetOpener("Dev/Opened", [] { return zun::ObjectPtr{}; });
    EXPECT_FALSE(commands.Load("Dev/Opened"));
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Console: Dev/Opened did not open"});
}

}  // namespace
}  // namespace toolbox
