// What the environments need of the lobby, which owns everything on screen while its environment runs (the HUD, the
// home base, the enemy base, the modal windows). The lobby is the script of the model "Lobby" and implements this
// interface; the environments make the object under their "Game", ask it to replace the player's progress from the
// server and set it up.
//
// Also here: what the lobby and the base loader hand back when the home base cannot be loaded.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/shell/GameParameters.h"
#include "game/shell/SerializationManager.h"
#include "game/shell/Server.h"
#include "zun/scene/Object.h"

namespace game {

// Handed to the environment once the home base is loaded.
struct EnvironmentFeatures {
    zun::ObjectPtr home_base_object;
};

struct LobbySetup {
    // The screen state the environment asks for ("Home", "Battle" for the benchmark).
    std::string sm_state = "Home";
    CommonGameParameters common_game_parameters;
    bool create_world_map = false;
    // The home base is the shipped model "Bases/NPC/HomeBase" also for a player known to the server (the sandbox).
    bool local_home_base = false;
    // No tutorial manager: nothing is taught and no tutorial battle starts.
    bool without_tutorials = false;
    // The storage over which the lobby and its bases read and write saved elements.
    SerializationManager saved_state;
    // Both optional: Dev passes neither.
    std::function<void(const EnvironmentFeatures& features)> set_environment_features;
    std::function<void()> on_base_loaded;
};

class ILobby {
public:
    static constexpr const char* kModelPath = "Lobby";

    virtual ~ILobby() = default;
    // Replaces "PlayerAttributes" and then "TutorialProgress" with the server's copies, then calls on_success.
    virtual void ReplacePlayerProgressModels(std::function<void()> on_success) = 0;
    virtual void Setup(LobbySetup setup) = 0;
};

// Why a base could not be loaded: a connection error (its status), or anything else (a text).
struct BaseLoadFailure {
    std::optional<ServerStatus> connection;
    std::string text;
    bool broke_rules = false;  // the base arrived but breaks the game's rules: another opponent may be found
};

// What the lobby does with a failed home base: a connection error goes to the server's connection policy (under
// "Default" the retry window), any other failure to the error log.
void ReportHomeBaseLoadFailure(const BaseLoadFailure& failure);

}  // namespace game
