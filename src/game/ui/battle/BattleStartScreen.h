// The matchmaking screen ("UI/BattleStartScreen", named "BattleStartScreen"): opened from the home base's battle
// button, it asks the game server for an opponent, shows the player's and the opponent's nickname and battle score
// face to face, and hands the opponent's user id to the lobby, which loads that player's base for a ranked battle.
// The base makes one under its "BaseUI"; the lobby gives the home base's screen its opponent-found callback.
//
// A search is the open animation, "GetMatchingEnemyUID", the player's own "GetBattleScoreByUID", then the fly-in of
// both boxes; at its end the opponent-found callback runs and the screen closes 0.5 s later. The opponent's score is
// asked for beside the fly-in and written whenever it comes.
//
// Every search has a number. An answer of a search whose screen has begun to close or has been opened again is
// dropped, so a cancelled search never starts a battle and two searches never both call the callback. A connection
// error goes to the connection policy; without a matched opponent or the player's own score the screen closes and no
// battle starts, while a failed opponent's score only leaves the opponent's box empty.
//
// The children are the screen's contract: "CancelButton", "Text", "Glass", "VS", "PlayerInfoContainer" (with
// "PlayerName" and "PlayerBS") and "EnemyInfoContainer" (with "EnemyName" and "EnemyBS").
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "zun/net/WebClient.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game::ui {

inline constexpr const char* kBattleStartScreenModel = "UI/BattleStartScreen";
inline constexpr const char* kBattleStartScreenName = "BattleStartScreen";
inline constexpr const char* kSearchingText = "Searching for oponent";
inline constexpr const char* kEnemyFoundText = "Enemy Found";
inline constexpr const char* kEnemyFoundSound = "Sounds/enemy_found.ogg";

// What the screen needs of the server client, which lives above the interface.
struct MatchmakingServer {
    using Fields = std::map<std::string, std::string>;
    using OnAnswer = std::function<void(const zun::net::Answer& answer)>;
    // Sends an action; the client adds the version and the user id. A server error never answers.
    std::function<void(const std::string& action, const Fields& fields, OnAnswer on_answer)> RequestServerAction;
    // The connection policy's verdict on a failed request.
    std::function<bool(const zun::net::ConnectionStatus& status)> HandleConnectionError;
    // The player's own user id, or nothing.
    std::function<std::optional<std::string>()> GetUID;
};

class BattleStartScreen : public zun::Script {
public:
    static constexpr const char* kAppearAnimation = "AppearAnimation";
    static constexpr const char* kContainersFlyingAnimation = "ContainersFlyingAnimation";
    static constexpr const char* kContentRevealAnimation = "ContentRevealAnimation";
    static constexpr double kFlyDistance = 2000;
    static constexpr double kFlyTime = 2.5;
    static constexpr double kBoxOffsetY = 180;
    static constexpr double kRevealTime = 1.5;
    static constexpr double kCloseDelay = 0.5;

    enum class State { Hidden, Opening, Searching, Found, Closing };

    // Binds Cancel (which does not ask the input gate) and resets the window.
    void Init(zun::Object& object) override;

    void SetServer(MatchmakingServer server) { server_ = std::move(server); }
    void SetOnMenuHide(std::function<void()> on_hide) { on_menu_hide_ = std::move(on_hide); }
    void SetOnOpponentFound(std::function<void(const std::string& matched_enemy_uid)> callback) {
        on_opponent_found_ = std::move(callback);
    }

    // Opens the screen and then searches; nothing while an open or a close still plays, or while the screen is up.
    void DisplayMenu();
    // Closes the screen; nothing while an open or a close still plays.
    void HideMenu();
    // The Cancel action.
    void StopMatchmakingIfPossible() { HideMenu(); }

    void SetPlayerName(const std::string& name);
    void SetPlayerBS(const std::string& bs);
    void SetEnemyName(const std::string& name);
    void SetEnemyBS(const std::string& bs);

    State GetState() const { return state_; }

private:
    void ResetWindow();
    void ShowAppearAnimation();
    void ShowCloseAnimation();
    void StartMatchmaking();
    void OnMatchedEnemy(std::uint64_t search, const zun::net::Answer& answer);
    void OnPlayerScore(std::uint64_t search, const std::string& enemy_uid, const zun::net::Answer& answer);
    void OnEnemyScore(std::uint64_t search, const zun::net::Answer& answer);
    void ShowContainersFlyingAnimation(std::function<void()> on_finish);
    void ShowContentRevealAnimation();
    // Whether an answer of that search may still act; a connection error is handed to the policy here.
    bool IsCurrent(std::uint64_t search) const;
    bool Failed(const zun::net::Answer& answer) const;
    void SetChildText(const char* path, const std::string& text) const;
    void SetBoxesAlpha(double glass);
    void Request(const std::string& action, const MatchmakingServer::Fields& fields,
                 std::function<void(BattleStartScreen& screen, const zun::net::Answer& answer)> on_answer);

    MatchmakingServer server_;
    std::function<void()> on_menu_hide_;
    std::function<void(const std::string&)> on_opponent_found_;
    State state_ = State::Hidden;
    std::uint64_t search_ = 0;
};

// The text form of a score field: a text as it stands, a number without a fraction; nothing when absent.
std::optional<std::string> ReadAnswerField(const zun::net::Answer& answer, const char* field);

}  // namespace game::ui
