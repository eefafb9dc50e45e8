// The script of the model "Lobby": while an environment runs, it owns everything on screen. It makes the input gate
// and the tutorial manager of this run, the HUD, one observable value per player resource and a screen state machine
// (Map, Home, Battle), asks the base manager for the player's home base and, once the base is there, shows it with the
// HUD. Every base it loads gets the same hooks into the resource values, the HUD and the modal windows.
//
// The bases hang under "ScreenContainer" as "HomeBase" and "EnemyBase": tutorials and screens reach them by those
// paths. Battles start from here too: the Battle state loads the opponent's base behind the clouds and hands it to
// battle mode, and takes the player home when it ends.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/Lobby.h"
#include "game/shell/ResourceValues.h"
#include "toolbox/StateMachine.h"
#include "zun/scene/Script.h"

namespace game {

class AttributesManager;
class Base;
class TransitionSequence;
class DailyRewardProgressManager;
class InputHandler;
class Server;

namespace tutorial {
class TutorialManager;
}

namespace ui {
class HUD;
}

class GameLobby : public zun::Script, public ILobby {
public:
    static constexpr const char* kScriptName = "Lobby";
    static constexpr const char* kScreenContainer = "ScreenContainer";
    static constexpr const char* kHUDContainer = "HUDContainer";
    static constexpr const char* kModalRoot = "ModalGUIRoot";
    // Before the home base exists, nothing caps a resource and the HUD shows this as the capacity.
    static constexpr double kCapacityBeforeBase = 1000000000;

    struct States {
        static constexpr const char* kMap = "Map";
        static constexpr const char* kHome = "Home";
        static constexpr const char* kBattle = "Battle";
    };

    GameLobby();
    ~GameLobby() override;

    void Init(zun::Object& object) override;
    void ReplacePlayerProgressModels(std::function<void()> on_success) override;
    void Setup(LobbySetup setup) override;

    // Recorded for the developer environments; leaving the Battle state clears it.
    void SetDefaultEnemyBase(std::string name) { default_enemy_base_ = std::move(name); }
    // A battle against a base of the world map, a self-attack or the first tutorial battle ("Bases/NPC/<name>" without
    // a uid): the battle score is left alone. `on_battle_ready`, when given, gets the enemy base once it is in battle
    // mode and on screen (the benchmark goes on from there).
    void CreateNonRankedOpponentBase(std::optional<std::string> uid, std::optional<std::string> base_name,
                                     std::function<void(const zun::ObjectPtr& enemy_base)> on_battle_ready = {});
    // The world map of the Map state, when the lobby was asked for one.
    zun::ObjectPtr GetWorldMap() const { return map_; }
    // A ranked battle against the opponent of that user id, as the battle start screen's match starts it.
    void StartRankedBattle(const std::string& opponent_uid) { CreateRankedOpponentBase(opponent_uid); }
    TransitionSequence* GetTransition() const;
    // The enemy base that the Battle state shows; battle mode hands it over.
    void SetEnemyBase(const zun::ObjectPtr& enemy_base);

    toolbox::StateMachine& GetStateMachine() { return sm_; }
    ui::HUD* GetHUD() const;
    zun::ObjectPtr GetHomeBase() const { return home_base_.lock(); }
    ResourceValues* GetResourceValues() const { return resource_values_.get(); }
    // Makes the settings window on the lobby; no control of the game calls it.
    zun::ObjectPtr CreateSettingsWindow();
    zun::Object* GetModalRoot() const { return modal_root_.get(); }

private:
    void ReplaceModel(const std::string& action, const char* model_path, std::function<void()> next);
    void LoadPlayerResources();
    void BuildStateMachine();
    void PresetupAction(zun::Object& base_object);
    void OnPlayerBaseLoaded(const zun::ObjectPtr& base_object);
    void ReplaceBattleScoreWithValueFromDB();
    // Makes "WorldMap" under the screen container and wires its buttons to the lobby's battles.
    void CreateWorldMap(zun::Object& screens);
    // The world map's battles first check that the home base has hovercraft to send.
    bool HasHovercraftsOrWarn();
    void SetHUDEnabled(bool enabled, zun::Object& base_object);
    void DisplayDailyRewardMenuIfRewardExists();
    // Gives the home base's battle start screen the server client and the opponent-found callback.
    void ConnectBattleStartScreen(zun::Object& base_object);
    // The opponent-found callback: the ranked battle against that player.
    // ---- Battles
    // Against the matched player: the defeat's score change is charged when the base arrives, a victory sends the
    // win change less the lose change.
    void CreateRankedOpponentBase(const std::string& matched_enemy_uid);
    // The loaded opponent's base and the uid that it was loaded by.
    using OnOpponentLoaded =
        std::function<void(const zun::ObjectPtr& base_object, const std::optional<std::string>& uid)>;
    // Finds another opponent in place of one whose base breaks the game's rules, and hands its uid (none for a
    // random base) to `found`; when there is none it reports the failure itself.
    using FindAnotherOpponent = std::function<void(std::function<void(std::optional<std::string> uid)> found)>;
    // Closes the clouds, loads the base behind them and hands it to `on_loaded`; a failure opens them on the home base.
    // A base that breaks the game's rules is refused, and with `find_another` a few others are tried in its place.
    void LoadOpponentBase(std::optional<std::string> uid, std::string base_name, OnOpponentLoaded on_loaded,
                          FindAnotherOpponent find_another = nullptr);
    void MakeOpponentBase(std::optional<std::string> uid, std::string base_name, OnOpponentLoaded on_loaded,
                          FindAnotherOpponent find_another, int searches_left);
    void OnEnemyBaseCreationFailed(const std::string& error);
    // The loaded base becomes the battle on screen; its return is chosen now, as the tutorial marks its step in
    // mid-battle.
    void TransitToNonPlayerOwnedBase(const zun::ObjectPtr& enemy_base);
    void ChargeDefeatAndSetRewards(const std::string& enemy_uid, const zun::ObjectPtr& enemy_base,
                                   std::shared_ptr<std::optional<std::pair<double, double>>> deltas);
    void SetBattleScore(const std::string& answer_text, const zun::WeakObject& enemy_base);
    Base* GetHomeBaseScript() const;
    std::optional<double> GetHomeCapacity(const std::string& resource) const;
    static void ShowList(const std::vector<zun::WeakObject>& list, bool visible);
    // Wraps a callback so that it does nothing once this lobby has gone (answers outlive their askers).
    std::function<void()> WhileAlive(std::function<void()> callback) const;

    zun::Object* object_ = nullptr;
    Server* server_ = nullptr;
    LobbySetup setup_;
    zun::ObjectPtr hud_;
    zun::ObjectPtr modal_root_;
    zun::ObjectPtr map_;
    std::shared_ptr<ResourceValues> resource_values_;
    std::shared_ptr<AttributesManager> attributes_manager_;
    // The opponent's holdings, kept while its base lives.
    std::shared_ptr<AttributesManager> enemy_attributes_manager_;
    toolbox::StateMachine sm_;
    zun::WeakObject home_base_;
    zun::WeakObject enemy_base_;
    std::optional<std::string> default_enemy_base_;
    std::vector<zun::WeakObject> map_list_;
    std::vector<zun::WeakObject> home_list_;
    std::vector<zun::WeakObject> battle_list_;
    // The home base's daily-reward progress, worked out when that base was loaded.
    std::shared_ptr<DailyRewardProgressManager> daily_reward_progress_;
    // The game-wide gate and tutorial manager of this lobby: unbound when it goes, unless a newer lobby rebound them.
    std::weak_ptr<InputHandler> input_handler_;
    std::weak_ptr<tutorial::TutorialManager> tutorial_manager_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
