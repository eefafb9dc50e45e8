// What the two playing environments, "Default" and "Dev", share: the "Game" object under which everything of a run
// is built and which Stop detaches, the saved state handed to the lobby, the making of the lobby, and the guard of a
// start. Every answer and operation of a start runs only while that start is current, so a Stop abandons a start that
// still waits for the server, and an answer to an earlier start is dropped.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/Environment.h"
#include "game/shell/Lobby.h"
#include "game/shell/SerializationManager.h"
#include "zun/scene/Object.h"

namespace game {

class PlayStore;

class GameEnvironment : public Environment {
public:
    static constexpr const char* kGameObjectName = "Game";

    void Stop() override;

    // The objects of the running start, for tests and tools: nothing when stopped.
    zun::ObjectPtr GetGameObject() const { return game_; }
    zun::ObjectPtr GetLobbyObject() const { return lobby_.lock(); }
    // The pre-cached pictures; nothing when stopped.
    const std::optional<std::vector<std::string>>& GetTexturesCache() const { return textures_global_cache_; }

protected:
    GameEnvironment() = default;

    // Begins a start: answers of earlier starts are dropped from here on.
    void BeginStart();
    // Wraps a callable so that it runs only while the start that made it is current.
    template <class F>
    auto WhileStarted(F function) const {
        std::weak_ptr<int> start = start_;
        return [start, function = std::move(function)](auto&&... arguments) {
            if (start.lock()) function(std::forward<decltype(arguments)>(arguments)...);
        };
    }
    bool IsStarted() const { return start_ != nullptr; }

    // Signs the player in and settles the user id, then calls on_identity (within this start).
    void SettleIdentity(std::function<void()> on_identity);
    // Makes "Game" under the engine's root and an empty texture cache.
    zun::Object& CreateGame();
    // Makes the lobby under "Game", loads the game parameters, replaces the player's progress (unless the shell says
    // to use the local models) and sets the lobby up with `setup`, whose parameters and saved state it fills in.
    void CreateLobby(LobbySetup setup, bool log_creation);

    // Loads the sheet of a picture, onto the GPU where there is one, so that its first drawing later (an explosion in
    // a battle, a screen opened) takes no time from a frame.
    static void PrepareSheetOf(const std::string& picture);

    SerializationManager saved_state_;
    std::optional<std::vector<std::string>> textures_global_cache_;

private:
    std::shared_ptr<int> start_;
    std::shared_ptr<PlayStore> store_;
    zun::ObjectPtr game_;
    zun::WeakObject lobby_;
};

}  // namespace game
