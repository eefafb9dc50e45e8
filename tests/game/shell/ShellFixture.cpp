/*
 * Builds the small game that a shell test runs in, drives its frames and takes it down again. The
 * constructor only writes model files; App() and TheShell() build the application and the shell on
 * first use, so a test can still replace a model before that. Requests go from the web client
 * through the switchable transport to the embedded server, and the answers are delivered as frames
 * poll the client, so a test must run frames or settle before it looks at results. Teardown goes
 * the other way, from the shell to the application.
 */
#include "game/shell/ShellFixture.h"

#include <fstream>
#include <sstream>

#include "game/shell/Server.h"
#include "zun/scene/Object.h"

namespace game::testing {

ZUN_SCRIPT(TestLobby)

void TestLobby::ReplacePlayerProgressModels(std::function<void()> on_success) {
    Server& server = Shell::Get().GetServer();
    // The answer may arrive after a restart has removed this lobby, so the callback holds its
    // object weakly and does nothing once it is gone.
    zun::WeakObject self = object_->GetPtr();
    server.RequestAction("GetPlayerAttributes", {}, [self, on_success](const ServerAnswer& answer) {
        // In each of these cases on_success is not called. Otherwise the model is loaded first, so
        // on_success already sees the server's values.
        if (self.expired() || answer.status.value != 0 || !answer.text) return;
        zun::GetApplication().GetModelManager().GetModel("PlayerAttributes")->LoadXml(*answer.text);
        on_success();
    });
}

void TestLobby::Setup(LobbySetup setup) {
    ++setups;
    last_setup = setup;
    zun::ObjectPtr base = zun::Object::Create("HomeBase");
    zun::ObjectPtr controllers = zun::Object::Create("HomeControllers");
    controllers->AttachTo(*base);
    zun::Object::Create("MapButton")->AttachTo(*controllers);
    zun::ObjectPtr camera = zun::Object::Create("BaseCamera");
    zun::ObjectPtr attachments = zun::Object::Create("CameraAttachments");
    attachments->AttachTo(*camera);
    zun::CreateObject("CameraAttachments/Grid")->AttachTo(*attachments);
    camera->AttachTo(*base);
    base->AttachTo(*object_);
    // The base arrives a few frames later, as a real one does.
    zun::WeakObject weak_base = base;
    // At 60 frames a second, 0.05 s is about three frames. The action holds the base weakly, so it
    // does not keep a removed base alive; on_base_loaded is still called then, but no features are
    // set.
    object_->AddAction(0.05, [weak_base, setup] {
        zun::ObjectPtr held = weak_base.lock();
        if (setup.set_environment_features && held) setup.set_environment_features({.home_base_object = held});
        if (setup.on_base_loaded) setup.on_base_loaded();
    });
}

ShellTest::ShellTest() {
    // These are static, so that they outlive the lobby object; without the reset a test would
    // start with the counts of the one before.
    TestLobby::setups = 0;
    TestLobby::last_setup = {};
    // The starting models that both the game and its server read.
    WriteData("PlayerAttributes.xml", kPlayerAttributes);
    WriteData("EnemyAttributes.xml", kPlayerAttributes);
    WriteData("TutorialProgress.xml", R"(<Model><GameStart AttackTutorialBase1="true"/></Model>)");
    WriteData("Bases/BaseTemplate.xml", R"(<Object Script="Base"><Units _array="true"/></Object>)");
    WriteData("Bases/NPC/tutorial_attack_1.xml", R"(<Object Script="Base"/>)");
    WriteData("Units/PlatformLevelData.xml",
              R"(<Model><PlatformLevels><HQ MaxUpgradeLevel="1"/></PlatformLevels></Model>)");
    WriteData("Units/ModuleLevelData.xml", R"(<Model><ModuleLevels><YellowGun/></ModuleLevels></Model>)");
    WriteData("Units/AbilityData.xml", R"(<Model><Abilities><Ray/></Abilities></Model>)");
    WriteData("CommonAttributes.xml", R"(<Model PlayStoreLink="https://example.org/tessaron"/>)");
    WriteData("Lobby.xml", kLobbyModel);
    CopyShipped("CameraAttachments/Grid.xml");
    CopyShipped("LoadingScreen.xml");
    CopyShipped("UI/Shell/ServerWindow.xml");
    CopyShipped("Texts/Shell.xml");
}

ShellTest::~ShellTest() = default;

void ShellTest::CopyShipped(const std::string& path) {
    // The path is relative, so the tests must run from the folder that contains data/. A failed
    // ASSERT leaves only this function, and the constructor goes on.
    std::ifstream file("data/" + path, std::ios::binary);
    ASSERT_TRUE(file) << "no shipped data/" << path;
    std::stringstream text;
    text << file.rdbuf();
    WriteData(path, text.str());
}

zun::Application& ShellTest::App() {
    if (app_) return *app_;
    zun::Application::Settings settings;
    settings.data_folder = data_.GetPath();
    settings.assets_folder = data_.GetPath() + "/no-assets";
    settings.audio = false;
    app_ = std::make_unique<zun::Application>(settings);
    zun::Profile::OpenResult opened = zun::Profile::Open(profile_folder_.GetPath() + "/profile");
    EXPECT_TRUE(opened.profile) << opened.error;
    app_->SetProfile(std::move(opened.profile));
    app_->SetPhoneServices(std::make_unique<zun::DesktopPhoneServices>());
    // The server gets the same profile and data folders as the application, so both start from the
    // same models. Until this line has run, Transport() would dereference a null pointer.
    transport_ = std::make_shared<SwitchableTransport>(
        std::make_shared<app::EmbeddedServer>(profile_folder_.GetPath() + "/profile", data_.GetPath()));
    auto web = std::make_unique<zun::net::WebClient>(transport_);
    // The application takes ownership of the client below; this plain pointer is valid only as
    // long as app_ lives.
    web_ = web.get();
    app_->SetWebClient(std::move(web));
    zun::net::WebClient* client = web_;
    app_->GetScene().AddFrameStartHook([client] { client->Poll(); });
    return *app_;
}

Shell& ShellTest::TheShell() {
    App();
    if (!shell_) shell_ = std::make_unique<Shell>();
    return *shell_;
}

void ShellTest::Frames(int count) {
    for (int i = 0; i < count; ++i) GetScene().Frame(kFrame, nullptr);
}

bool ShellTest::RunUntil(const std::function<bool()>& condition, double max_seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(max_seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Looks once more, because the last frame before the deadline may have met the condition.
    return condition();
}

void ShellTest::Settle() {
    App();
    // An answer may send the next request: go on until nothing is on the way.
    for (int round = 0; round < 50; ++round) {
        web_->Flush(10);
        Frames(1);
        // One zero is not enough: the next frame may send a new request, so the count must be zero
        // again after it. After 50 rounds the function returns without failing the test.
        if (web_->Pending() == 0) {
            Frames(1);
            if (web_->Pending() == 0) return;
        }
    }
}

bool ShellTest::Logged(std::string_view line) const {
    for (const std::string& logged : log_.GetLines())
        if (logged == line) return true;
    return false;
}

void ShellTest::TearDown() {
    // The shell goes first, while its application still exists. Then open requests are drained and
    // the profile is written, since both belong to the application destroyed next.
    shell_.reset();
    if (web_) web_->Flush(10);
    if (app_ && app_->GetProfile()) app_->GetProfile()->Flush();
    app_.reset();
    web_ = nullptr;
    // Checked last, so that errors logged during the teardown itself count too.
    EXPECT_EQ(log_.TakeErrors(), std::vector<std::string>{}) << "errors logged that the test did not expect";
}

}  // namespace game::testing
