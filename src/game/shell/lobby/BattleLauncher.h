// Takes the player from the home base into a battle on another base and back. The clouds close, the opponent's base
// loads behind them, battle mode takes the home base's hovercraft, and the clouds open on the Battle screen; the
// battle's return closes them again and opens them on the home base, which has taken the loot meanwhile.
//
// A ranked battle is against the opponent that the battle start screen matched and changes the battle score. A
// non-ranked one is against a base of the world map, the player's own base (a self-attack) or the first tutorial
// battle, and leaves the score alone. A base that breaks the game's rules is refused, and for a ranked or a random
// opponent a few others are tried in its place.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zun/scene/Object.h"

namespace game {

class AttributesManager;
class Base;
class BattleScoreExchange;
class LobbyScreens;
class Server;
class TransitionSequence;
struct LobbySetup;

class BattleLauncher {
public:
    // What the battles need of the lobby.
    class Owner {
    public:
        virtual Server& GetServer() const = 0;
        virtual const LobbySetup& GetSetup() const = 0;
        // The player's home base, or nothing before it is loaded and after it has gone.
        virtual zun::ObjectPtr GetHomeBase() const = 0;
        // The object under which the lobby's bases hang ("ScreenContainer").
        virtual zun::ObjectPtr GetScreenContainer() const = 0;
        virtual TransitionSequence* GetTransition() const = 0;
        // Gives a base that has just been attached the lobby's hooks, before its set-up.
        virtual void PresetupAction(zun::Object& base_object) = 0;

    protected:
        ~Owner() = default;
    };

    using OnBattleReady = std::function<void(const zun::ObjectPtr& enemy_base)>;

    BattleLauncher(Owner& lobby, LobbyScreens& screens, BattleScoreExchange& scores)
        : lobby_(lobby), screens_(screens), scores_(scores) {}

    // True when the tutorial "GameStart" stands at the first tutorial battle: the home base is then not shown at load,
    // and the lobby goes into that battle at once.
    static bool IsFirstTutorialBattleNext();

    // Against the matched player: the defeat's score change is charged when the base arrives, a victory sends the
    // win change less the lose change.
    void CreateRankedOpponentBase(const std::string& matched_enemy_uid);
    // Against a base of the world map, a self-attack or the first tutorial battle ("Bases/NPC/<name>" without a uid).
    // `on_battle_ready`, when given, gets the enemy base once it is in battle mode and on screen.
    void CreateNonRankedOpponentBase(std::optional<std::string> uid, std::optional<std::string> base_name,
                                     OnBattleReady on_battle_ready = {});
    void StartFirstTutorialBattle();
    bool HasHomeBase() const;
    // Whether the home base has hovercraft to send; false without a home base.
    bool HasHovercrafts() const;
    // Gives the home base's battle start screen the server client and the opponent-found callback.
    void ConnectBattleStartScreen(zun::Object& base_object);

private:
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
    Base* GetHomeBaseScript() const;
    // The loaded base becomes the battle on screen; its return is chosen now, as the tutorial marks its step in
    // mid-battle.
    void TransitToNonPlayerOwnedBase(const zun::ObjectPtr& enemy_base);

    Owner& lobby_;  // the lobby owns the launcher, the screens and the score exchange, and outlives them
    LobbyScreens& screens_;
    BattleScoreExchange& scores_;
    // The opponent's holdings, kept while its base lives.
    std::shared_ptr<AttributesManager> enemy_attributes_manager_;
    // Answers and the clouds' completions outlive their askers.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
