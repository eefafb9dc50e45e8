/*
 * Runs a TutorialManager against a written progress model and fake services, so that whatever the
 * manager asks for, sends, saves or reports lands in vectors the tests can read. Progress goes in
 * as XML, marks come out through SetStep as a send of the whole model, and the test itself plays
 * the server by calling the stored answers when it likes. The last test adds real trackers and an
 * input gate, where an accepted input ends a step, the step's exit marks the progress, and the
 * manager then asks for the next pending tutorial.
 */
#include "game/tutorial/TutorialManager.h"

#include <gtest/gtest.h>

#include "zun/Fixture.h"

namespace game::tutorial {
namespace {

// Each item stands for one case. "Waiting" and "FinalTutorial" both carry TriggerDependent, one as
// false and one as true, and the chain passes over both. "IslandRolling" begins with a completed
// step, so its next step is "Second". "Empty" has no steps at all and counts as complete.
constexpr const char* kProgress = R"(<Model SkipAll="false">
  <Tutorials>
    <Item Id="GameStart"><Steps><Item Step="AttackTutorialBase1" IsComplete="false"/></Steps></Item>
    <Item Id="Waiting" TriggerDependent="false"><Steps><Item Step="Done" IsComplete="false"/></Steps></Item>
    <Item Id="IslandRolling"><Steps>
      <Item Step="First" IsComplete="true"/><Item Step="Second" IsComplete="false"/><Item Step="Third" IsComplete="false"/>
    </Steps></Item>
    <Item Id="Empty" _array="data"/>
    <Item Id="FinalTutorial" TriggerDependent="true"><Steps><Item Step="FinishedGoodbye" IsComplete="false"/></Steps></Item>
  </Tutorials>
</Model>)";

class TutorialManagerTest : public zun::testing::EngineTest {
protected:
    // The progress reaches the manager through the written model, so that is written before the
    // manager is made. The services capture the fixture, whose vectors therefore gather the calls
    // of whichever manager the test makes; a test that makes two has to clear them in between.
    std::shared_ptr<TutorialManager> MakeManager(const std::string& progress = kProgress) {
        WriteModel(kTutorialProgressModel, progress);
        App();
        lobby_ = Attached("Lobby");
        return std::make_shared<TutorialManager>(
            lobby_.get(),
            TutorialManager::Services{
                .get_tracker = [this](const std::string& id, zun::Object* lobby) -> std::shared_ptr<TutorialTracker> {
                    EXPECT_EQ(lobby, lobby_.get());
                    asked.push_back(id);
                    // With no make_tracker set, the manager gets null for every id, which it must
                    // survive with a logged error.
                    return make_tracker ? make_tracker(id) : nullptr;
                },
                .send_progress =
                    [this](const std::string& xml, std::function<void(std::optional<int>)> on_answer) {
                        sent.push_back(xml);
                        // The answer is kept and not called, so a test can deliver answers late,
                        // out of order or after the manager has gone.
                        answers.push_back(std::move(on_answer));
                    },
                .handle_connection_error = [this](int code) { connection_errors.push_back(code); },
                .save_model_to_profile = [this](const zun::ModelPtr& model) { saved.push_back(model->ToXml()); },
                .analytics_set_tutorial_step =
                    [this](const std::string& id, const std::string& step, bool value) {
                        events.push_back(id + "/" + step + "=" + (value ? "true" : "false"));
                    },
            });
    }
    // A one-step tracker whose only input is `target` and whose exit marks the tutorial's step, as every tutorial does.
    std::shared_ptr<TutorialTracker> OneStepTracker(TutorialManager& manager, const std::string& id,
                                                    const std::string& step) {
        // The exit condition accepts whatever input comes, a null object included, so one
        // AllowsInput call finishes the tracker. The id and step are copied into the callbacks,
        // but the manager is held by reference and must outlive the tracker.
        auto tracker = std::make_shared<TutorialTracker>(id);
        tracker->AddStep(std::make_shared<TutorialStep>([this, id] { entered.push_back(id); },
                                                        [](const InputQuery&) { return true; },
                                                        [&manager, id, step] { manager.SetStep(id, step, true); }));
        return tracker;
    }

    zun::ObjectPtr lobby_;
    std::function<std::shared_ptr<TutorialTracker>(const std::string&)> make_tracker;
    std::vector<std::string> asked, sent, saved, events, entered;
    // An empty optional means the progress was accepted; a number is the code of a connection
    // error.
    std::vector<std::function<void(std::optional<int>)>> answers;
    std::vector<int> connection_errors;
};

TEST_F(TutorialManagerTest, TheProgressAnswersWhatIsPendingAndSkipAllSilencesOnlyThePending) {
    for (bool skip_all : {false, true}) {
        std::string progress = kProgress;
        // The 15 characters replaced are the attribute's name, the equals sign and the quoted
        // value; a changed spelling in kProgress needs a changed count here.
        if (skip_all) progress.replace(progress.find("SkipAll=\"false\""), 15, "SkipAll=\"true\"");
        auto manager = MakeManager(progress);
        EXPECT_EQ(manager->GetFirstIncompleteTutorialName(), skip_all ? std::nullopt : std::optional("GameStart"));
        EXPECT_EQ(manager->GetNextStep("IslandRolling"), skip_all ? std::nullopt : std::optional("Second"));
        EXPECT_TRUE(manager->HasTutorial("FinalTutorial"));
        EXPECT_FALSE(manager->HasTutorial("Nothing"));
        EXPECT_TRUE(manager->HasStep("IslandRolling", "Third"));
        EXPECT_FALSE(manager->HasStep("IslandRolling", "Fourth"));
        EXPECT_TRUE(manager->IsTutorialComplete("Empty"));
        EXPECT_FALSE(manager->IsTutorialComplete("IslandRolling"));
        manager->StartTutorial("GameStart");
        EXPECT_EQ(asked, skip_all ? std::vector<std::string>{} : std::vector<std::string>{"GameStart"});
        TakeErrors();  // no tracker for it here
        asked.clear();

        // A trigger-only tutorial is skipped by the chain whatever its mark's value.
        manager->SetStep("GameStart", "AttackTutorialBase1", true);
        EXPECT_EQ(manager->GetFirstIncompleteTutorialName(), skip_all ? std::nullopt : std::optional("IslandRolling"));
        EXPECT_EQ(sent.size(), 1u);  // SkipAll still marks and saves
        sent.clear();
        answers.clear();
        events.clear();
        // The next round calls App() again through MakeManager, so this round's application is
        // dropped first.
        DropApplication();
    }
}

TEST_F(TutorialManagerTest, EveryMarkSendsTheWholeProgressAndTheAnswerDecidesTheProfile) {
    auto manager = MakeManager();
    int finished = 0;
    manager->SetOnFinishTutorial([&] { ++finished; });
    manager->SetStep("IslandRolling", "Second", true);
    // Index 2 is "IslandRolling" and index 1 its "Second" step: the mark is in the model at once,
    // without waiting for an answer.
    EXPECT_TRUE(manager->GetProgress()->GetData()->GetDataArray("Tutorials")[2]->GetDataArray("Steps")[1]->GetBool(
        "IsComplete"));
    manager->SetStep("IslandRolling", "Second", true);  // unchanged, sent again
    manager->SetStep("FinalTutorial", "FinishedGoodbye", false);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_NE(sent[0].find("Step=\"Second\" IsComplete=\"true\""), std::string::npos) << sent[0];
    EXPECT_NE(sent[0].find("FinishedGoodbye"), std::string::npos);
    EXPECT_EQ(finished, 1);  // before any answer, whatever the value
    EXPECT_EQ(events, (std::vector<std::string>{"IslandRolling/Second=true", "IslandRolling/Second=true",
                                                "FinalTutorial/FinishedGoodbye=false"}));

    // The second send is answered first, and with an error: the code is passed on and nothing is
    // saved. The answer to the first send then saves the model with all three marks in it, not the
    // XML that was sent back then.
    answers[1](7);
    EXPECT_EQ(connection_errors, std::vector<int>{7});
    EXPECT_TRUE(saved.empty());
    answers[0](std::nullopt);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_NE(saved[0].find("FinishedGoodbye\" IsComplete=\"false"), std::string::npos);  // as it stands now

    // The callback is copied out so that it can be called after the manager is destroyed. It must
    // notice that by itself and save nothing, which is why the count of saves stays at 1.
    auto late = answers[2];
    manager.reset();
    late(std::nullopt);  // the lobby has gone
    EXPECT_EQ(saved.size(), 1u);
}

TEST_F(TutorialManagerTest, TheChainRunsThePendingTutorialsOneAfterAnother) {
    auto manager = MakeManager();
    InputHandler gate;
    // Called anew for each start, so GetNextStep picks the step that is pending at that moment:
    // "Second" for the first "IslandRolling" tracker, "Third" for the next.
    make_tracker = [&](const std::string& id) {
        auto tracker = OneStepTracker(*manager, id, manager->GetNextStep(id).value_or(""));
        // The first step installs the relay, the last removes it, as the scripted tutorials do.
        auto first = tracker->GetCurrentStep();
        // The tracker owns the step and the step owns its callbacks; a shared pointer in the
        // callback would close that circle and keep the tracker alive for good.
        std::weak_ptr<TutorialTracker> weak = tracker;
        first->on_enter = [&, weak, id, enter = first->on_enter] {
            gate.SetInputRelay(std::make_shared<TutorialInputRelay>(weak.lock()));
            enter();
        };
        // The relay has to go before the tracker completes, since completing starts the next
        // tutorial, which installs a relay of its own in the same gate. Removed any later, it
        // would be the new tutorial's relay that is lost.
        first->on_exit = [&, exit = first->on_exit] {
            exit();
            gate.SetInputRelay(nullptr);
        };
        return tracker;
    };
    manager->LoadTutorialNonTriggerTutorials();
    EXPECT_EQ(entered, std::vector<std::string>{"GameStart"});
    // The accepted input completes "GameStart", and the next pending one starts inside that same call.
    EXPECT_TRUE(gate.AllowsInput(nullptr));
    EXPECT_EQ(entered, (std::vector<std::string>{"GameStart", "IslandRolling"}));
    EXPECT_TRUE(gate.AllowsInput(nullptr));
    EXPECT_EQ(manager->GetNextStep("IslandRolling"), "Third");
    EXPECT_TRUE(gate.AllowsInput(nullptr));
    EXPECT_FALSE(gate.GetInputRelay());
    // "Waiting" and "FinalTutorial" still have unmarked steps, but neither belongs to the chain,
    // so nothing is pending.
    EXPECT_EQ(manager->GetFirstIncompleteTutorialName(), std::nullopt);
    EXPECT_EQ(asked, (std::vector<std::string>{"GameStart", "IslandRolling", "IslandRolling"}));
}

}  // namespace
}  // namespace game::tutorial
