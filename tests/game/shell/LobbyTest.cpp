// The lobby on the real content and the game's own server: the Default start reaches the player's home base, shown
// with the HUD in the Home state; the Map state without a world map hides both; windows that a base asks for open
// under the lobby's modal root; a restart leaves nothing of the first lobby bound.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/host/Host.h"
#include "game/base/Base.h"
#include "game/common/InputGate.h"
#include "game/shell/HostFixture.h"
#include "game/shell/StartUp.h"
#include "game/shell/lobby/GameLobby.h"
#include "game/tutorial/TutorialManager.h"
#include "zun/Fixture.h"
#include "zun/core/Clock.h"
#include "zun/scene/Application.h"
#include "zun/scene/Scene.h"

namespace game {
namespace {

class LobbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The home base greets a player who has played the tutorials.
        testing::GiveSavedPlayer(profile_.GetPath() + "/profile", "veteran");
        host_ = testing::MakeHiddenHost(profile_.GetPath() + "/profile");
        ASSERT_TRUE(host_->Open()) << host_->GetError();
        for (const zun::ObjectPtr& child : Root().GetChildren()) child->Detach();
    }
    void TearDown() override {
        StopGame();
        host_.reset();
        EXPECT_EQ(log_.TakeErrors(), std::vector<std::string>{});
    }
    zun::Object& Root() { return host_->GetApplication().GetScene().GetRoot(); }
    zun::ObjectPtr Find(std::string_view path) { return Root().GetChild(path); }
    // Frames until the home base is there; the server answers from its own thread.
    zun::ObjectPtr AwaitHomeBase() {
        for (int frame = 0; frame < 3000; ++frame) {
            host_->RunFrame(1.0 / 60, true);
            zun::ObjectPtr base = Find("Game->Lobby->ScreenContainer->HomeBase");
            if (base && base->IsShown()) return base;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return nullptr;
    }

    zun::testing::LogCatcher log_;
    zun::testing::TemporaryFolder profile_;
    std::unique_ptr<app::Host> host_;
};

TEST_F(LobbyTest, TheHomeBaseIsShownWithTheHUDAndTheStatesShowAndHideThem) {
    auto started = std::chrono::steady_clock::now();
    StartGame({"-e", "Default"});
    zun::ObjectPtr base = AwaitHomeBase();
    ASSERT_TRUE(base);
    // A figure for the log, not a check: speed is measured, never asserted.
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "From the start to the home base: " << seconds << " s\n";

    auto* lobby = Find("Game->Lobby")->GetScript<GameLobby>();
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby->GetStateMachine().GetCurrentState(), std::optional<std::string>("Home"));
    zun::ObjectPtr hud = Find("Game->Lobby->HUDContainer->HUD");
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->IsShown());
    EXPECT_EQ(lobby->GetResourceValues()->Get("Gem")->Get(), 250);
    EXPECT_EQ(lobby->GetResourceValues()->Get("Nothing"), nullptr);
    ASSERT_TRUE(Base::Of(*base)->IsSetUp());

    // No world map: Map shows nothing and hides the home base with the HUD; Home brings both back.
    lobby->GetStateMachine().TransitTo("Map");
    EXPECT_FALSE(base->IsShown());
    EXPECT_FALSE(hud->IsShown());
    lobby->GetStateMachine().TransitTo("Home");
    EXPECT_TRUE(base->IsShown());
    EXPECT_TRUE(hud->IsShown());

    ModalWindow window = Base::Of(*base)->Hooks().CreateModalWindow("UI/Common/ConfirmWindow");
    ASSERT_TRUE(window.object);
    EXPECT_EQ(window.script, window.object->GetScript());
    EXPECT_EQ(window.object->GetParent(), lobby->GetModalRoot());
    EXPECT_FALSE(Base::Of(*base)->Hooks().CreateModalWindow("../outside").object) << "a path outside the content";
    log_.TakeErrors();

    // The environment's Stop takes the lobby, and its gate and tutorial manager are no longer bound.
    StopGame();
    host_->RunFrame(1.0 / 60, true);
    EXPECT_FALSE(Find("Game"));
    EXPECT_EQ(tutorial::GetTutorialManager(), nullptr);
    EXPECT_EQ(GetInputHandler(), nullptr);
}

}  // namespace
}  // namespace game
