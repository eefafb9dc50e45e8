/*
 * Starts the game in two steps, the identity and then the game object with its lobby, and gives
 * developers a key to start it over. The key belongs to the environment and not to a single start:
 * the constructor adds it and the destructor removes it, while Start and Stop leave it alone.
 */
#include "game/shell/DevEnvironment.h"

#include "game/shell/DefaultEnvironment.h"
#include "game/shell/Shell.h"
#include "game/shell/StartUp.h"
#include "zun/scene/Application.h"
#include "zun/scene/Scene.h"
#include "zun/scene/Script.h"

namespace game {

namespace {

// The collector's settings of this environment.
constexpr double kCollectorPeriod = 0.0001;
constexpr double kCollectorStep = 200;

// Ctrl+R restarts the current environment; R alone or Ctrl with another key does nothing.
class ReloadKey : public zun::Script {
public:
    bool OnInputEvent(const zun::InputEvent& event) override {
        if (event.kind != zun::InputEvent::Kind::KeyDown || event.key != "R" || !event.modifiers.control) return false;
        if (Shell::Exists()) Shell::Get().GetEnvironmentManager().Restart();
        return true;
    }
};

}  // namespace

DevEnvironment::DevEnvironment() {
    Shell& shell = Shell::Get();
    shell.test_interface_enabled = false;
    shell.use_local_player_attributes = false;
    InstallServerPolicies(true);
    // Placed on the root because Stop detaches the game object, and a key below that would be lost
    // at the first reload.
    reload_key_ = zun::Object::Create();
    reload_key_->SetScript(std::make_shared<ReloadKey>());
    reload_key_->AttachTo(zun::GetApplication().GetScene().GetRoot());
}

DevEnvironment::~DevEnvironment() {
    if (reload_key_) reload_key_->Detach();
}

void DevEnvironment::Start() {
    BeginStart();
    SettleIdentity([this] { OnIdentity(); });
}

void DevEnvironment::OnIdentity() {
    SetupGarbageCollection(kCollectorPeriod, kCollectorStep);
    SetupRandomSeed();
    CreateGame();
    CreateLobby(LobbySetup{.sm_state = "Home", .create_world_map = false}, false);
}

}  // namespace game
