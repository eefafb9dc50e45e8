/*
 * Holds the steps that environments string together in their own Start, and the Stop that undoes
 * them. The order is BeginStart, SettleIdentity, CreateGame and then CreateLobby, which attaches
 * the lobby to the game object and so needs it to exist. Stop drops what these steps made, which
 * leaves the same object ready for another start.
 */
#include "game/shell/GameEnvironment.h"

#include "game/shell/GameParameters.h"
#include "game/shell/Shell.h"
#include "game/shell/StartUp.h"
#include "game/shell/UserIdentity.h"
#include "zun/core/Log.h"
#include "zun/render/Renderer.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Application.h"
#include "zun/scene/Scene.h"
#include "zun/scene/Script.h"

namespace game {

void GameEnvironment::BeginStart() {
    // Each start gets an object of its own, which Stop drops; its lifetime matters here and not
    // the number in it.
    start_ = std::make_shared<int>(0);
}

void GameEnvironment::Stop() {
    start_.reset();
    store_.reset();
    // Stop may come before CreateGame, for instance while the identity is still being settled.
    if (game_) game_->Detach();
    game_.reset();
    lobby_.reset();
    RemoveGarbageCollection();
    textures_global_cache_.reset();
}

void GameEnvironment::SettleIdentity(std::function<void()> on_identity) {
    store_ = std::make_shared<PlayStore>();
    UserIDHelper::Init(Shell::Get().GetServer(), store_, WhileStarted(std::move(on_identity)));
}

zun::Object& GameEnvironment::CreateGame() {
    game_ = zun::Object::Create(kGameObjectName);
    game_->AttachTo(zun::GetApplication().GetScene().GetRoot());
    textures_global_cache_.emplace();
    return *game_;
}

void GameEnvironment::CreateLobby(LobbySetup setup, bool log_creation) {
    zun::ObjectPtr lobby_object = zun::CreateObject(ILobby::kModelPath);
    if (!lobby_object) return;
    lobby_object->AttachTo(*game_);
    lobby_ = lobby_object;
    if (log_creation) zun::Log("Lobby created");
    auto* lobby = dynamic_cast<ILobby*>(lobby_object->GetScript());
    if (!lobby) {
        zun::LogError("The lobby model carries no lobby script");
        return;
    }
    std::optional<CommonGameParameters> parameters = LoadCommonGameParameters(saved_state_);
    if (!parameters) {
        zun::LogError("The game parameters are incomplete: the game cannot start");
        return;
    }
    setup.common_game_parameters = *parameters;
    setup.saved_state = saved_state_;
    // Setup may run later, when the lobby could be gone, so the callback holds it weakly and looks
    // the script up again instead of keeping the pointer from above.
    zun::WeakObject weak_lobby = lobby_object;
    auto setup_lobby = WhileStarted([weak_lobby, setup] {
        zun::ObjectPtr held = weak_lobby.lock();
        if (auto* live = held ? dynamic_cast<ILobby*>(held->GetScript()) : nullptr) live->Setup(setup);
    });
    // With local player attributes the lobby is set up at once; otherwise
    // ReplacePlayerProgressModels receives the setup to call.
    if (Shell::Get().use_local_player_attributes) {
        setup_lobby();
    } else {
        lobby->ReplacePlayerProgressModels(setup_lobby);
    }
}

void GameEnvironment::PrepareSheetOf(const std::string& picture) {
    zun::Application& application = zun::GetApplication();
    zun::SpriteLibrary* sprites = application.FindSprites();
    const zun::SpriteFrame* frame = sprites ? sprites->Find(picture) : nullptr;
    if (!frame || frame->sheet < 0) return;
    if (zun::Renderer* renderer = application.GetRenderer()) {
        renderer->PrepareSheet(frame->sheet);
    } else {
        // Without a renderer the pixels are fetched for the effect of the call alone; the result
        // is dropped.
        sprites->GetSheetPixels(frame->sheet);
    }
}

}  // namespace game
