// The script of the model "Lobby": while an environment runs, it owns everything on screen. It makes the input gate
// and the tutorial manager of this run, the HUD, one observable value per player resource and the screens (Map, Home,
// Battle), asks the base manager for the player's home base and, once the base is there, shows it with the HUD. Every
// base it loads gets the same hooks into the resource values, the HUD and the modal windows.
//
// The bases hang under "ScreenContainer" as "HomeBase" and "EnemyBase": tutorials and screens reach them by those
// paths. The lobby's jobs are its parts: the HUD, the screen states, the world map, the battles, the battle score and
// the daily reward; the lobby wires them and answers what they ask of it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/shell/Lobby.h"
#include "game/shell/ResourceValues.h"
#include "game/shell/lobby/BattleLauncher.h"
#include "game/shell/lobby/BattleScoreExchange.h"
#include "game/shell/lobby/DailyRewardOffer.h"
#include "game/shell/lobby/LobbyHUD.h"
#include "game/shell/lobby/LobbyScreens.h"
#include "game/shell/lobby/LobbyWorldMap.h"
#include "toolbox/StateMachine.h"
#include "zun/scene/Script.h"

namespace game {

class AttributesManager;
class Base;
class InputHandler;
class Server;
struct ModalWindow;

namespace tutorial {
class TutorialManager;
}

class GameLobby : public zun::Script,
                  public ILobby,
                  private BattleLauncher::Owner,
                  private BattleScoreExchange::Owner,
                  private DailyRewardOffer::Owner {
public:
    static constexpr const char* kScriptName = "Lobby";
    static constexpr const char* kScreenContainer = "ScreenContainer";
    static constexpr const char* kHUDContainer = "HUDContainer";
    static constexpr const char* kModalRoot = "ModalGUIRoot";
    // Before the home base exists, nothing caps a resource and the HUD shows this as the capacity.
    static constexpr double kCapacityBeforeBase = 1000000000;

    using States = LobbyScreens::States;

    GameLobby();
    ~GameLobby() override;

    void Init(zun::Object& object) override;
    void ReplacePlayerProgressModels(std::function<void()> on_success) override;
    void Setup(LobbySetup setup) override;

    // Recorded for the developer environments; leaving the Battle state clears it.
    void SetDefaultEnemyBase(std::string name) { screens_.SetDefaultEnemyBase(std::move(name)); }
    // A battle against a base of the world map, a self-attack or the first tutorial battle ("Bases/NPC/<name>" without
    // a uid): the battle score is left alone. `on_battle_ready`, when given, gets the enemy base once it is in battle
    // mode and on screen (the benchmark goes on from there).
    void CreateNonRankedOpponentBase(std::optional<std::string> uid, std::optional<std::string> base_name,
                                     BattleLauncher::OnBattleReady on_battle_ready = {}) {
        battles_.CreateNonRankedOpponentBase(std::move(uid), std::move(base_name), std::move(on_battle_ready));
    }
    // A ranked battle against the opponent of that user id, as the battle start screen's match starts it.
    void StartRankedBattle(const std::string& opponent_uid) { battles_.CreateRankedOpponentBase(opponent_uid); }
    TransitionSequence* GetTransition() const override;

    toolbox::StateMachine& GetStateMachine() { return screens_.GetStateMachine(); }
    zun::ObjectPtr GetHomeBase() const override { return home_base_.lock(); }
    ResourceValues* GetResourceValues() const { return resource_values_.get(); }
    // Makes the settings window on the lobby; no control of the game calls it.
    zun::ObjectPtr CreateSettingsWindow();
    zun::Object* GetModalRoot() const { return modal_root_.get(); }

private:
    // What the lobby's parts ask of it.
    Server& GetServer() const override { return *server_; }
    const LobbySetup& GetSetup() const override { return setup_; }
    zun::ObjectPtr GetScreenContainer() const override;
    toolbox::Value* GetResourceValue(std::string_view resource) const override;
    // Gives every base, before its set-up, the hooks into the resource values, the HUD and the modal windows.
    void PresetupAction(zun::Object& base_object) override;

    void ReplaceModel(const std::string& action, const char* model_path, std::function<void()> next);
    void LoadPlayerResources();
    void LoadHomeBase();
    // Makes the window of that resource path under the modal root and starts its show animation.
    ModalWindow CreateModalWindow(const std::string& path);
    void OnPlayerBaseLoaded(const zun::ObjectPtr& base_object);
    Base* GetHomeBaseScript() const;
    std::optional<double> GetHomeCapacity(const std::string& resource) const;
    // Wraps a callback so that it does nothing once this lobby has gone (answers outlive their askers).
    std::function<void()> WhileAlive(std::function<void()> callback) const;

    zun::Object* object_ = nullptr;
    Server* server_ = nullptr;
    LobbySetup setup_;
    zun::ObjectPtr modal_root_;
    std::shared_ptr<ResourceValues> resource_values_;
    std::shared_ptr<AttributesManager> attributes_manager_;
    zun::WeakObject home_base_;
    LobbyHUD hud_;
    LobbyScreens screens_;
    BattleScoreExchange scores_;
    BattleLauncher battles_;
    LobbyWorldMap world_map_;
    DailyRewardOffer daily_reward_;
    // The game-wide gate and tutorial manager of this lobby: unbound when it goes, unless a newer lobby rebound them.
    std::weak_ptr<InputHandler> input_handler_;
    std::weak_ptr<tutorial::TutorialManager> tutorial_manager_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
